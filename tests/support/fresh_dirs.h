// The folders of a program started for the first time, inside a test's
// temporary folder: prog/ (with an FTP program next to ostrel, as an
// installed Ostrel has), cwd/, config/, etc/ and state/, all otherwise empty.
#pragma once

#include <filesystem>

#include "platform/paths.h"
#include "support/temp_dir.h"

namespace ostrel::test {

inline ProgramPaths FreshProgramPaths(const TempDir& tmp) {
  for (const char* d : {"prog", "cwd", "config", "etc", "state"})
    std::filesystem::create_directories(tmp.File(d));
  ProgramPaths paths;
  paths.programFile = tmp.File("prog/ostrel");
  paths.programDir = tmp.File("prog/");
  paths.currentDir = tmp.File("cwd/");
  paths.configDir = tmp.File("config/");
  paths.systemDir = tmp.File("etc/");
  paths.stateDir = tmp.File("state/");
  paths.tempDir = tmp.path();
  tmp.Write("prog/ostrel-ftp", "#!/bin/sh\n");
  return paths;
}

}  // namespace ostrel::test
