// A main window in memory over a real store file, with the job index loaded
// and the store's current job shown, as after start-up.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/log_file.h"
#include "store/job_store.h"
#include "support/fixed_clock.h"
#include "support/memory_controls.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "ui/main/selection_model.h"

namespace ostrel::test {

class SelectionFixture : public ::testing::Test {
 protected:
  TempDir tmp;
  ScriptedDialogs dialogs;
  FixedClock clock{2026, 12, 12, 9, 0, 0};
  MessageHelper messages{dialogs, clock, DefaultLogAppender()};
  MemMainWindow window;
  TIniVal values;
  Session state;
  StoreContext context;
  std::unique_ptr<TIniFile> store;
  std::unique_ptr<JobStore> jobs;
  std::unique_ptr<MainSelection> selection;

  // Two FTP IDs, jobs in both directions, "Daily" of Site A current.
  static constexpr const char* kStore =
      "[Addr]\nSite A=a.example.org\nSite B=b.example.org\n"
      "[FtpUserID]\nSite A=alice\nSite B=bob\n[Password]\nSite A=pa\nSite B=pb\n"
      "[Scripts]\nDaily|DownLoadSite A=2\nWeekly|DownLoadSite A=0\nPush|UpLoadSite A=1\n"
      "Logs|DownLoadSite B=1\n"
      "[Daily|DownLoadSite A]\nget daily.txt=1\n[Users]\nann=1\nbob=0\n";

  void Load(const std::string& text = kStore, bool readOnly = false) {
    tmp.Write("ostrel.ini", text);
    store = std::make_unique<TIniFile>(tmp.File("ostrel.ini"));
    context = StoreContext();
    context.messages = &messages;
    context.readOnlyMode = readOnly;
    context.sample.homeDir = tmp.path();
    context.sample.tempDir = "/tmp/";
    context.sample.versionText = "NT 6.1";
    state.readOnlyMode = readOnly;
    jobs = std::make_unique<JobStore>(*store, values, context);
    selection = std::make_unique<MainSelection>(window, *jobs, context, values, state);
    window.comboBoxUserID.items = {"", "ann", "bob"};
    window.comboBoxUserID.SetItemIndex(1);
    values.currentUser = "ann";
    jobs->LoadStore();
    selection->ShowJob("", false);
  }

  // The user types text into a box (replacing what was there).
  void Type(const BoxBinding& box, const std::string& text) {
    box.box->SetItemIndex(-1);
    box.box->SetText(text);
    selection->ComboBoxChange(box);
  }
  // The user leaves the box.
  void Leave(const BoxBinding& box) { selection->ComboBoxUpdate(box); }

  std::vector<std::string> JobList() const { return window.listBoxJobName.items; }
  std::vector<std::string> SelectedJobs() const {
    std::vector<std::string> out;
    for (int i = 0; i < window.listBoxJobName.Count(); ++i)
      if (window.listBoxJobName.Selected(i)) out.push_back(window.listBoxJobName.Item(i));
    return out;
  }
};

}  // namespace ostrel::test
