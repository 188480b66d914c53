// Alias substitution: built-in, user, prompt and date aliases, the password
// rules, the resolution limit and the unattended refusals.
#include <string>
#include <vector>

#include "script_fixture.h"

namespace ostrel::test {
namespace {

// Tail of the circular-reference message; its opening quote and period close the quoted script
// line that CircularText puts before it, and each \r starts a new line of the message.
const std::string kCircular =
    "\".\rThe alias replacement value is the same as the alias name itself\ror references "
    "another alias whose replacement value calls it.\r\rFor example, if you have an Alias \"X\" "
    "with a replacement value of \"<X>\",\rthen using \"<X>\" in your script results in "
    "replacing \"<X>\" with \"<X>\",\rwhich will then try to get a new value for \"<X>\" and on "
    "and on.\r\rChange replacement value (Setup Form Alias page, user prompt or Start up "
    "parameter).";

// Builds the full expected circular-reference text around the line as it was passed to Sub, not
// the partly substituted one.
std::string CircularText(const std::string& line) {
  return "Cannot assign alias replacement value in line \"" + line + kCircular;
}

// Expected text of the "Run validation" message when a run in mode 'R' meets a prompt; the quoted
// line is again the unsubstituted input.
std::string PromptInRunText(const std::string& line) {
  return "Line \"" + line +
         "\" results in user prompt for alias value.\rJobs containing user prompts can not be run "
         "with only the /R Start up parameter.\rRemove /R parameter or also send required value "
         "(Example: \"ostrel /R /P=DbYkkotnfh /<GetExt>=TXT\")\ror supply value in Setup form "
         "FtpID Password or Alias Replacement.";
}

const char* const kPasswordInRunText =
    "<Password> alias (prompt for password) is included in script being executed.\rInclude "
    "Password parameter when running job with /R Start up parameter.\rExample: \"ostrel /R "
    "/P=DbYkkotnfh\"";

using AliasSubstitution = ScriptFixture;

// The cases expect an all-capitals reference to give the value in capitals, an all-lower one to
// give it in lower case, and a mixed one such as <aDdR> or <Addr> to give the value as held.
TEST_F(AliasSubstitution, BuiltInValuesTakeTheLetterCaseOfTheReference) {
  values.scriptFile = "/srv/Run/Job.spt";
  Store().WriteString("FtpUserID", "My site", "Bob");
  StartRun();
  struct Case {
    const char* line;
    const char* expected;
  } cases[] = {
      {"open <Addr>", "open ftp.Example"},
      {"open <ADDR>", "open FTP.EXAMPLE"},
      {"open <addr>", "open ftp.example"},
      {"user <UserID> <USERID> <userid>", "user Bob BOB bob"},
      {"<ScriptFile>|<SCRIPTFILE>", "/srv/Run/Job.spt|/SRV/RUN/JOB.SPT"},
      {"<aDdR>:21", "ftp.Example:21"},
  };
  // Streaming c.line adds the failing input to the assertion message, so a failure names its case.
  for (const Case& c : cases) EXPECT_EQ(Sub(c.line), c.expected) << c.line;
  EXPECT_TRUE(dialogs.shown.empty());
}

// The cases expect a start-up user to win over the FtpUserID entry, and the user "jane" when that
// entry is empty, missing or only refers back to <userid>.
TEST_F(AliasSubstitution, UserIdComesFromStartUpThenFtpIdThenCurrentUser) {
  struct Case {
    const char* startupUser;
    const char* ftpUserId;  // nullptr: no entry
    const char* expected;
  } cases[] = {
      {"", "Bob", "Bob"},    {"Carl", "Bob", "Carl"},  {"", "", "jane"},
      {"", nullptr, "jane"}, {"", "<userid>", "jane"},
  };
  for (const Case& c : cases) {
    params.userId = c.startupUser;
    // Erasing the section stops one case's entry from leaking into the next, which matters for the
    // nullptr case.
    Store().EraseSection("FtpUserID");
    if (c.ftpUserId) Store().WriteString("FtpUserID", "My site", c.ftpUserId);
    EXPECT_EQ(Sub("user <UserID>"), std::string("user ") + c.expected)
        << c.startupUser << " / " << (c.ftpUserId ? c.ftpUserId : "(none)");
  }
}

// A "<" with no closing ">", or a ">" before the "<", is not a reference. Once runStatus is no
// longer rsGoOn, references are left in place and no prompt is shown.
TEST_F(AliasSubstitution, LinesWithoutReferencesOrAfterAStopAreLeftAlone) {
  EXPECT_EQ(Sub("get a.txt"), "get a.txt");
  EXPECT_EQ(Sub("if a < b"), "if a < b");
  EXPECT_EQ(Sub("a > b < c"), "a > b < c");
  state.runStatus = rsKeepWindow;
  EXPECT_EQ(Sub("open <ADDR> <:Ask>"), "open <ADDR> <:Ask>");
  EXPECT_TRUE(dialogs.inputs.empty());
}

TEST_F(AliasSubstitution, ValuesComeFromStartUpThenTableThenPrompt) {
  struct Case {
    const char* startup;  // alias override entry, "" for none
    const char* stored;   // [Alias] value, nullptr for no entry
    const char* answer;   // prompt answer, nullptr when no prompt may be shown
    const char* expected;
    const char* prompt;  // prompt expected, "" for none
  } cases[] = {
      {"", "a.txt", nullptr, "get a.txt", ""},
      {"|<File>=b.txt", "a.txt", nullptr, "get b.txt", ""},
      {"|<FILE>=b.txt", nullptr, nullptr, "get b.txt", ""},
      // A stored value beats a start-up prompt; with none the prompt is asked.
      {"|<File>=:Which file", "a.txt", nullptr, "get a.txt", ""},
      {"|<File>=:Which file", "", "c.txt", "get c.txt", "Which file"},
      {"", ":Enter name", "d.txt", "get d.txt", "Enter name"},
      {"", "::x", nullptr, "get :x", ""},
      {"", ":", "e.txt", "get e.txt", "Enter replacement value for File"},
      {"", nullptr, "f.txt", "get f.txt", "Enter replacement value for File"},
      // Values may hold references of their own, resolved by later passes.
      {"", "<Dir>/<Name>", nullptr, "get /tmp/x", ""},
      {"", "a>b", nullptr, "get a>b", ""},
      {"", "a<b", nullptr, "get a<b", ""},
  };
  // Overrides, table and answers are all reset before StartRun, because the run reads them when it
  // starts. "::x" shows a doubled colon giving a literal ":x" instead of a prompt, and a lone ":"
  // asks with the default prompt text.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.startup) + " / " + (c.stored ? c.stored : "(none)"));
    params.aliasOverrides.clear();
    if (*c.startup) params.aliasOverrides.push_back(c.startup);
    Store().EraseSection("Alias");
    Alias("Dir", "/tmp");
    Alias("Name", "x");
    if (c.stored) Alias("File", c.stored);
    dialogs.inputs.clear();
    // An answer is queued only for cases that expect a prompt, so an unexpected prompt has no
    // answer to take.
    if (c.answer) dialogs.inputAnswers.push_back(ScriptedDialogs::Ok(c.answer));
    StartRun();
    EXPECT_EQ(Sub("get <File>"), c.expected);
    EXPECT_EQ(state.runStatus, rsGoOn);
    if (*c.prompt) {
      ASSERT_EQ(dialogs.inputs.size(), 1u);
      EXPECT_EQ(dialogs.inputs[0].caption, "Enter alias value");
      EXPECT_EQ(dialogs.inputs[0].prompt, c.prompt);
      EXPECT_EQ(dialogs.inputs[0].defaultText, "");
    } else {
      EXPECT_TRUE(dialogs.inputs.empty());
    }
    dialogs.inputAnswers.clear();
  }
}

// The cases expect an override to match only the exact name between "<" and ">", in either letter
// case, to keep everything after its first "=", and, when several match, to use the first.
TEST_F(AliasSubstitution, StartUpEntryAnswersOnlyForTheWholeNameBeforeItsFirstEqualsSign) {
  struct Case {
    std::vector<std::string> entries;
    const char* expected;
  } cases[] = {
      {{"|<file>=b.txt"}, "get b.txt"},
      {{"<File>=b.txt"}, "get b.txt"},  // the leading bar is optional
      {{"|<File>=x=y"}, "get x=y"},
      // Names that only look alike, and a value holding another entry's shape.
      {{"|<Files>=b.txt", "|<Fil>=c.txt"}, "get a.txt"},
      {{"|<File >=b.txt", "|< File>=c.txt", "|File=d.txt"}, "get a.txt"},
      {{"|<Other>=<File>=b.txt"}, "get a.txt"},
      {{"|<Other>=1", "|<FILE>=b.txt", "|<File>=c.txt"}, "get b.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries.front());
    params.aliasOverrides = c.entries;
    Store().EraseSection("Alias");
    Alias("File", "a.txt");
    StartRun();
    EXPECT_EQ(Sub("get <File>"), c.expected);
    EXPECT_TRUE(dialogs.inputs.empty());
  }
}

// Within one run, the second Sub on the same line reuses the first answer, so only one prompt is
// recorded.
TEST_F(AliasSubstitution, PromptIsAskedOncePerRunAndAgainAfterAnEmptyFirstAnswer) {
  const std::string line = "put *.<:Enter local file extension (txt, exe, ...)>";
  StartRun();
  dialogs.inputAnswers = {ScriptedDialogs::Ok("txt")};
  EXPECT_EQ(Sub(line), "put *.txt");
  EXPECT_EQ(Sub(line), "put *.txt");
  ASSERT_EQ(dialogs.inputs.size(), 1u);
  EXPECT_EQ(dialogs.inputs[0].prompt, "Enter local file extension (txt, exe, ...)");

  // The next run starts afresh; an empty answer to an alias that had no entry
  // is asked again, and a second empty answer then counts as answered.
  dialogs.inputs.clear();
  StartRun();
  dialogs.inputAnswers = {ScriptedDialogs::Ok(""), ScriptedDialogs::Ok("")};
  // The first empty answer leaves the alias unanswered and the second Sub asks again. The second
  // empty answer counts, so the third Sub asks nothing and the total is 2.
  EXPECT_EQ(Sub(line), "put *.");
  EXPECT_EQ(Sub(line), "put *.");
  EXPECT_EQ(Sub(line), "put *.");
  EXPECT_EQ(dialogs.inputs.size(), 2u);
  EXPECT_EQ(state.runStatus, rsGoOn);
}

// An answer is used as typed: <NAME> also gives "Ann", not "ANN", and the three references share
// one prompt.
TEST_F(AliasSubstitution, OneAnswerServesBothLetterCasesOfAName) {
  Alias("Name", ":Your name");
  StartRun();
  dialogs.inputAnswers = {ScriptedDialogs::Ok("Ann")};
  EXPECT_EQ(Sub("<name> <NAME> <name>"), "Ann Ann Ann");
  EXPECT_EQ(dialogs.inputs.size(), 1u);
}

// Case shaping follows the stored name here, not the reference: "EXT" gives TXT for <ext>, "dir"
// gives up for <Dir>, and "Mixed" keeps AbC. "2_0" has no letters, so it shapes like a capitals
// name.
TEST_F(AliasSubstitution, StoredNameCaseShapesTheValueFromTheTable) {
  Alias("EXT", "Txt");
  Alias("dir", "Up");
  Alias("Mixed", "AbC");
  Alias("2_0", "aBc");  // no letters at all: as a name of capitals
  StartRun();
  EXPECT_EQ(Sub("<ext> <Dir> <MIXED> <2_0>"), "TXT up AbC ABC");
}

// Cancel removes the cancelled reference, sets rsKeepWindow, and stops further substitution, so
// <:Other> stays and is never asked.
TEST_F(AliasSubstitution, CancelledPromptRemovesTheReferenceAndKeepsTheWindow) {
  StartRun();
  dialogs.inputAnswers = {ScriptedDialogs::Cancelled()};
  EXPECT_EQ(Sub("get <:Which file> now <:Other>"), "get  now <:Other>");
  EXPECT_EQ(state.runStatus, rsKeepWindow);
  EXPECT_EQ(dialogs.inputs.size(), 1u);  // nothing more is asked after a cancel
}

TEST_F(AliasSubstitution, BlanksInsideTheBracketsNameTheSameAlias) {
  Alias("X", "V");
  StartRun();
  EXPECT_EQ(Sub("get < X > <X>"), "get V V");
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(state.runStatus, rsGoOn);
}

// Modes ' ' and 'E' keep the window and 'R' and 'B' end the program, each after one OK-only error
// message. The reference left unresolved depends on where the limit stopped, so any of the three
// forms is accepted.
TEST_F(AliasSubstitution, CircularReferenceEndsAfterSixteenResolutions) {
  struct Case {
    char runMode;
    unsigned char status;
  } cases[] = {{' ', rsKeepWindow}, {'E', rsKeepWindow}, {'R', rsEndProgram}, {'B', rsEndProgram}};
  Alias("X", "<X>");
  Alias("A", "<B>");
  Alias("B", "<A>");
  for (const Case& c : cases) {
    // Binding by value turns each literal into a std::string for the trace and for CircularText.
    for (const std::string line : {"get <X>", "get <A>"}) {
      SCOPED_TRACE(std::string(1, c.runMode) + " " + line);
      state.runMode = c.runMode;
      dialogs.shown.clear();
      StartRun();
      const std::string result = Sub(line);
      EXPECT_TRUE(result == "get <X>" || result == "get <A>" || result == "get <B>") << result;
      EXPECT_EQ(state.runStatus, c.status);
      ASSERT_EQ(dialogs.shown.size(), 1u);
      EXPECT_EQ(dialogs.shown[0].caption, "Circular reference");
      EXPECT_EQ(dialogs.shown[0].kind, MsgKind::Error);
      EXPECT_EQ(dialogs.shown[0].buttons, static_cast<unsigned>(mbOK));
      EXPECT_EQ(dialogs.shown[0].text, CircularText(line));
    }
  }
}

// The cases put the limit at 16 resolutions: 15 distinct aliases pass and 16 are reported. Both
// <ADDR><ADDR> and <x><X> count as two, so 13 plus either pair passes and 14 plus either is
// reported.
TEST_F(AliasSubstitution, FifteenResolutionsPassAndSixteenAreReported) {
  for (int i = 1; i <= 16; ++i) Alias("a" + std::to_string(i), "v" + std::to_string(i));
  Alias("x", "lo");
  // refs(3) yields "<a1><a2><a3>" and vals(3) yields "v1v2v3", matching the a1..a16 aliases stored
  // above.
  auto refs = [](int n) {
    std::string line;
    for (int i = 1; i <= n; ++i) line += "<a" + std::to_string(i) + ">";
    return line;
  };
  auto vals = [](int n) {
    std::string line;
    for (int i = 1; i <= n; ++i) line += "v" + std::to_string(i);
    return line;
  };
  struct Case {
    std::string line;
    std::string expected;
    bool reported;
  } cases[] = {
      {refs(15), vals(15), false},
      {refs(16), vals(16), true},
      {refs(13) + "<ADDR><ADDR>", vals(13) + "FTP.EXAMPLEFTP.EXAMPLE", false},
      {refs(14) + "<ADDR><ADDR>", vals(14) + "FTP.EXAMPLEFTP.EXAMPLE", true},
      // <x> and <X> are two resolutions, each form replaced in its own pass.
      {refs(13) + "<x><X>", vals(13) + "lolo", false},
      {refs(14) + "<x><X>", vals(14) + "lolo", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    dialogs.shown.clear();
    StartRun();
    EXPECT_EQ(Sub(c.line), c.expected);
    EXPECT_EQ(dialogs.shown.size(), c.reported ? 1u : 0u);
    // The report sets rsKeepWindow because the fixture's run mode is left as is here. A passing
    // line keeps rsGoOn.
    EXPECT_EQ(state.runStatus, c.reported ? rsKeepWindow : rsGoOn);
  }
}

// The fixture's clock stands at 2026-03-05 14:07. "#Y" is the day of the year, 31 + 28 + 5 = 64,
// printed as 064. A quoted "#Y" stays literal, and blanks after the comma and before ">" are
// dropped.
TEST_F(AliasSubstitution, DateAliasesAreComputedOncePerRun) {
  StartRun();
  struct Case {
    const char* line;
    const char* expected;
  } cases[] = {
      {"<DATE,yymmdd>", "260305"},
      {"<DATE,yyyy#Y>", "2026064"},
      {"<date, \"#Y\"yy >", "#Y26"},
      {"<Date,dddd hh:mm>", "Thursday 14:07"},
  };
  for (const Case& c : cases) EXPECT_EQ(Sub(c.line), c.expected) << c.line;

  // A later line in the same run reuses the value; the next run computes anew.
  clock.now.tm_mday = 8;
  EXPECT_EQ(Sub("<DATE,yymmdd>"), "260305");
  StartRun();
  EXPECT_EQ(Sub("<DATE,yymmdd>"), "260308");
  // On 2026-03-08, a Sunday, "#W" gives 1, so weeks here count from Sunday.
  EXPECT_EQ(Sub("<DATE,#W>"), "1");  // a Sunday
  EXPECT_TRUE(dialogs.inputs.empty());
}

// A stored value of the form "DATE, pattern" is formatted again at every use, so the mid-run clock
// change shows up, unlike a direct <DATE,...> reference.
TEST_F(AliasSubstitution, DateHeldAsAValueIsComputedAtEachUse) {
  Alias("Stamp", "DATE, yymmdd");
  StartRun();
  EXPECT_EQ(Sub("get <Stamp>"), "get 260305");
  clock.now.tm_mday = 6;
  EXPECT_EQ(Sub("get <Stamp>"), "get 260306");
}

// Mode 'R' never shows the prompt: the reference is removed, the run ends, and one "Run
// validation" message quotes the line. Mode 'B' asks as usual.
TEST_F(AliasSubstitution, UnattendedRunRefusesPromptsButUnattendedViewAsks) {
  const std::string line = "get <:Which file>";
  state.runMode = 'R';
  StartRun();
  EXPECT_EQ(Sub(line), "get ");
  EXPECT_EQ(state.runStatus, rsEndProgram);
  EXPECT_TRUE(dialogs.inputs.empty());
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].caption, "Run validation");
  EXPECT_EQ(dialogs.shown[0].text, PromptInRunText(line));

  // An alias with no value anywhere is a prompt too.
  dialogs.shown.clear();
  StartRun();
  Sub("get <Nowhere>");
  EXPECT_EQ(state.runStatus, rsEndProgram);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, PromptInRunText("get <Nowhere>"));

