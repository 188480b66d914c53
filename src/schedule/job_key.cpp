/*
 * Matches the job values a person gives against the keys of a store's Scripts section, which look
 * like "Site|UpLoadWeb". Comparisons ignore ASCII case, and SplitDirection separates a direction
 * prefix from the FTP ID. StoreHoldsJob reads the store file and asks JobKeySelects about each
 * key.
 */
#include "schedule/job_key.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "store/ini_document.h"

namespace ostrel {

namespace {

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool StartsWithText(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

// "UpLoadSite" -> UpLoad, Site; anything else -> "", text.
void SplitDirection(const std::string& text, std::string& direction, std::string& ftpId) {
  for (const char* word : {"UpLoad", "DownLoad"}) {
    if (StartsWithText(text, word)) {
      // The direction is returned in this spelling, not as typed, so "uploadweb" yields UpLoad and
      // web.
      direction = word;
      ftpId = text.substr(std::string(word).size());
      return;
    }
  }
  ftpId = text;
}

}  // namespace

JobKeyParts ReadJobKey(const std::string& value) {
  JobKeyParts parts;
  const std::size_t bar = value.find('|');
  if (bar != std::string::npos) {
    parts.job = value.substr(0, bar);
    SplitDirection(value.substr(bar + 1), parts.direction, parts.ftpId);
    return parts;
  }
  SplitDirection(value, parts.direction, parts.ftpId);
  // A value with no bar and no direction prefix is taken as a job name alone.
  if (parts.direction.empty()) {
    parts.job = value;
    parts.ftpId.clear();
  }
  return parts;
}

bool JobKeySelects(const std::string& value, const std::string& storeKey) {
  const std::size_t bar = storeKey.find('|');
  if (bar == std::string::npos) return false;
  const std::string name = storeKey.substr(0, bar);
  const std::string dirFtp = storeKey.substr(bar + 1);
  std::string direction, ftpId;
  SplitDirection(dirFtp, direction, ftpId);
  const std::size_t valueBar = value.find('|');
  if (valueBar != std::string::npos) {
    const std::string after = value.substr(valueBar + 1);
    // With a bar, both halves must match, and the right half may leave out the direction, so
    // "site|web" selects "Site|UpLoadWeb" too.
    return SameText(value.substr(0, valueBar), name) &&
           (SameText(after, dirFtp) || SameText(after, ftpId));
  }
  // Without a bar, any one part selects the key. For "Site|UpLoadWeb", each of "site",
  // "UpLoadWeb", "upload" and "web" does, so "upload" selects every upload key.
  return SameText(value, name) || SameText(value, dirFtp) || SameText(value, direction) ||
         SameText(value, ftpId);
}

bool StoreHoldsJob(const std::string& storeFile, const std::string& value) {
  std::ifstream in(storeFile, std::ios::binary);
  // A store file that cannot be opened holds no job.
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const ini::IniDocument store = ini::IniDocument::Parse(bytes.str());
  for (const std::string& key : store.Keys("Scripts"))
    if (JobKeySelects(value, key)) return true;
  return false;
}

}  // namespace ostrel
