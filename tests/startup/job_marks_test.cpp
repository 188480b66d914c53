// Each job in the main window's list shows how it last ran: the run records
// are read once the job list has been drawn, and again only when a run from
// the window has left a record; switching FTP ID or direction reads nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "record/run_journal.h"
#include "two_site_fixture.h"
#include "ui/main/run_pipeline.h"

namespace ostrel::test {
namespace {

using MarkMap = std::map<std::string, EntryMark>;

class JobMarks : public TwoSiteFixture {
 protected:
  void Keep(const std::string& ftpId, const std::string& direction, const std::string& job,
            RecordOutcome outcome, const std::string& reason = "") {
    RunRecord r;
    r.started = "2026-12-12T06:30:00+00:00";
    r.ended = r.started;
    r.ftpId = ftpId;
    r.direction = direction;
    r.jobs = {job};
    r.outcome = outcome;
    r.reason = reason;
    ASSERT_EQ("", RunJournal(paths.stateDir).Keep(r, {}));
  }
  std::string Journal() const { return paths.stateDir + "runs.jsonl"; }

  // The listed jobs with their marks.
  MarkMap Marks() const {
    MarkMap marks;
    const MemListBox& list = window.listBoxJobName;
    for (int i = 0; i < list.Count(); ++i) marks[list.Item(i)] = list.Mark(i);
    return marks;
  }
  std::string TipOf(const std::string& job) const {
    const MemListBox& list = window.listBoxJobName;
    for (int i = 0; i < list.Count(); ++i)
      if (list.Item(i) == job) return list.tips[i];
    return "<not listed>";
  }
  void ShowDirection(int direction) {
    window.radioGroupUpDown.SetItemIndex(direction);
    rules->Selection().RadioGroupUpDownClick();
  }
};

TEST_F(JobMarks, ThePersonsWindowReadsTheRecordsOnceAfterItIsUp) {
  Keep("Alpha", "upload", "Backup", RecordOutcome::Failed, "530 Login incorrect.");
  Keep("Alpha", "download", "Logs", RecordOutcome::Ok);
  Keep("Beta", "download", "Fetch", RecordOutcome::Failed, "another FTP ID");
  Start();
  rules->FormPaint();
  EXPECT_EQ(Marks(), (MarkMap{{"Backup", EntryMark::None}})) << "nothing read before the list is drawn";

  rules->JobListPainted();
  EXPECT_EQ(Marks(), (MarkMap{{"Backup", EntryMark::Failed}}));
  EXPECT_NE(std::string::npos, TipOf("Backup").find("530 Login incorrect.")) << TipOf("Backup");

  // Switching shows what was read then; the records are not read again.
  std::filesystem::remove(Journal());
  ShowDirection(1);
  EXPECT_EQ(Marks(), (MarkMap{{"Fetch", EntryMark::NeverRun}, {"Logs", EntryMark::Ok}}));
  EXPECT_EQ("Not run yet", TipOf("Fetch"));
}

TEST_F(JobMarks, AnUnattendedRunReadsNoRecordsForAWindowNobodySees) {
  Keep("Beta", "download", "Report", RecordOutcome::Failed, "530 Login incorrect.");
  Start({"/R", "/J=Report|DownLoadBeta", "/P=secret"});
  rules->FormPaint();
  rules->JobListPainted();
  ASSERT_EQ(1u, ftp.calls.size());
  EXPECT_TRUE(window.form.closed);
  for (const auto& [job, mark] : Marks()) EXPECT_EQ(EntryMark::None, mark) << job;
}

TEST_F(JobMarks, ARunFromTheWindowThatLeftARecordMarksItsJobAnew) {
  Keep("Alpha", "upload", "Backup", RecordOutcome::Failed, "530 Login incorrect.");
  Start();
  rules->FormPaint();
  rules->JobListPainted();
  ASSERT_EQ(Marks(), (MarkMap{{"Backup", EntryMark::Failed}}));

  // A record kept by another program meanwhile shows only after a run here.
  Keep("Alpha", "upload", "Backup", RecordOutcome::Ok);
  dialogs.viewResult = ViewResult::Cancel;
  rules->RunRequest(RunSender::BitBtnEditScript);
  ASSERT_TRUE(ftp.calls.empty());
  EXPECT_EQ(Marks(), (MarkMap{{"Backup", EntryMark::Failed}})) << "a request without a run";

  ftp.outcome = RunOutcome{true, 0, 0};
  rules->RunRequest(RunSender::BitBtnRun);
  ASSERT_EQ(1u, ftp.calls.size());
  EXPECT_FALSE(window.form.closed);
  EXPECT_EQ(Marks(), (MarkMap{{"Backup", EntryMark::Ok}}));
  EXPECT_EQ(std::string::npos, TipOf("Backup").find("Login")) << TipOf("Backup");
}

}  // namespace
}  // namespace ostrel::test