  dialogs.shown.clear();
  state.runMode = 'B';
  StartRun();
  dialogs.inputAnswers = {ScriptedDialogs::Ok("a.txt")};
  EXPECT_EQ(Sub(line), "get a.txt");
  EXPECT_EQ(state.runStatus, rsGoOn);
  EXPECT_TRUE(dialogs.shown.empty());
}

// With logFile set, the unattended message goes to that file and no dialog is recorded.
TEST_F(AliasSubstitution, UnattendedMessagesGoToTheLogWhenOneIsSet) {
  state.runMode = 'R';
  state.logFile = dir.File("ostrel.log");
  StartRun();
  Sub("get <:Which file>");
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_NE(dir.Read("ostrel.log").find("results in user prompt"), std::string::npos);
}

using RunPassword = ScriptFixture;

// Only the first reference in a run gets the stored password, shaped by the reference's letter
// case ("<PASSWORD>" gives S3CRET). Later references are dropped and the line is trimmed ("  pass
// <Password> " gives "pass"). Each StartRun resets this.
TEST_F(RunPassword, FirstReferenceReceivesThePasswordLaterOnesAreDropped) {
  Store().WriteString("Password", "My site", "s3cret");
  StartRun();
  EXPECT_EQ(Sub("<PASSWORD>"), "S3CRET");
  EXPECT_EQ(Sub("  pass <Password> "), "pass");
  StartRun();
  EXPECT_EQ(Sub("<Password>"), "s3cret");
  StartRun();
  EXPECT_EQ(Sub("<password>"), "s3cret");
  EXPECT_EQ(dialogs.passwordPrompts, 0);
}

