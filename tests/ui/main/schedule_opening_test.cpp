// File > Schedule… from the main window's rules: what the dialog schedules
// is the selected jobs of the FTP ID and direction the window shows, as its
// user, against the store it has open, run by the ostrel beside this one.
#include "ui/main/schedule_opening.h"

#include <gtest/gtest.h>

#include "startup/two_site_fixture.h"
#include "ui/schedule/schedule_rules.h"

namespace ostrel::test {
namespace {

class ScheduleOpening : public TwoSiteFixture {
 protected:
  std::vector<ScheduleTarget> opened;

  void Open() {
    rules->SetScheduleDialog([this](ScheduleRules& r) { opened.push_back(r.Target()); });
    ASSERT_TRUE(rules->RunCommand("FileMenuSchedule"));
  }
  void ShowDownloads() {
    window.radioGroupUpDown.SetItemIndex(1);
    rules->HandleControlEvent("RadioGroupUpDown", ControlEvent::Click);
  }
};

TEST_F(ScheduleOpening, TheSelectedJobsOfTheShownFtpIdInItsDirection) {
  Start();
  ShowDownloads();
  ASSERT_EQ((std::vector<std::string>{"Fetch", "Logs"}), ListedJobs());
  SelectOnly({"Fetch", "Logs"});
  Open();
  ASSERT_EQ(1u, opened.size());
  const ScheduleTarget& target = opened[0];
  EXPECT_EQ((std::vector<std::string>{"Fetch", "Logs"}), target.jobs);
  EXPECT_FALSE(target.upload);
  EXPECT_EQ("Alpha", target.ftpId);
  EXPECT_EQ("ann", target.userId);

  SystemSchedulerTools tools;
  MainScheduleHost host(*rules, tools);
  const ScheduleRequest request = host.RequestFor(target, "daily");
  EXPECT_EQ((std::vector<std::string>{"Fetch|DownLoadAlpha", "Logs|DownLoadAlpha"}), request.jobs);
  EXPECT_EQ(Store(), request.store);
  EXPECT_EQ(paths.programDir + "ostrel", request.program);
  EXPECT_EQ("ann", request.userId);
  EXPECT_EQ("daily", request.calendar);
}

TEST_F(ScheduleOpening, NothingOpensWithoutASelectedJob) {
  Start();
  SelectOnly({});
  Open();
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace ostrel::test
