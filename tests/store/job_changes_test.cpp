// Renames, moves and FTP ID merges recorded in the job index, and what a
// commit or a rollback then does to the store.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "job_store_fixture.h"
#include "store/store_routines.h"

namespace ostrel::test {
namespace {

// Two FTP IDs, Old and New, each with a line in [Addr], [FtpUserID] and [Password]. [Scripts]
// lists three jobs in list order, and each job has its own section under its job key. A value of 2
// marks the current job, 1 a selected job and 0 an unselected one: Entries() shows "sel" for the 2
// and the 1. Both Daily jobs share a name under different FTP IDs, which is what makes a merge of
// Old into New collide.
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

// Every test starts from kStore loaded, and Flushes() counts the writes the recording writer
// received, so a test can tell whether a commit reached the disk.
class JobChangesTest : public JobStoreTest {
 protected:
  void SetUp() override { Load(kStore); }
  std::size_t Flushes() const { return writer.writes.size(); }
};

// A rename of a saved job only touches the index until the commit. JobInfo finds the job by its
// new name and reports the old key, while the store still holds the section under the old key.
TEST_F(JobChangesTest, RenameIsRecordedUntilCommitThenMovesTheSection) {
  jobs->RegisterJob("Weekly|UpLoadOld", JobChange::Of(jsChange).Named("Monthly"));
  EXPECT_EQ(jobs->JobInfo("Monthly", JobItem::OldJobKey, KeyField::Current), "Weekly|UpLoadOld");
  EXPECT_EQ(Keys("Weekly|UpLoadOld"), std::vector<std::string>{"put w"});
  EXPECT_FALSE(ini->SectionExists("Monthly|UpLoadOld"));

  // The count is taken here so that exactly one flush can be laid to the commit.
  const auto before = Flushes();
  jobs->CommitChanges(true);
  EXPECT_EQ(Flushes(), before + 1);
  EXPECT_FALSE(ini->SectionExists("Weekly|UpLoadOld"));
  EXPECT_EQ(Keys("Monthly|UpLoadOld"), std::vector<std::string>{"put w"});
  // The renamed key keeps its place in [Scripts] instead of being appended, and the other jobs
  // keep their values.
  EXPECT_EQ(Keys("Scripts"), (std::vector<std::string>{"Daily|DownLoadOld", "Monthly|UpLoadOld",
                                                       "Daily|DownLoadNew"}));
  EXPECT_EQ(Value("Scripts", "Daily|DownLoadOld"), "2");
  EXPECT_THAT(Entries(), ElementsAre("Daily|DownLoadOld Nochange sel", "Monthly|UpLoadOld Nochange",
                                     "Daily|DownLoadNew Nochange sel"));
}

// Three renames that end on the starting name leave the entry as if nothing had been done: no old
// name, no Change state, and no entry that PendingChange can find.
TEST_F(JobChangesTest, RenamingBackBeforeCommitLeavesNothingPending) {
  jobs->RegisterJob("Weekly|UpLoadOld", JobChange::Of(jsChange).Named("Monthly"));
  jobs->RegisterJob("Monthly|UpLoadOld", JobChange::Of(jsChange).Named("Yearly"));
  jobs->RegisterJob("Yearly|UpLoadOld", JobChange::Of(jsChange).Named("Weekly"));
  EXPECT_EQ(Entries()[1], "Weekly|UpLoadOld Nochange");
  EXPECT_EQ(jobs->FindJob("", KeyField::Current, false, Lookup::PendingChange), nullptr);
  // A move and its way back likewise.
  jobs->RegisterJob("Weekly|UpLoadOld", JobChange::Of(jsChange).MovedTo("New"));
  // Only the dir FTP moved, so the old name part is empty and only "|UpLoadOld" is kept.
  EXPECT_EQ(Entries()[1], "Weekly|UpLoadNew Change old:|UpLoadOld");
  jobs->RegisterJob("Weekly|UpLoadNew", JobChange::Of(jsChange).MovedTo("Old"));
  EXPECT_EQ(Entries()[1], "Weekly|UpLoadOld Nochange");
}

TEST_F(JobChangesTest, RollbackPutsTheBackupBackAndDropsLinesUnderTheNewKey) {
  // The current job is set to what the renamed and moved job is called, so the test can see
  // whether the rollback carries it back to "Weekly", "UpLoadOld" and FTP ID "Old".
  values.currentJob = "Monthly";
  values.currentDirFtp = "UpLoadNew";
  jobs->RegisterJob("Weekly|UpLoadOld", JobChange::Of(jsChange).Named("Monthly").MovedTo("New"));
  // The detail page backs the job up before its first change and writes the
  // edited lines under the new key.
  CopySection(*ini, "Weekly|UpLoadOld", "~Weekly|UpLoadOld");
  ini->WriteString("Weekly|UpLoadOld", "put w", "0");
  ini->WriteString("Monthly|UpLoadNew", "put edited", "1");

  // Rolled back from a main window that lists no job of its downloads.
  jobs->CommitChanges(false, {ShownJobs::From::JobList, {}, "DownLoad", ""});
  EXPECT_EQ(Keys("Weekly|UpLoadOld"), std::vector<std::string>{"put w"});
  EXPECT_EQ(Value("Weekly|UpLoadOld", "put w"), "1");
  EXPECT_FALSE(ini->SectionExists("Monthly|UpLoadNew"));
  // The job's [Scripts] key comes back with its saved value 0.
  EXPECT_EQ(Value("Scripts", "Weekly|UpLoadOld"), "0");
  EXPECT_EQ(Entries()[1], "Weekly|UpLoadOld Nochange");
  // The current job was the renamed one: it follows the rollback.
  EXPECT_EQ(values.currentJob, "Weekly");
  EXPECT_EQ(values.currentDirFtp, "UpLoadOld");
  EXPECT_EQ(values.currentFtp, "Old");
}

// Here no "~" backup was made and no lines were written under the new key, so the rollback must
// leave the job's own section and its [Scripts] value as they were.
TEST_F(JobChangesTest, RollbackOfAnUneditedRenameKeepsTheJobsLines) {
  jobs->RegisterJob("Weekly|UpLoadOld", JobChange::Of(jsChange).Named("Monthly"));
  jobs->CommitChanges(false);
  EXPECT_EQ(Keys("Weekly|UpLoadOld"), std::vector<std::string>{"put w"});
  EXPECT_EQ(Value("Scripts", "Weekly|UpLoadOld"), "0");
}

// An added job has no saved state to protect, so its changes go to the store at once rather than
// waiting for the commit. A rollback then erases its section and its [Scripts] key, leaving the
// three jobs of kStore.
TEST_F(JobChangesTest, AddedJobsMoveAtOnceAndGoAgainOnRollback) {
  jobs->RegisterJob("fresh|DownLoadOld", JobChange::Of(jsAdd).Selected());
  ini->WriteString("fresh|DownLoadOld", "get f", "1");
  // Only the letter case changes: lines and [Scripts] key stay.
  jobs->RegisterJob("fresh|DownLoadOld", JobChange::Of(jsChange).Named("Fresh"));
  EXPECT_EQ(Keys("Fresh|DownLoadOld"), std::vector<std::string>{"get f"});
  EXPECT_EQ(Value("Scripts", "Fresh|DownLoadOld"), "1");
  EXPECT_EQ(Entries().back(), "Fresh|DownLoadOld Add sel");
  // A real rename moves the section and the key in the store at once.
  jobs->RegisterJob("Fresh|DownLoadOld", JobChange::Of(jsChange).Named("Newer"));
  EXPECT_FALSE(ini->SectionExists("Fresh|DownLoadOld"));
  EXPECT_FALSE(ini->KeyExists("Scripts", "Fresh|DownLoadOld"));
  EXPECT_EQ(Keys("Newer|DownLoadOld"), std::vector<std::string>{"get f"});

  jobs->CommitChanges(false);
  EXPECT_FALSE(ini->SectionExists("Newer|DownLoadOld"));
  EXPECT_FALSE(ini->KeyExists("Scripts", "Newer|DownLoadOld"));
  EXPECT_EQ(jobs->Index().Size(), 3u);
}

// Moving Old's jobs to New would turn Daily|DownLoadOld into the existing Daily|DownLoadNew, so it
// takes the first free "~N" suffix, while Weekly has no clash and keeps its name. In the second
// case "Daily~1" is already taken, so the suffix becomes 2.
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
      // The extra key goes into [Scripts] right after Daily|DownLoadNew and has no section of its
      // own: being listed there is enough to take the name.
      text.insert(text.find(line) + line.size(), "Daily~1|DownLoadNew=0\n");
    }
    Load(text);
    jobs->ChangeFtpJobs("Old", JobChange::Of(kFtpRenamed).MovedTo("New"));
    const std::string moved = std::string(c.movedName) + "|DownLoadNew";
    EXPECT_EQ(jobs->JobInfo(moved, JobItem::OldJobKey, KeyField::Current), "Daily|DownLoadOld");
    EXPECT_EQ(jobs->JobInfo("Weekly|UpLoadNew", JobItem::OldJobKey, KeyField::Current),
              "Weekly|UpLoadOld");

