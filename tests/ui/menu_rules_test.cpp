// When the Edit, pop-up and File menus open: the capability set of the
// focused control, and the items it enables, shows and checks.
#include "ui/main/menu_rules.h"

#include <sstream>

#include "edit_fixture.h"

namespace ostrel::test {
namespace {

using MenuRules = EditFixture;

// This order is the order Render writes. The first item is compared by pointer, and only it gets
// no leading space.
const char* const kItems[] = {"Undo", "Cut",    "Copy",   "Paste",
                              "Add",  "Change", "Delete", "SelectAll"};

// "Undo:off Cut:on Copy:hidden ..." for the Edit or the pop-up menu; "*"
// marks a checked item.
std::string Render(MemMainWindow& window, const std::string& menu) {
  std::ostringstream out;
  for (const char* item : kItems) {
    const MenuItem* m = window.Menu(menu + item);
    // Hidden wins over enabled, so a hidden item reads "hidden" whether it is enabled or not. The
    // "*" is appended whatever the visibility.
    out << (item == kItems[0] ? "" : " ") << item << ":"
        << (!m->Visible()  ? "hidden"
            : m->Enabled() ? "on"
                           : "off")
        << (m->Checked() ? "*" : "");
  }
  return out.str();
}

// The focused control in each case; the memo and grid stand for the Setup
// dialog's, reported through activeFocus.
enum class Focus { JobList, FtpBox, Memo, Button };

// jobsSelected 0, 1 and 2 pick none, "Daily", or both. caps is the expected CapabilitySet value,
// and edit and popup are the Render lines.
struct Case {
  const char* what;
  Focus focus;
  bool readOnly;
  int jobsSelected;  // of "Daily", "Weekly"
  int editMode;
  bool selectPart;  // memo or FTP box: part of the text selected
  bool clipboardText;
  int caps;
  const char* edit;
  const char* popup;
};

// Several cases hide in the pop-up what the Edit menu only turns off. For example, on the job list
// Undo and Paste are hidden, and on the FTP box and a button Select All is hidden. Read Only hides
// Copy, Add and Change in both menus.
const Case kCases[] = {
    {"job list, two selected", Focus::JobList, false, 2, emNone, false, false, 1021,
     "Undo:off Cut:on Copy:on Paste:off Add:on Change:on Delete:on SelectAll:on",
     "Undo:hidden Cut:on Copy:on Paste:hidden Add:on Change:on Delete:on SelectAll:on"},
    {"job list, none selected", Focus::JobList, false, 0, emNone, false, true, 573,
     "Undo:off Cut:off Copy:off Paste:off Add:on Change:off Delete:off SelectAll:on",
     "Undo:hidden Cut:off Copy:off Paste:hidden Add:on Change:off Delete:off SelectAll:on"},
    {"job list, Read Only", Focus::JobList, true, 2, emNone, false, true, 580,
     "Undo:off Cut:off Copy:hidden Paste:off Add:hidden Change:hidden Delete:off SelectAll:on",
     "Undo:hidden Cut:hidden Copy:hidden Paste:hidden Add:hidden Change:hidden Delete:hidden "
     "SelectAll:on"},
    {"job list, Read Only, none selected", Focus::JobList, true, 0, emNone, false, false, 516,
     "Undo:off Cut:off Copy:hidden Paste:off Add:hidden Change:hidden Delete:off SelectAll:on",
     "Undo:hidden Cut:hidden Copy:hidden Paste:hidden Add:hidden Change:hidden Delete:hidden "
     "SelectAll:on"},
    {"FTP box showing an entry", Focus::FtpBox, false, 1, emNone, false, true, 59 + 384,
     "Undo:on Cut:off Copy:off Paste:on Add:on Change:on Delete:on SelectAll:off",
     "Undo:on Cut:off Copy:off Paste:on Add:on Change:on Delete:on SelectAll:hidden"},
    {"FTP box, part selected, during Add", Focus::FtpBox, false, 1, emAdd, true, false, 59 + 64,
     "Undo:on Cut:on Copy:on Paste:off Add:off* Change:off Delete:off SelectAll:off",
     "Undo:on Cut:on Copy:on Paste:off Add:off* Change:off Delete:off SelectAll:hidden"},
    {"FTP box during Change", Focus::FtpBox, false, 1, emChange, false, false, 59,
     "Undo:on Cut:off Copy:off Paste:off Add:off Change:off* Delete:off SelectAll:off",
     "Undo:on Cut:off Copy:off Paste:off Add:off Change:off* Delete:off SelectAll:hidden"},
    {"FTP box, Read Only", Focus::FtpBox, true, 1, emNone, true, true, 512,
     "Undo:on Cut:off Copy:hidden Paste:off Add:hidden Change:hidden Delete:off SelectAll:off",
     "Undo:hidden Cut:hidden Copy:hidden Paste:hidden Add:hidden Change:hidden Delete:hidden "
     "SelectAll:hidden"},
    {"memo with a selection", Focus::Memo, false, 1, emNone, true, true, 359,
     "Undo:on Cut:on Copy:on Paste:on Add:off Change:off Delete:on SelectAll:on",
     "Undo:on Cut:on Copy:on Paste:on Add:hidden Change:hidden Delete:on SelectAll:on"},
    {"memo without a selection", Focus::Memo, false, 1, emNone, false, true, 39,
     "Undo:on Cut:off Copy:off Paste:on Add:off Change:off Delete:off SelectAll:on",
     "Undo:on Cut:off Copy:off Paste:on Add:hidden Change:hidden Delete:off SelectAll:on"},
    {"button", Focus::Button, false, 1, emNone, false, true, 512,
     "Undo:on Cut:off Copy:off Paste:off Add:off Change:off Delete:off SelectAll:off",
     "Undo:hidden Cut:hidden Copy:hidden Paste:hidden Add:hidden Change:hidden Delete:hidden "
     "SelectAll:hidden"},
};

TEST_F(MenuRules, EditAndPopupMenusFollowTheFocusedControl) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Load runs per case, so Read Only and the services start over. Undo is set back to on after
    // it because Load turns it off.
    Load(kStore, c.readOnly);
    MemMemo memo;
    memo.SetText("get a.txt");
    // selectPart selects 3 characters of the memo's text and 4 of the FTP box; otherwise both keep
    // an empty selection.
    if (c.selectPart) memo.selLength = 3, memo.selStart = 0;
    window.editMenuUndo.enabled = true;  // as typing left it
    SelectJobs(c.jobsSelected == 2 ? std::vector<std::string>{"Daily", "Weekly"}
               : c.jobsSelected    ? std::vector<std::string>{"Daily"}
                                   : std::vector<std::string>{});
    window.comboBoxFtp.SetSelection(0, c.selectPart ? 4 : 0);
    // The edit mode goes straight into the selection's edit state. The cases show emAdd and
    // emChange as a checked, disabled Add or Change.
    selection->Edit().mode = c.editMode;
    clipboard.text = c.clipboardText ? "x" : "";
    switch (c.focus) {
      case Focus::JobList:
        Focus("ListBoxJobName");
        break;
      case Focus::FtpBox:
        Focus("ComboBoxFtp");
        break;
      case Focus::Button:
        Focus("BitBtnRun");
        break;
      // The memo is reached only through activeFocus, as the Setup dialog's control, not through
      // the window's focused name.
      case Focus::Memo:
        commands->activeFocus = [&memo] {
          FocusedTarget t;
          t.kind = FocusKind::Memo;
          t.editor = &memo;
          return t;
        };
        break;
    }
    // The capability set is checked before any menu opens. Opening only the pop-up must then have
    // set the Edit menu's items too, since both are rendered.
    EXPECT_EQ(c.caps, CapabilitySet(commands->Focused(), selection->Edit(), c.readOnly));
    ASSERT_TRUE(commands->MenuOpen("PopupMenu"));
    EXPECT_EQ(c.edit, Render(window, "EditMenu"));
    EXPECT_EQ(c.popup, Render(window, "PopupMenu"));
    // The separator above Select All shows whenever the store is not Read Only, whatever the
    // focus.
    EXPECT_EQ(!c.readOnly, Item("EditMenuSep3").visible) << "the separator above Select All";
    EXPECT_TRUE(Item("PopupMenuHelp").visible);
  }
}

