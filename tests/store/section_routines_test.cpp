// Section copies with the backup rule, key deletion, lookups by value and
// the FTP ID backups; a section gathered in memory and saved only when it
// differs.
#include <gtest/gtest.h>

#include "job_store_fixture.h"
#include "store/section_draft.h"
#include "store/store_routines.h"

namespace ostrel::test {
namespace {

TEST_F(JobStoreTest, CopySectionKeepsAnExistingBackup) {
  Open("[Addr]\nA=1\n[~Addr]\nA=0\n[Empty]\n");
  // Although ~Addr already exists, CopySection returns true and leaves its A=0 as it was instead
  // of copying A=1 over it.
  EXPECT_TRUE(CopySection(*ini, "Addr", "~Addr"));
  EXPECT_EQ(Value("~Addr", "A"), "0");
  // A source with no keys gives false and leaves the target's A=1 untouched.
  EXPECT_FALSE(CopySection(*ini, "Empty", "Addr"));
  EXPECT_EQ(Value("Addr", "A"), "1");
  EXPECT_TRUE(CopySection(*ini, "Addr", "Copy"));
  EXPECT_EQ(Value("Copy", "A"), "1");
}

TEST_F(JobStoreTest, RecaseIgnoresAWorkSectionLeftBehind) {
  Open("[~~]\nstale=1\n[job|UpLoadS]\nget a=1\nget b=0\n");
  // After the recase only the new spelling is left: the old job|UpLoadS and the stale [~~] section
  // are both gone, and the keys keep their order and values.
  EXPECT_TRUE(CopyOrRecaseSection(*ini, "job|UpLoadS", "Job|UpLoadS"));
  EXPECT_EQ(ini->ReadSections(), std::vector<std::string>{"Job|UpLoadS"});
  EXPECT_EQ(Keys("Job|UpLoadS"), (std::vector<std::string>{"get a", "get b"}));
  EXPECT_EQ(Value("Job|UpLoadS", "get b"), "0");
}

TEST_F(JobStoreTest, DeleteKeyRewritesTheSectionAtTheEnd) {
  Open("[Addr]\nA=1\nSite=2\nB=3\n[Other]\nx=1\n");
  // "site" matches the key "Site" despite the letter case, and the rewritten Addr moves after
  // Other.
  DeleteKey(*ini, "Addr", "site", DeleteBy::Key);
  EXPECT_EQ(ini->ReadSections(), (std::vector<std::string>{"Other", "Addr"}));
  EXPECT_EQ(Keys("Addr"), (std::vector<std::string>{"A", "B"}));
  // Deleting by value removes B, the key whose value is "3".
  DeleteKey(*ini, "Addr", "3", DeleteBy::Value);
  EXPECT_EQ(Keys("Addr"), std::vector<std::string>{"A"});
}

TEST_F(JobStoreTest, FindKeyByValueFallsBackOnlyToAKeyThatExists) {
  Open("[Parms]\n-a=0\n-b=0\n[None]\n");
  // No key has the value "1", so the fallback gives the first key, "-a". Without the fallback, or
  // in a section with no keys, the answer is "NotFound".
  EXPECT_EQ(FindKeyByValue(*ini, "Parms", "1", true), "-a");
  EXPECT_EQ(FindKeyByValue(*ini, "Parms", "1", false), "NotFound");
  EXPECT_EQ(FindKeyByValue(*ini, "None", "1", true), "NotFound");
}

TEST_F(JobStoreTest, CancelRestoresTheFtpIdBackupsOfTheActiveWindowOnly) {
  Open(
      "[Addr]\nNew=n\n[~Addr]\nOld=o\n[FtpUserID]\n[~FtpUserID]\nOld=u\n"
      "[Parms]\n-x=1\n[~Parms]\n-s=1\n");
  values.ftpBackupFlag = true;
  // A cancel sent to the main window restores nothing and leaves the flag set.
  jobs->CancelRestore(CancelSender::SetupCancel, Window::Main);
  EXPECT_EQ(Keys("Addr"), std::vector<std::string>{"New"});
  EXPECT_TRUE(values.ftpBackupFlag);

  // With setupParms marked Changed, the Setup cancel brings back ~Addr, ~FtpUserID and ~Parms, and
  // the current Parms becomes the restored -s.
  context.marks.setupParms = ChangeMark::Changed;
  jobs->CancelRestore(CancelSender::SetupCancel, Window::Setup);
  EXPECT_EQ(Keys("Addr"), std::vector<std::string>{"Old"});
  EXPECT_EQ(Value("FtpUserID", "Old"), "u");
  EXPECT_EQ(Keys("Parms"), std::vector<std::string>{"-s"});
  EXPECT_EQ(values.currentParms, "-s");
  EXPECT_FALSE(values.ftpBackupFlag);
  // The flag is cleared: a second cancel copies nothing back.
  ini->WriteString("Addr", "Later", "l");
  jobs->CancelRestore(CancelSender::SetupCancel, Window::Setup);
  EXPECT_EQ(Value("Addr", "Later"), "l");
}

}  // namespace
}  // namespace ostrel::test

