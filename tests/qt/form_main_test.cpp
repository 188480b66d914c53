// The real main window, offscreen: every control and menu item is where the
// rules and the help topics look for it, and the window reports the user's
// actions through its hooks.
#include "qt/form_main.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QTest>
#include <QToolTip>
#include <map>
#include <string>
#include <vector>

#include "qt/qt_text.h"
#include "when_modal.h"

namespace ostrel {
namespace {

using Event = TFormMain::ControlEvent;

// Each test gets a new main window that has not been shown; tests that need focus or keys call
// ShowActive first.
class FormMainTest : public ::testing::Test {
 protected:
  // Searches every descendant by object name, so widgets and actions are found wherever they sit;
  // T defaults to QWidget.
  template <class T = QWidget>
  T* Find(const char* name) {
    return form.findChild<T*>(QString::fromLatin1(name));
  }
  QAction* Action(const char* name) { return Find<QAction>(name); }
  // The editable FTP box's own line edit, which holds the focus and takes the keys.
  QLineEdit* FtpEdit() { return Find<QComboBox>("ComboBoxFtp")->lineEdit(); }

  // Keys and focus reach the window only once it is the active one, so focus tests wait for that.
  void ShowActive() {
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  // What the hooks heard, in order.
  void Record() {
    // Commands are heard by their name, the exit hook as "exit", and control events as
    // "control:event", in the order they came.
    form.onCommand = [this](const std::string& s) { heard.push_back(s); };
    form.onExit = [this] { heard.push_back("exit"); };
    form.onControlEvent = [this](const std::string& c, Event e) {
      // Indexed by the event's value, so this list follows the order of ControlEvent's values.
      static const char* const kNames[] = {"Change", "Pick", "Click", "DblClick", "Exit"};
      heard.push_back(c + ":" + kNames[static_cast<int>(e)]);
    };
  }

  TFormMain form;
  std::vector<std::string> heard;
};

// Labels, buttons and group boxes have a caption; any other widget gives "", which is what the
// table expects for lists and boxes.
std::string Caption(const QWidget* w) {
  if (auto* l = qobject_cast<const QLabel*>(w)) return FromQ(l->text());
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return FromQ(b->text());
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return FromQ(g->title());
  return {};
}

// The tooltip shown for a help event at `at` in w ("" for none). The window
// answers a help event at once, so what shows right after it is the answer.
std::string ToolTipAt(QWidget* w, QPoint at) {
  // Hides any tooltip first and waits for it to go, so a tooltip left from an earlier call is not
  // read as this answer; if it stays, the returned text matches no expected name.
  QToolTip::hideText();
  if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return "(the last tooltip stays)";
  // Carries both the local point and its global place, as a real hover would.
  QHelpEvent help(QEvent::ToolTip, at, w->mapToGlobal(at));
  QApplication::sendEvent(w, &help);
  return QToolTip::isVisible() ? FromQ(QToolTip::text()) : std::string();
}

// Waits until everything queued before this call has run: a call queued now
// runs after it.
bool RunQueued(QObject* context) {
  bool ran = false;
  // Posted behind everything already queued for context; once it has run, so has all that came
  // before it.
  QMetaObject::invokeMethod(context, [&ran] { ran = true; }, Qt::QueuedConnection);
  return QTest::qWaitFor([&ran] { return ran; });
}

// An FTP ID and a job name of 80 characters do not fit the fixed-size
// window: the FTP ID box shows the name's start, also once the person has
// typed and left it, and each shows the whole name in a tooltip. A name
// that fits needs none.
TEST_F(FormMainTest, LongNamesShowTheirStartAndTheWholeNameInATooltip) {
  // "Central archive " is 16 characters and " of the library" 15, so 16 + 49 + 15 = 80; for the
  // job, 13 + 53 + 14 = 80.
  const std::string ftp = "Central archive " + std::string(49, 'x') + " of the library";
  const std::string job = "Nightly copy " + std::string(53, 'y') + " for the board";
  ASSERT_EQ(80u, ftp.size());
  ASSERT_EQ(80u, job.size());
  ShowActive();
  form.ComboBoxFtp().AddItem(ftp);
  form.ComboBoxFtp().AddItem("Short");
  // Selecting the long name puts it into the edit, which must show its start.
  form.ComboBoxFtp().SetItemIndex(form.ComboBoxFtp().IndexOf(ftp));
  form.ListBoxJobName().AddItem(job);
  form.ListBoxJobName().AddItem("Daily");

  QLineEdit* edit = FtpEdit();
  EXPECT_EQ(0, edit->cursorPosition()) << "the start of the name is in view";
  EXPECT_EQ(ftp, ToolTipAt(edit, edit->rect().center()));
  auto* list = Find<QListView>("ListBoxJobName");
  // Finds the first row whose text starts with name and returns its centre; a name with no row
  // gives an invalid index and an empty rectangle.
  auto at = [list](const char* name) {
    const auto items = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole,
                                            QString::fromLatin1(name), 1, Qt::MatchStartsWith);
    return list->visualRect(items.value(0)).center();
  };
  EXPECT_EQ(job, ToolTipAt(list->viewport(), at("Nightly")));
  EXPECT_EQ("", ToolTipAt(list->viewport(), at("Daily")));
  auto* box = Find<QComboBox>("ComboBoxFtp");
  // The drop-down's item keeps the whole name as its tooltip data.
  EXPECT_EQ(ftp, FromQ(box->itemData(box->findText(ToQ(ftp)), Qt::ToolTipRole).toString()))
      << "in the drop-down list too";

