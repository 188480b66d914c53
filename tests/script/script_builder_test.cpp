// The script file, byte for byte: opening commands, detail lines, closing
// commands; missing detail lines; the rewrite after viewing; the wipe; one
// script per run, and what may stand at its name.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_lock.h"
#include "script_fixture.h"
#include "util/errors.h"

namespace ostrel::test {
namespace {

// Detail lines of this job live in a store section named after the whole key. The prompts name
// only the part before the bar, Job "Get", while the unattended run message carries the whole key.
const std::string kJob = "Get|DownLoadMy site";

// Builds scripts through a real ScriptBuilder on the fixture's store, values and scripted dialogs.
// It reads the results back as bytes, modes and folder listings.
class ScriptBuilderTest : public ScriptFixture {
 protected:
  // The stored user ID "bob" and password "pw" for FTP ID "My site" are what <UserID> and
  // <Password> turn into in the expected scripts below.
  ScriptBuilderTest() {
    Store().WriteString("FtpUserID", "My site", "bob");
    Store().WriteString("Password", "My site", "pw");
    // Stands in for the main window's Setup command: page memory, then the dialog.
    builder.openSetup = [this](const std::string& page) {
      // The page is stored before the dialog opens, so a test can check both the store and the
      // pages the dialog was asked for.
      Store().WriteString("Options", "SetUpPage", page);
      return dialogs.ScriptedSetup(page);
    };
  }

  // Erasing the section first leaves only this call's entries, so one case's Open or Close numbers
  // never carry into the next.
  void Constants(const std::vector<std::pair<std::string, std::string>>& entries) {
    Store().EraseSection("ScriptConstants");
    for (const auto& [key, value] : entries) Store().WriteString("ScriptConstants", key, value);
  }
  // Each line is a key with the value "1", so the line's text is the key itself and two equal
  // lines would be one key.
  void Lines(const std::string& jobKey, const std::vector<std::string>& lines) {
    Store().EraseSection(jobKey);
    for (const std::string& line : lines) Store().WriteString(jobKey, line, "1");
  }

  // One build as a run request makes it; the file's bytes.
  std::string Build(const std::vector<std::string>& jobs, bool allowPasswordPrompt = true) {
    // false builds the script itself, not the work copy, and the steps run in the order a run
    // request takes them. Build reads ostrel.spt, the fixture's script name, because nothing here
    // resolves a run-own name.
    builder.OpenScript(false);
    builder.WriteScriptConstants("Open", allowPasswordPrompt);
    builder.WriteDetailLines(jobs, allowPasswordPrompt);
    builder.WriteScriptConstants("Close", allowPasswordPrompt);
    builder.CloseScript(false);
    return dir.Read("ostrel.spt");
  }

  // Gives only the permission bits, or 0 when the path cannot be stat'ed. stat follows links, so
  // this is the mode of the file a link points at.
  static unsigned Mode(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
  }
  // lstat does not follow links, so a dangling link still counts as present.
  static bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
  }
  static bool IsLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  }
  static std::string ReadAll(const std::string& path) {
    std::string bytes;
    TempDir::ReadFile(path, bytes);
    return bytes;
  }
  // A run's own script: stem, a dash, six letters or digits, the extension,
  // in the test's folder.
  bool IsOwnNameBeside(const std::string& path, const std::string& stem,
                       const std::string& ext) const {
    // For the stem "default" and ".spt" a match is the folder path plus "default-", six letters or
    // digits, then ".spt". The length check comes first, so the later compare and range stay
    // inside the string.
    const std::string head = dir.File(stem + "-");
    if (path.size() != head.size() + 6 + ext.size() || path.compare(0, head.size(), head) != 0)
      return false;
    if (path.compare(path.size() - ext.size(), ext.size(), ext) != 0) return false;
    // Each middle character is widened to unsigned char before isalnum, so bytes above 127 do not
    // give a negative argument.
    return std::all_of(path.begin() + static_cast<long>(head.size()),
                       path.end() - static_cast<long>(ext.size()),
                       [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; });
  }
  // The folder's files other than the store.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    // Lists the test folder once, without recursing, and leaves out the store so only what runs
    // leave behind is seen. Sorting makes the result comparable to a fixed vector.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (name != "store.ini") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // default.spt in the test folder is the builder's fallback script name. ResolveScriptFile
  // derives the run-own names from it.
  ScriptBuilder builder{context, aliases, dir.File("default.spt")};
};

