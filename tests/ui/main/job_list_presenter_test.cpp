// The main window's presenter of the store: the job list filled with the
// jobs of the shown direction and FTP ID only, in the list's order, selected
// as the index has them; the FTP ID box and the direction of the current
// job; the label beside the FTP ID box; the commit from the list.
#include "ui/main/job_list_presenter.h"

#include <gtest/gtest.h>

#include "store/job_store_fixture.h"
#include "ui/main/memory_main_window.h"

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

class JobListPresenterTest : public JobStoreTest {
 protected:
  void SetUp() override {
    Load(kStore);
    ShowMain("Site", 0);
  }
  void ShowMain(const std::string& ftp, int direction) {
    window.comboBoxFtp.text = ftp;
    window.radioGroupUpDown.index = direction;
  }
  JobListPresenter& Presenter() {
    presenter = std::make_unique<JobListPresenter>(window, *jobs, context);
    return *presenter;
  }
  std::vector<bool> Selection() const { return window.listBoxJobName.selected; }

  MemMainWindow window;
  std::unique_ptr<JobListPresenter> presenter;
};

TEST_F(JobListPresenterTest, ListsTheShownFtpIdsJobsInOrderAndReturnsTheFirstSelected) {
  window.listBoxJobName.AddItem("left from before");
  EXPECT_EQ(Presenter().FillJobList(), "Archive");
  EXPECT_EQ(window.listBoxJobName.items,
            (std::vector<std::string>{"_tmp", "Archive", "backup", "Logs", "web"}));
  EXPECT_EQ(Selection(), (std::vector<bool>{false, true, false, true, false}));
  // Filling is the program's doing, not the user's: the change marker stays.
  EXPECT_EQ(context.marks.jobList, ChangeMark::Unchanged);
}

TEST_F(JobListPresenterTest, LeavesOutDeletedJobsAndFillsTheDirFtpAskedFor) {
  jobs->RegisterJob("Archive|UpLoadSite", JobChange::Of(jsDelete));
  EXPECT_EQ(Presenter().FillJobList(), "Logs");
  EXPECT_EQ(window.listBoxJobName.items,
            (std::vector<std::string>{"_tmp", "backup", "Logs", "web"}));

  EXPECT_EQ(Presenter().FillJobList("DownLoadSite"), "fetch");
  EXPECT_EQ(window.listBoxJobName.items, std::vector<std::string>{"fetch"});
  EXPECT_EQ(Presenter().FillJobList("UpLoadNowhere"), "");
  EXPECT_TRUE(window.listBoxJobName.items.empty());
}

TEST_F(JobListPresenterTest, TheLabelBesideTheFtpIdBoxFollowsTheDirection) {
  struct Case {
    int shown, asked;
    const char* dirFtp;
    const char* caption;
  } cases[] = {
      {0, -1, "UpLoadSite", "Fr&om PC to:"},
      {1, -1, "DownLoadSite", "T&o PC from:"},
      {1, 0, "UpLoadSite", "Fr&om PC to:"},
      {-1, -1, "", "unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dirFtp);
    window.labelFtp.caption = "unchanged";
    ShowMain("Site", c.shown);
    EXPECT_EQ(Presenter().DirFtp(true, c.asked), c.dirFtp);
    EXPECT_EQ(window.labelFtp.caption, c.caption);
  }
}

TEST_F(JobListPresenterTest, CommitMarksTheMainWindowsFirstSelectedJobCurrent) {
  // Of the list's two selected jobs, the one first in the list.
  EXPECT_EQ(Presenter().FillJobList(), "Archive");
  window.listBoxJobName.SetSelected(0, true);
  window.labelFtp.caption = "";
  Presenter().TakeListSelection("UpLoadSite");
  Presenter().CommitChanges(true);
  EXPECT_EQ(Value("Scripts", "_tmp|UpLoadSite"), "2");
  EXPECT_EQ(Value("Scripts", "fetch|DownLoadSite"), "1");
  EXPECT_EQ(window.labelFtp.caption, "Fr&om PC to:");
  EXPECT_EQ(context.marks.jobList, ChangeMark::Unchanged);
}

TEST_F(JobListPresenterTest, TheCurrentJobChoosesTheFtpIdBoxAndTheDirection) {
  ShowMain("", 1);
  EXPECT_EQ(Presenter().SelectCurrentJob("mirror|UpLoadother", false), "mirror|UpLoadother");
  EXPECT_EQ(window.comboBoxFtp.items, (std::vector<std::string>{"Other", "Site"}));
  EXPECT_EQ(window.comboBoxFtp.text, "Other") << "in the list's spelling";
  EXPECT_EQ(window.comboBoxFtp.index, 0);
  EXPECT_EQ(window.radioGroupUpDown.index, 0);
  EXPECT_EQ(values.currentFtp, "Other");
}

TEST_F(JobListPresenterTest, TheSampleContentEnablesRunAndViewScript) {
  Load("");
  window.bitBtnRun.enabled = window.bitBtnEditScript.enabled = false;
  EXPECT_EQ(Presenter().SelectCurrentJob("", false), "Debian index|DownLoadDebian archive");
  EXPECT_EQ(window.comboBoxFtp.items.size(), 4u);
  EXPECT_EQ(window.comboBoxFtp.text, "Debian archive");
  EXPECT_EQ(window.comboBoxFtp.items.at(window.comboBoxFtp.index), "Debian archive");
  EXPECT_EQ(window.radioGroupUpDown.index, 1);
  EXPECT_TRUE(window.bitBtnRun.enabled && window.bitBtnEditScript.enabled);
  EXPECT_EQ(Presenter().FillJobList(), "Debian index");
}

TEST_F(JobListPresenterTest, SavingTheUsersListsTheTrimmedIdsAndSelectsTheCurrentOne) {
  window.comboBoxUserID.items = {" ann ", "bob"};
  Presenter().SaveUsers("ann");
  EXPECT_EQ(window.comboBoxUserID.items, (std::vector<std::string>{"ann", "bob"}));
  EXPECT_EQ(window.comboBoxUserID.index, 0);
  EXPECT_EQ(Value("Users", "ann"), "1");

  context.readOnlyMode = true;
  window.comboBoxUserID.items = {" carl "};
  Presenter().SaveUsers("carl");
  EXPECT_EQ(window.comboBoxUserID.items, std::vector<std::string>{" carl "}) << "Read Only";
}

}  // namespace
}  // namespace ostrel::test