  edit->setFocus();
  // Typing at the end leaves the cursor there; the check below is that leaving the box brings the
  // start back into view.
  edit->end(false);
  QTest::keyClicks(edit, QStringLiteral(" 2"));
  list->setFocus();
  // The focus change comes through the event loop, so wait for it before reading the cursor.
  EXPECT_TRUE(QTest::qWaitFor([list] { return list->hasFocus(); }));
  EXPECT_EQ(0, edit->cursorPosition()) << "left, it shows the start again";
  // Switching to a name that fits must also clear the tooltip the long one set on the edit.
  form.ComboBoxFtp().SetItemIndex(form.ComboBoxFtp().IndexOf("Short"));
  EXPECT_EQ("", ToolTipAt(edit, edit->rect().center()));
}

TEST_F(FormMainTest, EveryControlHasItsNameCaptionAndHelpTopic) {
  struct Row {
    const char* name;
    const char* caption;
    int help;
  };
  // Help 0 means no topic; "" means the widget has no caption of its own.
  const Row rows[] = {
      {"GroupBoxType", "Type Upload/Download:", 0},
      {"RadioGroupUpDown", "", 72},
      {"LabelFtp", "Fr&om PC to:", 0},
      {"ComboBoxFtp", "", 73},
      {"LabelJobName", "&Job Name:", 0},
      {"ListBoxJobName", "", 74},
      {"BitBtnSetup", "&Setup", 76},
      {"LabelUserID", "User &ID:", 0},
      {"ComboBoxUserID", "", 75},
      {"BitBtnEditScript", "&View script", 130},
      {"BitBtnRun", "&Run", 78},
      {"BitBtnCancel", "Cancel", 79},
  };
  for (const Row& r : rows) {
    const QWidget* w = Find(r.name);
    ASSERT_NE(w, nullptr) << r.name;
    EXPECT_EQ(Caption(w), r.caption) << r.name;
    EXPECT_EQ(w->property("helpContext").toInt(), r.help) << r.name;
  }
  // The direction row has two buttons, Upload first.
  auto* radio = Find<RadioGroupWidget>("RadioGroupUpDown");
  ASSERT_EQ(radio->Count(), 2);
  EXPECT_EQ(FromQ(radio->Button(0)->text()), "&Upload");
  EXPECT_EQ(FromQ(radio->Button(1)->text()), "&Download");
  EXPECT_TRUE(Find<QPushButton>("BitBtnRun")->isDefault());
  EXPECT_TRUE(Find<QComboBox>("ComboBoxFtp")->isEditable());
  EXPECT_TRUE(Find<QComboBox>("ComboBoxUserID")->isEditable());
}

TEST_F(FormMainTest, CaptionsFitTheirControls) {
  // Absolute geometry does not grow with the font; a clipped caption loses
  // its access key. Both captions of the direction label must fit.
  form.LabelFtp().SetCaption("T&o PC from:");
  for (const char* name : {"LabelFtp", "LabelJobName", "LabelUserID", "BitBtnSetup",
                           "BitBtnEditScript", "BitBtnRun", "BitBtnCancel"}) {
    const QWidget* w = Find(name);
    EXPECT_LE(w->sizeHint().width(), w->width()) << name;
  }
  auto* radio = Find<RadioGroupWidget>("RadioGroupUpDown");
  EXPECT_LE(radio->sizeHint().width(), radio->width());
  // Every control lies inside its parent.
  form.show();
  for (const char* name : {"RadioGroupUpDown", "LabelFtp", "ComboBoxFtp", "ListBoxJobName",
                           "BitBtnSetup", "GroupBoxType", "BitBtnEditScript", "LabelUserID",
                           "ComboBoxUserID", "BitBtnRun", "BitBtnCancel"}) {
    const QWidget* w = Find(name);
    // The whole rectangle must lie inside the parent's; the message gives the bottom edge against
    // the parent's height.
    EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()))
        << name << " at " << w->geometry().bottom() << " in " << w->parentWidget()->height();
  }
}