// The current column is 1 in every row, yet the set changes with column 0 of the current row. That
// cell holds a name in row 0, only spaces in row 1, and nothing in row 2, and each gives its own
// set.
TEST_F(MenuRules, GridSetDependsOnTheCurrentRowsFirstCell) {
  MemGrid grid;
  grid.SetRowCount(3);
  grid.SetCell(0, 0, "ftpuser");
  grid.SetCell(0, 1, "  ");
  FocusedTarget t;
  t.kind = FocusKind::Grid;
  t.grid = &grid;
  const struct {
    int row;
    int caps;
  } rows[] = {{0, 363}, {1, 362}, {2, 106}};
  for (const auto& r : rows) {
    grid.SetCurrent(1, r.row);
    EXPECT_EQ(r.caps, CapabilitySet(t, EditState(), false)) << "row " << r.row;
  }
}

// With a button focused every pop-up group is empty, so every separator hides. On the job list all
// three show.
TEST_F(MenuRules, PopupSeparatorsGoWithTheirGroups) {
  Load();
  Focus("BitBtnRun");
  commands->MenuOpen("PopupMenu");
  for (const char* sep : {"PopupMenuSep1", "PopupMenuSep2", "PopupMenuSep3"})
    EXPECT_FALSE(Item(sep).visible) << sep;
  Focus("ListBoxJobName");
  commands->MenuOpen("PopupMenu");
  for (const char* sep : {"PopupMenuSep1", "PopupMenuSep2", "PopupMenuSep3"})
    EXPECT_TRUE(Item(sep).visible) << sep;
}

