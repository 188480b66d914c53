// A file only this user may read, made empty under $TMPDIR (or /tmp) for a
// program Ostrel starts to write into, and removed when this object goes.
#pragma once

#include <string>

namespace ostrel {

class PrivateFile {
 public:
  // prefix names the file's kind ("ostrel-trust"); Path() is "" when none
  // could be made.
  explicit PrivateFile(const std::string& prefix);
  ~PrivateFile();
  PrivateFile(const PrivateFile&) = delete;
  PrivateFile& operator=(const PrivateFile&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace ostrel