TEST_F(FormMainTest, LabelsLeadToTheirControls) {
  // A label's access key moves the focus to its buddy, so each label must point at the control it
  // names.
  const std::pair<const char*, const char*> buddies[] = {{"LabelFtp", "ComboBoxFtp"},
                                                         {"LabelJobName", "ListBoxJobName"},
                                                         {"LabelUserID", "ComboBoxUserID"}};
  for (const auto& [label, control] : buddies)
    EXPECT_EQ(Find<QLabel>(label)->buddy(), Find(control)) << label;
}

TEST_F(FormMainTest, ViewReachesTheNamedWidgets) {
  // A view accessor bound to the wrong widget would show the rules' work elsewhere.
  std::pair<Control*, const char*> controls[] = {
      {&form.GroupBoxType(), "GroupBoxType"},
      {&form.RadioGroupUpDown(), "RadioGroupUpDown"},
      {&form.LabelFtp(), "LabelFtp"},
      {&form.ComboBoxFtp(), "ComboBoxFtp"},
      {&form.LabelJobName(), "LabelJobName"},
      {&form.ListBoxJobName(), "ListBoxJobName"},
      {&form.BitBtnSetup(), "BitBtnSetup"},
      {&form.LabelUserID(), "LabelUserID"},
      {&form.ComboBoxUserID(), "ComboBoxUserID"},
      {&form.BitBtnEditScript(), "BitBtnEditScript"},
      {&form.BitBtnRun(), "BitBtnRun"},
      {&form.BitBtnCancel(), "BitBtnCancel"},
  };
  // The window is not shown, so isHidden is the test: isVisible would be false for every widget.
  // Each is shown again so the next check starts clean.
  for (auto& [control, name] : controls) {
    control->SetVisible(false);
    EXPECT_TRUE(Find(name)->isHidden()) << name;
    control->SetVisible(true);
  }
  // Menu items go through the view too: an action disabled through the accessor must be disabled
  // on the Qt action.
  form.EditMenuUndo().SetEnabled(false);
  EXPECT_FALSE(Action("EditMenuUndo")->isEnabled());
  form.LabelFtp().SetCaption("T&o PC from:");
  EXPECT_EQ(FromQ(Find<QLabel>("LabelFtp")->text()), "T&o PC from:");
}

