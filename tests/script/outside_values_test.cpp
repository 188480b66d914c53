// Values from outside the store (start-up values, answers to prompts) never
// become a command for the FTP client: a "|" before a file name or a "!" at
// the start of a line from them is refused, naming the alias; the same from
// the job itself or from a stored value stays the user's.
#include "script/outside_values.h"

#include "script_fixture.h"

namespace ostrel::test {
namespace {

class OutsideValuesTest : public ScriptFixture {
 protected:
  // The alias named for line, after a run start with these start-up values.
  std::string Refused(const std::string& line, const std::vector<std::string>& startup) {
    params.aliasOverrides = startup;
    StartRun();
    const std::string substituted = Sub(line);
    return CommandFromOutside(line, substituted, aliases, Store());
  }
};

TEST_F(OutsideValuesTest, StartUpValuesThatWouldRunACommand) {
  struct Case {
    const char* line;
    const char* value;
    const char* refused;
  };
  const Case cases[] = {
      {"put <F>", "|touch${IFS}/tmp/x", "F"},
      {"get report.txt <F>", "|touch${IFS}/tmp/x", "F"},
      {"ls . <F>", "|touch x", "F"},
      {"dir . <f>", "|touch x", "f"},
      {"put \"<F>\"", "|touch x", "F"},
      {"put <F>", "a |touch x", "F"},
      {"put <F>", "\"|touch x\"", "F"},
      {"<F>", "!touch x", "F"},
      {"  <F> and more", "!touch x", "F"},
      // Not a command: a "|" inside a name, a "!" after the start.
      {"put <F>", "a|b", ""},
      {"put <F>", "a!b", ""},
      {"get <F> b", "report.txt", ""},
      // A local command the job holds is the user's own shell line.
      {"!echo <F>", "|x", ""},
      {"!echo <F>", "!x", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Refused(c.line, {std::string("|<F>=") + c.value}), c.refused)
        << c.line << " with " << c.value;
  }
}

TEST_F(OutsideValuesTest, WhatTheStoreHoldsStaysTheUsers) {
  Alias("Printer", "|lp -d office");
  EXPECT_EQ(Refused("get report.txt <Printer>", {}), "");
  Alias("Local", "!date");
  EXPECT_EQ(Refused("<Local>", {}), "");
  // The job's own "|" with a value from outside after it.
  EXPECT_EQ(Refused("get report.txt |lp<F>", {"|<F>=-d office"}), "");
}

TEST_F(OutsideValuesTest, AnswersToPromptsCountAsOutside) {
  Alias("File", ":Enter the file");
  dialogs.inputAnswers = {ScriptedDialogs::Ok("|touch x")};
  EXPECT_EQ(Refused("put <File>", {}), "File");
  dialogs.inputAnswers = {ScriptedDialogs::Ok("|touch x")};
  EXPECT_EQ(Refused("put <:Enter a name>", {}), ":Enter a name");
  // Through a stored value that refers to the prompt.
  Alias("Both", "<File> copy");
  dialogs.inputAnswers = {ScriptedDialogs::Ok("|touch x")};
  EXPECT_EQ(Refused("get a <Both>", {}), "File");
}

TEST_F(OutsideValuesTest, TheBuilderWritesNoRefusedLineAndStopsTheRun) {
  Store().WriteString("FtpUserID", "My site", "bob");
  Store().WriteString("Password", "My site", "pw");
  Store().WriteString("Get|DownLoadMy site", "get report.txt <F>", "1");
  Store().WriteString("Get|DownLoadMy site", "get other.txt", "1");
  params.aliasOverrides = {"|<F>=|touch x"};
  StartRun();
  ScriptBuilder builder(context, aliases, dir.File("ostrel.spt"));
  builder.OpenScript(false);
  builder.WriteDetailLines({"Get|DownLoadMy site"}, true);
  builder.CloseScript(false);
  EXPECT_EQ(state.runStatus, rsKeepWindow);
  EXPECT_EQ(dir.Read("ostrel.spt").find("touch"), std::string::npos);
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_NE(dialogs.shown.back().text.find("alias <F>"), std::string::npos);
}

}  // namespace
}  // namespace ostrel::test
