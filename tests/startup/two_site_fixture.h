// A program started on a store with two FTP IDs and jobs in both directions,
// whose FTP program is a stand-in that records each start:
//
//   Alpha  alpha.example.org  login alphauser / alphapw
//          UpLoad:   Backup (current job, two detail lines)
//          DownLoad: Fetch, Logs (Logs selected)
//   Beta   beta.example.org   no login of its own (the current user logs in)
//          UpLoad:   Mirror (no detail lines)
//          DownLoad: Fetch, Report (Report selected)
//
// Users ann (current) and bob; the script goes to run/ostrel.spt.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "startup_fixture.h"
#include "support/recording_runner.h"

namespace ostrel::test {

class TwoSiteFixture : public StartupFixture {
 protected:
  RecordingRunner ftp;

  void SetUp() override {
    StartupFixture::SetUp();
    std::filesystem::create_directories(tmp.File("run"));
    runner = &ftp;
    WriteStore("");
  }

  // The store, with extra [Options] lines (each ending in "\n").
  void WriteStore(const std::string& options) {
    tmp.Write("cwd/ostrel.ini",
              "[Options]\n" + options +
                  "[Users]\nann=1\nbob=0\n"
                  "[Addr]\nAlpha=alpha.example.org\nBeta=beta.example.org\n"
                  "[FtpUserID]\nAlpha=alphauser\nBeta=\n"
                  "[Password]\nAlpha=alphapw\nBeta=betapw\n"
                  "[Scripts]\nBackup|UpLoadAlpha=2\nFetch|DownLoadAlpha=0\nLogs|DownLoadAlpha=1\n"
                  "Mirror|UpLoadBeta=0\nFetch|DownLoadBeta=0\nReport|DownLoadBeta=1\n"
                  "[Backup|UpLoadAlpha]\nlcd /data=1\nput backup.tar=1\n"
                  "[Fetch|DownLoadAlpha]\nget a.txt=1\n"
                  "[Logs|DownLoadAlpha]\nget alpha.log=1\n"
                  "[Fetch|DownLoadBeta]\nget b.txt=1\n"
                  "[Report|DownLoadBeta]\nget report.csv=1\n"
                  "[Alias]\nScriptFile=" +
                  ScriptFile() + "\n");
  }

  // Starts again from a new store with extra [Options] lines, as a fresh
  // start of the program with args would; start-up must leave the run going.
  void StartFresh(const std::string& options, const std::vector<std::string>& args) {
    rules.reset();
    window = MemMainWindow();
    dialogs = ScriptedDialogs();
    ftp.calls.clear();
    WriteStore(options);
    Start(args);
    ASSERT_EQ(rsGoOn, rules->State().runStatus) << ::testing::PrintToString(args);
  }
  // The store as the running program holds it.
  TIniFile& Live() { return *rules->State().store; }

  std::string Store() const { return tmp.File("cwd/ostrel.ini"); }
  std::string ScriptFile() const { return tmp.File("run/ostrel.spt"); }
  std::string FtpProgram() const { return tmp.File("prog/ostrel-ftp"); }
  bool ScriptExists() const { return std::filesystem::exists(ScriptFile()); }

  // The job list as the window shows it: names, and the selected ones.
  std::vector<std::string> ListedJobs() const { return window.listBoxJobName.items; }
  std::vector<std::string> SelectedJobs() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < window.listBoxJobName.items.size(); ++i)
      if (window.listBoxJobName.selected[i]) names.push_back(window.listBoxJobName.items[i]);
    return names;
  }
  void SelectOnly(const std::vector<std::string>& names) {
    auto& list = window.listBoxJobName;
    for (std::size_t i = 0; i < list.items.size(); ++i)
      list.selected[i] = std::find(names.begin(), names.end(), list.items[i]) != names.end();
  }

  // The messages shown, as "caption: text".
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& m : dialogs.shown) out.push_back(m.caption + ": " + m.text);
    return out;
  }
};

}  // namespace ostrel::test