TEST_F(FormMainTest, MenusHoldTheirItemsInOrder) {
  struct Item {
    const char* name;
    const char* caption;
    const char* shortcut;
    int help;
  };
  // nullptr caption: a separator.
  const std::vector<std::pair<const char*, std::vector<Item>>> menus = {
      {"FileMenu",
       {{"FileMenuSetup", "&Setup...", "", 53},
        {"FileMenuRun", "&Run", "Ctrl+R", 54},
        {"FileMenuEditScript", "&View script", "", 129},
        {"FileMenuHistory", "Run &history…", "", 140},
        {"FileMenuSchedule", "Sch&edule…", "", 170},
        {"FileMenuSep1", nullptr, "", 0},
        {"FileMenuExit", "E&xit", "Ctrl+Q", 56},
        {"FileMenuSave", "Save", "", 0}}},
      {"EditMenu",
       {{"EditMenuUndo", "&Undo", "", 58},
        {"EditMenuSep1", nullptr, "", 0},
        {"EditMenuCut", "Cu&t", "Ctrl+X", 59},
        {"EditMenuCopy", "&Copy", "Ctrl+C", 60},
        {"EditMenuPaste", "&Paste", "Ctrl+V", 61},
        {"EditMenuSep2", nullptr, "", 0},
        {"EditMenuAdd", "&Add", "", 62},
        {"EditMenuChange", "C&hange", "", 63},
        {"EditMenuDelete", "&Delete...", "Ctrl+D", 64},
        {"EditMenuSep3", nullptr, "", 0},
        {"EditMenuSelectAll", "Select All", "Ctrl+A", 65}}},
      {"HelpMenu",
       {{"HelpMenuContents", "&Contents", "", 67},
        {"HelpMenuIndex", "&Index", "", 68},
        {"HelpMenuSep1", nullptr, "", 0},
        {"HelpMenuAbout", "&About...", "", 69}}},
      {"PopupMenu",
       {{"PopupMenuUndo", "&Undo", "", 121},
        {"PopupMenuSep1", nullptr, "", 0},
        {"PopupMenuCut", "Cu&t", "", 122},
        {"PopupMenuCopy", "&Copy", "", 123},
        {"PopupMenuPaste", "&Paste", "", 124},
        {"PopupMenuSep2", nullptr, "", 0},
        {"PopupMenuAdd", "&Add", "", 125},
        {"PopupMenuChange", "C&hange", "", 126},
        {"PopupMenuDelete", "&Delete...", "", 127},
        {"PopupMenuSep3", nullptr, "", 0},
        {"PopupMenuSelectAll", "Select All", "", 128},
        {"PopupMenuSep5", nullptr, "", 0},
        {"PopupMenuSchedule", "Sch&edule…", "", 171},
        {"PopupMenuSep4", nullptr, "", 0},
        {"PopupMenuHelp", "Help", "", 68}}},
  };
  for (const auto& [menuName, items] : menus) {
    const QMenu* menu = Find<QMenu>(menuName);
    ASSERT_NE(menu, nullptr) << menuName;
    const QList<QAction*> actions = menu->actions();
    // A letter that two items of one menu share reaches only the first.
    std::map<QKeySequence, std::string> letters;
    // Hidden items and items with no access key take no letter, so FileMenuSave does not count.
    for (const QAction* a : actions) {
      const QKeySequence letter = QKeySequence::mnemonic(a->text());
      if (letter.isEmpty() || !a->isVisible()) continue;
      const auto [it, fresh] = letters.emplace(letter, FromQ(a->objectName()));
      EXPECT_TRUE(fresh) << FromQ(a->objectName()) << " shares its letter with " << it->second;
    }
    // The letter check runs before the count, so a shared letter is reported even when the count
    // is wrong.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(items.size())) << menuName;
    for (size_t i = 0; i < items.size(); ++i) {
      const Item& want = items[i];
      const QAction* a = actions[static_cast<qsizetype>(i)];
      EXPECT_EQ(FromQ(a->objectName()), want.name) << menuName << " #" << i;
      EXPECT_EQ(a->isSeparator(), want.caption == nullptr) << want.name;
      if (want.caption) {
        EXPECT_EQ(FromQ(a->text()), want.caption) << want.name;
      }
      // PortableText gives "Ctrl+R" whatever the platform and language, and "" for no shortcut.
      EXPECT_EQ(FromQ(a->shortcut().toString(QKeySequence::PortableText)), want.shortcut)
          << want.name;
      EXPECT_EQ(a->property("helpContext").toInt(), want.help) << want.name;
    }
  }
  // The bar itself, with the menus' own topics.
  std::vector<std::pair<std::string, int>> bar;
  for (const QAction* a : form.menuBar()->actions())
    bar.emplace_back(FromQ(a->text()), a->property("helpContext").toInt());
  EXPECT_EQ(
      bar, (std::vector<std::pair<std::string, int>>{{"&File", 51}, {"&Edit", 57}, {"&Help", 66}}));

  // Save exists for the save-only request but is never offered.
  EXPECT_FALSE(Action("FileMenuSave")->isVisible());
  EXPECT_FALSE(Action("FileMenuSave")->isEnabled());
  // The view's accessor must report the same hidden state as the action.
  EXPECT_FALSE(form.FileMenuSave().Visible());
  for (const char* name : {"FileMenuSetup", "EditMenuUndo", "EditMenuAdd", "PopupMenuHelp"})
    EXPECT_TRUE(Action(name)->isVisible()) << name;
  // Menu finds an item by object name and gives nullptr for a name that does not exist.
  ASSERT_NE(form.Menu("PopupMenuChange"), nullptr);
  EXPECT_EQ(form.Menu("NoSuchMenu"), nullptr);
}