// With false as Sub's second argument, a password reference is left as written but still sets
// PasswordSeen. A later pass then drops it, as the second line shows.
TEST_F(RunPassword, KeptForViewingAndDroppedOnTheNextPass) {
  Store().WriteString("Password", "My site", "pw");
  Alias("Y", "WHY");
  StartRun();
  // The kept reference is first: the passes end and <Y> stays for later.
  EXPECT_EQ(Sub("<PASSWORD> <Y>", false), "<PASSWORD> <Y>");
  EXPECT_TRUE(aliases.PasswordSeen());
  StartRun();
  // <Y> comes first; by the next pass the flag is set and the reference goes.
  EXPECT_EQ(Sub("x <Y> <PASSWORD>", false), "x WHY");
}

// A stored value of "<PASSWORD>" counts as having none and asks. The typed answer is used unshaped
// ("Typed"). Cancel keeps the reference and the window, mode 'B' goes on with nothing, and mode
// 'R' asks nobody and ends.
TEST_F(RunPassword, AskedWhenNoneIsKnown) {
  struct Case {
    char runMode;
    const char* stored;
    std::vector<TextAnswer> answers;
    const char* expected;
    unsigned char status;
    int prompts;
  } cases[] = {
      {' ', "", {ScriptedDialogs::Ok("typed")}, "pass typed", rsGoOn, 1},
      {' ', "<PASSWORD>", {ScriptedDialogs::Ok("Typed")}, "pass Typed", rsGoOn, 1},
      {' ', "", {ScriptedDialogs::Ok("")}, "pass ", rsGoOn, 1},
      {' ', "", {ScriptedDialogs::Cancelled()}, "pass <Password>", rsKeepWindow, 1},
      // Nobody to send back to the window in an unattended view: go on.
      {'B', "", {ScriptedDialogs::Cancelled()}, "pass ", rsGoOn, 1},
      {'R', "", {}, "pass <Password>", rsEndProgram, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.runMode) + " " + c.stored);
    state.runMode = c.runMode;
    // Writing each case's value, even "", replaces the previous case's password.
    Store().WriteString("Password", "My site", c.stored);
    dialogs.passwordPrompts = 0;
    dialogs.shown.clear();
    dialogs.passwordAnswers.assign(c.answers.begin(), c.answers.end());
    StartRun();
    EXPECT_EQ(Sub("pass <Password>"), c.expected);
    EXPECT_EQ(state.runStatus, c.status);
    EXPECT_EQ(dialogs.passwordPrompts, c.prompts);
    if (c.runMode == 'R') {
      ASSERT_EQ(dialogs.shown.size(), 1u);
      EXPECT_EQ(dialogs.shown[0].caption, "Run validation");
      EXPECT_EQ(dialogs.shown[0].text, kPasswordInRunText);
    } else {
      EXPECT_TRUE(dialogs.shown.empty());
    }
  }
}

