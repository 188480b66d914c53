// The script file, byte for byte: opening commands, detail lines, closing
// commands; missing detail lines; the rewrite after viewing; the wipe.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "script_fixture.h"
#include "util/errors.h"

namespace ostrel::test {
namespace {

const std::string kJob = "Get|DownLoadMy site";

class ScriptBuilderTest : public ScriptFixture {
 protected:
  ScriptBuilderTest() {
    Store().WriteString("FtpUserID", "My site", "bob");
    Store().WriteString("Password", "My site", "pw");
  }

  void Constants(const std::vector<std::pair<std::string, std::string>>& entries) {
    Store().EraseSection("ScriptConstants");
    for (const auto& [key, value] : entries) Store().WriteString("ScriptConstants", key, value);
  }
  void Lines(const std::string& jobKey, const std::vector<std::string>& lines) {
    Store().EraseSection(jobKey);
    for (const std::string& line : lines) Store().WriteString(jobKey, line, "1");
  }

  // One build as a run request makes it; the file's bytes.
  std::string Build(const std::vector<std::string>& jobs, bool allowPasswordPrompt = true) {
    builder.OpenScript(false);
    builder.WriteScriptConstants("Open", allowPasswordPrompt);
    builder.WriteDetailLines(jobs, allowPasswordPrompt);
    builder.WriteScriptConstants("Close", allowPasswordPrompt);
    builder.CloseScript(false);
    return dir.Read("ostrel.spt");
  }

  static unsigned Mode(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
  }
  bool Exists(const std::string& path) const { return ::access(path.c_str(), F_OK) == 0; }

  ScriptBuilder builder{context, aliases, dir.File("default.spt")};
};

const std::vector<std::pair<std::string, std::string>> kStandardConstants = {
    {"Open0", "open <Addr>"}, {"Open1", "<UserID>"}, {"Open2", "<Password>"},
    {"Close0", "! pause"},    {"Close1", "quit"},
};

TEST_F(ScriptBuilderTest, WritesOpeningDetailAndClosingLinesInOrder) {
  Constants(kStandardConstants);
  Lines(kJob, {"binary", "get a.txt"});
  StartRun();
  EXPECT_EQ(Build({kJob}), "open ftp.Example\nbob\npw\nbinary\nget a.txt\n! pause\nquit\n");
  EXPECT_EQ(state.runStatus, rsGoOn);
  // It holds the password: readable by its owner only.
  EXPECT_EQ(Mode(values.scriptFile), 0600u);
}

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
  Alias("Stop", "NoMore");
  Lines(kJob, {"binary"});
  for (const Case& c : cases) {
    Constants(c.constants);
    StartRun();
    EXPECT_EQ(Build({kJob}), c.expected) << c.what;
  }
}

TEST_F(ScriptBuilderTest, JobsFollowTheListOrderAndRepeatedLinesStay) {
  Lines("Beta|UpLoadMy site", {"put b"});
  Lines("Alpha|UpLoadMy site", {"get x", "GET X\xFE", "get x\xFE\xFE", "put a=b"});
  StartRun();
  EXPECT_EQ(Build({"Alpha|UpLoadMy site", "Beta|UpLoadMy site"}),
            "get x\nGET X\nget x\nput a=b\nput b\n");
}

TEST_F(ScriptBuilderTest, LinesThatComeOutEmptyAreNotWritten) {
  Lines(kJob, {"<:Local folder>", "<Password>", "user <UserID> <Password>", "binary"});
  dialogs.inputAnswers = {ScriptedDialogs::Ok("")};
  StartRun();
  // The second <Password> reference of the run is dropped with its blanks.
  EXPECT_EQ(Build({kJob}), "pw\nuser bob\nbinary\n");
}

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
  for (const Case& c : cases) {
    state.runMode = c.runMode;
    StartRun();
    EXPECT_EQ(Build({kJob}), c.expected) << c.runMode;
  }
}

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
    dialogs.shown.clear();
    dialogs.answers = {c.answer};
    builder.ClearRunMessage();
    StartRun();
    // Later jobs are still written, but no longer substituted.
    EXPECT_EQ(Build({kJob, other}), "put <Addr>\n");
    EXPECT_EQ(state.runStatus, c.status);
    EXPECT_TRUE(dialogs.setupPages.empty());
    if (*c.message) {
      ASSERT_EQ(dialogs.shown.size(), 1u);
      EXPECT_EQ(dialogs.shown[0].text, c.message);
      EXPECT_EQ(dialogs.shown[0].caption, "Enter detail scripts");
      EXPECT_EQ(dialogs.shown[0].kind, MsgKind::Information);
      EXPECT_EQ(dialogs.shown[0].buttons, c.buttons);
      EXPECT_EQ(builder.RunMessage(), "");
    } else {
      EXPECT_TRUE(dialogs.shown.empty());
      EXPECT_EQ(builder.RunMessage(), "Detail scripts not found for Job \"" + kJob + "\"");
    }
  }
}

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
  Store().WriteString("Password", "My site", "s3cret");
  dialogs.inputAnswers = {ScriptedDialogs::Ok("a.txt")};
  StartRun();
  EXPECT_EQ(Build({kJob}, false), "open ftp.Example\nbob\n<Password>\nget a.txt\n! pause\nquit\n");

  // The user edits the script in the viewer: an upper-case password line
  // takes the password as it stands, and other references still resolve.
  dir.Write("ostrel.spt", "open <ADDR>\n<PASSWORD>\nget a.txt\r\nquit\n");
  builder.RewriteAfterView();
  EXPECT_EQ(dir.Read("ostrel.spt"), "open FTP.EXAMPLE\ns3cret\nget a.txt\nquit\n");
  EXPECT_FALSE(Exists(ScriptBuilder::WorkCopyName(values.scriptFile)));
  EXPECT_EQ(dialogs.passwordPrompts, 0);
  EXPECT_EQ(dialogs.inputs.size(), 1u);  // the answer of the build is reused
}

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
  state.runStatus = rsKeepWindow;
  builder.RewriteAfterView();
  EXPECT_EQ(dir.Read("ostrel.spt"), "<Password>\nget a\n");
}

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
    ASSERT_EQ(::link(values.scriptFile.c_str(), link.c_str()), 0);
    builder.WipeScript();
    if (c.wiped) {
      EXPECT_FALSE(Exists(values.scriptFile));
      EXPECT_EQ(dir.Read("link.spt"), std::string(written.size(), ' '));
    } else {
      EXPECT_EQ(dir.Read("ostrel.spt"), written);
      EXPECT_NE(written.find("pw"), std::string::npos);
    }
  }
  // Nothing to wipe is no fault.
  ::unlink(values.scriptFile.c_str());
  Store().WriteString("Options", "DeleteScript", "1");
  builder.WipeScript();
}