TEST_F(FormMainTest, WindowHasAFixedSizeAndNoMaximizeButton) {
  // Equal minimum and maximum sizes fix the size.
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(form.Form().Resizable());
  EXPECT_FALSE(form.Form().HasMaximizeButton());
  // A request to maximize is ignored.
  form.Form().SetMaximized(true);
  EXPECT_FALSE(form.Form().Maximized());
}

TEST_F(FormMainTest, PlacementMovesButNeverResizes) {
  ShowActive();
  const Rect designed = form.Form().DesignedBounds();
  // With the designed size, only the position moves.
  form.Form().SetBounds({120, 80, designed.width, designed.height});
  EXPECT_EQ(form.Form().Bounds(), (Rect{120, 80, designed.width, designed.height}));
  // A different size is dropped: the window keeps its designed width and height and takes only the
  // new left and top.
  form.Form().SetBounds({10, 20, 900, 700});
  EXPECT_EQ(form.Form().Bounds(), (Rect{10, 20, designed.width, designed.height}));
}

TEST_F(FormMainTest, StartsOnTheJobListAndTabGoesDownTheWindow) {
  // Filled and set before show, so the first focus lands on a list that already has a selected
  // job.
  form.ListBoxJobName().AddItem("Backup");
  form.ListBoxJobName().AddItem("Logs");
  form.ListBoxJobName().SetSelected(1, true);
  auto* radio = Find<RadioGroupWidget>("RadioGroupUpDown");
  form.RadioGroupUpDown().SetItemIndex(1);
  ShowActive();
  // The focus starts on the job list, drawn, on the selected job, which
  // stays the only one selected; a first Space leaves the direction alone.
  auto* list = Find<QListView>("ListBoxJobName");
  EXPECT_EQ(QApplication::focusWidget(), list);
  // The window draws the focus from the start, as it does after keyboard use.
  EXPECT_TRUE(form.testAttribute(Qt::WA_KeyboardFocusChange));
  EXPECT_EQ(list->currentIndex().row(), 1);
  // Space on the list neither changes the direction nor selects the first entry.
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_EQ(form.RadioGroupUpDown().ItemIndex(), 1);
  EXPECT_FALSE(form.ListBoxJobName().Selected(0));
  // The focus shows on the list's frame, away from the selected entry.
  const QImage focused = list->grab().toImage();
  Find<QPushButton>("BitBtnSetup")->setFocus(Qt::TabFocusReason);
  const QImage left = list->grab().toImage();
  const QRect lowerFrame(0, list->height() - 1, list->width(), 1);
  EXPECT_NE(focused.copy(lowerFrame), left.copy(lowerFrame));
  list->setFocus(Qt::TabFocusReason);

  // One round of Tab, with the direction row as one stop on its checked button.
  auto name = [this, radio](QWidget* w) -> std::string {
    for (int i = 0; i < radio->Count(); ++i)
      if (w == radio->Button(i)) return "RadioGroupUpDown:" + std::to_string(i);
    for (; w && w != &form; w = w->parentWidget())
      if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
        return FromQ(w->objectName());
    return "?";
  };
  std::vector<std::string> visited;
  // Nine presses cover the eight stops and come back to BitBtnSetup, which shows that the round
  // closes.
  for (int i = 0; i < 9; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(name(QApplication::focusWidget()));
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"BitBtnSetup", "BitBtnEditScript", "ComboBoxUserID",
                                               "BitBtnRun", "BitBtnCancel", "RadioGroupUpDown:1",
                                               "ComboBoxFtp", "ListBoxJobName", "BitBtnSetup"}));
  // Arrows move within the row; the stop follows the checked button.
  radio->Button(1)->setFocus(Qt::TabFocusReason);
  QTest::keyClick(radio->Button(1), Qt::Key_Left);
  EXPECT_EQ(form.RadioGroupUpDown().ItemIndex(), 0);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), radio->Button(0));
}

