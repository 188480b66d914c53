#include "record/kept_output.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace ostrel {

namespace {

constexpr const char* kSuffix = ".out";

bool IsKeptOutput(const std::string& name) {
  return name.size() > 4 && name.compare(name.size() - 4, 4, kSuffix) == 0 &&
         name.rfind("run-", 0) == 0;
}

}  // namespace

std::string KeptOutputName(std::time_t started, long pid) {
  std::tm t{};
  gmtime_r(&started, &t);
  char text[64];
  std::snprintf(text, sizeof text, "run-%04d%02d%02dT%02d%02d%02dZ-%ld%s", t.tm_year + 1900,
                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, pid, kSuffix);
  return text;
}

void PruneKeptOutputs(const std::string& folder, int keep) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir))
    if (IsKeptOutput(entry->d_name)) names.emplace_back(entry->d_name);
  closedir(dir);
  if (static_cast<int>(names.size()) <= keep) return;
  std::sort(names.begin(), names.end());
  const size_t drop = names.size() - static_cast<size_t>(std::max(keep, 0));
  for (size_t i = 0; i < drop; ++i) unlink((folder + "/" + names[i]).c_str());
}

}  // namespace ostrel
