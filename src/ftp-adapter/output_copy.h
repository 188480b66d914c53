// A copy of everything ostrel-ftp shows (its own lines and the client's) in
// the file Ostrel names in $OSTREL_RUN_OUTPUT, so that the reason a run
// failed can be read after its terminal is gone. Standard output and error
// pass through unchanged and at once; the copy is written line by line with
// each password of the script masked.
#pragma once

#include <string>

namespace ostrel_ftp {

class OutputCopy {
 public:
  OutputCopy() = default;
  ~OutputCopy();
  OutputCopy(const OutputCopy&) = delete;
  OutputCopy& operator=(const OutputCopy&) = delete;

  // Starts copying into path (created 0600, never through a link); false,
  // with nothing changed, when path is empty or cannot be created.
  bool Start(const std::string& path);
  // A text that never reaches the copy; call before the script runs.
  void AddSecret(const std::string& secret);
  // Standard output and error are the originals again and the copy is whole.
  void Finish();

 private:
  struct State;
  State* state_ = nullptr;
};

}  // namespace ostrel_ftp
