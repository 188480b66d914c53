// The Setup dialog's frame over the two-site store: which page and control
// the page memory opens on, what Cancel and the close box undo, what every
// close leaves in the store, and the Edit menu's Undo while editing.
#include <gtest/gtest.h>

#include <optional>

#include "startup/two_site_fixture.h"
#include "store/store_routines.h"
#include "ui/setup/setup_rules.h"

namespace ostrel::test {
namespace {

class SetupFrame : public TwoSiteFixture {
 protected:
  void SetUp() override {
    TwoSiteFixture::SetUp();
    Start({});
    rules->SetHelp(&help);
  }
  // Opens Setup as the Setup button does, with action standing for what the
  // user does inside, and leaves it as outcome says.
  void OpenSetup(SetupOutcome outcome,
                 const std::function<void(SetupRules&, MemSetupView&)>& action = nullptr) {
    dialogs.setupOutcome = outcome;
    dialogs.inSetup = action;
    rules->Handle([&] { rules->Commands()->Setup(); });
  }
};

TEST_F(SetupFrame, PageMemoryChoosesThePageAndTheFocusedControl) {
  struct Case {
    const char* memory;  // nullptr: no "SetUpPage" key
    int page;
    const char* focus;
  } cases[] = {
      {nullptr, 0, "ComboBoxSuFtp"},
      {"", 0, "ComboBoxSuFtp"},
      {"0,2", 0, "ComboBoxJobName"},
      {"0,3", 0, "MemoFtpCommands"},
      {"1,1", 1, "MemoClosing"},
      {"1,0", 1, "MemoOpening"},
      {"2,1", 2, "StringGridTcp"},
      {"3,0", 3, "StringGridAlias"},
      {"4", 4, "EditRunJob"},
      {"4,1", 4, "ComboBoxRunJobParms"},
      {"4,2", 4, "EditUseINI"},
      {"4,5", 4, "CheckBoxReadOnly"},
      {"4,6", 4, "CheckBoxEditScript"},
      {"4,9", 4, "EditRunJob"},
      // A page outside the dialog leaves it on the page it opens with.
      {"7,1", 2, "StringGridTcp"},
      {"-1,3", 2, "StringGridTcp"},
      {"x,3", 2, "StringGridTcp"},
  };
  for (const Case& c : cases) {
    const std::string memory = c.memory ? c.memory : "<none>";
    SCOPED_TRACE(memory);
    if (c.memory)
      Live().WriteString("Options", "SetUpPage", c.memory);
    else
      DeleteKey(Live(), "Options", "SetUpPage", DeleteBy::Key);
    int page = -1;
    std::string focus;
    bool gridEditing = false;
    OpenSetup(SetupOutcome::Cancelled, [&](SetupRules&, MemSetupView& view) {
      page = view.pages.active;
      focus = view.focused;
      gridEditing = view.stringGridTcp.editing || view.stringGridAlias.editing;
    });
    EXPECT_EQ(c.page, page);
    EXPECT_EQ(c.focus, focus);
    if (c.page == 2 || c.page == 3) {
      EXPECT_TRUE(gridEditing) << "the cell editor is open";
    }
    // Closing keeps the page and forgets the control.
    EXPECT_EQ(std::to_string(c.page) + ",0", Read(Store(), "Options", "SetUpPage"));
  }
}

TEST_F(SetupFrame, AnAddStartedInTheMainWindowMarksTheRememberedBoxChanged) {
  for (const char* memory : {"0,1", "0,2"}) {
    SCOPED_TRACE(memory);
    Live().WriteString("Options", "SetUpPage", memory);
    rules->Selection().Edit().mode = emAdd;
    std::optional<ChangeMark> ftpMark, jobMark;
    OpenSetup(SetupOutcome::Cancelled, [&](SetupRules& setup, MemSetupView&) {
      ftpMark = setup.Context().marks.setupFtpId;
      jobMark = setup.Context().marks.setupJobName;
    });
    EXPECT_EQ(std::string(memory) == "0,1", ftpMark == ChangeMark::Changed);
    EXPECT_EQ(std::string(memory) == "0,2", jobMark == ChangeMark::Changed);
    EXPECT_EQ(emNone, rules->Selection().Edit().mode) << "Cancel ends the Add";
  }
}

// What the FTP ID grid's row commits do, done directly: a changed address,
// user ID and password, the backup flag they set, and a job added.
void EditFtpDataAndAddAJob(SetupRules& setup) {
  setup.Store().WriteString("Addr", "Alpha", "changed.example.org");
  setup.Store().WriteString("FtpUserID", "Alpha", "changeduser");
  DeleteKey(setup.Store(), "Password", "Alpha", DeleteBy::Key);
  setup.Values().ftpBackupFlag = true;
  setup.Jobs().RegisterJob("Extra|UpLoadAlpha", JobChange::Of(jsAdd).Selected());
  setup.Store().WriteString("Extra|UpLoadAlpha", "put extra.txt", "1");
}

TEST_F(SetupFrame, CancelAndTheCloseBoxRestoreFtpDataAndRollBackJobs) {
  for (SetupOutcome leave : {SetupOutcome::Cancelled, SetupOutcome::Pending}) {
    SCOPED_TRACE(leave == SetupOutcome::Cancelled ? "Cancel" : "close box");
    StartFresh("", {});
    OpenSetup(leave, [](SetupRules& setup, MemSetupView&) { EditFtpDataAndAddAJob(setup); });

    EXPECT_EQ(SetupOutcome::Cancelled, rules->Commands()->LastSetupOutcome());
    EXPECT_EQ("alpha.example.org", Read(Store(), "Addr", "Alpha"));
    EXPECT_EQ("alphauser", Read(Store(), "FtpUserID", "Alpha"));
    EXPECT_EQ("alphapw", Read(Store(), "Password", "Alpha"));
    EXPECT_EQ("<missing>", Read(Store(), "Scripts", "Extra|UpLoadAlpha"));
    EXPECT_EQ(-1, SectionKeyCount(TIniFile(Store()), "Extra|UpLoadAlpha"));
    for (const char* backup : {"~Addr", "~FtpUserID", "~Password", "~Parms"})
      EXPECT_EQ(-1, SectionKeyCount(TIniFile(Store()), backup)) << backup << " erased on close";
  }
}

TEST_F(SetupFrame, OkKeepsTheEditsAndDropsTheBackups) {
  OpenSetup(SetupOutcome::Accepted,
            [](SetupRules& setup, MemSetupView&) { EditFtpDataAndAddAJob(setup); });
  EXPECT_EQ(SetupOutcome::Accepted, rules->Commands()->LastSetupOutcome());
  EXPECT_EQ("changed.example.org", Read(Store(), "Addr", "Alpha"));
  EXPECT_EQ("<missing>", Read(Store(), "Password", "Alpha"));
  EXPECT_NE("<missing>", Read(Store(), "Scripts", "Extra|UpLoadAlpha"));
  EXPECT_FALSE(rules->Values().ftpBackupFlag);
  EXPECT_EQ(-1, SectionKeyCount(TIniFile(Store()), "~Addr"));
}

TEST_F(SetupFrame, ABackupLeftFromAnEarlierRunWinsOverTheCurrentData) {
  // A run that ended while the dialog was open left its backup behind.
  Live().WriteString("~Addr", "Alpha", "older.example.org");
  OpenSetup(SetupOutcome::Cancelled, [](SetupRules& setup, MemSetupView&) {
    EXPECT_EQ("older.example.org", setup.Store().ReadString("~Addr", "Alpha", ""));
    EditFtpDataAndAddAJob(setup);
  });
  EXPECT_EQ("older.example.org", Read(Store(), "Addr", "Alpha"));
}

TEST_F(SetupFrame, OnlyTheSavedPositionIsTakenAndEveryCloseSavesItWithoutMaximize) {
  Live().WriteString("Options", "SetupForm", "40,70,999,999,1");
  Rect shown;
  OpenSetup(SetupOutcome::Accepted, [&](SetupRules&, MemSetupView& view) {
    shown = view.form.bounds;
    view.form.bounds.top = 55;
  });
  EXPECT_EQ(40, shown.top);
  EXPECT_EQ(70, shown.left);
  EXPECT_EQ(MemSetupView().form.designed.width, shown.width) << "the dialog keeps its size";
  EXPECT_EQ(MemSetupView().form.designed.height, shown.height);
  EXPECT_EQ("55,70," + std::to_string(shown.height) + "," + std::to_string(shown.width) + ",0",
            Read(Store(), "Options", "SetupForm"));
}

// After OK the main window shows the FTP ID the person last worked on in
// the grid: not the next row that Tab moved on to after an edit (whose job
// Run would then start), and not the first FTP ID when Tab went on past the
// last row into the blank one.
TEST_F(SetupFrame, AfterOkTheMainWindowShowsTheFtpIdLastWorkedOn) {
  struct Case {
    const char* name;
    const char* startOn;  // the main window's FTP ID as Setup opens
    int row;              // the row tabbed through, its password edited when edit
    bool edit;
    const char* leaveFor;  // where the focus goes from the grid
  };
  const Case cases[] = {
      {"password edited, Tab onto the next row, OK", "Alpha", 1, true, "OKBtn"},
      {"password edited, Tab into the blank row, OK", "Beta", 2, true, "OKBtn"},
      {"nothing edited, Tab into the blank row, Script Detail", "Beta", 2, false,
       "RadioGroupSuUpDown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartFresh("", {});
    ComboBox& mainFtp = window.comboBoxFtp;
    mainFtp.SetItemIndex(mainFtp.IndexOf(c.startOn));
    rules->HandleControlEvent("ComboBoxFtp", ControlEvent::Change);
    rules->HandleControlEvent("ComboBoxFtp", ControlEvent::Pick);
    ASSERT_EQ(c.startOn, rules->Values().currentFtp);
    rules->Jobs().Store().WriteString("Options", "SetUpPage", "2,0");

    std::string shownOnScriptDetail;
    OpenSetup(SetupOutcome::Accepted, [&](SetupRules& r, MemSetupView& v) {
      MemGrid& grid = v.stringGridTcp;
      ASSERT_EQ(c.startOn, grid.Cell(0, grid.Row()));
      // Tab from cell to cell along the row, and on into the next row.
      for (int col = 1; col <= 4; ++col) {
        const int toCol = col % 4, toRow = col < 4 ? c.row : c.row + 1;
        ASSERT_TRUE(r.FtpId().StringGridTcpSelectCell(toCol, toRow));
        grid.SetCurrent(toCol, toRow);
        if (c.edit && toCol == 3) {
          grid.SetCell(3, c.row, "changed");
          r.FtpId().StringGridTcpSetEditText(3, c.row, "changed");
        }
      }
      v.focused = c.leaveFor;
      r.FtpId().StringGridTcpExit(c.leaveFor);
      shownOnScriptDetail = v.comboBoxSuFtp.Text();
    });
    EXPECT_EQ(c.startOn, shownOnScriptDetail);
    EXPECT_EQ(c.startOn, mainFtp.Text());
    EXPECT_EQ(c.startOn, rules->Values().currentFtp);
    if (c.edit) {
      EXPECT_EQ("changed", Read(Store(), "Password", c.startOn));
    }
  }
}

TEST_F(SetupFrame, CaptionNamesTheMainWindow) {
  std::string caption;
  OpenSetup(SetupOutcome::Cancelled,
            [&](SetupRules&, MemSetupView& view) { caption = view.form.caption; });
  EXPECT_EQ(window.form.caption + " Setup", caption);
}

TEST_F(SetupFrame, UndoFollowsEditingInTheDialog) {
  OpenSetup(SetupOutcome::Cancelled, [&](SetupRules& setup, MemSetupView&) {
    EXPECT_FALSE(window.editMenuUndo.enabled) << "loading disables Undo";
    setup.TextChanged("MemoOpening");
    EXPECT_TRUE(window.editMenuUndo.enabled) << "a change offers Undo";
    setup.ControlExit("MemoOpening");
    EXPECT_FALSE(window.editMenuUndo.enabled) << "leaving the memo takes it back";
    setup.TextChanged("MemoOpening");
    setup.ControlEnter("StringGridTcp");
    EXPECT_FALSE(window.editMenuUndo.enabled) << "entering a grid takes it back";
    // The change that the main window's Undo makes does not offer Undo again.
    rules->Commands()->undoDone = true;
    setup.TextChanged("MemoOpening");
    EXPECT_FALSE(window.editMenuUndo.enabled);
    EXPECT_FALSE(rules->Commands()->undoDone);
  });
}

TEST_F(SetupFrame, WhileOpenTheEditCommandsSeeTheDialog) {
  OpenSetup(SetupOutcome::Cancelled, [&](SetupRules&, MemSetupView& view) {
    EXPECT_TRUE(rules->Selection().Edit().setupOpen);
    view.focused = "MemoOpening";
    view.memoOpening.SetText("open host");
    rules->Commands()->SelectAll();
    EXPECT_EQ("open host", view.memoOpening.SelectedText()) << "Select All acts on the dialog";
    view.focused = "StringGridTcp";
    rules->Commands()->PopupHelp();
  });
  EXPECT_FALSE(rules->Selection().Edit().setupOpen);
  EXPECT_EQ(std::vector<std::string>{"topic 90"}, help.shown);
  EXPECT_FALSE(rules->Commands()->activeFocus) << "nothing of the dialog outlives it";
}

}  // namespace
}  // namespace ostrel::test