// The second case turns the option off and the third turns the button off; each disables View
// Script in the menu, so it needs both. Visibility follows the button alone.
TEST_F(MenuRules, FileMenuFollowsTheButtons) {
  const struct {
    bool runEnabled, setupEnabled, setupVisible, viewEnabled, viewVisible, viewOption;
    bool menuView;
  } cases[] = {
      {true, true, true, true, true, true, true},
      {false, false, false, true, true, false, false},
      {true, true, true, false, false, true, false},
  };
  for (const auto& c : cases) {
    Load();
    window.bitBtnRun.enabled = c.runEnabled;
    window.bitBtnSetup.enabled = c.setupEnabled;
    window.bitBtnSetup.visible = c.setupVisible;
    window.bitBtnEditScript.enabled = c.viewEnabled;
    window.bitBtnEditScript.visible = c.viewVisible;
    state.viewScriptOption = c.viewOption;
    ASSERT_TRUE(commands->MenuOpen("FileMenu"));
    EXPECT_EQ(c.runEnabled, Item("FileMenuRun").enabled);
    EXPECT_EQ(c.setupEnabled, Item("FileMenuSetup").enabled);
    EXPECT_EQ(c.setupVisible, Item("FileMenuSetup").visible);
    EXPECT_EQ(c.menuView, Item("FileMenuEditScript").enabled);
    EXPECT_EQ(c.viewVisible, Item("FileMenuEditScript").visible);
  }
  // MenuOpen reports false for the Help menu, so these rules set no Help items.
  EXPECT_FALSE(commands->MenuOpen("HelpMenu"));
}

// Schedule… schedules the selected jobs: without one it has nothing to do,
// and the pop-up offers it only on the job list. A Read Only store keeps it.
TEST_F(MenuRules, ScheduleNeedsASelectedJobAndTheDialog) {
  // The File item needs a selected job and a schedule dialog, and focus does not matter. The
  // pop-up shows it only on the job list with a dialog, and disables it when no job is selected.
  // Read Only leaves it enabled.
  const struct {
    const char* what;
    bool dialog, readOnly;
    int selected;  // of "Daily", "Weekly"
    const char* focus;
    bool file, popupShown, popupEnabled;
  } cases[] = {
      {"job list, one selected", true, false, 1, "ListBoxJobName", true, true, true},
      {"job list, none selected", true, false, 0, "ListBoxJobName", false, true, false},
      {"Read Only, two selected", true, true, 2, "ListBoxJobName", true, true, true},
      {"FTP box", true, false, 1, "ComboBoxFtp", true, false, true},
      {"no dialog to open", false, false, 1, "ListBoxJobName", false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Load(kStore, c.readOnly);
    // Load leaves services.schedule as it was, so each case clears it before the case's dialog is
    // set.
    services.schedule = nullptr;
    if (c.dialog) services.schedule = [](ScheduleRules&) {};
    SelectJobs(c.selected == 2 ? std::vector<std::string>{"Daily", "Weekly"}
               : c.selected    ? std::vector<std::string>{"Daily"}
                               : std::vector<std::string>{});
    Focus(c.focus);
    ASSERT_TRUE(commands->MenuOpen("FileMenu"));
    EXPECT_EQ(c.file, Item("FileMenuSchedule").enabled);
    EXPECT_TRUE(Item("FileMenuSchedule").visible);
    ASSERT_TRUE(commands->MenuOpen("PopupMenu"));
    EXPECT_EQ(c.popupShown, Item("PopupMenuSchedule").visible);
    EXPECT_EQ(c.popupShown, Item("PopupMenuSep5").visible) << "its separator goes with it";
    if (c.popupShown) {
      EXPECT_EQ(c.popupEnabled, Item("PopupMenuSchedule").enabled);
    }
  }
}

TEST_F(MenuRules, ThePopupOffersNoScheduleWhileAnotherWindowHasTheFocus) {
  Load();
  services.schedule = [](ScheduleRules&) {};
  SelectJobs({"Daily"});
  Focus("ListBoxJobName");
  // The Setup dialog's job list is not the main window's.
  commands->activeFocus = [] {
    FocusedTarget t;
    t.kind = FocusKind::ListBox;
    return t;
  };
  ASSERT_TRUE(commands->MenuOpen("PopupMenu"));
  EXPECT_FALSE(Item("PopupMenuSchedule").visible);
}

}  // namespace
}  // namespace ostrel::test
