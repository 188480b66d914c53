// A fresh directory under $TMPDIR for one test, removed with everything in it.
#pragma once

#include <string>

namespace ostrel::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // The directory, ending in '/'.
  const std::string& path() const { return path_; }
  // path() + name
  std::string File(const std::string& name) const { return path_ + name; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  // Reads any file whole; false when it cannot be read.
  static bool ReadFile(const std::string& path, std::string& bytes);

 private:
  std::string path_;
};

}  // namespace ostrel::test
