/*
 * Builds the ordered directory list for file names given without a directory, each entry ending in
 * '/', and tells which names skip the list.
 */
#include "startup/search_list.h"

#include "platform/file_writer.h"

namespace ostrel {

std::vector<std::string> BuildSearchList(const ProgramPaths& paths) {
  std::vector<std::string> list;
  list.push_back(WithSlash(paths.currentDir));
  // Both sides get a slash first, so "/opt/x" and "/opt/x/" count as one directory and are not
  // listed twice.
  if (WithSlash(paths.programDir) != WithSlash(paths.currentDir)) {
    list.push_back(WithSlash(paths.programDir));
    list.push_back(WithSlash(paths.programDir) + "system/");
  }
  list.push_back(WithSlash(paths.configDir));
  list.push_back(WithSlash(paths.systemDir));
  return list;
}

bool HasDirectoryPart(const std::string& name) { return name.find('/') != std::string::npos; }

}  // namespace ostrel