    // The commit moves each section to its recorded new key and replaces the old [Scripts] keys;
    // the existing Daily|DownLoadNew keeps its own lines.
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

// "Old" to "OLD" is a letter-case change only, so Daily|DownLoadOLD must not count as clashing
// with anything. The jobs keep their names and their places in [Scripts].
TEST_F(JobChangesTest, FtpIdRecaseKeepsJobNames) {
  jobs->ChangeFtpJobs("Old", JobChange::Of(kFtpRenamed).MovedTo("OLD"));
  jobs->CommitChanges(true);
  EXPECT_EQ(Keys("Daily|DownLoadOLD"), std::vector<std::string>{"get a"});
  EXPECT_THAT(Keys("Scripts"),
              ElementsAre("Daily|DownLoadOLD", "Weekly|UpLoadOLD", "Daily|DownLoadNew"));
}

// Rolling back the merge restores the entries with their selection, the sections under their old
// keys, and the current-job mark 2.
TEST_F(JobChangesTest, FtpIdMergeRollbackPutsJobsBack) {
  jobs->ChangeFtpJobs("Old", JobChange::Of(kFtpRenamed).MovedTo("New"));
  jobs->CommitChanges(false);
  EXPECT_THAT(Entries(), ElementsAre("Daily|DownLoadOld Nochange sel", "Weekly|UpLoadOld Nochange",
                                     "Daily|DownLoadNew Nochange sel"));
  EXPECT_EQ(Keys("Daily|DownLoadOld"), std::vector<std::string>{"get a"});
  EXPECT_EQ(Keys("Daily|DownLoadNew"), std::vector<std::string>{"get n"});
  EXPECT_EQ(Value("Scripts", "Daily|DownLoadOld"), "2");
}

// Deleting an FTP ID's jobs together with the FTP ID erases their sections at once, before any
// commit, and drops the ID from [Addr], [FtpUserID] and [Password], leaving only New.
TEST_F(JobChangesTest, DeletingAnFtpIdsJobsErasesTheirSectionsAndTheFtpId) {
  jobs->ChangeFtpJobs("Old", JobChange::Of(jsDelete).WithFtpId());
  EXPECT_FALSE(ini->SectionExists("Daily|DownLoadOld"));
  EXPECT_FALSE(ini->SectionExists("Weekly|UpLoadOld"));
  for (const char* section : {"Addr", "FtpUserID", "Password"})
    EXPECT_EQ(Keys(section), std::vector<std::string>{"New"}) << section;
  jobs->CommitChanges(true);
  EXPECT_EQ(Keys("Scripts"), std::vector<std::string>{"Daily|DownLoadNew"});
  // The current job was deleted: the selected one that is left takes over.
  EXPECT_EQ(Value("Scripts", "Daily|DownLoadNew"), "2");
}

// The current job after a commit follows what the committing window shows:
// the main window's first selected job (else the first, preferring a
// selected one), or the Setup dialog's job name.
TEST_F(JobChangesTest, CommitMarksTheShownJobCurrent) {
  using From = ShownJobs::From;
  // The fields of ShownJobs as used here are: the window it comes from, the names selected in the
  // list, the dir FTP shown, and the name in the job name box. For the box case the dir FTP is
  // taken from values.currentDirFtp; with no window, both parts come from values.
  struct Case {
    const char* name;
    ShownJobs shown;
    const char* currentJob;  // the values the rules hold before
    const char* currentDirFtp;
    const char* marked;  // the key marked "2" afterwards
  } cases[] = {
      {"list selection", {From::JobList, {"Weekly"}, "UpLoadOld", ""}, "", "", "Weekly|UpLoadOld"},
      {"list without selection",
       {From::JobList, {}, "DownLoadNew", ""},
       "",
       "",
       "Daily|DownLoadNew"},
      {"job name box", {From::JobBox, {}, "", "Weekly"}, "", "UpLoadOld", "Weekly|UpLoadOld"},
      {"no window", {}, "Daily", "DownLoadNew", "Daily|DownLoadNew"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case reloads, so a mark written by the previous case's commit cannot carry over.
    Load(kStore);
    values.currentJob = c.currentJob;
    values.currentDirFtp = c.currentDirFtp;
    jobs->CommitChanges(true, c.shown);
    EXPECT_EQ(Value("Scripts", c.marked), "2");
    for (const std::string& key : Keys("Scripts")) {
      if (key == c.marked) continue;
      EXPECT_NE(Value("Scripts", key), "2") << key;
    }
    // A commit leaves the job list's change marker cleared.
    EXPECT_EQ(context.marks.jobList, ChangeMark::Unchanged);
  }
}

// Weekly|UpLoadOld is saved as 0, so it starts unselected.
TEST_F(JobChangesTest, TheListsSelectionReachesTheJobsItShows) {
  const TDataRcd* weekly =
      jobs->FindJob("Weekly|UpLoadOld", KeyField::Current, false, Lookup::ByJobKey);
  const TDataRcd* daily =
      jobs->FindJob("Daily|DownLoadOld", KeyField::Current, false, Lookup::ByJobKey);
  ASSERT_FALSE(weekly->selected);
  // A line of the same name in another dir FTP is not that job.
  jobs->TakeListSelection("UpLoadOld", {{"Weekly", true}, {"Daily", false}});
  EXPECT_TRUE(weekly->selected);
  EXPECT_TRUE(daily->selected);
  EXPECT_EQ(context.marks.jobList, ChangeMark::Changed);
}

// Each entry has two flags. CopyToSetup copies selected into setupSelected, and SelectOne sets
// both for one job. SetupSelectShown changes only the Setup flags of the shown dir FTP, and
// TakeSetupSelection copies those flags back into selected, which marks the list as changed.
TEST_F(JobChangesTest, SelectionOperationsMoveBetweenTheTwoFlags) {
  jobs->CopyToSetup();
  jobs->SelectOne("Weekly|UpLoadOld");
  const TDataRcd* weekly =
      jobs->FindJob("Weekly|UpLoadOld", KeyField::Current, false, Lookup::ByJobKey);
  EXPECT_TRUE(weekly->selected && weekly->setupSelected);
  jobs->SetupSelectShown("UpLoadOld", "Other");
  EXPECT_FALSE(weekly->setupSelected);
  EXPECT_TRUE(weekly->selected);
  jobs->TakeSetupSelection();
  EXPECT_FALSE(weekly->selected);
  EXPECT_EQ(context.marks.jobList, ChangeMark::Changed);
}

// A commit writes [Scripts] only when it comes out different: the same jobs,
// selection and current job leave the store clean (no rewrite of a section
// that may hold thousands of jobs), while every real change still reaches the
// disk with the jobs in list order.
TEST_F(JobChangesTest, CommitRewritesScriptsOnlyWhenItChanges) {
  using From = ShownJobs::From;
  // [Scripts] exactly as kStore saves it, which is what every case that must not write expects to
  // find on disk.
  const std::vector<std::string> asLoaded = {"Daily|DownLoadOld=2", "Weekly|UpLoadOld=0",
                                             "Daily|DownLoadNew=1"};
  struct Case {
    const char* name;
    std::function<void(JobStore&)> change;
    ShownJobs shown;
    bool readOnly;
    bool written;  // whether the commit writes the store
    std::vector<std::string> scripts;  // [Scripts] on disk afterwards
  } cases[] = {
      {"nothing changed", [](JobStore&) {}, {}, false, false, asLoaded},
      {"the same selection taken again",
       [](JobStore& j) { j.TakeListSelection("UpLoadOld", {{"Weekly", false}}); },
       {From::JobList, {}, "DownLoadOld", ""},
       false,
       false,
       asLoaded},
      {"a job selected",
       [](JobStore& j) { j.TakeListSelection("UpLoadOld", {{"Weekly", true}}); },
       {},
       false,
       true,
       {"Daily|DownLoadOld=2", "Weekly|UpLoadOld=1", "Daily|DownLoadNew=1"}},
      {"another current job, marked in its place",
       [](JobStore&) {},
       {From::JobList, {"Daily"}, "DownLoadNew", ""},
       false,
       true,
       {"Daily|DownLoadOld=1", "Weekly|UpLoadOld=0", "Daily|DownLoadNew=2"}},
      {"a rename",
       [](JobStore& j) {
         j.RegisterJob("Weekly|UpLoadOld", JobChange::Of(jsChange).Named("Monthly"));
       },
       {},
       false,
       true,
       {"Daily|DownLoadOld=2", "Monthly|UpLoadOld=0", "Daily|DownLoadNew=1"}},
      {"a rename of the letter case only",
       [](JobStore& j) {
         j.RegisterJob("Weekly|UpLoadOld", JobChange::Of(jsChange).Named("WEEKLY"));
       },
       {},
       false,
       true,
       {"Daily|DownLoadOld=2", "WEEKLY|UpLoadOld=0", "Daily|DownLoadNew=1"}},
      {"a job added",
       [](JobStore& j) { j.RegisterJob("Fresh|UpLoadNew", JobChange::Of(jsAdd)); },
       {},
       false,
       true,
       {"Daily|DownLoadOld=2", "Weekly|UpLoadOld=0", "Daily|DownLoadNew=1",
        "Fresh|UpLoadNew=0"}},
      {"a job removed",
       [](JobStore& j) { j.RegisterJob("Weekly|UpLoadOld", JobChange::Of(jsDelete)); },
       {},
       false,
       true,
       {"Daily|DownLoadOld=2", "Daily|DownLoadNew=1"}},
      {"a job selected in Read Only mode",
       [](JobStore& j) { j.TakeListSelection("UpLoadOld", {{"Weekly", true}}); },
       {},
       true,
       false,
       asLoaded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The writes are cleared before loading, so Flushes() counts only this case; loading alone
    // must write nothing.
    writer.writes.clear();
    Load(kStore);
    ASSERT_EQ(Flushes(), 0u);
    context.readOnlyMode = c.readOnly;
    c.change(*jobs);
    // Dirtiness and text are taken after the change, since a change may itself mark the store. In
    // the cases that must not write, the commit may add nothing to that.
    const bool dirtyBefore = ini->Dirty();
    const std::string textBefore = ini->Serialize();
    jobs->CommitChanges(true, c.shown);
    // Read Only mode is switched off again before Restart and the next case.
    context.readOnlyMode = false;

    if (c.written) {
      EXPECT_GE(Flushes(), 1u);
    } else {
      EXPECT_EQ(ini->Dirty(), dirtyBefore);
      EXPECT_EQ(ini->Serialize(), textBefore);
      // A flush can be ruled out only when the store was clean before the commit; otherwise an
      // earlier pending write may still be flushed.
      if (!dirtyBefore) {
        EXPECT_EQ(Flushes(), 0u);
      }
    }
    // Restart reopens from the last flushed bytes, so the [Scripts] built below reflects the disk,
    // not the store in memory.
    Restart();
    std::vector<std::string> scripts;
    for (const std::string& key : Keys("Scripts"))
      scripts.push_back(key + "=" + Value("Scripts", key));
    EXPECT_EQ(scripts, c.scripts);
  }
}

}  // namespace
}  // namespace ostrel::test
