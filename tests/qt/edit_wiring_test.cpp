// The real main window with its Edit, pop-up and Help commands wired to the
// rules, offscreen: the menus are prepared for the focused control when they
// open and before a shortcut is matched, and the commands reach the system
// clipboard and the help window.
#include "qt/edit_wiring.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "qt/app_controller.h"
#include "qt/qt_clipboard.h"
#include "qt/qt_controls.h"
#include "qt/qt_dialogs.h"
#include "qt/qt_text.h"
#include "support/memory_controls.h"
#include "support/fresh_dirs.h"
#include "support/temp_dir.h"
#include "ui/main/form_main_rules.h"
#include "util/clock.h"
#include "started_program.h"

namespace ostrel {
namespace {

class EditWiring : public test::StartedProgram {
 protected:
  void SetUp() override {
    StartOn(
        "[Addr]\nSite A=a.example.org\n[FtpUserID]\nSite A=alice\n[Password]\nSite A=pa\n"
        "[Scripts]\nDaily|DownLoadSite A=2\nWeekly|DownLoadSite A=1\n");
  }

  QListView* JobList() { return window.findChild<QListView*>("ListBoxJobName"); }
  QAction* Action(const char* name) { return window.findChild<QAction*>(name); }
  void FocusJobListWithBothSelected() {
    QListView* list = JobList();
    ASSERT_EQ(2, list->model()->rowCount());
    list->setFocus(Qt::TabFocusReason);
    list->selectAll();
    ASSERT_EQ(QApplication::focusWidget(), list);
  }
};

TEST_F(EditWiring, EditMenuOpenedOnTheJobListWithTwoJobsSelected) {
  FocusJobListWithBothSelected();
  QApplication::clipboard()->clear();
  window.EditMenuUndo().SetEnabled(true);
  auto* edit = window.findChild<QMenu*>("EditMenu");
  edit->popup(window.mapToGlobal(QPoint(10, 10)));  // prepares it as it opens
  const struct {
    const char* name;
    bool enabled;
  } items[] = {{"EditMenuUndo", false},  {"EditMenuCut", true},      {"EditMenuCopy", true},
               {"EditMenuPaste", false}, {"EditMenuAdd", true},      {"EditMenuChange", true},
               {"EditMenuDelete", true}, {"EditMenuSelectAll", true}};
  for (const auto& item : items) {
    EXPECT_EQ(item.enabled, Action(item.name)->isEnabled()) << item.name;
    EXPECT_TRUE(Action(item.name)->isVisible()) << item.name;
  }
  edit->close();
  // The pop-up mirrors it, without what a list cannot do.
  auto* popup = window.PopupMenu();
  popup->popup(window.mapToGlobal(QPoint(10, 10)));
  EXPECT_FALSE(Action("PopupMenuUndo")->isVisible());
  EXPECT_FALSE(Action("PopupMenuPaste")->isVisible());
  EXPECT_TRUE(Action("PopupMenuChange")->isVisible());
  EXPECT_TRUE(Action("PopupMenuChange")->isEnabled());
  popup->close();
}

TEST_F(EditWiring, CtrlCCopiesTheJobsEvenWhenTheMenuLastOpenedElsewhere) {
  // Opened with the focus on a button, the Edit menu disables Copy.
  window.findChild<QPushButton*>("BitBtnRun")->setFocus(Qt::TabFocusReason);
  auto* edit = window.findChild<QMenu*>("EditMenu");
  edit->popup(window.mapToGlobal(QPoint(10, 10)));
  edit->close();
  ASSERT_FALSE(Action("EditMenuCopy")->isEnabled());

  FocusJobListWithBothSelected();
  QTest::keyClick(JobList(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ("Daily\r\nWeekly\r\n", FromQ(QApplication::clipboard()->text()));
}

TEST_F(EditWiring, PopupHelpShowsTheTopicTheFocusedWidgetCarries) {
  for (const char* name : {"ListBoxJobName", "ComboBoxFtp", "ComboBoxUserID", "BitBtnSetup",
                           "BitBtnRun", "BitBtnEditScript", "BitBtnCancel"}) {
    auto* widget = window.findChild<QWidget*>(name);
    widget->setFocus(Qt::TabFocusReason);
    help.shown.clear();
    Action("PopupMenuHelp")->trigger();
    EXPECT_EQ(std::vector<std::string>{"topic " +
                                       std::to_string(widget->property("helpContext").toInt())},
              help.shown)
        << name;
  }
  Action("HelpMenuIndex")->trigger();
  EXPECT_EQ("index", help.shown.back());
}

}  // namespace
}  // namespace ostrel
