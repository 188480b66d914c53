// The two errors that may escape a rule: file input/output and refused store
// writes. Every other fault is reported through the message helper.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace ostrel {

class FileIoError : public std::runtime_error {
 public:
  explicit FileIoError(const std::string& what) : std::runtime_error(what) {}
};

// "Unable to write to {file}". The reason, when known, is the failed call's
// own report (with the system's error text), kept apart so that the message
// wording stays as it is and the caller decides where the reason goes.
class StoreWriteError : public std::runtime_error {
 public:
  explicit StoreWriteError(const std::string& file, std::string reason = "")
      : std::runtime_error("Unable to write to " + file), file_(file), reason_(std::move(reason)) {}
  const std::string& file() const { return file_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string file_;
  std::string reason_;
};

}  // namespace ostrel
