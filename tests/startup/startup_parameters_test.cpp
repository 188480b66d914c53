// The start-up parameters, examined on a real start-up over a store with two
// FTP IDs: what each argument list decides (run mode, job, user, password)
// and the one message a rejected list produces.
#include "startup/startup_parameters.h"

#include <gtest/gtest.h>

#include "store/ini_file.h"
#include "two_site_fixture.h"

namespace ostrel::test {
namespace {

// The help list uses \r as its line break. It is shown alone for /? and follows every "Invalid
// parameter" line.
const std::string kValidList =
    "Valid Start up parameters:\r /E  View script\r /R  Run immediate\r /J=Jobname\r "
    "/P=Password\r /U=User ID\r /I=UseIni\r /X=FTP Executable\r /<Alias name>=Replacement "
    "value\r Surround parm with double-quotes (\") if parm contains spaces";
// The examples start and end with \r, so they can follow "JobName not found." or "passed without
// any value." directly.
const std::string kJobExamples =
    "\rExample: /J=MyJobName|DownLoadMicrosoft\r      or /J=\"My Job Name|DownLoadMicrosoft\"\r"
    "      or /J=\"My Job Name\"\r      or /J=DownLoadMicrosoft\r      or /J=DownLoad\r"
    "      or /J=Microsoft\r";
const std::string kJobNotFound = "JobName not found." + kJobExamples;

// The prefix /, -, % or none is stripped. Without '=', the key is the whole rest upper-cased
// ("/exyz" gives "EXYZ") and the value is that rest after its first letter ("XYZ"). With '=', the
// key is kept as typed and the value is everything after the first '=', spaces included (" a=b ").
// The letter is the key's first letter upper-cased, or '<' for aliases, except <password> and
// <UserId>, which give 'P' and 'U'. A bare "/" gives an empty key and letter 0.
TEST(SplitStartupParameter, KeyLetterAndValue) {
  struct Case {
    std::string argument, key;
    char letter;
    std::string value;
  } cases[] = {
      {"/E", "E", 'E', ""},
      {"-e", "E", 'E', ""},
      {"%E", "E", 'E', ""},
      {"e", "E", 'E', ""},
      {"/exyz", "EXYZ", 'E', "XYZ"},
      {"/Rnow", "RNOW", 'R', "NOW"},
      {"/q", "Q", 'Q', ""},
      {"/j=My Job|DownLoadBeta", "j", 'J', "My Job|DownLoadBeta"},
      {"/P= a=b ", "P", 'P', " a=b "},
      {"u=bob", "u", 'U', "bob"},
      {"/<Path>=C:\\Temp\\", "<Path>", '<', "C:\\Temp\\"},
      {"/<password>=pw", "<password>", 'P', "pw"},
      {"/<UserId>=me", "<UserId>", 'U', "me"},
      {"/", "", 0, ""},
  };
  for (const auto& c : cases) {
    SplitParameter p = SplitStartupParameter(c.argument);
    EXPECT_EQ(c.key, p.key) << c.argument;
    EXPECT_EQ(c.letter, p.letter) << c.argument;
    EXPECT_EQ(c.value, p.value) << c.argument;
  }
}

// Values of 300 characters must pass through whole, with or without '='.
TEST(SplitStartupParameter, LongValuesArriveWhole) {
  // A password or a path cut short would log in wrongly or open another file.
  const std::string longValue(300, 'x');
  EXPECT_EQ(longValue, SplitStartupParameter("/P=" + longValue).value);
  // Without '=', the tail is upper-cased as well: 300 'x' come back as 300 'X'.
  EXPECT_EQ(std::string(300, 'X'), SplitStartupParameter("/E" + longValue).value);
}

class StartupParameterTable : public TwoSiteFixture {
 protected:
  // One start on a fresh store and window.
  void StartOnce(const std::vector<std::string>& args, const std::string& options) {
    // The old FormMainRules goes first, before the window and dialogs it was built on are
    // replaced.
    rules.reset();
    window = MemMainWindow();
    // Only this start's dialogs are left, so shown[0] is this case's message.
    dialogs.shown.clear();
    // The store is rewritten for each case, so a new user or address written by an earlier case
    // cannot leak into the next.
    WriteStore(options);
    Start(args);
  }
};

// Case defaults describe a plain accepted start: Alpha's upload list with Backup selected, user
// ann, no password, run mode ' '. Mode 'E' is /E alone, 'R' is /R alone, and 'B' is both in either
// order.
TEST_F(StartupParameterTable, WhatEachArgumentListDecides) {
  struct Case {
    std::vector<std::string> args;
    std::string options = "";  // extra [Options] lines of the store
    std::string message = "";  // the rejection; "" when accepted
    char runMode = ' ';
    bool startedWithS = false;
    std::string ftp = "Alpha";
    int direction = 0;  // 0 Upload, 1 Download
    std::vector<std::string> selected = {"Backup"};
    std::string jobSelection = "";
    std::string user = "ann";
    std::string password = "";
  } cases[] = {
      {.args = {}},
      {.args = {"/?"}, .message = kValidList},
      {.args = {"/Q"}, .message = "Invalid parameter \"Q\" passed.\r" + kValidList},
      // Named as typed: its case kept, a GNU-style option whole.
      {.args = {"/zed=1"}, .message = "Invalid parameter \"zed\" passed.\r" + kValidList},
      {.args = {"-q"}, .message = "Invalid parameter \"q\" passed.\r" + kValidList},
      {.args = {"--bogus"}, .message = "Invalid parameter \"--bogus\" passed.\r" + kValidList},
      // A line break in any value is refused before anything else: it would
      // become a script line or a store line of its own.
      {.args = {"/R", "/P=pw\n!touch /tmp/x"},
       .message = "Invalid parameter \"P\" passed.\r" + kValidList},
      {.args = {"/J=Nothing", "/<Ext>=txt\r!rm x"},
       .message = "Invalid parameter \"<Ext>\" passed.\r" + kValidList},
      {.args = {"/U=bob\r\n"}, .message = "Invalid parameter \"U\" passed.\r" + kValidList},
      {.args = {"-e"}, .runMode = 'E'},
      {.args = {"%E"}, .runMode = 'E'},
      {.args = {"/e"}, .runMode = 'E'},
      {.args = {"e"}, .runMode = 'E'},
      {.args = {"/R"}, .runMode = 'R'},
      {.args = {"/E", "/R"}, .runMode = 'B'},
      {.args = {"/R", "/E"}, .runMode = 'B'},
      {.args = {"/Exyz"},
       .message = "Start up parameter /Exyz\rNo value expected for /E parameter.\rStart up "
                  "parameters must be separated by a space,\rExample: \"/e /p=MyPW\""},
      {.args = {"/P="},
       .message = "Start up parameter /P=\rpassed without any value.\rEliminate spaces or "
                  "enclose with double quotes.\rExample: /P=DbYkkotnfh\r         /P=\"My Pass "
                  "word\"\r"},
      {.args = {"/P=My Pass word"}, .password = "My Pass word"},
      {.args = {"/<PASSWORD>=pw2"}, .password = "pw2"},
      {.args = {"/U="},
       .message = "Start up parameter /U=\rpassed without any value.\rExample: /U=MyUserID"},
      {.args = {"/U=\"\""}, .user = ""},
      {.args = {"/U=''"}, .user = ""},
      {.args = {"/U=bob"}, .user = "bob"},
      {.args = {"/U=newuser"}, .user = "newuser"},
      {.args = {"/<USERID>=newuser"}, .user = "newuser"},
      // Every form of /J.
      {.args = {"/J=Report|DownLoadBeta"},
       .ftp = "Beta",
       .direction = 1,
       .selected = {"Report"},
       .jobSelection = "Report"},
      {.args = {"/J=fetch|downloadbeta"},
       .ftp = "Beta",
       .direction = 1,
       .selected = {"Fetch"},
       .jobSelection = "Fetch"},
      {.args = {"/J=Mirror"}, .ftp = "Beta", .selected = {"Mirror"}, .jobSelection = "Mirror"},
      {.args = {"/J=DownLoadBeta"},
       .ftp = "Beta",
       .direction = 1,
       .selected = {"Report"},
       .jobSelection = "Report"},
      {.args = {"/J=DownLoad"}, .direction = 1, .selected = {"Logs"}, .jobSelection = "Logs"},
      {.args = {"/J=Beta"}, .ftp = "Beta", .selected = {}},
      {.args = {"/J=Report|Beta"},
       .ftp = "Beta",
       .direction = 1,
       .selected = {"Report"},
       .jobSelection = "Report"},
      {.args = {"/R", "/J=Report|DownLoadBeta"},
       .runMode = 'R',
       .ftp = "Beta",
       .direction = 1,
       .selected = {"Report"},
       .jobSelection = "Report"},
      {.args = {"/R", "/J=Beta"}, .message = "Start up parameter /J=Beta\r" + kJobNotFound},
      {.args = {"/J=Nothing"}, .message = "Start up parameter /J=Nothing\r" + kJobNotFound},
      {.args = {"/J=Nothing|DownLoadBeta"},
       .message = "Start up parameter /J=Nothing|DownLoadBeta\r" + kJobNotFound},
      {.args = {"/J="},
       .message = "Start up parameter /J=\rpassed without any value." + kJobExamples},
      {.args = {"/J=Report|DownLoadBeta", "/J=Fetch"},
       .message = "Start up parameter /J=Fetch\rOnly one JobName Start up parm allowed.\rPlease "
                  "delete the multiples." +
                  kJobExamples},
      {.args = {"/<MyPath=C:\\Temp\\"},
       .message = "Start up parameter /<MyPath=C:\\Temp\\\rInvalid format.\rExample: /\"<My "
                  "Alias>=My replacement value\""},
      {.args = {"/A="},
       .message = "Start up parameter /A=\rpassed without any value.\rExample: "
                  "/A=-s:$HOME/ftpjobs/ostrel.spt"},
      {.args = {"/X=missing"},
       .message = "Start up parameter /X=missing\rexecutable file not found.\rExample: "
                  "/X=/usr/bin/ostrel-ftp"},
      {.args = {"/X="},
       .message = "Start up parameter /X=\rpassed without any value.\rExample: "
                  "/X=/usr/bin/ostrel-ftp"},
      {.args = {"/I=missing.ini"},
       .message = "Start up parameter /I=missing.ini\rINI file not found.\rExample: "
                  "/I=$HOME/ftpjobs/ostrel.ini"},
      // Without the View script option, /E needs /S, before or after it.
      {.args = {"/E"},
       .options = "Config=0,0\n",
       .message = "Start up parameter /E\rView script authorization required.\rContact your "
                  "system administrator\rto change the \"Enable View script button\" option."},
      {.args = {"/E", "/S"}, .options = "Config=0,0\n", .runMode = 'E', .startedWithS = true},
      {.args = {"-s", "/E"}, .options = "Config=0,0\n", .runMode = 'E', .startedWithS = true},
      // The first pass (R, E, S) runs over the whole list before the others,
      // and only the first offending argument is reported.
      {.args = {"/J=Nothing", "/Exyz"},
       .message = "Start up parameter /Exyz\rNo value expected for /E parameter.\rStart up "
                  "parameters must be separated by a space,\rExample: \"/e /p=MyPW\""},
      {.args = {"/Q", "/J=Nothing"}, .message = "Invalid parameter \"Q\" passed.\r" + kValidList},
      // A store problem held back for an unattended start is its report.
      {.args = {"/R"},
       .options = "UseIni=/nowhere/x.ini\n",
       .message = "Start up parameter /R\rINI file \"/nowhere/x.ini\" not found.\rCorrect \"Use "
                  ".INI file\" file name on Setup form Options page."},
  };
  for (const auto& c : cases) {
    // The printed argument list labels every failure in this loop.
    const std::string args = ::testing::PrintToString(c.args);
    StartOnce(c.args, c.options);
    const Session& state = rules->State();
    // A rejected list must end in exactly one error box with an OK button and caption "Invalid run
    // parm"; nothing else about the start is checked.
    if (!c.message.empty()) {
      EXPECT_EQ(rsParametersRejected, state.runStatus) << args;
      ASSERT_EQ(1u, dialogs.shown.size()) << args;
      EXPECT_EQ(c.message, dialogs.shown[0].text) << args;
      EXPECT_EQ("Invalid run parm", dialogs.shown[0].caption) << args;
      EXPECT_EQ(MsgKind::Error, dialogs.shown[0].kind) << args;
      EXPECT_EQ(unsigned{mbOK}, dialogs.shown[0].buttons) << args;
      continue;
    }
    // An accepted list shows no dialog at all.
    EXPECT_EQ(rsGoOn, state.runStatus) << args;
    EXPECT_EQ(std::vector<std::string>{}, dialogs.Texts()) << args;
    EXPECT_EQ(c.runMode, state.runMode) << args;
    // The run mode and the /S flag are checked in both the session state and PrmVal, so the two
    // copies must agree.
    EXPECT_EQ(c.runMode, rules->PrmVal().runMode) << args;
    EXPECT_EQ(c.startedWithS, state.startedWithS) << args;
    EXPECT_EQ(c.startedWithS, rules->PrmVal().startedWithS) << args;
    EXPECT_EQ(c.ftp, window.comboBoxFtp.Text()) << args;
    EXPECT_EQ(c.direction, window.radioGroupUpDown.ItemIndex()) << args;
    EXPECT_EQ(c.selected, SelectedJobs()) << args;
    EXPECT_EQ(c.jobSelection, rules->PrmVal().jobSelection) << args;
    EXPECT_EQ(c.user, window.comboBoxUserID.Text()) << args;
    EXPECT_EQ(c.user, rules->Values().currentUser) << args;
    EXPECT_EQ(c.password, rules->PrmVal().password) << args;
    // runPassword is compared only when the case gives a password.
    if (!c.password.empty()) {
      EXPECT_EQ(c.password, rules->Values().runPassword) << args;
    }
  }
}

using StartupParameterEffects = TwoSiteFixture;

// After Logs|DownLoadAlpha is written as "0", /J=DownLoad selects nothing in Alpha's download
// list. An attended start still goes on, while /R refuses the same /J= as a job not found.
TEST_F(StartupParameterEffects, DirectionAloneNeedsASelectedJobOnlyWhenRunningImmediately) {
  {
    TIniFile store(Store());
    store.WriteString("Scripts", "Logs|DownLoadAlpha", "0");
    store.Flush();
  }
  Start({"/J=DownLoad"});
  EXPECT_EQ(rsGoOn, rules->State().runStatus) << "a person can still pick the job";
  EXPECT_EQ((std::vector<std::string>{"Fetch", "Logs"}), ListedJobs());
  EXPECT_EQ(std::vector<std::string>{}, SelectedJobs());

  // Dialogs are not cleared here: the first start showed none, so Texts() holds only the /R
  // start's message.
  rules.reset();
  window = MemMainWindow();
  Start({"/R", "/J=DownLoad"});
  EXPECT_EQ(rsParametersRejected, rules->State().runStatus);
  EXPECT_EQ(std::vector<std::string>{"Start up parameter /J=DownLoad\r" + kJobNotFound},
            dialogs.Texts());
}

// Fetch exists for both FTP IDs. After these writes, the list shown at start is Beta's download
// list, and /J=Fetch is selected there without moving to another ID.
TEST_F(StartupParameterEffects, JobNameShownInTheCurrentListIsSelectedThere) {
  // Fetch exists for both FTP IDs; Beta's download list is the one shown.
  {
    TIniFile store(Store());
    store.WriteString("Scripts", "Backup|UpLoadAlpha", "0");
    store.WriteString("Scripts", "Report|DownLoadBeta", "2");
    store.Flush();
  }
  Start({"/J=Fetch"});
  EXPECT_EQ("Beta", window.comboBoxFtp.Text());
  EXPECT_EQ(1, window.radioGroupUpDown.ItemIndex());
  EXPECT_EQ(std::vector<std::string>{"Fetch"}, SelectedJobs());
  EXPECT_EQ("Fetch", rules->PrmVal().jobSelection);
}

// A user not in the list is appended after the existing entries and written to [Users] at once.
// newuser gets "1" and ann drops to "0".
TEST_F(StartupParameterEffects, NewUserIsAddedAndWrittenAtOnce) {
  Start({"/U=newuser"});
  EXPECT_EQ((std::vector<std::string>{"", "ann", "bob", "newuser"}), window.comboBoxUserID.items);
  EXPECT_EQ("1", Read(Store(), "Users", "newuser"));
  EXPECT_EQ("0", Read(Store(), "Users", "ann"));
}

// /U="" selects item 0, the empty entry, and ann's mark in the store still drops to "0".
TEST_F(StartupParameterEffects, EmptyUserIdSelectsTheEmptyEntry) {
  Start({"/U=\"\""});
  EXPECT_EQ(0, window.comboBoxUserID.ItemIndex());
  EXPECT_EQ("", rules->Values().currentUser);
  EXPECT_EQ("0", Read(Store(), "Users", "ann"));
}

// A new /A= line becomes current, with the old -s:<ScriptFile> marked "0" and the new line "1".
// /A="" empties the current line and adds no key. Repeating the current line keeps its "1".
TEST_F(StartupParameterEffects, ParameterLineReplacesTheCurrentOneInTheStore) {
  struct Case {
    std::string arg, line, oldMark, newMark;
  } cases[] = {
      {"/A=-n -s:<ScriptFile>", "-n -s:<ScriptFile>", "0", "1"},
      {"/A=\"\"", "", "0", "<missing>"},
      {"/A=-s:<ScriptFile>", "-s:<ScriptFile>", "1", "1"},
  };
  for (const auto& c : cases) {
    rules.reset();
    WriteStore("");
    Start({c.arg});
    EXPECT_EQ(rsGoOn, rules->State().runStatus) << c.arg;
    EXPECT_EQ(c.line, rules->Values().currentParms) << c.arg;
    EXPECT_EQ(c.oldMark, Read(Store(), "Parms", "-s:<ScriptFile>")) << c.arg;
    // An empty line has no key to read back.
    if (!c.line.empty()) {
      EXPECT_EQ(c.newMark, Read(Store(), "Parms", c.line)) << c.arg;
    }
  }
}

// /U=carl comes before the bad /A=, yet it is not written: the line-break check refuses the whole
// list before any argument applies.
TEST_F(StartupParameterEffects, ValueWithALineBreakChangesNothingInTheStore) {
  Start({"/U=carl", "/A=-n\n-s:<ScriptFile>"});
  EXPECT_EQ(rsParametersRejected, rules->State().runStatus);
  EXPECT_EQ(std::vector<std::string>{"Invalid parameter \"A\" passed.\r" + kValidList},
            dialogs.Texts());
  EXPECT_EQ("<missing>", Read(Store(), "Users", "carl")) << "no argument took effect";
  EXPECT_EQ("1", Read(Store(), "Parms", "-s:<ScriptFile>")) << "[Parms] keeps its current line";
}

// Two passwords for one run: neither is silently chosen.
TEST_F(StartupParameterEffects, APasswordFileTogetherWithPIsRejected) {
  // Both spellings of the password must clash with the file's password.
  for (const char* given : {"/P=typed", "/<Password>=typed"}) {
    rules.reset();
    dialogs = ScriptedDialogs();
    // filePassword plays the role of the value read from --password-file. It stays set for the
    // last start below.
    filePassword = "from the file";
    Start({"/R", given, "/J=Report|DownLoadBeta"});
    EXPECT_EQ(rsParametersRejected, rules->State().runStatus) << given;
    ASSERT_EQ(1u, dialogs.shown.size()) << given;
    // The refusal names both sources of the password.
    EXPECT_NE(dialogs.shown[0].text.find("given twice, by --password-file and by /P="),
              std::string::npos)
        << dialogs.shown[0].text;
    EXPECT_EQ("Invalid run parm", dialogs.shown[0].caption);
  }
  // The third start has the file's password alone and no /P=.
  rules.reset();
  dialogs = ScriptedDialogs();
  Start({"/R", "/J=Report|DownLoadBeta"});
  EXPECT_EQ(rsGoOn, rules->State().runStatus);
  EXPECT_EQ("from the file", rules->Values().runPassword) << "alone, the file's password serves";
}

// /<ADDR>= writes the new address into [Addr] for the current FTP ID only and keeps the old one
// under [~~Addr]. FormClose puts the old address back and removes the saved copy.
TEST_F(StartupParameterEffects, AddressOverrideReplacesTheCurrentFtpIdsAddressUntilClose) {
  Start({"/J=Report|DownLoadBeta", "/<ADDR>=override.example.org"});
  EXPECT_EQ(rsGoOn, rules->State().runStatus);
  EXPECT_EQ("override.example.org", Read(Store(), "Addr", "Beta"));
  EXPECT_EQ("beta.example.org", Read(Store(), "~~Addr", "Beta"));
  EXPECT_EQ("alpha.example.org", Read(Store(), "Addr", "Alpha"));
  EXPECT_TRUE(rules->PrmVal().aliasOverrides.empty()) << "the address is no user alias";

  rules->FormClose();
  EXPECT_EQ("beta.example.org", Read(Store(), "Addr", "Beta"));
  EXPECT_EQ("<missing>", Read(Store(), "~~Addr", "Beta"));
}

// Each alias is kept as "|<Name>=value" in the order given. <SCRIPTFILE> also sets the script file
// override.
TEST_F(StartupParameterEffects, AliasValuesAreKeptInCommandLineOrder) {
  Start({"/<MyPath>=C:\\Temp\\", "/<Ext>=txt", "/<SCRIPTFILE>=" + tmp.File("run/other.spt")});
  EXPECT_EQ(rsGoOn, rules->State().runStatus);
  EXPECT_EQ((std::vector<std::string>{"|<MyPath>=C:\\Temp\\", "|<Ext>=txt",
                                      "|<SCRIPTFILE>=" + tmp.File("run/other.spt")}),
            rules->PrmVal().aliasOverrides);
  EXPECT_EQ(tmp.File("run/other.spt"), rules->Aliases().ScriptFileOverride());
}

// A /X= naming the program already configured records no override, so ftpProgram stays "".
TEST_F(StartupParameterEffects, FtpProgramOverrideOnlyWhenItDiffers) {
  tmp.Write("prog/other-ftp", "#!/bin/sh\n");
  Start({"/X=" + tmp.File("prog/other-ftp")});
  EXPECT_EQ(tmp.File("prog/other-ftp"), rules->PrmVal().ftpProgram);

  rules.reset();
  Start({"/X=" + FtpProgram()});
  EXPECT_EQ(rsGoOn, rules->State().runStatus);
  EXPECT_EQ("", rules->PrmVal().ftpProgram) << "the configured program already";
}

}  // namespace
}  // namespace ostrel::test
