// A FileWriter that keeps what it was asked to write instead of touching the
// disk, and can be told to fail the way a full disk does.
#pragma once

#include <string>
#include <vector>

#include "platform/file_writer.h"
#include "util/errors.h"

namespace ostrel::test {

class RecordingFileWriter : public FileWriter {
 public:
  struct Write {
    std::string path;
    std::string bytes;
  };

  void WriteWhole(const std::string& path, const std::string& bytes, mode_t) override {
    ++attempts;
    if (failing) throw FileIoError(path + ": No space left on device");
    writes.push_back({path, bytes});
  }

  bool failing = false;
  int attempts = 0;
  std::vector<Write> writes;
};

}  // namespace ostrel::test