// Three opening and two closing constants, each numbered from 0.
const std::vector<std::pair<std::string, std::string>> kStandardConstants = {
    {"Open0", "open <Addr>"}, {"Open1", "<UserID>"}, {"Open2", "<Password>"},
    {"Close0", "! pause"},    {"Close1", "quit"},
};

TEST_F(ScriptBuilderTest, WritesOpeningDetailAndClosingLinesInOrder) {
  Constants(kStandardConstants);
  Lines(kJob, {"binary", "get a.txt"});
  StartRun();
  // The lines are traced as follows: "open <Addr>" takes runAddress ftp.Example, <UserID> gives
  // bob, <Password> gives pw, then the two detail lines, then the closing constants.
  EXPECT_EQ(Build({kJob}), "open ftp.Example\nbob\npw\nbinary\nget a.txt\n! pause\nquit\n");
  EXPECT_EQ(state.runStatus, rsGoOn);
  // It holds the password: readable by its owner only.
  EXPECT_EQ(Mode(values.scriptFile), 0600u);
}

// With Open0 missing, the list stops at once, so Open1 is never written though present. A present
// Close0 is still written.
TEST_F(ScriptBuilderTest, OpeningListEndsAtTheFirstMissingNumberOrNoMore) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> constants;
    const char* expected;
  } cases[] = {
      {"Open0 missing", {{"Open1", "user x"}, {"Close0", "quit"}}, "binary\nquit\n"},
      {"empty Open1 skipped", {{"Open0", "a"}, {"Open1", ""}, {"Open2", "c"}}, "a\nc\nbinary\n"},
      {"NoMore ends the list",
       {{"Open0", "a"}, {"Open1", "NoMore"}, {"Open2", "c"}},
       "a\nbinary\n"},
      {"an alias giving NoMore", {{"Open0", "<Stop>"}, {"Open1", "c"}}, "binary\n"},
      {"no constants at all", {}, "binary\n"},
  };
  // The alias and the detail line are set once and shared by every case. Only the constants change
  // per case.
  Alias("Stop", "NoMore");
  Lines(kJob, {"binary"});
  for (const Case& c : cases) {
    Constants(c.constants);
    StartRun();
    EXPECT_EQ(Build({kJob}), c.expected) << c.what;
  }
}

// Beta is stored first but written second: jobs follow the order of the list passed in. The
// trailing \xFE bytes keep otherwise equal lines apart as store keys and do not reach the script,
// as the expected text shows.
TEST_F(ScriptBuilderTest, JobsFollowTheListOrderAndRepeatedLinesStay) {
  Lines("Beta|UpLoadMy site", {"put b"});
  Lines("Alpha|UpLoadMy site", {"get x", "GET X\xFE", "get x\xFE\xFE", "put a=b"});
  StartRun();
  EXPECT_EQ(Build({"Alpha|UpLoadMy site", "Beta|UpLoadMy site"}),
            "get x\nGET X\nget x\nput a=b\nput b\n");
}

// The input answer is empty, so "<:Local folder>" comes out as an empty line and is left out
// altogether.
TEST_F(ScriptBuilderTest, LinesThatComeOutEmptyAreNotWritten) {
  Lines(kJob, {"<:Local folder>", "<Password>", "user <UserID> <Password>", "binary"});
  dialogs.inputAnswers = {ScriptedDialogs::Ok("")};
  StartRun();
  // The second <Password> reference of the run is dropped with its blanks.
  EXPECT_EQ(Build({kJob}), "pw\nuser bob\nbinary\n");
}

