// The Options page: the Read Only option and its confirmation, the keys it
// writes only when the person changed them, the store file change that ends
// the program, the Browse buttons' file dialog, and the run time-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/paths.h"
#include "script/ftp_program.h"
#include "store/keyring_passwords.h"
#include "support/fake_keyring.h"
#include "ui/setup/setup_pages_fixture.h"

namespace ostrel::test {
namespace {

class OptionsPageTest : public SetupPagesFixture {
 protected:
  // Sets a check box as a click does, then reports the click.
  static void Click(SetupRules& r, MemCheckBox& box, const std::string& name, bool checked) {
    // The box is set before the page hears of the click, since the handler reads the box's state.
    box.checked = checked;
    r.Options().CheckBoxClick(name);
  }
  // Selecting everything first makes the typed text replace the box's content rather than add to
  // it.
  static void Type(MemEditField& box, const std::string& text) {
    box.SelectAll();
    box.Type(text);
  }
  // Matches by caption alone, across every message recorded so far.
  bool Asked(const std::string& caption) const {
    return std::any_of(dialogs.shown.begin(), dialogs.shown.end(),
                       [&](const MessageRequest& m) { return m.caption == caption; });
  }
};

TEST_F(OptionsPageTest, LoadsTheStoredOptions) {
  InSetup(
      [](SetupRules& r, MemSetupView& v) {
        EXPECT_EQ(r.Values().ftpProgram, v.editRunJob.text);
        EXPECT_EQ(r.Values().useIni, v.editUseINI.text);
        EXPECT_TRUE(v.checkBoxDeleteScript.checked);
        EXPECT_FALSE(v.checkBoxAutoExit.checked);  // written "0" at the first start
        EXPECT_FALSE(v.checkBoxReadOnly.checked);
        // View script is enabled only while Read Only is checked, so a fresh store leaves it
        // disabled and unchecked.
        EXPECT_FALSE(v.checkBoxEditScript.enabled);
        EXPECT_FALSE(v.checkBoxEditScript.checked);
        ASSERT_FALSE(v.comboBoxRunJobParms.items.empty());
        // The parameter list starts with an empty entry, which keeps running without parameters
        // one of the choices.
        EXPECT_EQ("", v.comboBoxRunJobParms.items.front());
        EXPECT_EQ(r.Values().currentParms, v.comboBoxRunJobParms.text);
        EXPECT_EQ("", v.editRunTimeOut.text);
        // Both Browse buttons start disabled; each is enabled only while focus is on its own box
        // or on the button (see BrowseButtonsFollowTheFocus).
        EXPECT_FALSE(v.bitBtnFile.enabled);
        EXPECT_FALSE(v.bitBtnUseIni.enabled);
      },
      SetupOutcome::Cancelled, "4,0");
}

// Config is written as two flags, Read Only then View script: "Read Only, Yes, then View script"
// stores "1,1", a No answer leaves "0,0", and unchecking Read Only clears View script as well, so
// "1,1" becomes "0,0" without a question.
TEST_F(OptionsPageTest, ReadOnlyAndViewScriptAreWrittenTogetherOnceClicked) {
  struct Step {
    const char* box;
    bool checked;
  };
  struct Case {
    const char* name;
    std::string config;  // Options/Config at start ("" none)
    std::vector<Step> clicks;
    std::deque<std::uint16_t> answers;
    std::string written;
    bool asked;
  };
  const Case cases[] = {
      {"Read Only, Yes", "", {{"CheckBoxReadOnly", true}}, {mrYes}, "1,0", true},
      {"Read Only, Yes, then View script",
       "",
       {{"CheckBoxReadOnly", true}, {"CheckBoxEditScript", true}},
       {mrYes},
       "1,1",
       true},
      {"Read Only, No", "", {{"CheckBoxReadOnly", true}}, {mrNo}, "0,0", false},
      {"View script clicked with nothing changed",
       "",
       {{"CheckBoxEditScript", false}},
       {},
       "0,0",
       false},
      {"Read Only unchecked asks nothing", "1,1", {{"CheckBoxReadOnly", false}}, {}, "0,0", false},
      {"View script unchecked", "1,1", {{"CheckBoxEditScript", false}}, {}, "1,0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The confirmation text names the program file followed by " /s", the switch this start is
    // given.
    StartFresh(c.config.empty() ? "" : "Config=" + c.config + "\n", {"/S"});
    dialogs.answers = c.answers;
    InSetup(
        [&](SetupRules& r, MemSetupView& v) {
          for (const Step& k : c.clicks)
            Click(r,
                  k.box == std::string("CheckBoxReadOnly") ? v.checkBoxReadOnly
                                                           : v.checkBoxEditScript,
                  k.box, k.checked);
          // The rule held after every click: View script is enabled exactly while Read Only is
          // checked, and it is never left checked while disabled.
          EXPECT_EQ(v.checkBoxReadOnly.checked, v.checkBoxEditScript.enabled);
          if (!v.checkBoxEditScript.enabled) {
            EXPECT_FALSE(v.checkBoxEditScript.checked);
          }
        },
        SetupOutcome::Accepted, "4,0");
    EXPECT_EQ(c.written, Read(Store(), "Options", "Config"));
    // A No answer means the question was still put, so for "Read Only, No" asked is false but
    // answers starts with mrNo and confirmed becomes true.
    const bool confirmed = c.asked || (!c.answers.empty() && c.answers.front() == mrNo);
    EXPECT_EQ(confirmed, Asked("Read Only"));
    if (confirmed) {
      const MessageRequest& q = dialogs.shown.front();
      EXPECT_EQ(MsgKind::Confirmation, q.kind);
      EXPECT_NE(std::string::npos,
                q.text.find("\r\rTarget: " + rules->State().programFile + " /s\r\r"));
    }
    // After Yes a second message follows, and it is the last one shown.
    if (c.asked) {
      EXPECT_EQ("The Setup button will not appear on the Main form the next time you start Ostrel.",
                dialogs.shown.back().text);
    }
  }
}

// Only the settings touched here reach the store: AutoExit, erased beforehand, stays missing
// because its box is never clicked, and Config is not written either.
TEST_F(OptionsPageTest, OnlyChangedSettingsAreWritten) {
  Live().EraseKey("Options", "AutoExit");
  Live().Flush();
  // The value given on the command line is overridden: after a new program is typed, the typed one
  // is stored and in force, and the command-line value is emptied.
  rules->PrmVal().ftpProgram = "/opt/other/ftp";  // as /X gave it
  InSetup(
      [](SetupRules& r, MemSetupView& v) {
        Click(r, v.checkBoxDeleteScript, "CheckBoxDeleteScript", false);
        Type(v.editRunJob, "/usr/bin/ostrel-ftp -v");
        // The item is added with surrounding spaces, yet the Parms key is expected as the trimmed
        // "-i -n"; it is the only key marked "1", every other is "0", and no key is empty.
        v.comboBoxRunJobParms.AddItem("  -i -n  ");
        r.Values().currentParms = "-i -n";
        // Marking the parameters Changed is what makes the Parms section get written.
        r.Context().marks.setupParms = ChangeMark::Changed;
      },
      SetupOutcome::Accepted, "4,0");
  EXPECT_EQ("0", Read(Store(), "Options", "DeleteScript"));
  EXPECT_EQ("<missing>", Read(Store(), "Options", "AutoExit"));
  EXPECT_EQ("<missing>", Read(Store(), "Options", "Config"));
  EXPECT_EQ("/usr/bin/ostrel-ftp -v", Read(Store(), "Options", "RunJob"));
  EXPECT_EQ("/usr/bin/ostrel-ftp -v", rules->Values().ftpProgram);
  EXPECT_EQ("", rules->PrmVal().ftpProgram);
  TIniFile ini(Store());
  for (const std::string& line : ini.ReadSection("Parms")) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(line == "-i -n" ? "1" : "0", ini.ReadString("Parms", line, ""));
  }
  EXPECT_EQ("1", ini.ReadString("Parms", "-i -n", ""));
}

// A missing file only reports and restores the box; another file asks first: Cancel restores the
// box and writes nothing, OK stores the new UseIni and ends Setup with Restart.
TEST_F(OptionsPageTest, ChangingTheStoreFileAsksAndEndsTheProgramOnOk) {
  const std::string other = tmp.File("cwd/other.ini");
  std::ofstream(other) << "[Options]\n";
  const std::string missing = tmp.File("cwd/missing.ini");
  struct Case {
    const char* name;
    std::string typed;
    std::deque<std::uint16_t> answers;
    std::string caption;  // the message shown, "" none
    bool boxRestored;
    SetupOutcome outcome;
    std::string useIni;  // Options/UseIni of the program's own store afterwards
  };
  const Case cases[] = {
      {"a missing file",
       missing,
       {},
       "INI File not found",
       true,
       SetupOutcome::Accepted,
       "<missing>"},
      {"another file, Cancel",
       other,
       {mrCancel},
       "INI File change",
       true,
       SetupOutcome::Accepted,
       "<missing>"},
      {"another file, OK", other, {mrOk}, "INI File change", false, SetupOutcome::Restart, other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartFresh("", {});
    const std::string current = rules->Values().useIni;
    dialogs.answers = c.answers;
    const SetupOutcome outcome = InSetup(
        [&](SetupRules& r, MemSetupView& v) {
          Type(v.editUseINI, c.typed);
          // The second argument names the control that takes the focus as the box is left; here it
          // is OK.
          r.Options().EditUseINIExit("OKBtn");
          EXPECT_EQ(c.boxRestored ? current : c.typed, v.editUseINI.text);
          // The box stays modified only when the change was accepted; a restored box is not
          // flagged.
          EXPECT_EQ(!c.boxRestored, v.editUseINI.modified);
        },
        SetupOutcome::Accepted, "4,0");
    EXPECT_EQ(c.outcome, outcome);
    // Each case shows exactly one message: the not-found notice or the change question.
    ASSERT_EQ(1u, dialogs.shown.size());
    EXPECT_EQ(c.caption, dialogs.shown[0].caption);
    if (c.typed == missing) {
      EXPECT_EQ(missing + " not found.\r\"Use .INI file\" not changed", dialogs.shown[0].text);
    }
    EXPECT_EQ(c.useIni, Read(Store(), "Options", "UseIni"));
  }
}

// The path typed here names the file already in use, only spelled with "./", so no question is
// asked and no restart follows, and the spelling as typed is what gets stored.
TEST_F(OptionsPageTest, TheFileInUseUnderAnotherSpellingIsTakenWithoutAQuestion) {
  const std::string spelled = tmp.File("cwd/./ostrel.ini");
  const SetupOutcome outcome = InSetup(
      [&](SetupRules& r, MemSetupView& v) {
        Type(v.editUseINI, spelled);
        r.Options().EditUseINIExit("OKBtn");
        EXPECT_EQ(spelled, r.Options().PendingIni());
      },
      SetupOutcome::Accepted, "4,0");
  EXPECT_EQ(SetupOutcome::Accepted, outcome);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(spelled, Read(Store(), "Options", "UseIni"));
}

TEST_F(OptionsPageTest, BrowseOpensTheFileDialogOnTheBoxsFile) {
  const Session& state = rules->State();
  // The expected folder for an empty executable box is the one holding the default FTP program;
  // when none is found it is empty and no file name is proposed either.
  const std::string defaultDir =
      DirectoryOf(DefaultFtpProgram(state.searchList, state.programFile));
  const std::string exeFilter = "Executable|*.EXE;*.COM;*.PIF;*.BAT|All files|*";
  const std::string iniFilter = "INI file|*.INI|All files (*.*)|*.*|All files|*";
  struct Case {
    const char* name;
    int target;
    std::string text;
    std::string title, filter, dir, file;
  };
  // The box's text is split into folder and name with the trailing separator kept:
  // "/usr/bin/tnftp" gives "/usr/bin/" and "tnftp"; an empty store-file box proposes neither.
  const Case cases[] = {
      {"executable named", 1, "/usr/bin/tnftp", "FTP Executable", exeFilter, "/usr/bin/", "tnftp"},
      {"no executable yet", 1, "", "FTP Executable", exeFilter, defaultDir,
       defaultDir.empty() ? "" : kFtpAdapterName},
      {"store file named", 2, "/srv/ftp/jobs.ini", "Use INI file", iniFilter, "/srv/ftp/",
       "jobs.ini"},
      {"no store file", 2, "", "Use INI file", iniFilter, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The dialog record lives in the fixture across cases, so it is emptied before each one.
    dialogs.openFiles.clear();
    InSetup(
        [&](SetupRules& r, MemSetupView& v) {
          MemEditField& box = c.target == 1 ? v.editRunJob : v.editUseINI;
          box.text = c.text;
          if (c.target == 1)
            r.Options().BitBtnFileClick();
          else
            r.Options().EditUseINIDblClick();
          EXPECT_EQ(c.text, box.text);  // the dialog was cancelled
          // With no answer queued the dialog is cancelled, and a cancelled dialog leaves the
          // modified flag off.
          EXPECT_FALSE(box.modified);
        },
        SetupOutcome::Cancelled, "4,0");
    ASSERT_EQ(1u, dialogs.openFiles.size());
    const auto& call = dialogs.openFiles[0];
    EXPECT_EQ(c.title, call.title);
    EXPECT_EQ(c.filter, call.filter);
    EXPECT_EQ(c.dir, call.dir);
    EXPECT_EQ(c.file, call.name);
  }
}

TEST_F(OptionsPageTest, AChosenFileReplacesTheBoxsText) {
  // One answer is queued per double-click; the second chooses the path the box already holds.
  dialogs.openFileAnswers = {"/usr/bin/ftp", "/usr/bin/ftp"};
  InSetup(
      [](SetupRules& r, MemSetupView& v) {
        r.Options().EditRunJobDblClick();
        EXPECT_EQ("/usr/bin/ftp", v.editRunJob.text);
        EXPECT_TRUE(v.editRunJob.modified);
        v.editRunJob.modified = false;
        r.Options().EditRunJobDblClick();  // the same file again changes nothing
        // Choosing the same path again does not flag the box, which was cleared just before.
        EXPECT_FALSE(v.editRunJob.modified);
      },
      SetupOutcome::Cancelled, "4,0");
}

// "/usr/bin/" has a folder but no file part, so a message is shown and no file dialog opens.
TEST_F(OptionsPageTest, ANameWithoutFileIsReportedInsteadOfBrowsed) {
  InSetup(
      [](SetupRules& r, MemSetupView& v) {
        v.editRunJob.text = "/usr/bin/";
        r.Options().BitBtnFileClick();
      },
      SetupOutcome::Cancelled, "4,0");
  EXPECT_TRUE(dialogs.openFiles.empty());
  EXPECT_EQ(std::vector<std::string>{"File name: Empty file name"}, Shown());
}

TEST_F(OptionsPageTest, BrowseButtonsFollowTheFocus) {
  InSetup(
      [](SetupRules& r, MemSetupView& v) {
        OptionsPage& page = r.Options();
        page.ControlEnter("EditRunJob");
        EXPECT_TRUE(v.bitBtnFile.enabled);
        EXPECT_FALSE(v.bitBtnUseIni.enabled);
        // Entering the button keeps it enabled, so moving focus onto it does not disable it before
        // its click.
        page.ControlEnter("BitBtnFile");  // on its way to a click
        EXPECT_TRUE(v.bitBtnFile.enabled);
        page.ControlEnter("EditUseINI");
        EXPECT_FALSE(v.bitBtnFile.enabled);
        EXPECT_TRUE(v.bitBtnUseIni.enabled);
        // The page remembers which box the enabled Browse button serves.
        EXPECT_EQ(BrowseFor::StoreFile, page.BrowseTarget());
        page.ControlEnter("CheckBoxAutoExit");
        EXPECT_FALSE(v.bitBtnUseIni.enabled);
        page.ControlEnter("EditRunJob");
        // Leaving the page disables the button even while its box had the focus.
        page.PageExit();
        EXPECT_FALSE(v.bitBtnFile.enabled);
      },
      SetupOutcome::Cancelled, "4,0");
}

// Only whole seconds are taken, with spaces trimmed: " 45 " stores "45"; "" and "0" remove the key
// and leave 0 in force; "abc", "-5", "1.5" and the too large "99999999999" are refused, so the
// stored "60" stays in force.
TEST_F(OptionsPageTest, TheRunTimeOutTakesWholeSecondsOnly) {
  struct Case {
    std::string typed;
    std::string stored;  // Options/RunTimeOut afterwards
    int inForce;         // the run time-out of the next runs
    bool refused;
  };
  const Case cases[] = {
      {"30", "30", 30, false},      {" 45 ", "45", 45, false},       {"", "<missing>", 0, false},
      {"0", "<missing>", 0, false}, {"abc", "60", 60, true},         {"-5", "60", 60, true},
      {"1.5", "60", 60, true},      {"99999999999", "60", 60, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    StartFresh("RunTimeOut=60\n", {});
    InSetup(
        [&](SetupRules& r, MemSetupView& v) {
          EXPECT_EQ("60", v.editRunTimeOut.text);
          Type(v.editRunTimeOut, c.typed);
          // On refusal the box gets back its earlier text and the focus returns to it instead of
          // going on to the named control.
          r.Options().EditNumberExit("EditRunTimeOut", "CheckBoxDeleteScript");
          if (c.refused) {
            EXPECT_EQ("60", v.editRunTimeOut.text);
            EXPECT_EQ("EditRunTimeOut", v.focused);
          }
        },
        SetupOutcome::Accepted, "4,0");
    EXPECT_EQ(c.stored, Read(Store(), "Options", "RunTimeOut"));
    EXPECT_EQ(c.inForce, rules->Values().runTimeOut);
    EXPECT_EQ(c.refused, Asked("Run time-out"));
  }
}

// OK with a time-out that is no number of seconds in the box is refused
// before any page is saved: Setup stays open on the box, and nothing of what
// else was changed is written. Whether the refusal comes as the box is left
// for OK (a click on OK) or from OK itself (Alt+O), that OK ends there.
TEST_F(OptionsPageTest, OkWithANonNumberTimeOutKeepsSetupOpenAndSavesNothing) {
  for (bool leftForOk : {false, true}) {
    SCOPED_TRACE(leftForOk ? "the box left for OK" : "OK alone");
    Live().WriteString("Options", "RunTimeOut", "60");
    Live().Flush();
    dialogs.shown.clear();
    // These start at values OK would not leave, so the checks after Setup prove the handlers set
    // them.
    bool closedAfterOk = true;
    int pageAfterOk = -1;
    std::string focusAfterOk, textAfterOk;
    InSetup(
        [&](SetupRules& r, MemSetupView& v) {
          v.checkBoxDeleteScript.SetChecked(false);
          r.Options().CheckBoxClick("CheckBoxDeleteScript");
          v.memoOpening.SetText("open <Addr>\nsomeone");
          v.memoOpening.SetModified(true);
          Type(v.editRunTimeOut, "soon");
          // Leaving the box for OK refuses the text there and restores "60"; the OK click that
          // follows still ends without saving, so only one message is shown.
          if (leftForOk) r.Options().EditNumberExit("EditRunTimeOut", "OKBtn");
          // Another page is made active so that OK alone has to bring the Options page back to
          // show the box.
          v.pages.SetActivePage(pgScriptDetail);
          r.OKBtnClick();
          closedAfterOk = v.form.closed;
          pageAfterOk = v.pages.ActivePage();
          focusAfterOk = v.focused;
          textAfterOk = v.editRunTimeOut.text;
          EXPECT_EQ(1, static_cast<int>(dialogs.shown.size())) << "refused once";
          // Checked inside Setup right after OK, so a save stopped half-way would already show in
          // the store here.
          EXPECT_EQ("60", Read(Store(), "Options", "RunTimeOut"));
          EXPECT_EQ("1", Read(Store(), "Options", "DeleteScript")) << "saved half-way";
          EXPECT_EQ("<UserID>", Read(Store(), "ScriptConstants", "Open1")) << "saved half-way";
        },
        SetupOutcome::Cancelled, "4,0");
    EXPECT_FALSE(closedAfterOk);
    EXPECT_EQ("EditRunTimeOut", focusAfterOk);
    // OK alone leaves "soon" in the box to be put right; leaving the box had restored "60" before
    // OK.
    EXPECT_EQ(leftForOk ? "60" : "soon", textAfterOk);
    if (!leftForOk) {
      EXPECT_EQ(pgOptions, pageAfterOk);
    }
    EXPECT_TRUE(Asked("Run time-out"));
    EXPECT_EQ("60", Read(Store(), "Options", "RunTimeOut"));
    EXPECT_EQ("1", Read(Store(), "Options", "DeleteScript"));
  }
}

// A stored value that is no number of seconds (written by hand) is shown as
// it is, to be put right; no run starts meanwhile (see the run request).
TEST_F(OptionsPageTest, AStoredNonNumberTimeOutIsShownToBePutRight) {
  Live().WriteString("Options", "RunTimeOut", "2s");
  Live().Flush();
  std::string shown;
  InSetup(
      [&](SetupRules&, MemSetupView& v) {
        shown = v.editRunTimeOut.text;
        // The new value is typed without leaving the box; accepting Setup still stores it and
        // clears the recorded fault.
        Type(v.editRunTimeOut, "30");
      },
      SetupOutcome::Accepted, "4,0");
  EXPECT_EQ("2s", shown);
  EXPECT_EQ("30", Read(Store(), "Options", "RunTimeOut"));
  EXPECT_EQ(30, rules->Values().runTimeOut);
  EXPECT_EQ("", rules->Values().runTimeOutFault);
}

// The connection retries and their delay take their own range only: what
// they refuse never reaches the store, where the run would have to guess.
TEST_F(OptionsPageTest, TheRetryBoxesTakeTheirRangeOnly) {
  // Retries take a whole number from 0, with 0 or "" removing the key; the delay takes 1 to 300
  // seconds, and "" or "10" removes its key. Refused text keeps the stored "2" or "30".
  struct Case {
    const char* control;
    std::string typed;
    std::string stored;  // the key afterwards
    bool refused;
  };
  const Case cases[] = {
      {"EditConnectRetries", "5", "5", false},
      {"EditConnectRetries", " 0 ", "<missing>", false},  // the default: no key
      {"EditConnectRetries", "", "<missing>", false},
      {"EditConnectRetries", "-1", "2", true},
      {"EditConnectRetries", "two", "2", true},
      {"EditConnectRetries", "1.5", "2", true},
      {"EditConnectRetryDelay", "300", "300", false},
      {"EditConnectRetryDelay", "1", "1", false},
      {"EditConnectRetryDelay", "", "<missing>", false},
      {"EditConnectRetryDelay", "10", "<missing>", false},
      {"EditConnectRetryDelay", "301", "30", true},
      {"EditConnectRetryDelay", "0", "30", true},
      {"EditConnectRetryDelay", "-3", "30", true},
      {"EditConnectRetryDelay", "5s", "30", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " typed \"" + c.typed + "\"");
    const bool delay = std::string(c.control) == "EditConnectRetryDelay";
    StartFresh("ConnectRetries=2\nConnectRetryDelay=30\n", {});
    InSetup(
        [&](SetupRules& r, MemSetupView& v) {
          MemEditField& box = delay ? v.editConnectRetryDelay : v.editConnectRetries;
          const std::string before = delay ? "30" : "2";
          EXPECT_EQ(before, box.text);
          Type(box, c.typed);
          r.Options().EditNumberExit(c.control, "CheckBoxDeleteScript");
          if (c.refused) {
            EXPECT_EQ(before, box.text);
            EXPECT_EQ(c.control, v.focused);
          }
        },
        SetupOutcome::Accepted, "4,0");
    EXPECT_EQ(c.stored, Read(Store(), "Options", delay ? "ConnectRetryDelay" : "ConnectRetries"));
    // The other retry key keeps its stored value whatever is typed in this box.
    EXPECT_EQ(delay ? "2" : "30",
              Read(Store(), "Options", delay ? "ConnectRetries" : "ConnectRetryDelay"));
    EXPECT_EQ(c.refused, Asked(delay ? "Retry delay" : "Connection retries"));
  }
}

// OK with a refused retry value keeps Setup open on that box and saves
// nothing, as it does for the run time-out.
TEST_F(OptionsPageTest, OkWithARefusedRetryValueKeepsSetupOpenAndSavesNothing) {
  // "999x" is refused by OK in either retry box: the Options page is brought back with the focus
  // on that box, and neither the UploadTempName click nor the valid time-out "30" is stored.
  for (const char* control : {"EditConnectRetries", "EditConnectRetryDelay"}) {
    SCOPED_TRACE(control);
    StartFresh("", {});
    bool closedAfterOk = true;
    std::string focusAfterOk;
    InSetup(
        [&](SetupRules& r, MemSetupView& v) {
          Click(r, v.checkBoxUploadTempName, "CheckBoxUploadTempName", true);
          Type(v.editRunTimeOut, "30");
          Type(std::string(control) == "EditConnectRetries" ? v.editConnectRetries
                                                            : v.editConnectRetryDelay,
               "999x");
          v.pages.SetActivePage(pgScriptDetail);
          r.OKBtnClick();
          closedAfterOk = v.form.closed;
          focusAfterOk = v.focused;
          EXPECT_EQ(pgOptions, v.pages.ActivePage());
        },
        SetupOutcome::Cancelled, "4,0");
    EXPECT_FALSE(closedAfterOk);
    EXPECT_EQ(control, focusAfterOk);
    EXPECT_EQ("<missing>", Read(Store(), "Options", "UploadTempName"));
    EXPECT_EQ("<missing>", Read(Store(), "Options", "RunTimeOut"));
  }
}

// The two transfer checks show the run's own defaults (sizes checked, no
// temporary name) and are written only once clicked.
TEST_F(OptionsPageTest, TheTransferChecksLoadAsTheRunReadsThemAndSaveOnceClicked) {
  struct Case {
    std::string stored;
    bool verifyShown, tempShown;
    bool clickVerify, clickTemp;  // click: turn the box over
    std::string verifyAfter, tempAfter;
  };
  // With no stored keys the boxes show sizes checked and no temporary name, and nothing is written
  // until a click; a click writes the flipped value, so "0" and "1" become "1" and "0".
  const Case cases[] = {
      {"", true, false, false, false, "<missing>", "<missing>"},
      {"", true, false, true, true, "0", "1"},
      {"VerifySize=0\nUploadTempName=1\n", false, true, false, false, "0", "1"},
      {"VerifySize=0\nUploadTempName=1\n", false, true, true, true, "1", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored + (c.clickVerify ? " clicked" : ""));
    StartFresh(c.stored, {});
    InSetup(
        [&](SetupRules& r, MemSetupView& v) {
          EXPECT_EQ(c.verifyShown, v.checkBoxVerifySize.checked);
          EXPECT_EQ(c.tempShown, v.checkBoxUploadTempName.checked);
          if (c.clickVerify) Click(r, v.checkBoxVerifySize, "CheckBoxVerifySize", !c.verifyShown);
          if (c.clickTemp)
            Click(r, v.checkBoxUploadTempName, "CheckBoxUploadTempName", !c.tempShown);
        },
        SetupOutcome::Accepted, "4,0");
    EXPECT_EQ(c.verifyAfter, Read(Store(), "Options", "VerifySize"));
    EXPECT_EQ(c.tempAfter, Read(Store(), "Options", "UploadTempName"));
    // What the Options page wrote is what the next run tells the FTP program.
    TIniFile store(Store());
    // The FTP program gets OSTREL_VERIFY_SIZE=0 only when the store says "0", and
    // OSTREL_UPLOAD_TEMP_NAME=1 only when it says "1".
    const std::vector<std::string> env = FtpProgramEnvironment(store);
    EXPECT_EQ(c.verifyAfter == "0",
              std::find(env.begin(), env.end(), "OSTREL_VERIFY_SIZE=0") != env.end());
    EXPECT_EQ(c.tempAfter == "1",
              std::find(env.begin(), env.end(), "OSTREL_UPLOAD_TEMP_NAME=1") != env.end());
  }
}

// The notification box shows what an unattended run will do: on unless the
// store says 0, and unwritten unless someone clicks it.
TEST_F(OptionsPageTest, TheNotificationBoxShowsWhatARunDoes) {
  const struct {
    std::string stored;
    bool shown;
    bool click;
    std::string after;
  } cases[] = {
      {"", true, false, "<missing>"},
      {"", true, true, "0"},
      {"NotifyOnFailure=0\n", false, false, "0"},
      {"NotifyOnFailure=0\n", false, true, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored + (c.click ? " clicked" : ""));
    StartFresh(c.stored, {});
    InSetup(
        [&](SetupRules& r, MemSetupView& v) {
          EXPECT_EQ(c.shown, v.checkBoxNotifyOnFailure.checked);
          if (c.click) Click(r, v.checkBoxNotifyOnFailure, "CheckBoxNotifyOnFailure", !c.shown);
        },
        SetupOutcome::Accepted, "4,0");
    EXPECT_EQ(c.after, Read(Store(), "Options", "NotifyOnFailure"));
  }
}

TEST_F(OptionsPageTest, TheKeyringBoxMovesThePasswordsOnOkAfterAsking) {
  const struct {
    const char* what;
    std::string options;  // [Options] lines at start
    std::deque<std::uint16_t> answers;
    const char* unreachable;
    SetupOutcome how;
    bool checkedAfterClick;
    std::string option;      // PasswordKeyring after the dialog
    std::string alphaStore;  // Alpha's [Password] on disk
    std::string alphaKept;   // Alpha's password in the keyring
    const char* said;        // caption of the last message
  } cases[] = {
      {"on, Yes, OK", "", {mrYes}, "", SetupOutcome::Accepted, true, "1", "<missing>", "alphapw",
       "Desktop keyring"},
      {"on, No", "", {mrNo}, "", SetupOutcome::Accepted, false, "<missing>", "alphapw", "(none)",
       "Desktop keyring"},
      {"on, Yes, Cancel", "", {mrYes}, "", SetupOutcome::Cancelled, true, "<missing>", "alphapw",
       "(none)", "Desktop keyring"},
      // A shared store's passwords would be lost to its other users.
      {"on in a Read Only store", "Config=1,0\n", {}, "", SetupOutcome::Accepted, false,
       "<missing>", "alphapw", "(none)", "Desktop keyring"},
      {"on without a keyring", "", {mrYes}, "there is no session bus", SetupOutcome::Accepted,
       true, "<missing>", "alphapw", "(none)", "Desktop keyring"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Alpha's password starts in the store as "alphapw", which is where it stays whenever nothing
    // moves.
    StartFresh(c.options, {"/S"});
    FakeKeyring keyring;
    keyring.unreachable = c.unreachable;
    dialogs.answers = c.answers;
    InSetup(
        [&](SetupRules& r, MemSetupView& v) {
          r.Options().SetKeyring(keyring);
          EXPECT_FALSE(v.checkBoxPasswordKeyring.checked);
          Click(r, v.checkBoxPasswordKeyring, "CheckBoxPasswordKeyring", true);
          EXPECT_EQ(c.checkedAfterClick, v.checkBoxPasswordKeyring.checked);
        },
        c.how, "4,0");
    EXPECT_EQ(c.option, Read(Store(), "Options", "PasswordKeyring"));
    EXPECT_EQ(c.alphaStore, Read(Store(), "Password", "Alpha"));
    EXPECT_EQ(c.alphaKept, keyring.Held("Alpha"));
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(c.said, dialogs.shown.back().caption);
    // An empty reason means the keyring could be reached, so there is no reason text to look for.
    if (*c.unreachable) {
      EXPECT_NE(dialogs.shown.back().text.find(c.unreachable), std::string::npos);
    }
  }
}

TEST_F(OptionsPageTest, TheKeyringBoxOffBringsThePasswordsBack) {
  StartFresh("", {"/S"});
  FakeKeyring keyring;
  // Two answers are queued, one Yes for each of the two Setup runs below.
  dialogs.answers = {mrYes, mrYes};
  const auto clickTo = [&](bool checked) {
    InSetup(
        [&](SetupRules& r, MemSetupView& v) {
          r.Options().SetKeyring(keyring);
          EXPECT_EQ(!checked, v.checkBoxPasswordKeyring.checked);
          Click(r, v.checkBoxPasswordKeyring, "CheckBoxPasswordKeyring", checked);
        },
        SetupOutcome::Accepted, "4,0");
  };
  clickTo(true);
  EXPECT_EQ("<missing>", Read(Store(), "Password", "Beta"));
  EXPECT_TRUE(PasswordInKeyring(TIniFile(Store()), "Beta"));
  // Turning the box off writes "0" rather than removing the key, puts both passwords back in the
  // store and empties the keyring.
  clickTo(false);
  EXPECT_EQ("0", Read(Store(), "Options", "PasswordKeyring"));
  EXPECT_EQ("alphapw", Read(Store(), "Password", "Alpha"));
  EXPECT_EQ("betapw", Read(Store(), "Password", "Beta"));
  EXPECT_FALSE(PasswordInKeyring(TIniFile(Store()), "Beta"));
  EXPECT_TRUE(keyring.entries.empty()) << "the keyring lets them go";
}

}  // namespace
}  // namespace ostrel::test
