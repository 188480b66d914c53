// The two errors that may escape a rule: file input/output and refused store
// writes. Every other fault is reported through the message helper.
#pragma once

#include <stdexcept>
#include <string>

namespace ostrel {

class FileIoError : public std::runtime_error {
 public:
  explicit FileIoError(const std::string& what) : std::runtime_error(what) {}
};

// "Unable to write to {file}".
class StoreWriteError : public std::runtime_error {
 public:
  explicit StoreWriteError(const std::string& file)
      : std::runtime_error("Unable to write to " + file), file_(file) {}
  const std::string& file() const { return file_; }

 private:
  std::string file_;
};

}  // namespace ostrel