TEST_F(FormMainTest, CancelAndExitGoToTheExitHookOtherCommandsByName) {
  Record();
  ShowActive();
  // The record starts after the window is up, so only the clicks and keys below are heard.
  heard.clear();
  QTest::mouseClick(Find<QPushButton>("BitBtnCancel"), Qt::LeftButton);
  // Cancel, Exit in the menu, Escape and Ctrl+Q each reach the exit hook; the other commands
  // arrive by their object name.
  Action("FileMenuExit")->trigger();
  QTest::keyClick(&form, Qt::Key_Escape);
  QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier);
  QTest::mouseClick(Find<QPushButton>("BitBtnSetup"), Qt::LeftButton);
  Action("FileMenuEditScript")->trigger();
  Action("PopupMenuHelp")->trigger();
  // The click on Cancel took the focus from the job list.
  EXPECT_EQ(heard,
            (std::vector<std::string>{"ListBoxJobName:Exit", "exit", "exit", "exit", "exit",
                                      "BitBtnSetup", "FileMenuEditScript", "PopupMenuHelp"}));
}

TEST_F(FormMainTest, EnterPressesRunUnlessRunIsDisabled) {
  Record();
  ShowActive();
  FtpEdit()->setFocus();
  heard.clear();  // leaving the job list, where the focus starts
  // Enter in the box presses the default button, Run.
  QTest::keyClick(FtpEdit(), Qt::Key_Return);
  EXPECT_EQ(heard, std::vector<std::string>{"BitBtnRun"});

  heard.clear();
  // With Run disabled, Enter does nothing at all.
  form.BitBtnRun().SetEnabled(false);
  QTest::keyClick(FtpEdit(), Qt::Key_Return);
  EXPECT_TRUE(heard.empty());

  // A focused button takes Enter for itself.
  form.BitBtnRun().SetEnabled(true);
  // Moving the focus from the FTP box reports its Exit first, then Setup takes the Enter for
  // itself.
  Find<QPushButton>("BitBtnSetup")->setFocus();
  QTest::keyClick(Find<QPushButton>("BitBtnSetup"), Qt::Key_Return);
  EXPECT_EQ(heard, (std::vector<std::string>{"ComboBoxFtp:Exit", "BitBtnSetup"}));
}

TEST_F(FormMainTest, ReportsTypingLeavingAndDoubleClicksButNotProgramChanges) {
  form.ComboBoxFtp().AddItem("My site");
  form.ListBoxJobName().AddItem("Backup");
  Record();
  ShowActive();
  FtpEdit()->setFocus();
  // Text the program sets is not reported; only the typed "x" counts as a Change.
  form.ComboBoxFtp().SetText("set by the program");
  QTest::keyClicks(FtpEdit(), "x");
  QTest::mouseDClick(FtpEdit(), Qt::LeftButton);
  auto* list = Find<QListView>("ListBoxJobName");
  list->setFocus(Qt::TabFocusReason);
  // Clicking the job reports Click, and moving on to Run reports the list's Exit.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualRect(list->model()->index(0, 0)).center());
  Find<QPushButton>("BitBtnRun")->setFocus(Qt::TabFocusReason);
  // The radio click is reported as the row's Click and checks Download.
  QTest::mouseClick(Find<RadioGroupWidget>("RadioGroupUpDown")->Button(1), Qt::LeftButton);
  // The focus starts on the job list.
  EXPECT_EQ(heard, (std::vector<std::string>{"ListBoxJobName:Exit", "ComboBoxFtp:Change",
                                             "ComboBoxFtp:DblClick", "ComboBoxFtp:Exit",
                                             "ListBoxJobName:Click", "ListBoxJobName:Exit",
                                             "RadioGroupUpDown:Click"}));
  EXPECT_EQ(form.RadioGroupUpDown().ItemIndex(), 1);
}