namespace ostrel::test {
namespace {

TEST(SaveUsers, RewritesTheSectionOnlyWhenTheUsersChanged) {
  TempDir tmp;
  const std::string text = "[Users]\nann=1\nbob=0\n[Scripts]\nJob|UpLoadSite=2\n";
  tmp.Write("s.ini", text);
  TIniFile store(tmp.File("s.ini"));
  std::vector<std::string> users = {"", "ann", " bob "};

  // Choosing ann matches the stored ann=1 bob=0, so the text stays the same byte for byte. The
  // returned list trims " bob " and keeps the empty first item.
  users = SaveUsers(store, users, "ann", false).value();
  EXPECT_EQ(text, store.Serialize()) << "unchanged users stay where they are";
  EXPECT_EQ((std::vector<std::string>{"", "ann", "bob"}), users) << "items trimmed";

  users = SaveUsers(store, users, "bob", false).value();
  // Choosing bob changes both values, so the section is written again, after [Scripts].
  EXPECT_EQ("[Scripts]\nJob|UpLoadSite=2\n[Users]\nann=0\nbob=1\n", store.Serialize());

  // In Read Only mode the result is empty and nothing is written, so ann keeps its 0.
  EXPECT_FALSE(SaveUsers(store, {" ann "}, "ann", true)) << "Read Only leaves the box alone";
  EXPECT_EQ("0", store.ReadString("Users", "ann", "")) << "Read Only never writes";
}

// A draft reaches the store only when the section would read differently:
// the same lines (values compared as they read) leave the store clean, while
// another value, order or spelling of a key replaces the section. Keys match
// without regard to case, so a later write replaces a value in its place.
TEST_F(JobStoreTest, SectionDraftSavesOnlyWhatDiffers) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::pair<std::string, std::string>> writes;
    // Whether the store is Dirty after SaveTo, that is, whether [S] was rewritten.
    bool rewritten;
    std::vector<std::string> lines;  // [S] afterwards as key=value
  } cases[] = {
      {"the same lines", "[S]\nA=1\nB=0\n[T]\nx=1\n", {{"A", "1"}, {"B", "0"}}, false,
       {"A=1", "B=0"}},
      {"the same values as they read", "[S]\nA=\"1\"\n B = 0\n", {{"A", "1"}, {"B", "0"}}, false,
       {"A=1", "B=0"}},
      {"a later write in other letter case", "[S]\nA=2\nB=0\n",
       {{"A", "1"}, {"B", "0"}, {"a", "2"}}, false, {"A=2", "B=0"}},
      {"another value", "[S]\nA=1\nB=0\n", {{"A", "1"}, {"B", "1"}}, true, {"A=1", "B=1"}},
      {"another order", "[S]\nA=1\nB=0\n", {{"B", "0"}, {"A", "1"}}, true, {"B=0", "A=1"}},
      {"another spelling", "[S]\nA=1\nB=0\n", {{"a", "1"}, {"B", "0"}}, true, {"a=1", "B=0"}},
      {"a key less", "[S]\nA=1\nB=0\n", {{"A", "1"}}, true, {"A=1"}},
      {"a key more", "[S]\nA=1\n", {{"A", "1"}, {"B", "0"}}, true, {"A=1", "B=0"}},
      {"nothing, over an empty header", "[S]\n[T]\nx=1\n", {}, true, {}},
      {"nothing, over no section", "[T]\nx=1\n", {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.text);
    // held is [S] as it was read before the writes. SaveTo compares the draft against it.
    const SectionDraft held = SectionDraft::Read(*ini, "S");
    SectionDraft draft;
    // The draft keeps one entry per key regardless of case. In "a later write in other letter
    // case", A=1, B=0, a=2 ends as A=2 B=0, matching the store, so nothing is written.
    for (const auto& [key, value] : c.writes) draft.Write(key, value);
    draft.SaveTo(*ini, "S", held);
    EXPECT_EQ(ini->Dirty(), c.rewritten);
    // An empty draft over an empty [S] header removes the section, so S exists only while lines
    // remain.
    EXPECT_EQ(ini->SectionExists("S"), !c.lines.empty());
    std::vector<std::string> lines;
    for (const std::string& key : Keys("S")) lines.push_back(key + "=" + Value("S", key));
    EXPECT_EQ(lines, c.lines);
  }
}

}  // namespace
}  // namespace ostrel::test
