// The main window's job list filled from the job index: the jobs of the
// shown direction and FTP ID only, in the list's order, selected as the
// index has them.
#include <gtest/gtest.h>

#include "job_store_fixture.h"

namespace ostrel::test {
namespace {

// Upload jobs of "Site" out of order and in mixed letter case, and jobs of
// another direction and another FTP ID.
constexpr const char* kStore =
    "[Addr]\nSite=site.example\nOther=other.example\n"
    "[Scripts]\n"
    "web|UpLoadSite=0\n"
    "Logs|UpLoadSite=1\n"
    "backup|UpLoadSite=0\n"
    "_tmp|UpLoadSite=0\n"
    "Archive|UpLoadSite=1\n"
    "fetch|DownLoadSite=2\n"
    "mirror|UpLoadOther=1\n"
    "[web|UpLoadSite]\nput w=1\n"
    "[Logs|UpLoadSite]\nput l=1\n"
    "[backup|UpLoadSite]\nput b=1\n"
    "[_tmp|UpLoadSite]\nput t=1\n"
    "[Archive|UpLoadSite]\nput a=1\n"
    "[fetch|DownLoadSite]\nget f=1\n"
    "[mirror|UpLoadOther]\nput m=1\n";

class JobListFillTest : public JobStoreTest {
 protected:
  void SetUp() override {
    Load(kStore);
    ShowMain("Site", 0);
  }
  std::vector<bool> Selection() const { return window.listBoxJobName.selected; }
};

TEST_F(JobListFillTest, ListsTheShownFtpIdsJobsInOrderAndReturnsTheFirstSelected) {
  window.listBoxJobName.AddItem("left from before");
  EXPECT_EQ(jobs->FillJobList(), "Archive");
  EXPECT_EQ(window.listBoxJobName.items,
            (std::vector<std::string>{"_tmp", "Archive", "backup", "Logs", "web"}));
  EXPECT_EQ(Selection(), (std::vector<bool>{false, true, false, true, false}));
  // Filling is the program's doing, not the user's: the change marker stays.
  EXPECT_EQ(context.marks.listBoxJobName, ChangeMark::Unchanged);
}

TEST_F(JobListFillTest, LeavesOutDeletedJobsAndFillsTheDirFtpAskedFor) {
  jobs->RegisterJob("Archive|UpLoadSite", {.state = jsDelete});
  EXPECT_EQ(jobs->FillJobList(), "Logs");
  EXPECT_EQ(window.listBoxJobName.items,
            (std::vector<std::string>{"_tmp", "backup", "Logs", "web"}));

  EXPECT_EQ(jobs->FillJobList("DownLoadSite"), "fetch");
  EXPECT_EQ(window.listBoxJobName.items, std::vector<std::string>{"fetch"});
  EXPECT_EQ(jobs->FillJobList("UpLoadNowhere"), "");
  EXPECT_TRUE(window.listBoxJobName.items.empty());
}

}  // namespace
}  // namespace ostrel::test