// In modes 'R' and 'B' a line whose text after "!" is "pause" in any case and with any blanks is
// dropped, closing constants included. "! pause now" and "!pause2" hold more than that, so they
// stay.
TEST_F(ScriptBuilderTest, LocalPauseIsDroppedOnlyWhenNobodyIsThere) {
  Constants({{"Close0", "! pause"}, {"Close1", "quit"}});
  Lines(kJob, {"!Pause", "! pause now", "! P a U s E", "!pause2"});
  struct Case {
    char runMode;
    const char* expected;
  } cases[] = {
      {' ', "!Pause\n! pause now\n! P a U s E\n!pause2\n! pause\nquit\n"},
      {'E', "!Pause\n! pause now\n! P a U s E\n!pause2\n! pause\nquit\n"},
      {'R', "! pause now\n!pause2\nquit\n"},
      {'B', "! pause now\n!pause2\nquit\n"},
  };
  // runMode is set before StartRun so the run is built as that mode would build it.
  for (const Case& c : cases) {
    state.runMode = c.runMode;
    StartRun();
    EXPECT_EQ(Build({kJob}), c.expected) << c.runMode;
  }
}

// kJob never gets detail lines in this test, so the first job always misses them. The readOnly
// text joins its two sentences with a carriage return.
TEST_F(ScriptBuilderTest, MissingDetailLinesByRunMode) {
  const std::string other = "Put|DownLoadMy site";
  Lines(other, {"put <Addr>"});
  const std::string askText = "Detail scripts not found for Job \"Get\". Enter now?";
  const std::string readOnlyText =
      "Detail scripts not found for Job \"Get\".\rContact your System Administrator to add the "
      "scripts.";
  struct Case {
    const char* what;
    char runMode;
    bool readOnly;
    std::uint16_t answer;
    unsigned char status;
    const char* message;  // "" for none
    unsigned buttons;
  } cases[] = {
      {"interactive, No", ' ', false, mrNo, rsKeepWindow, askText.c_str(), mbYes | mbNo},
      {"view at start-up, No", 'E', false, mrNo, rsKeepWindow, askText.c_str(), mbYes | mbNo},
      {"unattended view, No", 'B', false, mrNo, rsKeepWindow, askText.c_str(), mbYes | mbNo},
      {"Read Only", ' ', true, mrOk, rsKeepWindow, readOnlyText.c_str(), mbOK},
      {"unattended run", 'R', false, mrOk, rsEndProgram, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state.runMode = c.runMode;
    state.readOnlyMode = c.readOnly;
    // Dialogs, answers and the run message are reset per case, so a case only sees its own message
    // and answer.
    dialogs.shown.clear();
    dialogs.answers = {c.answer};
    builder.ClearRunMessage();
    StartRun();
    // Later jobs are still written, but no longer substituted.
    EXPECT_EQ(Build({kJob, other}), "put <Addr>\n");
    EXPECT_EQ(state.runStatus, c.status);
    // Setup is opened only on a Yes, and no case here gives one.
    EXPECT_TRUE(dialogs.setupPages.empty());
    if (*c.message) {
      ASSERT_EQ(dialogs.shown.size(), 1u);
      EXPECT_EQ(dialogs.shown[0].text, c.message);
      EXPECT_EQ(dialogs.shown[0].caption, "Enter detail scripts");
      EXPECT_EQ(dialogs.shown[0].kind, MsgKind::Information);
      EXPECT_EQ(dialogs.shown[0].buttons, c.buttons);
      // When a person was told in a dialog, nothing is left in the run message. Only the
      // unattended run, which shows nothing, keeps it there.
      EXPECT_EQ(builder.RunMessage(), "");
    } else {
      EXPECT_TRUE(dialogs.shown.empty());
      EXPECT_EQ(builder.RunMessage(), "Detail scripts not found for Job \"" + kJob + "\"");
    }
  }
}

// Answering Yes opens Setup on page "0,3". onSetup adds the missing line there, the build then
// writes it, and the run is marked to start over.
TEST_F(ScriptBuilderTest, MissingDetailLinesEnteredInSetupAreWrittenAndTheRunStartsOver) {
  dialogs.answers = {mrYes};
  dialogs.onSetup = [this] { Lines(kJob, {"get new.txt"}); };
  StartRun();
  EXPECT_EQ(Build({kJob}), "get new.txt\n");
  EXPECT_EQ(state.runStatus, rsStartOver);
  EXPECT_EQ(dialogs.setupPages, std::vector<std::string>{"0,3"});
  EXPECT_EQ(Store().ReadString("Options", "SetUpPage", ""), "0,3");
}

TEST_F(ScriptBuilderTest, ViewedScriptGetsThePasswordOnlyWhenRewritten) {
  Constants(kStandardConstants);
  Lines(kJob, {"get <:File>"});
  // The password is changed before StartRun, so PrepareRunPassword picks up "s3cret" for the run.
  Store().WriteString("Password", "My site", "s3cret");
  dialogs.inputAnswers = {ScriptedDialogs::Ok("a.txt")};
  StartRun();
  // With prompting off, <Password> is written as it stands, so the viewed file holds no password.
  EXPECT_EQ(Build({kJob}, false), "open ftp.Example\nbob\n<Password>\nget a.txt\n! pause\nquit\n");

  // The user edits the script in the viewer: an upper-case password line
  // takes the password as it stands, and other references still resolve.
  dir.Write("ostrel.spt", "open <ADDR>\n<PASSWORD>\nget a.txt\r\nquit\n");
  builder.RewriteAfterView();
  // The rewrite traces as follows: <ADDR> gives the address in upper case, <PASSWORD> gives the
  // password unchanged, and "\r\n" becomes "\n".
  EXPECT_EQ(dir.Read("ostrel.spt"), "open FTP.EXAMPLE\ns3cret\nget a.txt\nquit\n");
  EXPECT_FALSE(Exists(ScriptBuilder::WorkCopyName(values.scriptFile)));
  EXPECT_EQ(dialogs.passwordPrompts, 0);
  EXPECT_EQ(dialogs.inputs.size(), 1u);  // the answer of the build is reused
}

// An empty stored password means none is known before the rewrite, so the rewrite itself has to
// prompt, once.
TEST_F(ScriptBuilderTest, RewriteAsksForAPasswordThatIsNotKnownYet) {
  Store().WriteString("Password", "My site", "");
  Constants({{"Open0", "<Password>"}});
  dialogs.passwordAnswers = {ScriptedDialogs::Ok("typed")};
  StartRun();
  Build({}, false);
  builder.RewriteAfterView();
  EXPECT_EQ(dir.Read("ostrel.spt"), "typed\n");
  EXPECT_EQ(dialogs.passwordPrompts, 1);
}

// The first build has no <Password> line, so no password is kept for the run and the edited file
// is left as the user wrote it.
TEST_F(ScriptBuilderTest, NoRewriteWithoutAKeptPasswordOrAfterAStop) {
  Lines(kJob, {"get a"});
  StartRun();
  Build({kJob}, false);
  dir.Write("ostrel.spt", "open <ADDR>\n");
  builder.RewriteAfterView();
  EXPECT_EQ(dir.Read("ostrel.spt"), "open <ADDR>\n");

  Constants({{"Open0", "<Password>"}});
  StartRun();
  Build({kJob}, false);
  // A stopped run keeps its script as built, with <Password> still literal.
  state.runStatus = rsKeepWindow;
  builder.RewriteAfterView();
  EXPECT_EQ(dir.Read("ostrel.spt"), "<Password>\nget a\n");
}

// The work copy name replaces the extension: ostrel.spt gives ostrel.@NW. OpenScript(true) copies
// the current script there.
TEST_F(ScriptBuilderTest, WorkCopyIsPrivateAndGoesAwayOnClose) {
  dir.Write("ostrel.spt", "<Password>\n");
  const std::string copy = ScriptBuilder::WorkCopyName(values.scriptFile);
  EXPECT_EQ(copy, dir.File("ostrel.@NW"));
  builder.OpenScript(true);
  EXPECT_EQ(Mode(copy), 0600u);
  EXPECT_EQ(dir.Read("ostrel.@NW"), "<Password>\n");
  EXPECT_TRUE(builder.CloseScript(true));
  EXPECT_FALSE(Exists(copy));
}

// DeleteScript "1" or a missing option wipes the script. Only "0" keeps it.
TEST_F(ScriptBuilderTest, WipeOverwritesTheWholeFileBeforeDeletingIt) {
  struct Case {
    const char* deleteScript;  // nullptr: option missing
    bool wiped;
  } cases[] = {{"1", true}, {nullptr, true}, {"0", false}};
  Constants(kStandardConstants);
  Lines(kJob, {"get a.txt"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deleteScript ? c.deleteScript : "(missing)");
    Store().EraseSection("Options");
    if (c.deleteScript) Store().WriteString("Options", "DeleteScript", c.deleteScript);
    StartRun();
    const std::string written = Build({kJob});
    // A second name for the same file shows what is left in its blocks.
    const std::string link = dir.File("link.spt");
    ::unlink(link.c_str());
    // A hard link keeps the blocks reachable after the script's name is removed. The previous
    // case's link is unlinked first so link() can succeed.
    ASSERT_EQ(::link(values.scriptFile.c_str(), link.c_str()), 0);
    builder.WipeScript();
    if (c.wiped) {
      EXPECT_FALSE(Exists(values.scriptFile));
      // Every byte was overwritten with a blank and the length is unchanged, so the password is
      // gone from the blocks too.
      EXPECT_EQ(dir.Read("link.spt"), std::string(written.size(), ' '));
    } else {
      EXPECT_EQ(dir.Read("ostrel.spt"), written);
      EXPECT_NE(written.find("pw"), std::string::npos);
    }
  }
  // Nothing to wipe is no fault.
  ::unlink(values.scriptFile.c_str());
  // A wipe with no script present must return quietly.
  Store().WriteString("Options", "DeleteScript", "1");
  builder.WipeScript();
}

// With no ScriptFile alias, the name is "default-" plus six characters and ".spt" beside
// default.spt, and the store gets the bare default name.
TEST_F(ScriptBuilderTest, ScriptFileNameFromStartUpThenStoreThenDefault) {
  // The default name is the store's, but each run writes a script of its own
  // beside it.
  builder.ResolveScriptFile();
  EXPECT_TRUE(IsOwnNameBeside(values.scriptFile, "default", ".spt")) << values.scriptFile;
  // Without its folder: each user of the store has their own.
  EXPECT_EQ(Store().ReadString("Alias", "ScriptFile", "NotFound"), "default.spt");
  // Removes this run's own script before the next resolve.
  builder.WipeScript();

  Alias("ScriptFile", "/srv/jobs/run.spt");
  builder.ResolveScriptFile();
  EXPECT_EQ(values.scriptFile, "/srv/jobs/run.spt");

  // The ScriptFile override is found among other start-up values and wins over the store, which
  // keeps its own value.
  params.aliasOverrides = {"|<Ext>=txt", "|<ScriptFile>=/tmp/once.spt"};
  builder.ResolveScriptFile();
  EXPECT_EQ(values.scriptFile, "/tmp/once.spt");
  EXPECT_EQ(Store().ReadString("Alias", "ScriptFile", ""), "/srv/jobs/run.spt");

  // A bare name lives in the default's folder, as the parameter line must say.
  params.aliasOverrides.clear();
  // A bare name is placed in the default's folder, with no dialog and no change of run status.
  Alias("ScriptFile", "mine.spt");
  builder.ResolveScriptFile();
  EXPECT_EQ(values.scriptFile, dir.File("mine.spt"));
  EXPECT_EQ(state.runStatus, rsGoOn);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ScriptBuilderTest, RunsAtTheSameTimeEachWriteTheirOwnScript) {
  Constants({{"Open0", "open <Addr>"}});
  // Both builders share one context, so values.scriptFile and runAddress are written by whichever
  // resolved last.
  ScriptBuilder other{context, aliases, dir.File("default.spt")};
  builder.ResolveScriptFile();
  const std::string first = values.scriptFile;
  builder.OpenScript(false);
  builder.WriteScriptConstants("Open", true);

  values.runAddress = "other.example";
  other.ResolveScriptFile();
  const std::string second = values.scriptFile;
  ASSERT_NE(first, second);
  EXPECT_TRUE(IsOwnNameBeside(second, "default", ".spt")) << second;
  other.OpenScript(false);
  other.WriteScriptConstants("Open", true);
  ASSERT_TRUE(other.CloseScript(false));

  // The first builder's name was overwritten by the second resolve, so it is put back before the
  // first script is closed.
  values.scriptFile = first;
  ASSERT_TRUE(builder.CloseScript(false));
  EXPECT_EQ(ReadAll(first), "open ftp.Example\n");
  EXPECT_EQ(ReadAll(second), "open other.example\n");
  EXPECT_NE(ScriptBuilder::WorkCopyName(first), ScriptBuilder::WorkCopyName(second));

  // Each run's record goes with its script: nothing is left in the folder.
  builder.WipeScript();
  values.scriptFile = second;
  other.WipeScript();
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{});
}

