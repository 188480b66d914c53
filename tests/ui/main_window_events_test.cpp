// Which rule a button, menu item or control event of the main window reaches:
// the window names the sender and the event, the rules choose what runs.
#include <gtest/gtest.h>

#include <functional>

#include "startup/two_site_fixture.h"

namespace ostrel::test {
namespace {

// StartFresh rebuilds the rules, window and dialogs and clears the FTP calls, so each case counts
// only its own starts and views. The viewScript stub counts every time the script viewer would be
// shown.
class MainWindowEvents : public TwoSiteFixture {
 protected:
  void StartFresh() {
    rules.reset();
    window = MemMainWindow();
    dialogs = ScriptedDialogs();
    ftp.calls.clear();
    viewScript = [this] {
      ++viewed;
      return false;
    };
    viewed = 0;
    Start({});
    // Each case must begin from a start that left rsGoOn, so that what follows comes from the
    // case's sender or event.
    ASSERT_EQ(rsGoOn, rules->State().runStatus);
  }
  int viewed = 0;
};

// RunCommand handles only the run and view-script senders. "BitBtnRunner" returns false and starts
// nothing, so a sender must match a name exactly, not share its start. None of the senders opens a
// Setup page.
TEST_F(MainWindowEvents, OnlyTheRunRequestsAreRunCommands) {
  const struct {
    const char* sender;
    bool handled;
    std::size_t runs;  // FTP program starts
    int viewed;        // script viewer shown
  } cases[] = {
      {"BitBtnRun", true, 1, 0},        {"FileMenuRun", true, 1, 0},
      {"BitBtnEditScript", true, 0, 1}, {"FileMenuEditScript", true, 0, 1},
      {"FileMenuSetup", false, 0, 0},   {"EditMenuAdd", false, 0, 0},
      {"BitBtnRunner", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sender);
    StartFresh();
    EXPECT_EQ(c.handled, rules->RunCommand(c.sender));
    EXPECT_EQ(c.runs, ftp.calls.size());
    EXPECT_EQ(c.viewed, viewed);
    EXPECT_TRUE(dialogs.setupPages.empty());
  }
}

// Double-clicks on the FTP box and the job list open Setup on different pages; the user box opens
// none. Only a Click on the direction group refills the list with the download jobs; its Change
// leaves the upload list. Typing in the FTP box marks it changed only through Change, not Click.
TEST_F(MainWindowEvents, EachControlEventReachesItsSelectionRule) {
  using E = ControlEvent;
  const struct {
    const char* control;
    E event;
    std::function<void()> before;  // what the person did first
    std::vector<std::string> setupPages, jobs;
    ChangeMark ftpMark;  // the FTP ID box's changed marker afterwards
  } cases[] = {
      {"ComboBoxFtp", E::DblClick, [] {}, {"2,1"}, {"Backup"}, ChangeMark::Unchanged},
      {"ComboBoxUserID", E::DblClick, [] {}, {}, {"Backup"}, ChangeMark::Unchanged},
      {"ListBoxJobName", E::DblClick, [] {}, {"0,2"}, {"Backup"}, ChangeMark::Unchanged},
      {"RadioGroupUpDown",
       E::Click,
       [&] { window.radioGroupUpDown.SetItemIndex(1); },
       {},
       {"Fetch", "Logs"},
       ChangeMark::Unchanged},
      {"RadioGroupUpDown",
       E::Change,
       [&] { window.radioGroupUpDown.SetItemIndex(1); },
       {},
       {"Backup"},
       ChangeMark::Unchanged},
      {"ComboBoxFtp",
       E::Change,
       [&] { window.comboBoxFtp.SetText("Alp"); },
       {},
       {"Backup"},
       ChangeMark::Changed},
      {"ComboBoxFtp",
       E::Click,
       [&] { window.comboBoxFtp.SetText("Alp"); },
       {},
       {"Backup"},
       ChangeMark::Unchanged},
      {"Unknown", E::DblClick, [] {}, {}, {"Backup"}, ChangeMark::Unchanged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " " + std::to_string(static_cast<int>(c.event)));
    StartFresh();
    // before runs after StartFresh, so what the person did lands on the freshly started window.
    c.before();
    rules->HandleControlEvent(c.control, c.event);
    EXPECT_EQ(c.setupPages, dialogs.setupPages);
    EXPECT_EQ(c.jobs, ListedJobs());
    EXPECT_EQ(c.ftpMark, rules->Context().marks.ftpId);
  }
}

}  // namespace
}  // namespace ostrel::test
