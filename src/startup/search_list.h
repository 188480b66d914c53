// The ordered directories in which a file named without a directory is
// looked up: the current directory; the program directory and its system/
// (only when it is not the current directory); the per-user config
// directory; /etc/ostrel/.
#pragma once

#include <string>
#include <vector>

#include "platform/paths.h"

namespace ostrel {

std::vector<std::string> BuildSearchList(const ProgramPaths& paths);

// A name is looked up on the list only when it has no directory part.
bool HasDirectoryPart(const std::string& name);

}  // namespace ostrel
