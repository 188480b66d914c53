// The Script Detail page: what its memo writes for a job, the backup that
// Cancel rolls back, the question when a job is left without lines, renamed
// and unnamed jobs, and the refusal of a job without FTP ID.
#include <gtest/gtest.h>

#include <algorithm>

#include "store/store_routines.h"
#include "ui/setup/setup_pages_fixture.h"

namespace ostrel::test {
namespace {

// An empty subclass of SetupPagesFixture, so these tests share its setup and helpers under their
// own suite name.
class ScriptDetailPageTest : public SetupPagesFixture {};

TEST_F(ScriptDetailPageTest, OpensOnTheMainWindowsJobWithItsLines) {
  // The lambda runs while the dialog is open, and the second argument is how the dialog is then
  // closed, here by Cancel.
  InSetup(
      [](SetupRules&, MemSetupView& v) {
        EXPECT_EQ(0, v.radioGroupSuUpDown.index);
        EXPECT_EQ("Alpha", v.comboBoxSuFtp.text);
        EXPECT_EQ("Backup", v.comboBoxJobName.text);
        EXPECT_TRUE(v.memoFtpCommands.enabled);
        EXPECT_EQ("lcd /data\nput backup.tar", v.memoFtpCommands.text);
        // Loading the job's lines into the memo does not count as a user edit, so the flag stays
        // false until something is typed.
        EXPECT_FALSE(v.memoFtpCommands.modified);
      },
      SetupOutcome::Cancelled);
}

// Each case types into the memo and leaves it. It then checks the memo, the keys written to the
// job's section and the memo after reopening, so the store's encoding must round-trip to the same
// text.
TEST_F(ScriptDetailPageTest, LeavingTheMemoWritesItsLinesAsTheStoreKeepsThem) {
  struct Case {
    const char* name;
    std::string typed;
    std::vector<std::string> keys;  // of the job's section, as written
    std::string shown;              // the memo after leaving it, and when opened again
  };
  // Repeats compare without letter case, and each earlier match adds one 0xFE. In "get A\nGET
  // a\nget a" the second line gets one and the third gets two, so the keys stay distinct while the
  // memo shows the lines unchanged.
  const Case cases[] = {
      {"leading blanks go", "   lcd /x\n\tput a", {"lcd /x", "put a"}, "lcd /x\nput a"},
      {"empty lines go", "get a\n\n   \nget b\n", {"get a", "get b"}, "get a\nget b"},
      {"= is stored as 0xFD",
       "quote SITE UMASK=022",
       {"quote SITE UMASK\xFD"
        "022"},
       "quote SITE UMASK=022"},
      {"repeats differing in letter case get 0xFE runs",
       "get A\nGET a\nget a",
       {"get A", "GET a\xFE", "get a\xFE\xFE"},
       "get A\nGET a\nget a"},
      {"a repeat with trailing blanks is one too",
       "bin\nbin  ",
       {"bin", "bin  \xFE"},
       "bin\nbin  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restarting the program keeps lines written by one case from carrying into the next.
    StartFresh("", {});
    InSetup([&](SetupRules& r, MemSetupView& v) {
      TypeDetailLines(r, v, c.typed);
      EXPECT_EQ(c.shown, v.memoFtpCommands.text);
    });
    std::vector<std::string> keys;
    // The section is named job, "|UpLoad", FTP ID, so this is Alpha's upload job Backup.
    for (const std::string& k : KeysOnDisk("Backup|UpLoadAlpha")) keys.push_back(k);
    // The store layer may give 0xFD back as "="; both name the same line.
    for (std::string& k : keys)
      for (char& ch : k)
        if (ch == '=') ch = '\xFD';
    EXPECT_EQ(c.keys, keys);
    // Reopening reads the keys back from the store, so this shows the 0xFD and 0xFE marks are
    // removed again on load.
    InSetup([&](SetupRules&, MemSetupView& v) { EXPECT_EQ(c.shown, v.memoFtpCommands.text); },
            SetupOutcome::Cancelled);
  }
}

// Typing first copies the job's two lines to the section prefixed with "~", and leaving the memo
// then overwrites the job. Cancel copies the backup back, so the original keys return.
TEST_F(ScriptDetailPageTest, CancelRestoresTheLinesWrittenWhenTheMemoWasLeft) {
  InSetup(
      [](SetupRules& r, MemSetupView& v) {
        TypeDetailLines(r, v, "delete everything");
        EXPECT_EQ(2, SectionKeyCount(r.Store(), "~Backup|UpLoadAlpha"));
      },
      SetupOutcome::Cancelled);
  EXPECT_EQ((std::vector<std::string>{"lcd /data", "put backup.tar"}),
            KeysOnDisk("Backup|UpLoadAlpha"));
}

// Each KeyStroke lists key, shift and ctrl in that order, as the trace below prints them.
TEST_F(ScriptDetailPageTest, OnlyKeysThatEditTextBackTheJobUp) {
  struct Case {
    KeyStroke key;
    bool edits;
  };
  // Ctrl+C and Ctrl+A leave the text as it is, while Ctrl+V and Ctrl+X change it. With Shift also
  // held, V counts as an ordinary letter.
  const Case cases[] = {
      {{'A'}, true},
      {{'0'}, true},
      {{96}, true},  // numeric pad 0
      {{vkBack}, true},
      {{vkTab}, true},
      {{vkReturn}, true},
      {{vkSpace}, true},
      {{vkDelete}, true},
      {{186}, true},  // a punctuation key
      {{'A', true}, true},
      {{'V', false, true}, true},
      {{'X', false, true}, true},
      {{'C', false, true}, false},  // copy
      {{'A', false, true}, false},  // select all
      {{'V', true, true}, true},    // not Ctrl alone: a letter
      {{vkLeft}, false},
      {{vkHome}, false},
      {{vkF1}, false},
      {{vkShift, true}, false},
      {{vkEscape}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "key " << c.key.key << " shift " << c.key.shift << " ctrl " << c.key.ctrl);
    // IsEditingKey is static, so the table is checked without opening the dialog.
    EXPECT_EQ(c.edits, ScriptDetailPage::IsEditingKey(c.key));
  }
}

// The -1 here, unlike the 2 seen after typing in the Cancel test, shows that Ctrl+Z made no backup
// section.
TEST_F(ScriptDetailPageTest, CtrlZInTheMemoSuppressesTheNextUndoOfferInsteadOfBackingUp) {
  InSetup(
      [this](SetupRules& r, MemSetupView&) {
        r.ScriptDetail().MemoFtpCommandsKeyDown(KeyStroke{'Z', false, true});
        EXPECT_TRUE(rules->Commands()->undoDone);
        EXPECT_FALSE(r.ScriptDetail().JobBackedUp());
        EXPECT_EQ(-1, SectionKeyCount(r.Store(), "~Backup|UpLoadAlpha"));
      },
      SetupOutcome::Cancelled);
}

// Cases differ in the answer queued for the question and in where the focus goes when the memo is
// left.
TEST_F(ScriptDetailPageTest, EmptyingTheMemoAsksWhetherToDeleteTheJob) {
  struct Case {
    const char* name;
    std::string next;  // where the focus goes
    std::uint16_t answer;
    bool asked;
    bool jobKept;
  };
  const Case cases[] = {
      {"Yes deletes the job", "OKBtn", mrYes, true, false},
      {"No keeps it without lines", "OKBtn", mrNo, true, true},
      {"going to Cancel asks nothing", "CancelBtn", mrYes, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartFresh("", {});
    // The queued answer is what the fixture returns when the question is shown.
    dialogs.answers = {c.answer};
    InSetup([&](SetupRules& r, MemSetupView& v) {
      // The text holds only blanks and a line break, and blank lines are dropped, so leaving the
      // memo leaves the job with no lines.
      TypeDetailLines(r, v, "  \n", c.next);
      if (c.jobKept) {
        EXPECT_EQ("Backup", v.comboBoxJobName.text);
      } else {
        EXPECT_EQ(-1, v.comboBoxJobName.IndexOf("Backup"));
        // After the job is deleted the edit mode is back to emNone.
        EXPECT_EQ(emNone, r.Edit().mode);
      }
    });
    const std::string question =
        "Commands empty: No commands are defined for job \"Backup\".\rDelete job?";
    const std::vector<std::string> shown = Shown();
    EXPECT_EQ(c.asked, std::find(shown.begin(), shown.end(), question) != shown.end());
    // The job's entry in [Scripts] outlives the question only when the job is kept.
    EXPECT_EQ(c.jobKept, Read(Store(), "Scripts", "Backup|UpLoadAlpha") != "<missing>");
    // The section has no keys in every case, whether the job is deleted or kept without lines.
    EXPECT_TRUE(KeysOnDisk("Backup|UpLoadAlpha").empty());
  }
}

// With the job box emptied, OK gives the typed lines the name "New Job", and Backup's section is
// left as it was.
TEST_F(ScriptDetailPageTest, LinesOfAJobWithoutNameAreSavedAsANewJob) {
  InSetup([](SetupRules& r, MemSetupView& v) {
    v.comboBoxJobName.SetItemIndex(-1);
    v.comboBoxJobName.SetText("");
    v.memoFtpCommands.SelectAll();
    v.memoFtpCommands.Type("get new.txt");
    r.OKBtnClick();
    EXPECT_EQ("New Job", v.comboBoxJobName.text);
  });
  EXPECT_NE("<missing>", Read(Store(), "Scripts", "New Job|UpLoadAlpha"));
  EXPECT_EQ(std::vector<std::string>{"get new.txt"}, KeysOnDisk("New Job|UpLoadAlpha"));
  EXPECT_EQ((std::vector<std::string>{"lcd /data", "put backup.tar"}),
            KeysOnDisk("Backup|UpLoadAlpha"));
}

// OK with a changed, blank FTP ID keeps the dialog open, switches to the Script Detail page and
// focuses the FTP ID box, even from the Options page.
TEST_F(ScriptDetailPageTest, ABlankFtpIdRefusesOkAndKeepsTheDialogOnTheFirstPage) {
  InSetup(
      [](SetupRules& r, MemSetupView& v) {
        v.comboBoxSuFtp.SetItemIndex(-1);
        v.comboBoxSuFtp.SetText("");
        r.Context().marks.setupFtpId = ChangeMark::Changed;
        v.pages.active = pgOptions;
        v.focused = "OKBtn";
        r.OKBtnClick();
        EXPECT_FALSE(v.form.closed);
        EXPECT_EQ(pgScriptDetail, v.pages.active);
        EXPECT_EQ("ComboBoxSuFtp", v.focused);
        // The outcome changes only when the dialog closes, and this refusal does not set
        // OkRefused.
        EXPECT_EQ(SetupOutcome::Accepted, r.Outcome());  // until the Cancel below
        EXPECT_FALSE(r.OkRefused());
      },
      SetupOutcome::Cancelled);
  EXPECT_EQ(std::vector<std::string>{"Blank FTP Name: FTP name required"}, Shown());
}

// In emChange mode, leaving the job box after a new name keeps the old section key, so typed lines
// land under "Backup|UpLoadAlpha". OK then moves the entry and its lines to "Nightly|UpLoadAlpha".
TEST_F(ScriptDetailPageTest, ARenamedJobKeepsItsLinesUnderTheOldKeyUntilOk) {
  InSetup([](SetupRules& r, MemSetupView& v) {
    r.Edit().mode = emChange;  // as the Change command leaves it
    v.comboBoxJobName.SetItemIndex(-1);
    v.comboBoxJobName.SetText("Nightly");
    r.Context().marks.setupJobName = ChangeMark::Changed;
    r.ScriptDetail().ComboBoxJobNameExit();
    EXPECT_EQ("Backup|UpLoadAlpha", r.ScriptDetail().SectionKeyShown());
    EXPECT_EQ("lcd /data\nput backup.tar", v.memoFtpCommands.text);
    TypeDetailLines(r, v, "put nightly.tar");
    EXPECT_EQ(std::vector<std::string>{"put nightly.tar"},
              r.Store().ReadSection("Backup|UpLoadAlpha"));
  });
  EXPECT_EQ("<missing>", Read(Store(), "Scripts", "Backup|UpLoadAlpha"));
  EXPECT_NE("<missing>", Read(Store(), "Scripts", "Nightly|UpLoadAlpha"));
  EXPECT_EQ(std::vector<std::string>{"put nightly.tar"}, KeysOnDisk("Nightly|UpLoadAlpha"));
  EXPECT_TRUE(KeysOnDisk("Backup|UpLoadAlpha").empty());
}

TEST_F(ScriptDetailPageTest, NamesTypedIntoTheJobBoxLastUntilOkAndGoOnCancel) {
  struct Case {
    const char* name;
    int mode;  // the edit mode when the name is typed
    SetupOutcome how;
    std::vector<std::string> listed, gone;  // job keys in [Scripts] afterwards
  };
  // A new name in emNone adds Weekly beside Backup on OK, and in emChange it replaces Backup.
  // Cancel leaves only Backup in both modes.
  const Case cases[] = {
      {"a new name, OK",
       emNone,
       SetupOutcome::Accepted,
       {"Backup|UpLoadAlpha", "Weekly|UpLoadAlpha"},
       {}},
      {"a new name, Cancel",
       emNone,
       SetupOutcome::Cancelled,
       {"Backup|UpLoadAlpha"},
       {"Weekly|UpLoadAlpha"}},
      {"a rename, OK",
       emChange,
       SetupOutcome::Accepted,
       {"Weekly|UpLoadAlpha"},
       {"Backup|UpLoadAlpha"}},
      {"a rename, Cancel",
       emChange,
       SetupOutcome::Cancelled,
       {"Backup|UpLoadAlpha"},
       {"Weekly|UpLoadAlpha"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartFresh("", {});
    InSetup(
        [&](SetupRules& r, MemSetupView& v) {
          r.Edit().mode = c.mode;
          v.comboBoxJobName.SetItemIndex(-1);
          v.comboBoxJobName.SetText("Weekly");
          r.Context().marks.setupJobName = ChangeMark::Changed;
          r.ScriptDetail().ComboBoxJobNameExit();
          // currentJob follows the typed name at once, while what reaches [Scripts] depends on how
          // the dialog closes.
          EXPECT_EQ("Weekly", r.Values().currentJob);
        },
        c.how);
    for (const std::string& key : c.listed)
      EXPECT_NE("<missing>", Read(Store(), "Scripts", key)) << key;
    for (const std::string& key : c.gone)
      EXPECT_EQ("<missing>", Read(Store(), "Scripts", key)) << key;
  }
}

// Index 1 selects the other direction. Alpha's job list, memo lines and label caption change to
// match, and the FTP ID is marked changed.
TEST_F(ScriptDetailPageTest, TheOtherDirectionShowsItsOwnJobsAndLines) {
  InSetup(
      [](SetupRules& r, MemSetupView& v) {
        v.radioGroupSuUpDown.index = 1;
        r.ScriptDetail().RadioGroupSuUpDownClick();
        EXPECT_EQ((std::vector<std::string>{"Fetch", "Logs"}), v.comboBoxJobName.items);
        EXPECT_EQ("Logs", v.comboBoxJobName.text);
        EXPECT_EQ("get alpha.log", v.memoFtpCommands.text);
        EXPECT_EQ(ChangeMark::Changed, r.Context().marks.setupFtpId);
        EXPECT_EQ("T&o PC from:", v.labelFtp.caption);
      },
      SetupOutcome::Cancelled);
}

TEST_F(ScriptDetailPageTest, PickingAnotherFtpIdShowsItsJobs) {
  InSetup(
      [](SetupRules& r, MemSetupView& v) {
        // Beta has the single job Mirror, and the memo shows no lines for it.
        v.comboBoxSuFtp.SetText("Beta");
        r.ScriptDetail().ComboBoxSuFtpChange();
        EXPECT_EQ("Beta", r.Values().currentFtp);
        EXPECT_EQ(std::vector<std::string>{"Mirror"}, v.comboBoxJobName.items);
        EXPECT_EQ("", v.memoFtpCommands.text);
      },
      SetupOutcome::Cancelled);
}

TEST_F(ScriptDetailPageTest, DoubleClickOnTheFtpIdBoxOpensTheGrid) {
  InSetup(
      [](SetupRules& r, MemSetupView& v) {
        v.pages.active = pgScriptDetail;
        // The page change is reported first so that the dialog knows Script Detail is the active
        // page before the double click.
        r.TabbedNotebook1Change(pgScriptDetail);
        r.ScriptDetail().ComboBoxSuFtpDblClick();
        EXPECT_EQ(pgFtpId, v.pages.active);
        EXPECT_EQ("StringGridTcp", v.focused);
      },
      SetupOutcome::Cancelled);
}

// A new FTP ID typed into the page's FTP ID box is a real FTP ID: OK keeps
// it with the job written for it, Cancel takes both back.
TEST_F(ScriptDetailPageTest, AnFtpIdTypedIntoTheBoxIsAddedWithItsJob) {
  // The same steps run once with OK and once with Cancel, each from a fresh program.
  for (SetupOutcome how : {SetupOutcome::Accepted, SetupOutcome::Cancelled}) {
    const bool ok = how == SetupOutcome::Accepted;
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    StartFresh("", {});
    // The queued Yes answers the question that comes up when the new FTP ID box is left.
    dialogs.answers = {mrYes};  // "Add ... or Change ...": Add
    InSetup(
        [](SetupRules& r, MemSetupView& v) {
          v.comboBoxSuFtp.SetText("Gamma");
          r.ScriptDetail().ComboBoxSuFtpChange();
          r.ScriptDetail().ComboBoxSuFtpExit();
          v.comboBoxJobName.SetText("Nightly");
          r.ScriptDetail().ComboBoxJobNameChange();
          r.ScriptDetail().ComboBoxJobNameExit();
          TypeDetailLines(r, v, "put nightly.tar");
        },
        how);
    // On OK, Gamma is added to [Addr] with an empty address, and on Cancel it is absent.
    EXPECT_EQ(ok ? "" : "<missing>", Read(Store(), "Addr", "Gamma"));
    EXPECT_EQ(ok ? std::vector<std::string>{"put nightly.tar"} : std::vector<std::string>{},
              KeysOnDisk("Nightly|UpLoadGamma"));
    EXPECT_EQ("alpha.example.org", Read(Store(), "Addr", "Alpha")) << "the others stay";
    EXPECT_EQ("beta.example.org", Read(Store(), "Addr", "Beta"));
  }
}

// The memo is closed while the job box is empty; typing a name opens it, so
// that Tab from the job box reaches it.
TEST_F(ScriptDetailPageTest, TypingAJobNameOpensTheEmptyMemo) {
  InSetup(
      [](SetupRules& r, MemSetupView& v) {
        v.comboBoxJobName.SetItemIndex(-1);
        v.comboBoxJobName.SetText("");
        // With no job name, reloading the lines disables the memo. The Change handler re-enables
        // it as soon as one letter is typed.
        r.ScriptDetail().LoadDetailLines();
        EXPECT_FALSE(v.memoFtpCommands.enabled);
        v.comboBoxJobName.SetText("N");
        r.ScriptDetail().ComboBoxJobNameChange();
        EXPECT_TRUE(v.memoFtpCommands.enabled);
      },
      SetupOutcome::Cancelled);
}

}  // namespace
}  // namespace ostrel::test
