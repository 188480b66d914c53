// A run request from start to end: the script it writes, how it starts the
// FTP program, what it wipes, and whether the window stays.
#include <gtest/gtest.h>

#include "startup/two_site_fixture.h"
#include "ui/viewer/view_script.h"
#include "util/ftp_exit_status.h"

namespace ostrel::test {
namespace {

// Backup|UpLoadAlpha between the default opening and closing commands.
const std::string kBackupScript =
    "open alpha.example.org\nalphauser\nalphapw\nlcd /data\nput backup.tar\n! pause\nquit\n";

// Adds to TwoSiteFixture a log path, a way to start with chosen store options, and the steps that
// leave Alpha's download list with nothing selected. Each test resets rules and the fakes it
// reuses itself, before each new start.
class RunRequest : public TwoSiteFixture {
 protected:
  // Passed to Start by StartWith. It stays empty, so nothing is logged, unless UseLog or a case
  // sets it before the start.
  std::string logFile;
  // Reads the same relative path that UseLog names, so it only has text when UseLog ran before the
  // start.
  std::string LogText() const { return tmp.Read("state/ostrel.log"); }
  void UseLog() { logFile = tmp.File("state/ostrel.log"); }
  // What a person does: picks Download, then clears the list's selection.
  void ShowAlphaDownloadsWithNoneSelected() {
    // Item 1 is Download: once the click handler has run, the list holds Alpha's download jobs
    // Fetch and Logs, which the assertion checks before the selection is cleared.
    window.radioGroupUpDown.SetItemIndex(1);
    rules->Selection().RadioGroupUpDownClick();
    // An ASSERT in a helper returns only from the helper, so a wrong list ends this step while the
    // calling test goes on and fails on its own checks.
    ASSERT_EQ((std::vector<std::string>{"Fetch", "Logs"}), ListedJobs());
    SelectOnly({});
    // SelectOnly with an empty list leaves no line selected, and the click handler then lets the
    // rules pick up that empty selection.
    rules->Selection().ListBoxJobNameClick();
  }
  // The options are written to the store before Start, so the rules read them at start-up; logFile
  // is whatever the test has set by then.
  FormMainRules& StartWith(const std::string& options, const std::vector<std::string>& args = {}) {
    WriteStore(options);
    return Start(args, logFile);
  }
};

// Both Run senders must give the same result with default options: one call of the FTP program
// with the whole script, the script deleted, the window left open and no message.
TEST_F(RunRequest, InteractiveRunWritesRunsAndWipesTheScriptAndKeepsTheWindow) {
  for (RunSender sender : {RunSender::BitBtnRun, RunSender::FileMenuRun}) {
    // The sender's enum value tags each failure message, so the loop's two passes can be told
    // apart.
    const int which = static_cast<int>(sender);
    // Dropping the previous rules and clearing the recorded calls gives each sender a fresh start
    // and its own call count.
    rules.reset();
    ftp.calls.clear();
    StartWith("");
    // A backup left by an earlier change: a finished run clears it.
    rules->State().store->WriteString("~Addr", "Alpha", "old.example.org");

    rules->RunRequest(sender);

    ASSERT_EQ(1u, ftp.calls.size()) << which;
    EXPECT_EQ(FtpProgram(), ftp.calls[0].program) << which;
    // The program gets the script through a "-s:" option followed by the script file's path.
    EXPECT_EQ("-s:" + ScriptFile(), ftp.calls[0].parameters) << which;
    EXPECT_EQ(kBackupScript, ftp.calls[0].script) << which;
    EXPECT_FALSE(ScriptExists()) << which << ": it held the password";
    EXPECT_FALSE(window.form.closed) << which;
    EXPECT_FALSE(window.busy) << which;
    EXPECT_EQ(rsKeepWindow, rules->State().runStatus) << which;
    EXPECT_EQ(0, rules->State().exitStatus) << which;
    EXPECT_TRUE(dialogs.shown.empty()) << which;
    // The ~Addr entry written before the run is no longer in the store file once the run has
    // finished.
    EXPECT_EQ("<missing>", Read(Store(), "~Addr", "Alpha")) << which;
  }
}

// Each row gives store options and three outcomes. For example, "TestOnly=1\nDeleteScript=0\n"
// makes no program call yet still leaves the full script, password included, on disk. None of the
// options set here moves the exit status from 0.
TEST_F(RunRequest, OptionsDecideWhetherTheProgramRunsTheScriptStaysAndTheWindowCloses) {
  struct Case {
    std::string options;
    bool runs, scriptLeft, closes;
  } cases[] = {
      {"", true, false, false},
      {"AutoExit=1\n", true, false, true},
      {"DeleteScript=0\n", true, true, false},
      {"TestOnly=1\n", false, false, false},
      {"TestOnly=1\nDeleteScript=0\n", false, true, false},
  };
  for (const auto& c : cases) {
    rules.reset();
    // A new window is needed because the AutoExit row closes it, and that closed flag would carry
    // into the next row.
    window = MemMainWindow();
    ftp.calls.clear();
    // Removes a script left by a DeleteScript=0 row, so that ScriptExists reflects only this row's
    // run.
    std::filesystem::remove(ScriptFile());
    StartWith(c.options);
    rules->RunRequest(RunSender::BitBtnRun);
    EXPECT_EQ(c.runs ? 1u : 0u, ftp.calls.size()) << c.options;
    EXPECT_EQ(c.scriptLeft, ScriptExists()) << c.options;
    if (c.scriptLeft) {
      // A kept script holds what the program would have been sent, with the real password and not
      // a placeholder.
      EXPECT_EQ(kBackupScript, tmp.Read("run/ostrel.spt")) << c.options;
    }
    EXPECT_EQ(c.closes, window.form.closed) << c.options;
    EXPECT_EQ(0, rules->State().exitStatus) << c.options;
    EXPECT_TRUE(dialogs.shown.empty()) << c.options;
  }
}

// Edit Script opens the viewer on the built script. Answering Cancel runs nothing and still
// deletes the file.
TEST_F(RunRequest, ViewerCancelledWipesTheScriptAndKeepsTheWindow) {
  StartWith("");
  std::string viewed;
  // The hook runs while the viewer is open, so it captures the file as it stands on disk at that
  // moment.
  dialogs.onView = [&](const ViewScriptRequest& r) {
    viewed = tmp.Read("run/ostrel.spt");
    (void)r;
  };
  dialogs.viewResult = ViewResult::Cancel;

  rules->RunRequest(RunSender::BitBtnEditScript);

  ASSERT_EQ(1u, dialogs.views.size());
  EXPECT_EQ(ScriptFile(), dialogs.views[0].scriptFile);
  // The viewed text holds a command from the job, which shows the script was written before the
  // viewer opened.
  EXPECT_NE(std::string::npos, viewed.find("put backup.tar")) << viewed;
  EXPECT_TRUE(ftp.calls.empty());
  EXPECT_FALSE(ScriptExists());
  EXPECT_FALSE(window.form.closed);
  EXPECT_EQ(rsKeepWindow, rules->State().runStatus);
  // After the cancelled run, the Edit menu's Undo item is left disabled.
  EXPECT_FALSE(window.editMenuUndo.Enabled());
}

// For both Edit Script senders the viewer answers Run. The person sees <Password> where the
// password goes, and only the script handed to the program holds the stored one.
TEST_F(RunRequest, PasswordReachesTheScriptOnlyAfterTheViewerChoseRun) {
  for (RunSender sender : {RunSender::BitBtnEditScript, RunSender::FileMenuEditScript}) {
    const int which = static_cast<int>(sender);
    rules.reset();
    ftp.calls.clear();
    dialogs.views.clear();
    StartWith("");
    std::string viewed;
    // Captures what the viewer was given, to compare it with the script that is then run.
    dialogs.onView = [&](const ViewScriptRequest&) { viewed = tmp.Read("run/ostrel.spt"); };
    dialogs.viewResult = ViewResult::Run;

    rules->RunRequest(sender);

    EXPECT_EQ(1u, dialogs.views.size()) << which;
    // The stored password is absent from the viewed file, and the viewed text must equal the run
    // script with <Password> in its place.
    EXPECT_EQ(std::string::npos, viewed.find("alphapw")) << which << ": " << viewed;
    EXPECT_EQ(
        "open alpha.example.org\nalphauser\n<Password>\nlcd /data\nput backup.tar\n! "
        "pause\nquit\n",
        viewed)
        << which;
    ASSERT_EQ(1u, ftp.calls.size()) << which;
    // The script run after the viewer is the full one, with the stored password, and it is deleted
    // afterwards.
    EXPECT_EQ(kBackupScript, ftp.calls[0].script) << which;
    EXPECT_FALSE(ScriptExists()) << which;
    EXPECT_FALSE(window.form.closed) << which;
    // No password dialog appears, because Alpha already has a stored password.
    EXPECT_EQ(0, dialogs.passwordPrompts) << which << ": the stored password serves";
  }
}

// A program that cannot be started (not started, error 2, no exit status) is reported as an error
// under the Run validation caption. The script is deleted even then.
TEST_F(RunRequest, StartFailureIsTheRunMessageAndTheScriptIsStillWiped) {
  StartWith("");
  ftp.outcome = RunOutcome{false, 2, std::nullopt};
  rules->RunRequest(RunSender::BitBtnRun);
  EXPECT_EQ(std::vector<std::string>{"Run validation: Error 2 running ostrel-ftp: File not found"},
            Shown());
  EXPECT_EQ(MsgKind::Error, dialogs.shown.at(0).kind);
  EXPECT_FALSE(ScriptExists());
  EXPECT_FALSE(window.form.closed);
}

// With /R the run starts from FormPaint. A start failure goes to the log instead of a dialog, the
// window closes and the exit status is 1.
TEST_F(RunRequest, UnattendedStartFailureEndsWithTheFaultStatus) {
  UseLog();
  StartWith("", {"/R"});
  ftp.outcome = RunOutcome{false, 2, std::nullopt};
  rules->FormPaint();
  EXPECT_NE(std::string::npos, LogText().find("Error 2 running ostrel-ftp: File not found"));
  EXPECT_TRUE(window.form.closed);
  EXPECT_EQ(1, rules->State().exitStatus) << "a cron job must see that nothing ran";
}

// Occurrences of what in text.
int Count(const std::string& text, const std::string& what) {
  // Counts matches with distinct start positions, overlaps included, since each search resumes one
  // past the last start: "aa" occurs twice in "aaa". The logged cases below only pass non-empty
  // text.
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// One row for each way a started program can end: the exit status it returned, whether messages go
// to a dialog or a log, and the exit status Ostrel ends with. Every failing status here ends with
// 3 and success ends with 0.
TEST_F(RunRequest, AFailedClientIsReportedOnceAndTheExitStatusSaysSo) {
  // 9: a status ostrel-ftp gives no reason of its own for (a client's).
  const std::string failed5 =
      "Job \"Backup\" on FTP ID \"Alpha\" failed: the FTP program ended with exit status 9.";
  // The terminal window is closed when the message shows: it says why itself.
  const std::string why =
      "\rThe FTP program gave no reason that Ostrel could read; its terminal window showed its "
      "output.";
  // For status 1 with text kept from ostrel-ftp's terminal, the window message adds that text
  // after a \r instead of the no-reason sentence.
  const std::string failed1 =
      "Job \"Backup\" on FTP ID \"Alpha\" failed: the FTP program ended with exit status 1.";
  const std::string said = "ostrel-ftp: the login failed; the rest of the script was not run";
  // The unattended log line starts this way and does not hold the "failed:" of the window wording,
  // which the notLogged checks test.
  const std::string unattended5 = "The FTP program ended with exit status 9.";
  struct Case {
    std::string label;
    bool logged;  // messages go to the log ($OSTREL_LOG, or unattended)
    std::vector<std::string> args;
    std::string options;
    int status;
    std::string message;    // the one message expected, shown or logged; "" none
    std::string notLogged;  // a text the log must not hold
    bool closes;
    int exitStatus;
    std::string failureText = "";  // what ostrel-ftp said, kept from its terminal
    bool terminalMissing = false;  // no terminal program was found to run it in
  };
  const std::vector<Case> cases = {
      {"window, ostrel-ftp's reason", false, {}, "", 1, failed1 + "\r" + said, "", false, 3, said},
      {"window, no terminal installed",
       false,
       {},
       "",
       1,
       failed1 + "\rNo terminal program is installed, so the FTP program's output could not be "
                 "shown: install one (\"apt install xterm\"; any x-terminal-emulator serves, or "
                 "name one in $OSTREL_TERMINAL).",
       "",
       false,
       3,
       "",
       true},
      {"unattended, ostrel-ftp's reason",
       true,
       {"/R"},
       "",
       1,
       "The FTP program ended with exit status 1: a connection, transfer or command failed.\n  " +
           said,
       "failed:",
       true,
       3,
       said},
      {"window", false, {}, "", 9, failed5 + why, "", false, 3},
      {"window, AutoExit", false, {}, "AutoExit=1\n", 9, failed5 + why, "", true, 3},
      {"window, no client installed",
       false,
       {},
       "",
       127,
       "Job \"Backup\" on FTP ID \"Alpha\" failed: the FTP program ended with exit status 127." +
           std::string("\rReason: no FTP client is installed.") +
           "\rExit status 127 usually means that no FTP client is installed: install the "
           "package tnftp, ftp or inetutils-ftp.",
       "",
       false,
       3},
      {"window, success", false, {}, "", 0, "", "", false, 0},
      {"window with a log", true, {}, "", 9, failed5, unattended5, false, 3},
      // Unattended runs keep their log line and exit status.
      {"unattended", true, {"/R"}, "", 9, unattended5, "failed:", true, 3},
      // ostrel-ftp's own statuses name the reason, in the window and the log.
      {"window, login refused",
       false,
       {},
       "",
       4,
       "Job \"Backup\" on FTP ID \"Alpha\" failed: the FTP program ended with exit status 4."
       "\rReason: the server refused the login: check the user ID and the password.",
       "",
       false,
       3},
      {"unattended, certificate not trusted",
       true,
       {"/R"},
       "",
       5,
       "The FTP program ended with exit status 5: the server's certificate is not trusted",
       "failed:",
       true,
       3},
      {"unattended, unknown host key",
       true,
       {"/R"},
       "",
       6,
       "The FTP program ended with exit status 6: the SFTP server's host key is not known, or "
       "has changed, and nothing was sent: check its SHA-256 fingerprint (in the FTP program's "
       "message) with the server's administrator, then trust it with ostrel --trust=FTPID.",
       "failed:",
       true,
       3},
  };
  // Numbers each row's log file, so a row never reads what an earlier row logged.
  int n = 0;
  for (const Case& c : cases) {
    rules.reset();
    window = MemMainWindow();
    ftp.calls.clear();
    dialogs.shown.clear();
    const std::string log = "state/log" + std::to_string(++n);
    // Rows that are not logged pass an empty log path, so their message must come up as a dialog
    // instead.
    logFile = c.logged ? tmp.File(log) : "";
    // The program starts and ends with the row's status. The two extra fields are set separately,
    // since the brace form here fills only the first three.
    ftp.outcome = RunOutcome{true, 0, c.status};
    ftp.outcome.failureText = c.failureText;
    ftp.outcome.terminalMissing = c.terminalMissing;
    StartWith(c.options, c.args);
    // Rows with arguments are unattended runs, which start from FormPaint rather than from a
    // button.
    if (c.args.empty()) {
      rules->RunRequest(RunSender::BitBtnRun);
    } else {
      rules->FormPaint();
    }

    ASSERT_EQ(1u, ftp.calls.size()) << c.label;
    EXPECT_EQ(c.exitStatus, rules->State().exitStatus) << c.label;
    EXPECT_EQ(c.closes, window.form.closed) << c.label;
    if (!c.logged) {
      // A dialog's text is checked with its "Run: " caption in front. A row with an empty message
      // expects no dialog at all.
      const std::vector<std::string> expected = c.message.empty()
                                                    ? std::vector<std::string>{}
                                                    : std::vector<std::string>{"Run: " + c.message};
      EXPECT_EQ(expected, Shown()) << c.label;
      if (!c.message.empty()) {
        EXPECT_EQ(MsgKind::Error, dialogs.shown.at(0).kind) << c.label;
      }
    } else {
      const std::string text = tmp.Read(log);
      EXPECT_TRUE(dialogs.shown.empty()) << c.label;
      // Exactly one match checks that the failure is logged, and logged only once.
      EXPECT_EQ(1, Count(text, c.message)) << c.label << ":\n" << text;
      EXPECT_EQ(0, Count(text, c.notLogged)) << c.label << ":\n" << text;
    }
  }
}

// The script holds the password: it is gone before any message at the end
// of a run waits for the person's OK.
TEST_F(RunRequest, TheScriptIsWipedBeforeAnyEndOfRunMessageIsShown) {
  // Each row ends a run in a different way. The onShow hook records whether the script file exists
  // at the moment each message comes up.
  struct Case {
    const char* label;
    RunOutcome outcome;
    const char* caption;
  };
  // The time-out row uses the outcome's fourth field, with RunTimeOut=5 in the options. The
  // start-failure row is the only one captioned Run validation.
  const Case cases[] = {
      {"time-out", RunOutcome{true, 0, 143, true}, "Run"},
      {"failed client", RunOutcome{true, 0, 1}, "Run"},
      {"start failure", RunOutcome{false, 2, std::nullopt}, "Run validation"},
  };
  for (const Case& c : cases) {
    rules.reset();
    // A fresh ScriptedDialogs drops the previous row's shown messages and hook.
    dialogs = ScriptedDialogs();
    ftp.calls.clear();
    StartWith("RunTimeOut=5\n");
    ftp.outcome = c.outcome;
    std::vector<bool> scriptThere;
    dialogs.onShow = [&](const MessageRequest&) { scriptThere.push_back(ScriptExists()); };
    rules->RunRequest(RunSender::BitBtnRun);
    ASSERT_EQ(1u, ftp.calls.size()) << c.label;
    ASSERT_EQ(1u, dialogs.shown.size()) << c.label;
    EXPECT_EQ(c.caption, dialogs.shown[0].caption) << c.label;
    // A single false means one message was shown, and the script had already been deleted by then.
    EXPECT_EQ(std::vector<bool>{false}, scriptThere)
        << c.label << ": shown with the script on disk";
  }
}

// Pasted into the "Enter alias value" box, lines would each become a line of
// the script, a "!" command among them: the answer is refused and nothing runs.
TEST_F(RunRequest, ALineBreakInAnAnswerIsRefusedBeforeAnythingRuns) {
  // Each row gets its answer through a different prompt. A detail line with <:Enter file name>
  // raises the alias box, and a stored password of <Password> makes the run ask for one.
  struct Case {
    const char* label;
    std::string detailLine;  // added to Backup|UpLoadAlpha
    std::string password;    // Alpha's stored password
    bool prompt;             // answered in the alias box, else the password prompt
  };
  const Case cases[] = {
      {"alias prompt", "get <:Enter file name>", "alphapw", true},
      {"password prompt", "put backup.tar", "<Password>", false},
  };
  for (const Case& c : cases) {
    // Three pastes, one with \n, one with \r and one with a trailing \r\n, so that each kind of
    // line break is refused.
    for (const char* pasted : {"a.txt\n!touch X\nput b.txt", "a.txt\r!touch X", "a.txt\r\n"}) {
      // Adds the row and the escaped pasted text to every failure message from this pass.
      SCOPED_TRACE(std::string(c.label) + ": " + ::testing::PrintToString(std::string(pasted)));
      rules.reset();
      dialogs = ScriptedDialogs();
      ftp.calls.clear();
      StartWith("");
      // Writes the row's detail line into Backup|UpLoadAlpha with the value 1.
      rules->State().store->WriteString("Backup|UpLoadAlpha", c.detailLine, "1");
      rules->State().store->WriteString("Password", "Alpha", c.password);
      (c.prompt ? dialogs.inputAnswers : dialogs.passwordAnswers).push_back({mrOk, pasted});
      rules->RunRequest(RunSender::BitBtnRun);
      EXPECT_TRUE(ftp.calls.empty()) << "the FTP program ran";
      EXPECT_FALSE(ScriptExists());
      ASSERT_EQ(1u, dialogs.shown.size());
      EXPECT_NE(std::string::npos, dialogs.shown[0].text.find("holds a line break"))
          << dialogs.shown[0].text;
      // The message names the fault but does not repeat the answer, so none of the pasted text
      // shows up in it.
      EXPECT_EQ(std::string::npos, dialogs.shown[0].text.find("touch"))
          << "the value is not quoted";
      EXPECT_EQ(rsKeepWindow, rules->State().runStatus);
      EXPECT_FALSE(window.form.closed);
    }
  }
}

// Options that are empty or only spaces add nothing to the environment. Options that are set add
// one variable each, with spaces around the value trimmed. A pin written to the store file by
// another instance after start-up reaches the run as OSTREL_TRUST_PIN.
TEST_F(RunRequest, TheStoresTrustAndClientOptionsReachTheFtpProgramsEnvironment) {
  struct Case {
    std::string options;
    std::string pinSavedElsewhere;  // the FTP ID's pin, written by another instance
    std::vector<std::string> environment;
  };
  const Case cases[] = {
      {"", "", {}},
      {"UseLftp=0\nTlsCaFile=\nTlsFingerprint=  \n", "", {}},
      {"UseLftp=1\nTlsCaFile= /etc/ostrel/ca.pem \nTlsFingerprint=AB:CD\n",
       "",
       {"OSTREL_FTP_CLIENT=lftp", "OSTREL_TLS_CA_FILE=/etc/ostrel/ca.pem",
        "OSTREL_TLS_FINGERPRINT=AB:CD"}},
      // Read from the file at the run, not from the store read at start-up.
      {"", "AA:BB", {"OSTREL_TRUST_PIN=AA:BB"}},
  };
  for (const Case& c : cases) {
    rules.reset();
    ftp.calls.clear();
    StartWith(c.options);
    if (!c.pinSavedElsewhere.empty()) {
      // Flushes the store first, so the second TIniFile writes to the file as it stands. Its own
      // Flush puts the pin on disk before the run reads it.
      rules->State().store->Flush();
      TIniFile other(rules->State().store->FileName());
      other.WriteString("Certificate pins", "Alpha", c.pinSavedElsewhere);
      other.Flush();
    }
    rules->RunRequest(RunSender::BitBtnRun);
    ASSERT_EQ(1u, ftp.calls.size()) << c.options;
    // Where the run's output and transfers are kept comes on top, whatever
    // the options say, and so does the command that trusts the FTP ID's server.
    std::vector<std::string> options = ftp.calls[0].environment;
    // Takes out the entries every run carries, counting them: two OSTREL_RUN_ entries and one
    // trust command for Alpha. OSTREL_TRUST_REPORT is removed without being counted, and what
    // remains must match the row in order.
    const auto kept =
        std::erase_if(options, [](const std::string& e) { return e.starts_with("OSTREL_RUN_"); });
    const auto command = std::erase_if(options, [](const std::string& e) {
      return e.starts_with("OSTREL_TRUST_COMMAND=ostrel --trust=Alpha /I=");
    });
    std::erase_if(options,
                  [](const std::string& e) { return e.starts_with("OSTREL_TRUST_REPORT="); });
    EXPECT_EQ(c.environment, options) << c.options;
    EXPECT_EQ(kept, 2u) << c.options;
    EXPECT_EQ(command, 1u) << c.options;
  }
}

// The first run ends with kFtpCertificateNotTrusted and any later run with status 0. A window run
// asks whether to trust the certificate; an unattended run is not asked.
TEST_F(RunRequest, AServerNotTrustedIsShownToThePersonAndNeverAskedUnattended) {
  const std::string fingerprint = "AA:11";
  struct Case {
    const char* label;
    std::vector<std::string> args;
    std::deque<bool> answers;
    size_t asked;
    size_t runs;
    bool pinned;
    int exitStatus;
  };
  // Trust and run pins the fingerprint and runs again to success. Cancel, or an unattended run,
  // leaves one run, no pin and the client-failure exit status.
  const Case cases[] = {
      {"window, Trust and run", {}, {true}, 1, 2, true, kExitOk},
      {"window, Cancel", {}, {false}, 1, 1, false, kExitClientFailed},
      {"unattended", {"/R"}, {true}, 0, 1, false, kExitClientFailed},
  };
  for (const Case& c : cases) {
    rules.reset();
    window = MemMainWindow();
    ftp.calls.clear();
    dialogs.shown.clear();
    dialogs.trustAsked.clear();
    dialogs.trustAnswers = c.answers;
    ftp.outcome = RunOutcome{true, 0, 0};
    // The one queued outcome serves the first call. The second call, made only after Trust, gets
    // the default success.
    ftp.nextOutcomes = {RunOutcome{true, 0, kFtpCertificateNotTrusted}};
    // The facts the program reports, one key=value per line. The fingerprint line is what the
    // trust question and the pin must carry.
    ftp.trustFacts =
        "kind=certificate\nhost=alpha.example.org\nport=21\nstate=unknown\n"
        "reason=no certificate authority this computer trusts vouches for it\n"
        "fingerprint=" +
        fingerprint + "\nsubject=CN = alpha\n";
    StartWith("", c.args);
    if (c.args.empty())
      rules->RunRequest(RunSender::BitBtnRun);
    else
      rules->FormPaint();
    ftp.trustFacts.clear();

    EXPECT_EQ(c.asked, dialogs.trustAsked.size()) << c.label;
    ASSERT_EQ(c.runs, ftp.calls.size()) << c.label;
    EXPECT_EQ(c.exitStatus, rules->State().exitStatus) << c.label;
    if (c.asked) {
      const TrustQuestion& q = dialogs.trustAsked[0];
      EXPECT_EQ("Alpha", q.ftpId) << c.label;
      EXPECT_EQ(fingerprint, q.fingerprint) << c.label;
      EXPECT_EQ("The server's certificate is not trusted", q.heading) << c.label;
      // The person saw why: no second message says the run failed.
      EXPECT_TRUE(Shown().empty()) << c.label;
    }
    // The facts go to a file only for a person who can be shown them.
    const bool report =
        std::any_of(ftp.calls[0].environment.begin(), ftp.calls[0].environment.end(),
                    [](const std::string& e) { return e.starts_with("OSTREL_TRUST_REPORT=/"); });
    EXPECT_EQ(c.args.empty(), report) << c.label;
    // Reads the store file afresh to see whether the pin reached the disk.
    const TIniFile onDisk(rules->State().store->FileName());
    EXPECT_EQ(c.pinned ? fingerprint : "", onDisk.ReadString("Certificate pins", "Alpha", ""))
        << c.label;
    if (c.runs == 2) {
      const auto& again = ftp.calls[1].environment;
      EXPECT_NE(std::find(again.begin(), again.end(), "OSTREL_TRUST_PIN=" + fingerprint),
                again.end())
          << "the run again trusts the certificate shown";
    }
  }
}

// Runs Backup to success, then switches to Alpha's downloads, selects Fetch and Logs, and runs
// them to a status 1 failure. Each title names the jobs, joined by a comma, and the FTP ID; no
// title or message holds the password.
TEST_F(RunRequest, TheClientWindowIsTitledWithTheJobsAndFtpIdOnly) {
  StartWith("");
  rules->RunRequest(RunSender::BitBtnRun);
  window.radioGroupUpDown.SetItemIndex(1);
  rules->Selection().RadioGroupUpDownClick();
  SelectOnly({"Fetch", "Logs"});
  rules->Selection().ListBoxJobNameClick();
  ftp.outcome = RunOutcome{true, 0, 1};
  rules->RunRequest(RunSender::BitBtnRun);

  ASSERT_EQ(2u, ftp.calls.size());
  EXPECT_EQ("Ostrel: Backup on Alpha", ftp.calls[0].title);
  EXPECT_EQ("Ostrel: Fetch, Logs on Alpha", ftp.calls[1].title);
  for (const auto& call : ftp.calls)
    EXPECT_EQ(std::string::npos, call.title.find("alphapw")) << call.title;
  // Only the failed second run shows a message; the first run's success shows none.
  ASSERT_EQ(1u, dialogs.shown.size());
  EXPECT_EQ(
      "Jobs \"Fetch\", \"Logs\" on FTP ID \"Alpha\" failed: the FTP program ended with exit "
      "status 1.\rThe FTP program gave no reason that Ostrel could read; its terminal window "
      "showed its output.",
      dialogs.shown[0].text);
  EXPECT_EQ(std::string::npos, dialogs.shown[0].text.find("alphapw"));
}

// A job named with /J that has no detail lines passes start-up with rsGoOn, then fails validation
// at FormPaint. The fault is logged, nothing runs, the window closes and the exit status is 1.
TEST_F(RunRequest, UnattendedJobWithoutDetailLinesIsLoggedAndEndsTheProgram) {
  UseLog();
  StartWith("", {"/R", "/J=Mirror|UpLoadBeta"});
  ASSERT_EQ(rsGoOn, rules->State().runStatus);
  rules->FormPaint();
  EXPECT_TRUE(dialogs.shown.empty()) << "nobody is there to answer";
  EXPECT_NE(std::string::npos,
            LogText().find("Detail scripts not found for Job \"Mirror|UpLoadBeta\""))
      << LogText();
  EXPECT_NE(std::string::npos, LogText().find("Run validation")) << LogText();
  EXPECT_TRUE(ftp.calls.empty());
  EXPECT_FALSE(ScriptExists());
  EXPECT_TRUE(window.form.closed);
  EXPECT_EQ(1, rules->State().exitStatus);
}

// Save from the File menu with no job selected shows the validation message. It still writes the
// list's selection to the store, and builds and runs nothing.
TEST_F(RunRequest, HiddenSaveWithoutAJobReportsItAndStillSavesTheSelection) {
  StartWith("");
  ShowAlphaDownloadsWithNoneSelected();

  rules->RunRequest(RunSender::FileMenuSave);

  EXPECT_EQ(
      std::vector<std::string>{"Run validation: Select one or more lines from \"Job Name\" list"},
      Shown());
  // These values are read back from the store file after the save.
  EXPECT_EQ("0", Read(Store(), "Scripts", "Logs|DownLoadAlpha")) << "the selection is saved";
  EXPECT_EQ("2", Read(Store(), "Scripts", "Fetch|DownLoadAlpha")) << "the list's first is current";
  EXPECT_TRUE(ftp.calls.empty());
  EXPECT_FALSE(ScriptExists()) << "nothing is built";
  EXPECT_FALSE(window.form.closed);
  EXPECT_EQ(rsKeepWindow, rules->State().runStatus);
}

// Closing the window with no job selected writes the selection without showing a validation
// message.
TEST_F(RunRequest, CloseSequenceSavesWithoutValidating) {
  StartWith("");
  ShowAlphaDownloadsWithNoneSelected();
  rules->FormClose();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ("0", Read(Store(), "Scripts", "Logs|DownLoadAlpha"));
  EXPECT_TRUE(ftp.calls.empty());
}

// A /<ADDR>= argument overrides Alpha's address for the run. Meanwhile the stored address is kept
// under ~~Addr, and it is back under Addr once FormClose runs.
TEST_F(RunRequest, SavedAddressOutlivesARunUntilClose) {
  StartWith("", {"/<ADDR>=override.example.org"});
  rules->RunRequest(RunSender::BitBtnRun);
  ASSERT_EQ(1u, ftp.calls.size());
  EXPECT_EQ(0u, ftp.calls[0].script.find("open override.example.org\n")) << ftp.calls[0].script;
  EXPECT_EQ("alpha.example.org", Read(Store(), "~~Addr", "Alpha"));
  rules->FormClose();
  EXPECT_EQ("alpha.example.org", Read(Store(), "Addr", "Alpha"));
}

}  // namespace
}  // namespace ostrel::test
