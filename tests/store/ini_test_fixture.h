// A store file in a fresh directory, opened with a recording writer.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "fake_file_writer.h"
#include "store/ini_file.h"
#include "support/temp_dir.h"

namespace ostrel::test {

class IniFileTest : public ::testing::Test {
 protected:
  // Writes bytes as the store file and opens it.
  TIniFile& Open(const char* bytes, size_t size) {
    dir_.Write("ostrel.ini", std::string(bytes, size));
    ini_ = std::make_unique<TIniFile>(Path(), &writer_);
    return *ini_;
  }
  TIniFile& Open(const std::string& bytes) { return Open(bytes.data(), bytes.size()); }
  TIniFile& OpenMissing() {
    std::remove(Path().c_str());
    ini_ = std::make_unique<TIniFile>(Path(), &writer_);
    return *ini_;
  }
  // What a later run of the program reads after this one flushed.
  TIniFile& Reopen() {
    ini_->Flush();
    dir_.Write("ostrel.ini",
               writer_.writes.empty() ? dir_.Read("ostrel.ini") : writer_.writes.back().bytes);
    ini_ = std::make_unique<TIniFile>(Path(), &writer_);
    return *ini_;
  }
  std::string Path() const { return dir_.File("ostrel.ini"); }
  std::string OnDisk() const { return dir_.Read("ostrel.ini"); }

  TempDir dir_;
  RecordingFileWriter writer_;
  std::unique_ptr<TIniFile> ini_;
};

}  // namespace ostrel::test