// A pinned name, whether a start-up value or a store choice, gets no run-own suffix. A second
// builder in the same process is refused while the first holds it, and the dialog names this
// process's id.
TEST_F(ScriptBuilderTest, ASecondRunOnAPinnedScriptIsRefusedWhileTheFirstHoldsIt) {
  struct Case {
    const char* how;
    std::vector<std::string> overrides;  // start-up alias values
    const char* storeName;               // [Alias] ScriptFile, or nullptr
    char runMode;
    unsigned char status;
  } cases[] = {
      {"a <ScriptFile> start-up value",
       {"|<ScriptFile>=" + dir.File("once.spt")},
       nullptr,
       ' ',
       rsKeepWindow},
      {"a ScriptFile of the user's choosing", {}, "chosen.spt", 'R', rsEndProgram},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    params.aliasOverrides = c.overrides;
    if (c.storeName) Alias("ScriptFile", dir.File(c.storeName));
    state.runMode = c.runMode;
    dialogs.shown.clear();
    ScriptBuilder first{context, aliases, dir.File("default.spt")};
    // Reset because the previous case's refusal left its own status.
    state.runStatus = rsGoOn;
    first.ResolveScriptFile();
    const std::string pinned = values.scriptFile;
    EXPECT_EQ(pinned, c.storeName ? dir.File(c.storeName) : dir.File("once.spt"));

    ScriptBuilder second{context, aliases, dir.File("default.spt")};
    second.ResolveScriptFile();
    EXPECT_EQ(state.runStatus, c.status);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "ScriptFile in use");
    EXPECT_NE(dialogs.shown[0].text.find(pinned + " is in use by another run (process " +
                                         std::to_string(::getpid()) + ")"),
              std::string::npos)
        << dialogs.shown[0].text;

    // Once the first run is over the name is free again.
    first.WipeScript();
    // Reset so the check below shows the resolve itself succeeding.
    state.runStatus = rsGoOn;
    second.ResolveScriptFile();
    EXPECT_EQ(state.runStatus, rsGoOn);
    second.WipeScript();
  }
}

