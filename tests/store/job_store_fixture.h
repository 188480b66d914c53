// A store file in a fresh directory and the job store over it. Reopen() starts "the next run" from
// the bytes last flushed.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_file_writer.h"
#include "platform/log_file.h"
#include "store/ini_file.h"
#include "store/job_store.h"
#include "support/fixed_clock.h"
#include "support/memory_controls.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "util/message.h"

namespace ostrel::test {

class JobStoreTest : public ::testing::Test {
 protected:
  JobStoreTest() {
    context.messages = &messages;
    context.sample = {dir.path() + "home/", "/tmp/", "NT 6.1.0"};
  }

  // Writes text as the store file and opens the store over it (not loaded).
  JobStore& Open(const std::string& text) {
    dir.Write("ostrel.ini", text);
    return OpenFile();
  }
  JobStore& OpenFile() {
    jobs.reset();
    ini = std::make_unique<TIniFile>(dir.File("ostrel.ini"), &writer);
    jobs = std::make_unique<JobStore>(*ini, values, context);
    return *jobs;
  }
  JobStore& Load(const std::string& text) {
    Open(text).LoadStore();
    return *jobs;
  }
  // The next process: whatever reached the disk, and nothing else.
  JobStore& Restart() {
    if (!writer.writes.empty()) dir.Write("ostrel.ini", writer.writes.back().bytes);
    values = TIniVal{};
    return OpenFile();
  }

  std::vector<std::string> Keys(const std::string& section) const {
    return ini->ReadSection(section);
  }
  std::string Value(const std::string& section, const std::string& key) const {
    return ini->ReadString(section, key, "<missing>");
  }
  // Every entry as "name|dirFtp state old:oldName|oldDirFtp sel", in list order.
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    for (const TDataRcd* e : jobs->Index().Entries()) {
      std::string s = e->name + "|" + e->dirFtp + " " + JobStateName(e->state);
      if (!e->oldName.empty() || !e->oldDirFtp.empty())
        s += " old:" + e->oldName + "|" + e->oldDirFtp;
      if (e->selected) s += " sel";
      out.push_back(s);
    }
    return out;
  }

  TempDir dir;
  RecordingFileWriter writer;
  ScriptedDialogs dialogs;
  FixedClock clock{2026, 3, 4, 10, 0, 0};
  MessageHelper messages{dialogs, clock, DefaultLogAppender()};
  StoreContext context;
  TIniVal values;
  std::unique_ptr<TIniFile> ini;
  std::unique_ptr<JobStore> jobs;
};

using ::testing::ElementsAre;

}  // namespace ostrel::test
