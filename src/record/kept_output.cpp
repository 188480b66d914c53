#include "record/kept_output.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "record/run_record.h"

namespace ostrel {

namespace {

constexpr const char* kSuffix = ".out";

bool IsKeptOutput(const std::string& name) {
  return name.size() > 4 && name.compare(name.size() - 4, 4, kSuffix) == 0 &&
         name.rfind("run-", 0) == 0;
}

// Enough for the lines a message quotes, however long the output.
constexpr off_t kTailBytes = 16 * 1024;
constexpr size_t kLongestLine = 160;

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

std::string KeptOutputTail(const std::string& path, int lines,
                           const std::vector<std::string>& secrets) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  struct stat st {};
  std::string bytes;
  if (fstat(fd, &st) == 0) {
    const off_t from = st.st_size > kTailBytes ? st.st_size - kTailBytes : 0;
    bytes.resize(static_cast<size_t>(st.st_size - from));
    const ssize_t got = pread(fd, bytes.data(), bytes.size(), from);
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    // A cut-off first line would be quoted as if it were whole.
    if (from > 0) {
      const size_t eol = bytes.find('\n');
      bytes.erase(0, eol == std::string::npos ? bytes.size() : eol + 1);
    }
  }
  close(fd);
  // Masked before it is cut into lines: a secret split by the cut at a
  // line's end would otherwise show its first part.
  bytes = Masked(std::move(bytes), secrets);
  std::vector<std::string> kept;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    start = end + 1;
    // A progress meter redraws its line after each '\r': the terminal
    // showed only the last drawing.
    while (!line.empty() && line.back() == '\r') line.pop_back();
    if (const size_t cr = line.rfind('\r'); cr != std::string::npos) line.erase(0, cr + 1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (line.empty()) continue;
    if (line.size() > kLongestLine) line = line.substr(0, kLongestLine - 3) + "...";
    kept.push_back(std::move(line));
  }
  const size_t first = kept.size() > static_cast<size_t>(std::max(lines, 0))
                           ? kept.size() - static_cast<size_t>(std::max(lines, 0))
                           : 0;
  std::string tail;
  for (size_t i = first; i < kept.size(); ++i) tail += (tail.empty() ? "" : "\n") + kept[i];
  return tail;
}

}  // namespace ostrel
