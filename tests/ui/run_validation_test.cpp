// The checks before anything is built: the FTP program and the run's inputs.
// Each fault in each kind of run: a person who may fix it in Setup, a Read
// Only user who may not, and an unattended run that can only report it.
#include <gtest/gtest.h>

#include <functional>

#include "startup/two_site_fixture.h"
#include "store/store_routines.h"

namespace ostrel::test {
namespace {

// Adds nothing to TwoSiteFixture; each test uses its StartFresh, its Live store, the shown
// messages and the recorded program calls.
class RunValidation : public TwoSiteFixture {};

// Runs every fault under every kind of run, seven faults by four settings. Questions are answered
// No, so no fault reaches Setup or the FTP program, and each run must show exactly the messages
// listed for its kind.
TEST_F(RunValidation, EachFaultInEachKindOfRun) {
  // A folder path inside the temporary tree that is never created.
  const std::string folder = tmp.File("nowhere");
  struct Fault {
    const char* name;
    std::vector<std::string> args;
    std::function<void()> apply;
    std::vector<std::string> interactive, readOnly, unattended, unattendedReadOnly;
    // Faults that leave this empty expect window.focused to be empty too after an attended run.
    const char* focus = "";
  };
  // A deleted Addr key and a blank one differ in attended runs: after the question is answered No,
  // only the deleted key adds the Run validation message.
  const Fault faults[] = {
      {"no user",
       {"/J=Report|DownLoadBeta"},
       [&] {
         // No list item is selected and the typed text is not a listed user, which counts as
         // having no user ID.
         window.comboBoxUserID.index = -1;
         window.comboBoxUserID.text = "zed";
       },
       {"Run validation: User ID Required"},
       {"Run validation: User ID Required"},
       {"Run validation: User ID Required"},
       {"Run validation: User ID Required"},
       "ComboBoxUserID"},
      {"generated user",
       {"/J=Report|DownLoadBeta"},
       [&] {
         auto& users = window.comboBoxUserID;
         // Adds the generated entry and selects it, so the run must refuse it and ask for a real
         // user ID.
         users.SetItemIndex(users.AddItem("New User ID~1"));
       },
       {"Run validation: Replace system generated \"New User ID~1\" password with your User ID"},
       {"Run validation: Replace system generated \"New User ID~1\" password with your User ID"},
       {"Run validation: Replace system generated \"New User ID~1\" password with your User ID"},
       {"Run validation: Replace system generated \"New User ID~1\" password with your User ID"},
       "ComboBoxUserID"},
      {"empty job list",
       {},
       [&] { window.listBoxJobName.Clear(); },
       {"Job Name required: No \"Job Name\" available in list for \"UpLoad Alpha\".\rAdd now?"},
       {"Job Name required: No \"Job Name\" available in list for \"UpLoad Alpha\".\rContact "
        "System Administrator to add job."},
       {"Run validation: No \"Job Name\" available in list for \"UpLoad Alpha\""},
       {"Run validation: No \"Job Name\" available in list for \"UpLoad Alpha\"\rContact System "
        "Administrator to add job."}},
      {"no job selected",
       {},
       [&] { SelectOnly({}); },
       {"Run validation: Select one or more lines from \"Job Name\" list"},
       {"Run validation: Select one or more lines from \"Job Name\" list"},
       {"Run validation: Select one or more lines from \"Job Name\" list"},
       {"Run validation: Select one or more lines from \"Job Name\" list"},
       "ListBoxJobName"},
      {"script folder missing",
       {},
       [&] { Live().WriteString("Alias", "ScriptFile", folder + "/x.spt"); },
       {"Invalid ScriptFile folder: ScriptFile folder does not exist.\rCorrect \"ScriptFile\" "
        "subdirectory name on Setup form Alias page, or add folder \"" +
        folder + "\".\rCorrect now?"},
       {"Invalid ScriptFile folder: ScriptFile folder does not exist.\rContact System "
        "Administrator to correct \"ScriptFile\" subdirectory name on Setup form Alias page, or "
        "add folder \"" +
        folder + "\"."},
       {"Run validation: Unable to create ScriptFile (folder does not exist).\rCorrect "
        "\"ScriptFile\" subdirectory name on Setup form Alias page, or add folder " +
        folder},
       {"Run validation: Unable to create ScriptFile (folder does not exist).\rContact System "
        "Administrator to correct \"ScriptFile\" subdirectory name on Setup form Alias page, or "
        "add folder " +
        folder}},
      {"blank address",
       {},
       [&] { Live().WriteString("Addr", "Alpha", ""); },
       {"Enter FTP address: FTP address invalid for \"Alpha\".\rEnter now?"},
       {"Enter FTP address: FTP address invalid for \"Alpha\".\rContact System Administrator to "
        "correct."},
       {"Run validation: \"Alpha\" Ftp Address invalid.\rCorrect \"Ftp Address\" on Setup form "
        "FTP ID page"},
       {"Run validation: \"Alpha\" Ftp Address invalid.\rContact System Administrator to correct "
        "\"Ftp Address\" on Setup form FTP ID page"}},
      {"missing address",
       {},
       [&] { DeleteKey(Live(), "Addr", "Alpha", DeleteBy::Key); },
       {"Enter FTP address: FTP address invalid for \"Alpha\".\rEnter now?",
        "Run validation: \"Alpha Ftp Address\" invalid."},
       {"Enter FTP address: FTP address invalid for \"Alpha\".\rContact System Administrator to "
        "correct.",
        "Run validation: \"Alpha Ftp Address\" invalid."},
       {"Run validation: \"Alpha Ftp Address\" invalid."},
       {"Run validation: \"Alpha Ftp Address\" invalid."}},
  };
  // Each kind of run: read-only runs store Config=1,1 and unattended ones pass /R. The expected
  // member points at the Fault member that holds that kind's messages.
  struct Setting {
    const char* name;
    std::string options;
    std::vector<std::string> args;
    bool unattended;
    std::vector<std::string> Fault::*expected;
  } settings[] = {
      {"interactive", "", {}, false, &Fault::interactive},
      {"read only", "Config=1,1\n", {}, false, &Fault::readOnly},
      {"unattended", "", {"/R"}, true, &Fault::unattended},
      {"unattended read only", "Config=1,1\n", {"/R"}, true, &Fault::unattendedReadOnly},
  };
  for (const auto& s : settings) {
    for (const auto& f : faults) {
      const std::string which = std::string(s.name) + ", " + f.name;
      std::vector<std::string> args = s.args;
      // The fault's arguments follow the setting's, giving for example /R followed by
      // /J=Report|DownLoadBeta.
      args.insert(args.end(), f.args.begin(), f.args.end());
      // Makes a fresh start for each pair, then applies the fault to the started state.
      StartFresh(s.options, args);
      f.apply();
      // Every question is answered No, which is why Setup must not open.
      dialogs.answers = {mrNo};  // a question is answered No

      rules->RunRequest(RunSender::BitBtnRun);

      // f.*s.expected picks the setting's list, for example f.unattended under the unattended
      // setting.
      EXPECT_EQ(f.*s.expected, Shown()) << which;
      EXPECT_TRUE(ftp.calls.empty()) << which;
      EXPECT_TRUE(dialogs.setupPages.empty()) << which;
      EXPECT_FALSE(ScriptExists()) << which;
      // Unattended runs end the program with exit status 1. Attended ones keep the window and exit
      // status 0, and move focus to the fault's control.
      if (s.unattended) {
        EXPECT_TRUE(window.form.closed) << which;
        EXPECT_EQ(1, rules->State().exitStatus) << which;
      } else {
        EXPECT_FALSE(window.form.closed) << which;
        EXPECT_EQ(rsKeepWindow, rules->State().runStatus) << which;
        EXPECT_EQ(0, rules->State().exitStatus) << which;
        EXPECT_EQ(f.focus, window.focused) << which;
      }
    }
  }
}

// A Yes answer opens Setup on the fault's page, where the hook records the stored page and fixes
// the fault. The request then starts over and runs once, with no further message.
TEST_F(RunValidation, YesOpensSetupAndTheRequestStartsOverWithItsFix) {
  struct Case {
    const char* name;
    std::function<void()> breakIt, fixIt;
    std::string page;
  } cases[] = {
      {"empty job list", [&] { window.listBoxJobName.Clear(); },
       [&] {
         window.listBoxJobName.AddItem("Backup");
         SelectOnly({"Backup"});
       },
       "0,2"},
      {"script folder missing",
       [&] { Live().WriteString("Alias", "ScriptFile", tmp.File("nowhere/x.spt")); },
       [&] { Live().WriteString("Alias", "ScriptFile", ScriptFile()); }, "3,0"},
      {"blank address", [&] { Live().WriteString("Addr", "Alpha", ""); },
       [&] { Live().WriteString("Addr", "Alpha", "alpha.example.org"); }, "2,0"},
  };
  for (const auto& c : cases) {
    StartFresh("", {});
    c.breakIt();
    dialogs.answers = {mrYes};
    std::string pageMemory;
    // Runs while Setup is open, so pageMemory shows the page stored for Setup to open on.
    dialogs.onSetup = [&] {
      pageMemory = Live().ReadString("Options", "SetUpPage", "");
      c.fixIt();
    };

    rules->RunRequest(RunSender::BitBtnRun);

    EXPECT_EQ(std::vector<std::string>{c.page}, dialogs.setupPages) << c.name;
    EXPECT_EQ(c.page, pageMemory) << c.name;
    // Closing keeps the page and forgets the control.
    EXPECT_EQ(c.page.substr(0, 2) + "0", Read(Store(), "Options", "SetUpPage")) << c.name;
    EXPECT_EQ(1u, dialogs.shown.size()) << c.name << ": asked once, no run message";
    ASSERT_EQ(1u, ftp.calls.size()) << c.name;
    // The run opens Alpha's address, which the blank-address row restored inside Setup.
    EXPECT_EQ(0u, ftp.calls[0].script.find("open alpha.example.org\n")) << c.name;
    EXPECT_FALSE(window.form.closed) << c.name;
  }
}

// A stored address is used as it stands, even when its text reads like a
// missing value would.
TEST_F(RunValidation, AnAddressThatReadsErrorIsAnAddress) {
  // An unattended run with the address set to ERROR shows no message and opens that text as the
  // host.
  StartFresh("", {"/R"});
  Live().WriteString("Addr", "Alpha", "ERROR");

  rules->RunRequest(RunSender::BitBtnRun);

  EXPECT_TRUE(Shown().empty());
  ASSERT_EQ(1u, ftp.calls.size());
  EXPECT_EQ(0u, ftp.calls[0].script.find("open ERROR\n")) << ftp.calls[0].script;
}

TEST_F(RunValidation, FtpProgramFaultsAndTheirQuestions) {
  const std::string found = FtpProgram();  // what a reassignment finds
  // Trailing arguments make the whole RunJob count as the name. A leading sh -c is skipped for the
  // check but kept in the result and the store. Read-only runs take the reassignment in the result
  // while RunJob on disk stays unchanged.
  struct Case {
    const char* name;
    std::string options;  // the store's RunJob and Config
    std::vector<std::string> args;
    std::uint16_t answer;
    FtpProgramCheck result;  // a fault of "" is a fix the person declined
    std::vector<std::string> shown;
    std::string runJobAfter;  // [Options] RunJob on disk afterwards
  } cases[] = {
      {"missing, answered No",
       "RunJob=/nowhere/ftp\n",
       {},
       mrNo,
       {},
       {"Enter Executable: FTP executable file /nowhere/ftp not found.\rReassign executable "
        "program name?"},
       "/nowhere/ftp"},
      {"arguments count as part of the name",
       "RunJob=" + found + " -v\n",
       {},
       mrNo,
       {},
       {"Enter Executable: FTP executable file " + found +
        " -v not found.\rReassign executable program name?"},
       found + " -v"},
      {"a shell call in front is skipped",
       "RunJob=sh -c /nowhere/ftp\n",
       {},
       mrNo,
       {},
       {"Enter Executable: FTP executable file /nowhere/ftp not found.\rReassign executable "
        "program name?"},
       "sh -c /nowhere/ftp"},
      {"a shell call in front of a real program",
       "RunJob=sh -c " + found + "\n",
       {},
       mrNo,
       {true, "sh -c " + found, ""},
       {},
       "sh -c " + found},
      {"missing, answered Yes",
       "RunJob=/nowhere/ftp\n",
       {},
       mrYes,
       {true, found, ""},
       {"Enter Executable: FTP executable file /nowhere/ftp not found.\rReassign executable "
        "program name?"},
       found},
      {"unattended",
       "RunJob=/nowhere/ftp\n",
       {"/R"},
       mrYes,
       {false, "", "FTP executable file /nowhere/ftp not found."},
       {"Enter Executable: FTP executable file /nowhere/ftp not found.\rCorrect \"FTP "
        "Executable\" file name on Setup form Options page."},
       "/nowhere/ftp"},
      {"read only, answered Yes",
       "RunJob=/nowhere/ftp\nConfig=1,1\n",
       {},
       mrYes,
       {true, found, ""},
       {"Executable not found: Reassign executable program name to " + found + "?"},
       "/nowhere/ftp"},
      {"read only, answered No",
       "RunJob=/nowhere/ftp\nConfig=1,1\n",
       {},
       mrNo,
       {false, "", "FTP.EXE not assigned."},
       {"Executable not found: Reassign executable program name to " + found + "?",
        "FTP executable not found: Error: FTP.EXE not assigned.\rContact your System "
        "Administrator."},
       "/nowhere/ftp"},
  };
  for (const auto& c : cases) {
    StartFresh(c.options, c.args);
    dialogs.answers = {c.answer};
    // The check is called on its own, without RunRequest, so the only messages shown are its own
    // questions and faults.
    EXPECT_EQ(c.result, rules->Pipeline().CheckFtpExecutable()) << c.name;
    EXPECT_EQ(c.shown, Shown()) << c.name;
    // Flushes so that RunJob on disk shows any reassignment the check stored.
    rules->State().store->Flush();
    EXPECT_EQ(c.runJobAfter, Read(Store(), "Options", "RunJob")) << c.name;
  }
}

// An empty program name asks for one. Answered No, the check returns an empty FtpProgramCheck, the
// same as a declined fix.
TEST_F(RunValidation, EmptyFtpProgramIsRequired) {
  StartFresh("", {});
  rules->Values().ftpProgram.clear();
  dialogs.answers = {mrNo};
  EXPECT_EQ(FtpProgramCheck{}, rules->Pipeline().CheckFtpExecutable());
  EXPECT_EQ(std::vector<std::string>{"Enter Executable: Ftp Executable file required.\rReassign "
                                     "executable program name?"},
            Shown());
}

// Four requests with the same missing program, one for each way the fault can end, each on a fresh
// start.
TEST_F(RunValidation, FtpProgramFaultEndsTheRequestByKindOfRun) {
  // A person who declined to reassign has been told: nothing more is said.
  StartFresh("RunJob=/nowhere/ftp\n", {});
  dialogs.answers = {mrNo};
  rules->RunRequest(RunSender::BitBtnRun);
  EXPECT_EQ(1u, dialogs.shown.size());
  EXPECT_TRUE(ftp.calls.empty());
  EXPECT_FALSE(window.form.closed);
  EXPECT_EQ(rsKeepWindow, rules->State().runStatus);

  // Reassigned: Setup opens on its Options page and the run goes on.
  StartFresh("RunJob=/nowhere/ftp\n", {});
  dialogs.answers = {mrYes};
  rules->RunRequest(RunSender::BitBtnRun);
  // Setup opens on page 4,0 for the reassignment, and the run then uses the program that was
  // found.
  EXPECT_EQ(std::vector<std::string>{"4,0"}, dialogs.setupPages);
  ASSERT_EQ(1u, ftp.calls.size());
  EXPECT_EQ(FtpProgram(), ftp.calls[0].program);

  // Unattended: the program ends on the fault.
  StartFresh("RunJob=/nowhere/ftp\n", {"/R"});
  rules->FormPaint();
  EXPECT_TRUE(ftp.calls.empty());
  EXPECT_TRUE(window.form.closed);
  EXPECT_EQ(1, rules->State().exitStatus);

  // Read Only: the reassignment is the user's own, kept out of the store.
  StartFresh("RunJob=/nowhere/ftp\nConfig=1,1\n", {});
  dialogs.answers = {mrYes};
  rules->RunRequest(RunSender::BitBtnRun);
  ASSERT_EQ(1u, ftp.calls.size());
  EXPECT_EQ(FtpProgram(), ftp.calls[0].program);
  // In read-only mode the reassigned program is kept in the user's remembered state, while the
  // store's RunJob stays as it was.
  EXPECT_EQ(FtpProgram(), rules->State().remembered.runJob) << "goes to the user state file";
  EXPECT_EQ("/nowhere/ftp", Read(Store(), "Options", "RunJob"));
}

}  // namespace
}  // namespace ostrel::test