// A run counts as gone when its record file is not locked. Only the exact name shape stem, dash,
// six characters, with .spt, .@NW and .spt.lock, is swept.
TEST_F(ScriptBuilderTest, ScriptsThatGoneRunsLeftAreWipedByTheNextRun) {
  // A run that was killed left its script, work copy and unlocked record; a
  // run that is still going holds its record locked.
  dir.Write("default-Gone01.spt", "pw of the dead run\n");
  dir.Write("default-Gone01.@NW", "pw in its work copy\n");
  dir.Write("default-Gone01.spt.lock", "1\n");
  dir.Write("default-Live01.spt", "pw of the live run\n");
  dir.Write("default-Live01.spt.lock", "2\n");
  FileLock live;
  // The lock is held by `live` for the rest of the test, as a running run would hold it.
  ASSERT_EQ(live.TryLock(dir.File("default-Live01.spt.lock"), false), FileLock::Result::Locked);
  // Files Ostrel did not make: other shapes of name, and a record without
  // the run's lock that is a link.
  dir.Write("default-notours.spt", "keep\n");
  dir.Write("default.spt.bak", "keep\n");
  dir.Write("elsewhere.spt", "keep\n");
  ASSERT_EQ(::symlink(dir.File("elsewhere.spt").c_str(), dir.File("default-Link01.spt").c_str()),
            0);
  dir.Write("default-Link01.spt.lock", "3\n");

  // Resolving sweeps what gone runs left before picking this run's name.
  builder.ResolveScriptFile();
  const std::string own = values.scriptFile;
  EXPECT_FALSE(Exists(dir.File("default-Gone01.spt")));
  EXPECT_FALSE(Exists(dir.File("default-Gone01.@NW")));
  EXPECT_FALSE(Exists(dir.File("default-Gone01.spt.lock")));
  EXPECT_EQ(dir.Read("default-Live01.spt"), "pw of the live run\n");
  EXPECT_EQ(dir.Read("default-notours.spt"), "keep\n");
  EXPECT_EQ(dir.Read("default.spt.bak"), "keep\n");
  EXPECT_EQ(dir.Read("elsewhere.spt"), "keep\n");
  // The link with an unlocked record is left a link, so the sweep neither deletes it nor follows
  // it to elsewhere.spt.
  EXPECT_TRUE(IsLink(dir.File("default-Link01.spt")));
  builder.WipeScript();

  // A pinned script that nobody holds was left by a run that is gone too.
  Alias("ScriptFile", dir.File("pinned.spt"));
  // No lock record stands for this pinned file, so the resolve wipes it as left over.
  dir.Write("pinned.spt", "pw left behind\n");
  builder.ResolveScriptFile();
  EXPECT_FALSE(Exists(dir.File("pinned.spt")));
}