// The rules refill and select the job list themselves on every switch; only
// the person's clicks and keys are reported as the list's Click.
TEST_F(FormMainTest, TheProgramsRefillAndSelectionAreNotTheUsersClick) {
  Record();
  ShowActive();
  heard.clear();
  ListBox& jobs = form.ListBoxJobName();
  // After these calls the list holds Logs, Web and Archive, and none of the changes is reported.
  jobs.Assign({{"Backup", true}, {"Logs"}, {"Web", true}});
  jobs.SetSelected(1, true);
  jobs.DeleteItem(0);
  jobs.AddItem("Archive");
  jobs.SetMark(0, EntryMark::Ok, "Last run: ok");
  // front() is read only when the check fails, that is when heard is not empty.
  EXPECT_TRUE(heard.empty()) << heard.front();

  auto* list = Find<QListView>("ListBoxJobName");
  // Clicking row 2 (Archive) and pressing Up to row 1 (Web) are the person's, so both are Clicks,
  // and only Web stays selected.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualRect(list->model()->index(2, 0)).center());
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_EQ(heard, (std::vector<std::string>{"ListBoxJobName:Click", "ListBoxJobName:Click"}));
  EXPECT_TRUE(jobs.Selected(1));
  EXPECT_FALSE(jobs.Selected(2));
}

TEST_F(FormMainTest, ComboBoxStaysWiredAfterPickOnlyAndBack) {
  Record();
  ShowActive();
  form.ComboBoxFtp().SetPickOnly(true);
  form.ComboBoxFtp().SetPickOnly(false);
  // FtpEdit is fetched after the switch back, so the events go to whatever line edit the box holds
  // now; the hooks must still hear them.
  FtpEdit()->setFocus();
  QTest::mouseDClick(FtpEdit(), Qt::LeftButton);
  QTest::keyClicks(FtpEdit(), "y");
  EXPECT_EQ(heard, (std::vector<std::string>{"ListBoxJobName:Exit", "ComboBoxFtp:DblClick",
                                             "ComboBoxFtp:Change"}));
}

TEST_F(FormMainTest, FirstShowHookRunsOnceAfterTheWindowIsUp) {
  int firstShows = 0;
  bool visibleThen = false;
  form.onFirstShow = [&] {
    ++firstShows;
    // Records whether the window was already visible when the hook ran.
    visibleThen = form.isVisible();
  };
  form.show();
  // The hook runs later from the event loop, not inside show().
  EXPECT_EQ(firstShows, 0);  // not inside show()
  EXPECT_TRUE(QTest::qWaitFor([&] { return firstShows > 0; }));
  EXPECT_TRUE(visibleThen);
  form.hide();
  form.show();
  // A second show after hide must not run the hook again; RunQueued makes sure a queued second
  // call would have run before the count is checked.
  ASSERT_TRUE(RunQueued(&form));
  EXPECT_EQ(firstShows, 1);
}

// Work that the opening must not wait for (reading the run records) waits
// for the job list's first drawing, and happens once.
TEST_F(FormMainTest, JobListPaintedHookRunsOnceAfterTheListIsDrawn) {
  struct PaintCount : QObject {
    int paints = 0;
    // Counts paints of the job list's viewport; returning false lets each paint go on.
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++paints;
      return false;
    }
  } counter;
  Find<QListView>("ListBoxJobName")->viewport()->installEventFilter(&counter);
  int hooks = 0;
  int paintsThen = 0;
  form.onJobListPainted = [&] {
    ++hooks;
    paintsThen = counter.paints;
  };
  form.show();
  EXPECT_EQ(hooks, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return hooks > 0; }));
  // The hook came after at least one paint of the list.
  EXPECT_GT(paintsThen, 0);
  // A new item and a second show make the list draw again; after that paint and everything queued
  // behind it, the hook has still run only once.
  form.ListBoxJobName().AddItem("Backup");
  form.hide();
  form.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints > paintsThen; }));
  ASSERT_TRUE(RunQueued(&form));
  EXPECT_EQ(hooks, 1);
}

TEST_F(FormMainTest, CloseHookSeesEveryCloseAndMayKeepTheWindow) {
  int closes = 0;
  bool keep = true;
  form.onClose = [&](QCloseEvent& e) {
    ++closes;
    // Ignoring the close event keeps the window open, and close() then returns false.
    if (keep) e.ignore();
  };
  form.show();
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());
  keep = false;
  EXPECT_TRUE(form.close());
  // Both closes reached the hook, the kept one and the accepted one.
  EXPECT_EQ(closes, 2);
}

