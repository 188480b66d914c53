// The start-up sequence on fresh directories: where the store is created,
// what it is filled with, and which store is chosen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "startup/search_list.h"
#include "startup/store_choice.h"
#include "startup_fixture.h"
#include "support/recording_runner.h"

namespace ostrel::test {
namespace {

using StartupSequence = StartupFixture;

// With no store anywhere, the first start creates one in the program folder, readable and writable
// by its owner alone.
TEST_F(StartupSequence, FreshStartCreatesStoreInProgramDirectoryWithEveryDefault) {
  Start();
  const std::string store = tmp.File("prog/ostrel.ini");
  ASSERT_TRUE(std::filesystem::exists(store));
  struct stat st {};
  ASSERT_EQ(0, stat(store.c_str(), &st));
  // Only the permission bits are compared, not the file type bits.
  EXPECT_EQ(0600u, st.st_mode & 0777u);

  struct Expect {
    const char* section;
    const char* key;
    std::string value;
  } expected[] = {
      {"Options", "UseIni", "<missing>"},  // empty means this file, wherever it is copied
      {"Users", "anonymous", "0"},
      {"Users", "guest", "0"},
      {"Users", "New User ID", "1"},
      // In each user's own script folder, never beside the program.
      {"Alias", "ScriptFile", "ostrel.spt"},
      {"Options", "RunJob", tmp.File("prog/ostrel-ftp")},
      {"Parms", "-s:<ScriptFile>", "1"},
      {"Options", "AutoExit", "0"},
      {"Options", "DeleteScript", "1"},
      {"Options", "AllowEmptyOpenClose", "0"},
      {"ScriptConstants", "Open0", "open <Addr>"},
      {"ScriptConstants", "Open1", "<UserID>"},
      {"ScriptConstants", "Open2", "<Password>"},
      {"ScriptConstants", "Close0", "! pause"},
      {"ScriptConstants", "Close1", "quit"},
      {"ScriptConstants", "Close2", "<missing>"},
      {"Options", "TestOnly", "<missing>"},
  };
  // Read gives "<missing>" for an absent key, so the keys a fresh store must not have are checked
  // the same way.
  for (const auto& e : expected)
    EXPECT_EQ(e.value, Read(store, e.section, e.key)) << e.section << "/" << e.key;

  // "New User ID" is the user marked "1", so it is the one shown.
  EXPECT_EQ("New User ID", window.comboBoxUserID.Text());
  EXPECT_EQ("", window.comboBoxUserID.Item(0)) << "the empty entry comes first";
  EXPECT_EQ("Ostrel", window.form.Caption());
  EXPECT_TRUE(window.form.defaultPosition) << "no placement saved yet";
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_FALSE(window.fileMenuSave.Visible());
  EXPECT_FALSE(window.editMenuUndo.Enabled());
}

// A current [Parms] line other than -s:<ScriptFile> gets the user-command opening and closing
// lines, with no password line. The line is read as a key: "-n -v=1" splits at '=' into key "-n
// -v" and value "1".
TEST_F(StartupSequence, OtherParameterLineGetsUserCommandDefaults) {
  tmp.Write("cwd/ostrel.ini", "[Parms]\n-n -v=1\n");
  Start();
  const std::string store = tmp.File("cwd/ostrel.ini");
  EXPECT_EQ("open <Addr>", Read(store, "ScriptConstants", "Open0"));
  EXPECT_EQ("user <UserID>", Read(store, "ScriptConstants", "Open1"));
  EXPECT_EQ("<missing>", Read(store, "ScriptConstants", "Open2"));
  EXPECT_EQ("lexec  pause", Read(store, "ScriptConstants", "Close0"));
  EXPECT_EQ("quit", Read(store, "ScriptConstants", "Close1"));
  EXPECT_EQ("-n -v", rules->Values().currentParms);
}

// Options already in the store win over defaults. With AllowEmptyOpenClose=1, no opening commands
// are added. Of a=0 and b=1, b is the current parameter line.
TEST_F(StartupSequence, ExistingOptionsAreKeptNotOverwritten) {
  tmp.Write("cwd/ostrel.ini",
            "[Options]\nAutoExit=1\nDeleteScript=0\nAllowEmptyOpenClose=1\nRunJob=/usr/bin/ftp\n"
            "TestOnly=1\n[Alias]\nScriptFile=/tmp/x.spt\n[Parms]\na=0\nb=1\n");
  Start();
  const std::string store = tmp.File("cwd/ostrel.ini");
  EXPECT_EQ("1", Read(store, "Options", "AutoExit"));
  EXPECT_EQ("0", Read(store, "Options", "DeleteScript"));
  EXPECT_EQ("<missing>", Read(store, "ScriptConstants", "Open0"))
      << "empty opening commands are allowed";
  EXPECT_EQ("/usr/bin/ftp", rules->Values().ftpProgram);
  EXPECT_EQ("/tmp/x.spt", rules->Values().scriptFile);
  EXPECT_EQ("b", rules->Values().currentParms);
  EXPECT_TRUE(rules->Values().testOnly);
}

// Without prog/ostrel-ftp, the program falls back to the ostrel.bat name beside itself, even
// though that file does not exist.
TEST_F(StartupSequence, FtpProgramFallsBackToTheProgramsOwnName) {
  std::filesystem::remove(tmp.File("prog/ostrel-ftp"));
  Start();
  EXPECT_EQ(tmp.File("prog/ostrel.bat"), rules->Values().ftpProgram)
      << "missing: the run offers to reassign it";
}

// When the working folder is the program folder, the list has three entries: both the program
// folder's repeat and its system subfolder drop out.
TEST_F(StartupSequence, SearchListSkipsProgramDirectoryWhenItIsTheCurrentOne) {
  EXPECT_EQ((std::vector<std::string>{tmp.File("cwd/"), tmp.File("prog/"), tmp.File("prog/system/"),
                                      tmp.File("config/"), tmp.File("etc/")}),
            BuildSearchList(paths));
  paths.currentDir = paths.programDir;
  EXPECT_EQ((std::vector<std::string>{tmp.File("prog/"), tmp.File("config/"), tmp.File("etc/")}),
            BuildSearchList(paths));
}

// Config comes before etc in the list, so config's store is chosen, and none is created in the
// program folder.
TEST_F(StartupSequence, StoreOnTheSearchListIsPreferredInListOrder) {
  tmp.Write("etc/ostrel.ini", "[Options]\n");
  tmp.Write("config/ostrel.ini", "[Options]\n");
  Start();
  EXPECT_EQ(tmp.File("config/ostrel.ini"), rules->State().defaultStoreName);
  EXPECT_FALSE(std::filesystem::exists(tmp.File("prog/ostrel.ini")));
}

// The script holds the password: by default it is written to the user's
// own folder ($XDG_RUNTIME_DIR/ostrel, else the state folder), made for them
// alone, and never beside the program, even when the program's folder may be
// written (as root's /usr/bin may). The default that earlier versions wrote
// into the store (beside the program, or in the config folder) counts as
// the default; a name the store gives stays the user's choice.
TEST_F(StartupSequence, TheDefaultScriptGoesToTheUsersOwnFolder) {
  // The recording runner keeps each FTP call instead of starting a process.
  RecordingRunner ftp;
  runner = &ftp;
  struct Case {
    const char* label;
    std::string alias;   // the store's [Alias] lines
    bool runtime;        // the session has $XDG_RUNTIME_DIR
    std::string folder;  // where the run's script was
    std::string stored;  // [Alias] ScriptFile afterwards
    bool ownName;        // the run wrote a script of its own name there
  };
  const std::string runtime = tmp.File("runtime/ostrel/");
  const Case cases[] = {
      {"none named, a runtime folder", "", true, runtime, "ostrel.spt", true},
      {"none named, no runtime folder", "", false, tmp.File("state/"), "ostrel.spt", true},
      {"the old default beside the program", "ScriptFile=" + tmp.File("prog/ostrel.spt") + "\n",
       true, runtime, "ostrel.spt", true},
      {"the old default in the config folder", "ScriptFile=" + tmp.File("config/ostrel.spt") + "\n",
       true, runtime, "ostrel.spt", true},
      {"a name without a folder", "ScriptFile=mine.spt\n", true, runtime, "mine.spt", false},
      // A name is a name, whatever it reads like.
      {"a script named ERROR", "ScriptFile=ERROR\n", true, runtime, "ERROR", false},
      {"a name of the user's choosing", "ScriptFile=" + tmp.File("cwd/job.spt") + "\n", true,
       tmp.File("cwd/"), tmp.File("cwd/job.spt"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    rules.reset();
    ftp.calls.clear();
    // The paths are rebuilt for each case because the runtime folder changes.
    paths = FreshProgramPaths(tmp);
    // An empty runtimeDir stands for a session without $XDG_RUNTIME_DIR.
    paths.runtimeDir = c.runtime ? runtime : "";
    // The store holds one upload job marked for an immediate run, plus whatever [Alias] lines the
    // case gives.
    tmp.Write("cwd/ostrel.ini", "[Options]\nRunJob=" + tmp.File("prog/ostrel-ftp") +
                                    "\n[Users]\nann=1\n[Addr]\nA=a.example.org\n[FtpUserID]\nA=u\n"
                                    "[Password]\nA=p\n[Scripts]\nJob|UpLoadA=1\n[Job|UpLoadA]\n"
                                    "put x=1\n[Alias]\n" +
                                    c.alias);
    Start({"/R"}, tmp.File("state/ostrel.log"));
    // Exactly one FTP call is expected once the form has painted; the log is printed if there is
    // none.
    rules->FormPaint();
    ASSERT_EQ(1u, ftp.calls.size()) << tmp.Read("state/ostrel.log");
    // The default parameter line is "-s:<ScriptFile>", so dropping its three characters "-s:"
    // leaves the script's path.
    const std::string script = ftp.calls[0].parameters.substr(3);
    EXPECT_EQ(c.folder, DirectoryOf(script));
    // A file name starting "ostrel-" marks a script the run named itself. A name the store gives,
    // such as mine.spt, is kept instead.
    EXPECT_EQ(c.ownName, FileNameOf(script).rfind("ostrel-", 0) == 0) << script;
    EXPECT_FALSE(ftp.calls[0].script.empty()) << "the script was there when the program started";
    EXPECT_EQ(c.stored, Read(tmp.File("cwd/ostrel.ini"), "Alias", "ScriptFile"));
    struct stat st {};
    ASSERT_EQ(0, stat(c.folder.c_str(), &st));
    // The working folder was made by the fixture, not by the run, so its mode is not checked.
    if (c.folder != tmp.File("cwd/")) {
      EXPECT_EQ(0700u, st.st_mode & 0777u);
    }
    EXPECT_FALSE(std::filesystem::exists(tmp.File("prog/ostrel.spt")));
    // The runtime folder is removed, so the next case checks a folder the run made itself.
    std::filesystem::remove_all(tmp.File("runtime"));
  }
}

// UseIni changes only the store in use. defaultStoreName stays the file that named it, and
// defaults are written only to the other store.
TEST_F(StartupSequence, UseIniRedirectsToAnotherStore) {
  const std::string other = tmp.File("other.ini");
  tmp.Write("other.ini", "[Users]\nbob=1\n");
  tmp.Write("cwd/ostrel.ini", "[Options]\nUseIni=" + other + "\n");
  Start();
  EXPECT_EQ(other, rules->State().currentIniName);
  EXPECT_EQ(tmp.File("cwd/ostrel.ini"), rules->State().defaultStoreName);
  EXPECT_EQ("bob", window.comboBoxUserID.Text());
  EXPECT_EQ("1", Read(other, "Options", "DeleteScript")) << "defaults go to the store in use";
  EXPECT_EQ("<missing>", Read(tmp.File("cwd/ostrel.ini"), "Options", "DeleteScript"));
  EXPECT_TRUE(dialogs.shown.empty()) << "a person sees the store in use on the Options page";
}

// The note goes to the log, indented, and never to the echoed error stream.
TEST_F(StartupSequence, LoggedRunSaysWhichStoreUseIniSentItTo) {
  const std::string other = tmp.File("other.ini");
  tmp.Write("other.ini", "[Users]\nbob=1\n");
  tmp.Write("cwd/ostrel.ini", "[Options]\nUseIni=" + other + "\n");
  const std::string log = tmp.File("state/ostrel.log");
  Start({"/R"}, log);
  EXPECT_NE(tmp.Read("state/ostrel.log").find("     Using store " + other + "\n"),
            std::string::npos)
      << tmp.Read("state/ostrel.log");
  // cron mails the error stream: a note is no warning.
  EXPECT_EQ(std::string::npos, echo.str().find("Using store")) << echo.str();
}

// A UseIni naming its own file is no redirection and brings no warning.
TEST_F(StartupSequence, UseIniNamingTheSameFileKeepsIt) {
  const std::string own = tmp.File("cwd/ostrel.ini");
  tmp.Write("cwd/ostrel.ini", "[Options]\nUseIni=" + own + "\n");
  Start();
  EXPECT_EQ(own, rules->State().currentIniName);
  EXPECT_EQ("1", Read(own, "Options", "DeleteScript"));
  EXPECT_TRUE(dialogs.shown.empty());
}

// The warning names both the missing file and the default store that start-up goes on with.
// currentIniName still records the missing name.
TEST_F(StartupSequence, UseIniNamingAMissingFileWarnsAndKeepsDefaultStore) {
  const std::string own = tmp.File("cwd/ostrel.ini");
  tmp.Write("cwd/ostrel.ini", "[Options]\nUseIni=/nowhere/x.ini\n");
  Start();
  ASSERT_EQ(1u, dialogs.shown.size());
  EXPECT_EQ("Invalid INI file", dialogs.shown[0].caption);
  EXPECT_EQ(MsgKind::Error, dialogs.shown[0].kind);
  EXPECT_EQ(
      "INI file \"/nowhere/x.ini\" not found.\rCorrect \"Use .INI file\" file name on Setup form "
      "Options page.\r\rUsing default INI \"" +
          own + "\".",
      dialogs.shown[0].text);
  EXPECT_EQ("/nowhere/x.ini", rules->State().currentIniName);
  EXPECT_EQ("1", Read(own, "Options", "DeleteScript")) << "start-up goes on with the default";
}

// Under /R, the store problem is held in pendingStartupMessage and shown once by the parameter
// check, prefixed with the first argument.
TEST_F(StartupSequence, UseIniNamingAMissingFileUnderRunIsReportedByTheParameterCheck) {
  tmp.Write("cwd/ostrel.ini", "[Options]\nUseIni=/nowhere/x.ini\n");
  Start({"/R"});
  const std::string text =
      "INI file \"/nowhere/x.ini\" not found.\rCorrect \"Use .INI file\" file name on Setup form "
      "Options page.";
  EXPECT_EQ(text, rules->State().pendingStartupMessage);
  ASSERT_EQ(1u, dialogs.shown.size()) << "one report, not two";
  EXPECT_EQ("Invalid run parm", dialogs.shown[0].caption);
  EXPECT_EQ("Start up parameter /R\r" + text, dialogs.shown[0].text)
      << "reported as the first argument's";
  EXPECT_EQ(rsParametersRejected, rules->State().runStatus);
}

// "-i= mine.ini " is trimmed and found in the working folder, and its own UseIni is not followed.
TEST_F(StartupSequence, StoreParameterTakesAnExistingFileAndSkipsUseIni) {
  tmp.Write("cwd/mine.ini", "[Options]\nUseIni=/nowhere/x.ini\n");
  Start({"-i= mine.ini "});
  EXPECT_EQ(tmp.File("cwd/mine.ini"), rules->State().defaultStoreName);
  EXPECT_TRUE(dialogs.shown.empty()) << "UseIni is not consulted";
}

// A missing /I= file is dropped, and the usual search creates the store in the program folder.
TEST_F(StartupSequence, StoreParameterNamingAMissingFileIsDropped) {
  Start({"/I=missing.ini"});
  EXPECT_EQ(tmp.File("prog/ostrel.ini"), rules->State().defaultStoreName);
}

// Only the first letter counts: "/Ixyz=" is a store and "/Rx" is a run. A later non-empty /I=
// replaces an earlier one ("b.ini"), while an empty /I= leaves the earlier name in place.
TEST(EarlyScan, LooksOnlyAtTheLetter) {
  struct Case {
    std::vector<std::string> args;
    std::string store;
    bool run;
  } cases[] = {
      {{"/I=a.ini"}, "a.ini", false},
      {{"%i=a.ini", "-r"}, "a.ini", true},
      {{"I=a.ini", "/I=", "R"}, "a.ini", true},
      {{"/I=a.ini", "/I=b.ini"}, "b.ini", false},
      {{"/Ixyz=c.ini"}, "c.ini", false},
      {{"/E", "/Rx"}, "", true},
      {{}, "", false},
  };
  for (const auto& c : cases) {
    EarlyScan scan = ScanStoreParameter(c.args);
    EXPECT_EQ(c.store, scan.storeFile) << ::testing::PrintToString(c.args);
    EXPECT_EQ(c.run, scan.sawRun) << ::testing::PrintToString(c.args);
  }
}

// The program's own name in any case becomes "Ostrel". Any other base name is kept as typed,
// without its extension ("my.prog" gives "my").
TEST(Title, ComesFromTheProgramFileName) {
  EXPECT_EQ("Ostrel", TitleFromProgramFile("/usr/bin/ostrel"));
  EXPECT_EQ("Ostrel", TitleFromProgramFile("/opt/OSTREL"));
  EXPECT_EQ("ftpjobs", TitleFromProgramFile("/opt/ftpjobs"));
  EXPECT_EQ("my", TitleFromProgramFile("/opt/my.prog"));
}

}  // namespace
}  // namespace ostrel::test