TEST_F(ScriptBuilderTest, ScriptFileNameFromStartUpThenStoreThenDefault) {
  builder.ResolveScriptFile();
  EXPECT_EQ(values.scriptFile, dir.File("default.spt"));
  EXPECT_EQ(Store().ReadString("Alias", "ScriptFile", "NotFound"), dir.File("default.spt"));

  Alias("ScriptFile", "/srv/jobs/run.spt");
  builder.ResolveScriptFile();
  EXPECT_EQ(values.scriptFile, "/srv/jobs/run.spt");

  params.aliasOverrides = {"|<Ext>=txt", "|<ScriptFile>=/tmp/once.spt"};
  builder.ResolveScriptFile();
  EXPECT_EQ(values.scriptFile, "/tmp/once.spt");
  EXPECT_EQ(Store().ReadString("Alias", "ScriptFile", ""), "/srv/jobs/run.spt");
}

TEST_F(ScriptBuilderTest, FileFaultsAreRaisedOnOpenAndReportedOnClose) {
  values.scriptFile = dir.File("no-such-folder/ostrel.spt");
  EXPECT_THROW(builder.OpenScript(false), FileIoError);
  EXPECT_THROW(builder.OpenScript(true), FileIoError);

  // A device that refuses every write: the buffered lines fail on close.
  values.scriptFile = "/dev/full";
  builder.OpenScript(false);
  builder.WriteScriptLine("quit");
  EXPECT_FALSE(builder.CloseScript(false));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "File Input/Output error");
  EXPECT_EQ(dialogs.shown[0].caption, "FileClose");
  EXPECT_EQ(dialogs.shown[0].kind, MsgKind::Error);
}

}  // namespace
}  // namespace ostrel::test