TEST_F(FormMainTest, ContextMenuOpensThePopupAfterAskingItsOwner) {
  std::vector<std::string> opened;
  form.onMenuOpen = [&](const std::string& m) { opened.push_back(m); };
  ShowActive();
  QWidget* shownPopup = nullptr;
  // Closes the popup as soon as it becomes the active popup, so the test goes on; popup is the one
  // the context menu opened.
  test::WhenShown<QWidget>([] { return QApplication::activePopupWidget(); },
                           [&](QWidget& popup) {
                             shownPopup = &popup;
                             popup.close();
                           });
  auto* list = Find<QListView>("ListBoxJobName");
  // A mouse context-menu request at (5, 5) in the job list's viewport.
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                          list->viewport()->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(list->viewport(), &event);
  // The popup shown is the window's PopupMenu, and the hook heard its name once.
  EXPECT_EQ(shownPopup, form.PopupMenu());
  EXPECT_EQ(opened, std::vector<std::string>{"PopupMenu"});
}

TEST_F(FormMainTest, F1OpensTheTopicOfTheFocusedControlOrMenuItem) {
  std::vector<int> asked;
  form.onHelpKey = [&](int context) { asked.push_back(context); };
  ShowActive();
  // For the combo boxes the focus sits in their line edits, so F1 is pressed there.
  const std::pair<QWidget*, int> controls[] = {
      {Find<RadioGroupWidget>("RadioGroupUpDown")->Button(0), 72},
      {FtpEdit(), 73},
      {Find<QListView>("ListBoxJobName"), 74},
      {Find<QPushButton>("BitBtnSetup"), 76},
      {Find<QComboBox>("ComboBoxUserID")->lineEdit(), 75},
      {Find<QPushButton>("BitBtnEditScript"), 130},
      {Find<QPushButton>("BitBtnRun"), 78},
      {Find<QPushButton>("BitBtnCancel"), 79},
  };
  for (const auto& [widget, context] : controls) {
    asked.clear();
    widget->setFocus(Qt::TabFocusReason);
    QTest::keyClick(widget, Qt::Key_F1);
    // Each F1 must ask for exactly one topic, that of the focused control.
    EXPECT_EQ(asked, std::vector<int>{context}) << FromQ(widget->objectName());
  }

  // In an open menu: the highlighted item's topic, and the menu closes.
  asked.clear();
  auto* file = Find<QMenu>("FileMenu");
  // Opened at the window's corner; the topic comes from the highlighted action, FileMenuRun.
  file->popup(form.mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
  file->setActiveAction(Action("FileMenuRun"));
  QTest::keyClick(file, Qt::Key_F1);
  EXPECT_EQ(asked, std::vector<int>{54});
  // F1 in the menu also closes it.
  EXPECT_FALSE(file->isVisible());
}

TEST_F(FormMainTest, AButtonIsRedrawnUnpressedBeforeItsCommandRuns) {
  // A command may ask a question or wait for the FTP program; meanwhile
  // and after, the button must not stay drawn pressed.
  auto* run = Find<QPushButton>("BitBtnRun");
  struct PaintWatch : QObject {
    std::vector<bool> downAtPaint;
    bool eventFilter(QObject* o, QEvent* e) override {
      // Records, at each paint of Run, whether it was drawn down; the filter is installed only on
      // Run, so the cast matches the object.
      if (e->type() == QEvent::Paint) downAtPaint.push_back(static_cast<QPushButton*>(o)->isDown());
      return false;
    }
  } watch;
  run->installEventFilter(&watch);
  std::vector<bool> paintsDuringCommand;
  // Stands for a command that opens its own event loop: it waits inside the command until Run is
  // drawn again.
  form.onCommand = [&](const std::string&) {
    watch.downAtPaint.clear();
    // The question's own event loop, until the button is drawn again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !watch.downAtPaint.empty(); }))
        << "the button was not drawn again during its command";
    paintsDuringCommand = watch.downAtPaint;
  };
  ShowActive();
  // Press alone first and wait until Run has been drawn down, so the release that runs the command
  // starts from a pressed drawing.
  QTest::mousePress(run, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !watch.downAtPaint.empty() && watch.downAtPaint.back(); }))
      << "the button was never drawn pressed";
  QTest::mouseRelease(run, Qt::LeftButton);
  // During the command Run was drawn once, and drawn up.
  EXPECT_EQ(paintsDuringCommand, std::vector<bool>{false});
}

}  // namespace
}  // namespace ostrel