// SetStartupPassword reports true for a non-empty password and false for an empty one. The
// start-up password wins over the stored one and needs no prompt even in mode 'R'.
TEST_F(RunPassword, StartUpPasswordIsUsedWithoutAsking) {
  Store().WriteString("Password", "My site", "stored");
  state.runMode = 'R';
  EXPECT_TRUE(aliases.SetStartupPassword("DbYkkotnfh"));
  StartRun();
  EXPECT_EQ(values.runPassword, "DbYkkotnfh");
  EXPECT_EQ(Sub("<Password>"), "DbYkkotnfh");
  EXPECT_EQ(state.runStatus, rsGoOn);
  EXPECT_FALSE(aliases.SetStartupPassword(""));
}

// The cases expect PrepareRunPassword to resolve alias references in the stored password, shaped
// by the stored name's case ("<Mail>" on "MAIL" gives capitals). Password references become a
// literal "<Password>", other characters stay untouched, and an empty value returns false.
TEST_F(RunPassword, StoredPasswordMayBeBuiltFromAliases) {
  struct Case {
    const char* stored;
    const char* prepared;
    bool result;
  } cases[] = {
      {"<EMail>", "me@example.org", true},
      {"x<Mail>", "xME@EXAMPLE.ORG", true},
      {"pre<PASSWORD>", "pre<Password>", true},
      {"<Password>", "<Password>", true},
      {"ab%%%cd", "ab%%%cd", true},  // a password's own characters are never touched
      {"", "", false},
  };
  Alias("EMail", "me@example.org");
  Alias("MAIL", "me@example.org");
  for (const Case& c : cases) {
    Store().WriteString("Password", "My site", c.stored);
    // The aliases are reloaded and the seen flag is cleared by hand, since no StartRun happens in
    // this loop. Preparing must then leave PasswordSeen false.
    aliases.ClearPasswordSeen();
    aliases.LoadRunAliases();
    EXPECT_EQ(aliases.PrepareRunPassword("My site"), c.result) << c.stored;
    EXPECT_EQ(values.runPassword, c.prepared) << c.stored;
    EXPECT_FALSE(aliases.PasswordSeen()) << c.stored;
  }
}

// StartRun itself prepares the password, so the circular reference inside it is reported before
// any Sub. The message quotes "<Password>", never the stored text.
TEST_F(RunPassword, MessagesAboutAStoredPasswordDoNotQuoteIt) {
  Alias("X", "<X>");
  Store().WriteString("Password", "My site", "hunter2<X>");
  StartRun();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text.find("hunter2"), std::string::npos);
  EXPECT_EQ(dialogs.shown[0].text, CircularText("<Password>"));
}

}  // namespace
}  // namespace ostrel::test