// Whatever stands at the name, the run either writes a new 0600 file or refuses with FileIoError.
// A link is never followed, for the write or for the wipe.
TEST_F(ScriptBuilderTest, TheScriptIsAlwaysANewPrivateFileAndNeverWrittenThroughALink) {
  // Each case puts something at the script's name before the run writes it.
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> place;
    const char* refusal;  // nullptr: the run writes a new file of its own
  } cases[] = {
      {"our own file, readable by all",
       [&](const std::string& path) {
         dir.Write("ostrel.spt", "old pw\n");
         ::chmod(path.c_str(), 0644);
       },
       nullptr},
      {"a link to another file",
       [&](const std::string& path) { ::symlink(dir.File("target.txt").c_str(), path.c_str()); },
       "a symbolic link"},
      {"a dangling link",
       [&](const std::string& path) { ::symlink(dir.File("nothing").c_str(), path.c_str()); },
       "a symbolic link"},
      {"a named pipe", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); },
       "something other than a file"},
      {"a folder", [](const std::string& path) { ::mkdir(path.c_str(), 0700); },
       "something other than a file"},
  };
  Constants({{"Open0", "<Password>"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("target.txt", "someone's data\n");
    // unlink and rmdir clear whichever kind of object the previous case left. Each fails
    // harmlessly on the other kind.
    const std::string path = values.scriptFile;
    ::unlink(path.c_str());
    ::rmdir(path.c_str());
    c.place(path);
    StartRun();
    if (c.refusal) {
      try {
        builder.OpenScript(false);
        ADD_FAILURE() << "written through";
      } catch (const FileIoError& e) {
        EXPECT_EQ(std::string(e.what()), std::string("Unable to create ScriptFile (") + c.refusal +
                                             " is in its place).\r" + path);
      }
      EXPECT_EQ(dir.Read("target.txt"), "someone's data\n");
      // For the dangling link, the link's target must not have been created by the open.
      EXPECT_FALSE(Exists(dir.File("nothing")));
      // Nor does the wipe after the run follow it.
      builder.WipeScript();
      EXPECT_EQ(dir.Read("target.txt"), "someone's data\n");
    } else {
      builder.OpenScript(false);
      builder.WriteScriptConstants("Open", true);
      ASSERT_TRUE(builder.CloseScript(false));
      // The old 0644 file's text "old pw" is gone; the file holds only this run's password line,
      // mode 0600.
      EXPECT_EQ(dir.Read("ostrel.spt"), "pw\n");
      EXPECT_EQ(Mode(path), 0600u);
    }
  }
}

TEST_F(ScriptBuilderTest, AnotherUsersFileAtTheScriptsNameIsRefusedAndNotWiped) {
  // Only root can give a file to another user, so the test is skipped otherwise.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  dir.Write("ostrel.spt", "their data\n");
  // Gives the file to another user id, so this run does not own what stands at the script's name.
  ASSERT_EQ(::chown(values.scriptFile.c_str(), 65534, 65534), 0);
  EXPECT_THROW(builder.OpenScript(false), FileIoError);
  builder.WipeScript();
  EXPECT_EQ(dir.Read("ostrel.spt"), "their data\n");
}

// Files past a few bytes cannot be written while it lives, as on a full disk.
class FileSizeLimit {
 public:
  // Only the soft limit changes, and both the limit and the SIGXFSZ handler are put back on
  // destruction.
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // With the signal ignored, a write past the limit fails with EFBIG instead of ending the
    // process.
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  sighandler_t oldHandler_;
};

// With a 16-byte limit, even the first opening line, "open ftp.Example\n", cannot fit.
TEST_F(ScriptBuilderTest, AScriptThatCannotBeWrittenWholeIsWipedAndEndsTheRun) {
  struct Case {
    const char* what;
    int lines;  // detail lines of 20 bytes
    char runMode;
    const char* title;  // of the one message
    unsigned char status;
  } cases[] = {
      // Lines are buffered: a short script fails when it is closed...
      {"short script, person", 3, ' ', "FileClose", rsKeepWindow},
      {"short script, unattended", 3, 'R', "FileClose", rsEndProgram},
      // ...a long one while it is written.
      {"long script, unattended", 5000, 'R', "FileWrite", rsEndProgram},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Constants(kStandardConstants);
    std::vector<std::string> lines;
    // Starting at 100000 keeps every number six digits long, so all lines have the same length.
    for (int i = 0; i < c.lines; ++i)
      lines.push_back("get file" + std::to_string(100000 + i) + ".txt");
    Lines(kJob, lines);
    state.runMode = c.runMode;
    dialogs.shown.clear();
    StartRun();
    {
      FileSizeLimit limit(16);
      builder.OpenScript(false);
      builder.WriteScriptConstants("Open", true);
      builder.WriteDetailLines({kJob}, true);
      builder.WriteScriptConstants("Close", true);
      // CloseScript reports the failure by returning false. The partly written script is removed,
      // and the run ends as the mode decides.
      EXPECT_FALSE(builder.CloseScript(false));
    }
    EXPECT_FALSE(Exists(values.scriptFile));
    EXPECT_EQ(state.runStatus, c.status);
    ASSERT_EQ(dialogs.shown.size(), 1u) << ::testing::PrintToString(dialogs.Texts());
    EXPECT_EQ(dialogs.shown[0].caption, c.title);
    EXPECT_EQ(dialogs.shown[0].kind, MsgKind::Error);
  }
}

// The folder does not exist, so opening the script and opening its work copy both throw.
TEST_F(ScriptBuilderTest, FileFaultsAreRaisedOnOpen) {
  values.scriptFile = dir.File("no-such-folder/ostrel.spt");
  EXPECT_THROW(builder.OpenScript(false), FileIoError);
  EXPECT_THROW(builder.OpenScript(true), FileIoError);
}

}  // namespace
}  // namespace ostrel::test
