#include "platform/private_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>

namespace ostrel {

PrivateFile::PrivateFile(const std::string& prefix) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
  // mkstemp makes it 0600 and refuses a name someone else made first.
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return;
  close(fd);
  path_ = pattern;
}

PrivateFile::~PrivateFile() {
  if (!path_.empty()) unlink(path_.c_str());
}

}  // namespace ostrel
