// What a /J= value names, read without the store: a schedule is named and
// described by it, and checked against the store when it is listed.
#pragma once

#include <string>
#include <vector>

namespace ostrel {

struct JobKeyParts {
  std::string job;        // "" when the value names only an FTP ID or direction
  std::string direction;  // "UpLoad", "DownLoad" or ""
  std::string ftpId;      // "" when the value does not name one
};

// "Up|UpLoadSite" -> {Up, UpLoad, Site}; "UpLoadSite" -> {"", UpLoad, Site};
// "DownLoad" -> {"", DownLoad, ""}; "Up" -> {Up, "", ""}.
JobKeyParts ReadJobKey(const std::string& value);

// Whether a [Scripts] key of the store ("Job|UpLoadSite") is one that value
// selects as /J= does: by its whole key, its name with the FTP ID, its name,
// its direction and FTP ID, its direction, or its FTP ID; any case.
bool JobKeySelects(const std::string& value, const std::string& storeKey);

// Whether the store file holds a job that value selects.
bool StoreHoldsJob(const std::string& storeFile, const std::string& value);

}  // namespace ostrel
