// Renames, moves and FTP ID merges recorded in the job index, and what a
// commit or a rollback then does to the store.
#include <gtest/gtest.h>

#include "job_store_fixture.h"
#include "store/store_routines.h"

namespace ostrel::test {
namespace {

constexpr const char* kStore =
    "[Addr]\nOld=old.example\nNew=new.example\n"
    "[FtpUserID]\nOld=o\nNew=n\n"
    "[Password]\nOld=po\nNew=pn\n"
    "[Scripts]\n"
    "Daily|DownLoadOld=2\n"
    "Weekly|UpLoadOld=0\n"
    "Daily|DownLoadNew=1\n"
    "[Daily|DownLoadOld]\nget a=1\n"
    "[Weekly|UpLoadOld]\nput w=1\n"
    "[Daily|DownLoadNew]\nget n=1\n";

class JobChangesTest : public JobStoreTest {
 protected:
  void SetUp() override { Load(kStore); }
  std::size_t Flushes() const { return writer.writes.size(); }
};

TEST_F(JobChangesTest, RenameIsRecordedUntilCommitThenMovesTheSection) {
  jobs->RegisterJob("Weekly|UpLoadOld", {.state = jsChange, .newName = "Monthly"});
  EXPECT_EQ(jobs->JobInfo("Monthly", JobItem::OldJobKey, KeyField::Current), "Weekly|UpLoadOld");
  EXPECT_EQ(Keys("Weekly|UpLoadOld"), std::vector<std::string>{"put w"});
  EXPECT_FALSE(ini->SectionExists("Monthly|UpLoadOld"));

  const auto before = Flushes();
  jobs->CommitChanges(true);
  EXPECT_EQ(Flushes(), before + 1);
  EXPECT_FALSE(ini->SectionExists("Weekly|UpLoadOld"));
  EXPECT_EQ(Keys("Monthly|UpLoadOld"), std::vector<std::string>{"put w"});
  EXPECT_EQ(Keys("Scripts"), (std::vector<std::string>{"Daily|DownLoadOld", "Monthly|UpLoadOld",
                                                       "Daily|DownLoadNew"}));
  EXPECT_EQ(Value("Scripts", "Daily|DownLoadOld"), "2");
  EXPECT_THAT(Entries(), ElementsAre("Daily|DownLoadOld Nochange sel", "Monthly|UpLoadOld Nochange",
                                     "Daily|DownLoadNew Nochange sel"));
}

TEST_F(JobChangesTest, RenamingBackBeforeCommitLeavesNothingPending) {
  jobs->RegisterJob("Weekly|UpLoadOld", {.state = jsChange, .newName = "Monthly"});
  jobs->RegisterJob("Monthly|UpLoadOld", {.state = jsChange, .newName = "Yearly"});
  jobs->RegisterJob("Yearly|UpLoadOld", {.state = jsChange, .newName = "Weekly"});
  EXPECT_EQ(Entries()[1], "Weekly|UpLoadOld Nochange");
  EXPECT_EQ(jobs->FindJob("", KeyField::Current, false, Lookup::PendingChange), nullptr);
  // A move and its way back likewise.
  jobs->RegisterJob("Weekly|UpLoadOld", {.state = jsChange, .newFtp = "New"});
  EXPECT_EQ(Entries()[1], "Weekly|UpLoadNew Change old:|UpLoadOld");
  jobs->RegisterJob("Weekly|UpLoadNew", {.state = jsChange, .newFtp = "Old"});
  EXPECT_EQ(Entries()[1], "Weekly|UpLoadOld Nochange");
}

TEST_F(JobChangesTest, RollbackPutsTheBackupBackAndDropsLinesUnderTheNewKey) {
  values.currentJob = "Monthly";
  values.currentDirFtp = "UpLoadNew";
  jobs->RegisterJob("Weekly|UpLoadOld", {.state = jsChange, .newName = "Monthly", .newFtp = "New"});
  // The detail page backs the job up before its first change and writes the
  // edited lines under the new key.
  CopySection(*ini, "Weekly|UpLoadOld", "~Weekly|UpLoadOld");
  ini->WriteString("Weekly|UpLoadOld", "put w", "0");
  ini->WriteString("Monthly|UpLoadNew", "put edited", "1");

  jobs->CommitChanges(false);
  EXPECT_EQ(Keys("Weekly|UpLoadOld"), std::vector<std::string>{"put w"});
  EXPECT_EQ(Value("Weekly|UpLoadOld", "put w"), "1");
  EXPECT_FALSE(ini->SectionExists("Monthly|UpLoadNew"));
  EXPECT_EQ(Value("Scripts", "Weekly|UpLoadOld"), "0");
  EXPECT_EQ(Entries()[1], "Weekly|UpLoadOld Nochange");
  // The current job was the renamed one: it follows the rollback.
  EXPECT_EQ(values.currentJob, "Weekly");
  EXPECT_EQ(values.currentDirFtp, "UpLoadOld");
  EXPECT_EQ(values.currentFtp, "Old");
}

TEST_F(JobChangesTest, RollbackOfAnUneditedRenameKeepsTheJobsLines) {
  jobs->RegisterJob("Weekly|UpLoadOld", {.state = jsChange, .newName = "Monthly"});
  jobs->CommitChanges(false);
  EXPECT_EQ(Keys("Weekly|UpLoadOld"), std::vector<std::string>{"put w"});
  EXPECT_EQ(Value("Scripts", "Weekly|UpLoadOld"), "0");
}

TEST_F(JobChangesTest, AddedJobsMoveAtOnceAndGoAgainOnRollback) {
  jobs->RegisterJob("fresh|DownLoadOld", {.state = jsAdd, .selected = true});
  ini->WriteString("fresh|DownLoadOld", "get f", "1");
  // Only the letter case changes: lines and [Scripts] key stay.
  jobs->RegisterJob("fresh|DownLoadOld", {.state = jsChange, .newName = "Fresh"});
  EXPECT_EQ(Keys("Fresh|DownLoadOld"), std::vector<std::string>{"get f"});
  EXPECT_EQ(Value("Scripts", "Fresh|DownLoadOld"), "1");
  EXPECT_EQ(Entries().back(), "Fresh|DownLoadOld Add sel");
  // A real rename moves the section and the key in the store at once.
  jobs->RegisterJob("Fresh|DownLoadOld", {.state = jsChange, .newName = "Newer"});
  EXPECT_FALSE(ini->SectionExists("Fresh|DownLoadOld"));
  EXPECT_FALSE(ini->KeyExists("Scripts", "Fresh|DownLoadOld"));
  EXPECT_EQ(Keys("Newer|DownLoadOld"), std::vector<std::string>{"get f"});

  jobs->CommitChanges(false);
  EXPECT_FALSE(ini->SectionExists("Newer|DownLoadOld"));
  EXPECT_FALSE(ini->KeyExists("Scripts", "Newer|DownLoadOld"));
  EXPECT_EQ(jobs->Index().Size(), 3u);
}

TEST_F(JobChangesTest, FtpIdMergeRenamesJobsThatWouldCollide) {
  struct Case {
    bool daily1Exists;
    const char* movedName;
  } cases[] = {{false, "Daily~1"}, {true, "Daily~2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.movedName);
    std::string text = kStore;
    if (c.daily1Exists) {
      const std::string line = "Daily|DownLoadNew=1\n";
      text.insert(text.find(line) + line.size(), "Daily~1|DownLoadNew=0\n");
    }
    Load(text);
    jobs->ChangeFtpJobs("Old", {.state = kFtpRenamed, .newFtp = "New"});
    const std::string moved = std::string(c.movedName) + "|DownLoadNew";
    EXPECT_EQ(jobs->JobInfo(moved, JobItem::OldJobKey, KeyField::Current), "Daily|DownLoadOld");
    EXPECT_EQ(jobs->JobInfo("Weekly|UpLoadNew", JobItem::OldJobKey, KeyField::Current),
              "Weekly|UpLoadOld");

    jobs->CommitChanges(true);
    EXPECT_EQ(Keys(moved), std::vector<std::string>{"get a"});
    EXPECT_EQ(Keys("Daily|DownLoadNew"), std::vector<std::string>{"get n"});
    EXPECT_EQ(Keys("Weekly|UpLoadNew"), std::vector<std::string>{"put w"});
    EXPECT_FALSE(ini->SectionExists("Daily|DownLoadOld"));
    EXPECT_FALSE(ini->SectionExists("Weekly|UpLoadOld"));
    EXPECT_TRUE(ini->KeyExists("Scripts", moved));
    EXPECT_FALSE(ini->KeyExists("Scripts", "Daily|DownLoadOld"));
  }
}

TEST_F(JobChangesTest, FtpIdRecaseKeepsJobNames) {
  jobs->ChangeFtpJobs("Old", {.state = kFtpRenamed, .newFtp = "OLD"});
  jobs->CommitChanges(true);
  EXPECT_EQ(Keys("Daily|DownLoadOLD"), std::vector<std::string>{"get a"});
  EXPECT_THAT(Keys("Scripts"),
              ElementsAre("Daily|DownLoadOLD", "Weekly|UpLoadOLD", "Daily|DownLoadNew"));
}

TEST_F(JobChangesTest, FtpIdMergeRollbackPutsJobsBack) {
  jobs->ChangeFtpJobs("Old", {.state = kFtpRenamed, .newFtp = "New"});
  jobs->CommitChanges(false);
  EXPECT_THAT(Entries(), ElementsAre("Daily|DownLoadOld Nochange sel", "Weekly|UpLoadOld Nochange",
                                     "Daily|DownLoadNew Nochange sel"));
  EXPECT_EQ(Keys("Daily|DownLoadOld"), std::vector<std::string>{"get a"});
  EXPECT_EQ(Keys("Daily|DownLoadNew"), std::vector<std::string>{"get n"});
  EXPECT_EQ(Value("Scripts", "Daily|DownLoadOld"), "2");
}

TEST_F(JobChangesTest, DeletingAnFtpIdsJobsErasesTheirSectionsAndTheFtpId) {
  jobs->ChangeFtpJobs("Old", {.state = jsDelete, .deleteFtpId = true});
  EXPECT_FALSE(ini->SectionExists("Daily|DownLoadOld"));
  EXPECT_FALSE(ini->SectionExists("Weekly|UpLoadOld"));
  for (const char* section : {"Addr", "FtpUserID", "Password"})
    EXPECT_EQ(Keys(section), std::vector<std::string>{"New"}) << section;
  jobs->CommitChanges(true);
  EXPECT_EQ(Keys("Scripts"), std::vector<std::string>{"Daily|DownLoadNew"});
  // The current job was deleted: the selected one that is left takes over.
  EXPECT_EQ(Value("Scripts", "Daily|DownLoadNew"), "2");
}

TEST_F(JobChangesTest, CommitMarksTheMainWindowsFirstSelectedJobCurrent) {
  ShowMain("Old", 0);
  jobs->FillJobList();
  ASSERT_EQ(window.listBoxJobName.items, std::vector<std::string>{"Weekly"});
  window.listBoxJobName.SetSelected(0, true);
  jobs->TakeListSelection("UpLoadOld");
  jobs->CommitChanges(true);
  EXPECT_EQ(Value("Scripts", "Weekly|UpLoadOld"), "2");
  EXPECT_EQ(Value("Scripts", "Daily|DownLoadOld"), "1");
  EXPECT_EQ(window.labelFtp.caption, "Fr&om PC to:");
  EXPECT_EQ(context.marks.listBoxJobName, ChangeMark::Unchanged);
}

TEST_F(JobChangesTest, SelectionOperationsMoveBetweenTheTwoFlags) {
  jobs->CopyToSetup();
  jobs->SelectOne("Weekly|UpLoadOld");
  const TDataRcd* weekly =
      jobs->FindJob("Weekly|UpLoadOld", KeyField::Current, false, Lookup::ByJobKey);
  EXPECT_TRUE(weekly->selected && weekly->setupSelected);
  MemComboBox setupJobs;
  setupJobs.text = "Other";
  context.setup.comboBoxJobName = &setupJobs;
  jobs->SetupSelectShown("x|UpLoadOld");
  EXPECT_FALSE(weekly->setupSelected);
  EXPECT_TRUE(weekly->selected);
  jobs->TakeSetupSelection();
  EXPECT_FALSE(weekly->selected);
  EXPECT_EQ(context.marks.listBoxJobName, ChangeMark::Changed);
}

}  // namespace
}  // namespace ostrel::test
