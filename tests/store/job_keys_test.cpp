// Splitting job keys, finding jobs and choosing free names, over an index
// that holds a saved job, a pending rename and move, and an added job.
#include <gtest/gtest.h>

#include "job_store_fixture.h"

namespace ostrel::test {
namespace {

constexpr const char* kStore =
    "[Addr]\nMy site=a\nSite=b\nPublic archive=c\n"
    "[Scripts]\n"
    "Backup|UpLoadMy site=1\n"
    "Index download|DownLoadPublic archive=0\n"
    "Old|UpLoadSite=0\n";

class JobKeysTest : public JobStoreTest {
 protected:
  void SetUp() override {
    Load(kStore);
    // Old is renamed and moved, not yet committed; Fresh is added.
    jobs->RegisterJob("Old|UpLoadSite", JobChange::Of(jsChange).Named("Renamed").MovedTo("Moved"));
    jobs->RegisterJob("Fresh|DownLoadSite", JobChange::Of(jsAdd).Selected());
  }
};

TEST_F(JobKeysTest, JobKeyPartSplitsKeysAndLooksUpBareNames) {
  struct Case {
    const char* key;
    KeyPart part;
    bool fallBack;
    const char* expected;
  } cases[] = {
      {"Backup|UpLoadMy site", KeyPart::JobName, false, "Backup"},
      {"Backup|UpLoadMy site", KeyPart::FtpId, false, "My site"},
      {"Backup|UpLoadMy site", KeyPart::DirWord, false, "UpLoad"},
      {"Backup|UpLoadMy site", KeyPart::AfterBar, false, "UpLoadMy site"},
      {"x|downloadSite", KeyPart::FtpId, false, "Site"},
      {"x|downloadSite", KeyPart::DirWord, false, "DownLoad"},
      {"x|downloadSite", KeyPart::JobName, true, "x"},
      // A dir FTP without a bar counts when an entry has it.
      {"DownLoadPublic archive", KeyPart::FtpId, false, "Public archive"},
      {"DownLoadPublic archive", KeyPart::JobName, true, ""},
      {"DownLoad", KeyPart::DirWord, false, "DownLoad"},
      {"DownLoadNowhere", KeyPart::FtpId, false, ""},
      {"DownLoadNowhere", KeyPart::FtpId, true, "DownLoadNowhere"},
      // Bare names come back in their stored spelling.
      {"backup", KeyPart::JobName, false, "Backup"},
      {"renamed", KeyPart::JobName, false, "Renamed"},
      {"OLD", KeyPart::JobName, false, "Old"},
      {"my SITE", KeyPart::FtpId, false, "My site"},
      // Matched on the old dir FTP of a pending move: the FTP ID it moves to.
      {"site", KeyPart::FtpId, false, "Moved"},
      {"Nobody", KeyPart::JobName, false, ""},
      {"Nobody", KeyPart::JobName, true, "Nobody"},
      {"Backup", KeyPart::DirWord, true, "Backup"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " part " + std::to_string(static_cast<int>(c.part)));
    EXPECT_EQ(jobs->JobKeyPart(c.key, c.part, c.fallBack), c.expected);
  }
}

TEST_F(JobKeysTest, FindJobReturnsTheFirstMatchOfTheChosenFields) {
  struct Case {
    const char* text;
    KeyField field;
    bool exact;
    Lookup kind;
    const char* expected;  // name of the entry found, "" for none
  } cases[] = {
      {"backup", KeyField::Current, false, Lookup::ByName, "Backup"},
      {"backup", KeyField::Current, true, Lookup::ByName, ""},
      {"Old", KeyField::Current, false, Lookup::ByName, ""},
      {"Old", KeyField::Old, false, Lookup::ByName, "Renamed"},
      {"Old", KeyField::Either, false, Lookup::ByName, "Renamed"},
      {"Renamed", KeyField::Old, false, Lookup::ByName, ""},
      {"my site", KeyField::Current, false, Lookup::ByFtp, "Backup"},
      {"Site", KeyField::Current, false, Lookup::ByFtp, "Fresh"},
      {"Site", KeyField::Either, false, Lookup::ByFtp, "Renamed"},
      {"Site", KeyField::Either, false, Lookup::SavedOfFtp, "Renamed"},
      {"Site", KeyField::Current, false, Lookup::SavedOfFtp, ""},
      {"UpLoadSite", KeyField::Either, false, Lookup::ByDirFtp, "Renamed"},
      {"Old|UpLoadSite", KeyField::Current, false, Lookup::ByJobKey, ""},
      {"Old|UpLoadSite", KeyField::Old, false, Lookup::ByJobKey, "Renamed"},
      {"Renamed|UpLoadMoved", KeyField::Current, false, Lookup::ByJobKey, "Renamed"},
      {"RENAMED|UPLOADMOVED", KeyField::Current, true, Lookup::ByJobKey, ""},
      {"renamed|uploadMoved", KeyField::Current, true, Lookup::ByJobKey, ""},
      {"Renamed|uploadMoved", KeyField::Current, true, Lookup::ByJobKey, "Renamed"},
      {"|UpLoadSite", KeyField::Either, false, Lookup::ByJobKey, ""},
      {"Old|", KeyField::Either, false, Lookup::ByJobKey, ""},
      {"", KeyField::Current, false, Lookup::PendingChange, "Renamed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " kind " + std::to_string(static_cast<int>(c.kind)) +
                 " field " + std::to_string(static_cast<int>(c.field)));
    const TDataRcd* e = jobs->FindJob(c.text, c.field, c.exact, c.kind);
    EXPECT_EQ(e ? e->name : "", c.expected);
  }
}

TEST_F(JobKeysTest, JobInfoAndOldJobInfoReportTheEntry) {
  EXPECT_EQ(jobs->JobInfo("Old|UpLoadSite", JobItem::Status, KeyField::Old), "Change");
  EXPECT_EQ(jobs->JobInfo("Old|UpLoadSite", JobItem::Name, KeyField::Old), "Renamed");
  EXPECT_EQ(jobs->JobInfo("Fresh", JobItem::Selected, KeyField::Current), "True");
  EXPECT_EQ(jobs->JobInfo("Fresh", JobItem::Status, KeyField::Current), "Add");
  EXPECT_EQ(jobs->JobInfo("Nobody", JobItem::Name, KeyField::Either), "");
  EXPECT_EQ(jobs->OldJobInfo("Renamed", OldItem::JobKey, Lookup::ByName), "Old|UpLoadSite");
  EXPECT_EQ(jobs->OldJobInfo("Moved", OldItem::FtpId, Lookup::ByFtp), "Site");
  EXPECT_EQ(jobs->OldJobInfo("Backup", OldItem::Name, Lookup::ByName), "Backup");
}

TEST_F(JobKeysTest, NewNameTakesTheFirstFreeSuffix) {
  jobs->RegisterJob("New Job|DownLoadS", JobChange::Of(jsAdd));
  // What the user ID box lists.
  const std::vector<std::string> listed = {"New User ID", "new user id~1"};
  struct Case {
    const char* base;
    NameKind kind;
    const char* expected;
  } cases[] = {
      {"DownLoadS", NameKind::Job, "New Job~1|DownLoadS"},
      {"UpLoadS", NameKind::Job, "New Job|UpLoadS"},
      {"DownLoad", NameKind::FtpId, "New Job|DownLoadNew FTP ID"},
      {"", NameKind::User, "New User ID~2"},
      {"", NameKind::Parm, "New Parm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    EXPECT_EQ(jobs->NewName(c.base, c.kind, listed), c.expected);
  }
  // A name held only as the old name of a pending rename is not free either,
  // and an FTP ID that has a job in either direction is taken.
  jobs->RegisterJob("New Job|UpLoadT", JobChange{});
  jobs->RegisterJob("New Job|UpLoadT", JobChange::Of(jsChange).MovedTo("U"));
  jobs->RegisterJob("Any|UpLoadNew FTP ID", JobChange::Of(jsAdd));
  EXPECT_EQ(jobs->NewName("UpLoadT", NameKind::Job), "New Job~1|UpLoadT");
  EXPECT_EQ(jobs->NewName("UpLoadU", NameKind::Job), "New Job~1|UpLoadU");
  EXPECT_EQ(jobs->NewName("DownLoad", NameKind::FtpId), "New Job|DownLoadNew FTP ID~1");
}

}  // namespace
}  // namespace ostrel::test
