// One store opened by two instances at once (a window and a cron run, or two
// runs started together): whichever flushes last, the keys the other one
// saved meanwhile stay, unless this one changed the same keys.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/ini_file.h"
#include "support/temp_dir.h"

namespace ostrel::test {
namespace {

using Keys = std::vector<std::string>;

const std::string kStore =
    "[Options]\nMainForm=0,0,330,400,0\n"
    "[Users]\nanonymous=0\nguest=1\n"
    "[Addr]\nHome=ftp.example.org\nWork=ftp.example.net\n"
    "[Scripts]\nGet|DownLoadHome=2\n";

class SharedStoreTest : public ::testing::Test {
 protected:
  std::string Path() const { return dir_.File("ostrel.ini"); }
  TempDir dir_;
};

// The list-saving pattern of the program: erase the section, write back.
void SaveUsers(TIniFile& ini, const std::vector<std::pair<std::string, std::string>>& users) {
  ini.EraseSection("Users");
  for (const auto& [user, mark] : users) ini.WriteString("Users", user, mark);
}

TEST_F(SharedStoreTest, ChangesOfBothInstancesSurviveWhoeverFlushesLast) {
  using Step = std::function<void(TIniFile&)>;
  struct Case {
    const char* what;
    Step first;   // flushes first
    Step second;  // opened before the first flushed, flushes after it
    // section, key, expected value ("-" for missing) once both flushed
    std::vector<std::array<std::string, 3>> expect;
  };
  const Case cases[] = {
      {"a new FTP ID, then a window that only saved its placement",
       [](TIniFile& a) { a.WriteString("Addr", "New", "ftp.example.com"); },
       [](TIniFile& b) { b.WriteString("Options", "MainForm", "10,10,330,400,0"); },
       {{"Addr", "New", "ftp.example.com"}, {"Options", "MainForm", "10,10,330,400,0"}}},
      {"the same key: the later flush wins, the other keys stay",
       [](TIniFile& a) {
         a.WriteString("Addr", "Home", "a.example.org");
         a.WriteString("Addr", "A", "1");
       },
       [](TIniFile& b) { b.WriteString("Addr", "Home", "b.example.org"); },
       {{"Addr", "Home", "b.example.org"}, {"Addr", "A", "1"}}},
      {"a list saved whole by both keeps both new entries",
       [](TIniFile& a) {
         SaveUsers(a, {{"alice", "1"}, {"anonymous", "0"}, {"guest", "0"}});
       },
       [](TIniFile& b) {
         SaveUsers(b, {{"anonymous", "0"}, {"bob", "1"}, {"guest", "0"}});
       },
       {{"Users", "alice", "1"}, {"Users", "bob", "1"}, {"Users", "guest", "0"}}},
      {"a key erased by the later writer is erased, one it did not touch stays erased",
       [](TIniFile& a) { a.EraseKey("Addr", "Home"); },
       [](TIniFile& b) {
         b.EraseKey("Addr", "Work");
         b.WriteString("Addr", "Other", "x");
       },
       {{"Addr", "Home", "-"}, {"Addr", "Work", "-"}, {"Addr", "Other", "x"}}},
      {"a section erased by the later writer goes with what the other added to it",
       [](TIniFile& a) { a.WriteString("Scripts", "Put|UpLoadWork", "1"); },
       [](TIniFile& b) { b.EraseSection("Scripts"); },
       {{"Scripts", "Put|UpLoadWork", "-"}, {"Scripts", "Get|DownLoadHome", "-"}}},
      {"a section erased by the earlier writer stays erased; the later one's new keys come back",
       [](TIniFile& a) { a.EraseSection("Scripts"); },
       [](TIniFile& b) {
         b.WriteString("Scripts", "Put|UpLoadWork", "1");
         b.WriteString("Scripts", "Get|DownLoadHome", "2");  // as it was: not a change
       },
       {{"Scripts", "Put|UpLoadWork", "1"}, {"Scripts", "Get|DownLoadHome", "-"}}},
  };
  for (const Case& c : cases) {
    dir_.Write("ostrel.ini", kStore);
    TIniFile a(Path());
    TIniFile b(Path());
    c.first(a);
    a.Flush();
    c.second(b);
    b.Flush();
    TIniFile after(Path());
    for (const auto& [section, key, value] : c.expect) {
      EXPECT_EQ(after.ReadString(section, key, "-"), value) << c.what << ": " << key;
    }
  }
}

TEST_F(SharedStoreTest, AListRewrittenAgainFromWhatWasReadAtTheStartKeepsTheOthersEntries) {
  // A run reads the users once, saves, and saves them again at its end: the
  // user another run added in between must survive both saves.
  dir_.Write("ostrel.ini", kStore);
  TIniFile a(Path());
  TIniFile b(Path());
  const std::vector<std::pair<std::string, std::string>> seen = {
      {"alice", "1"}, {"anonymous", "0"}, {"guest", "0"}};
  SaveUsers(a, seen);
  a.WriteString("Options", "AutoExit", "0");
  a.Flush();
  SaveUsers(b, {{"anonymous", "0"}, {"bob", "1"}, {"guest", "0"}});
  b.Flush();
  SaveUsers(a, seen);
  a.WriteString("Options", "AutoExit", "1");
  a.Flush();
  a.WriteString("Scripts", "Get|DownLoadHome", "1");
  a.Flush();  // nobody wrote since: no re-read, and still bob stays

  TIniFile after(Path());
  EXPECT_EQ(after.ReadSection("Users"), (Keys{"alice", "anonymous", "guest", "bob"}));
  EXPECT_EQ(after.ReadString("Options", "AutoExit", ""), "1");
  EXPECT_EQ(after.ReadString("Scripts", "Get|DownLoadHome", ""), "1");
}

// [Users] marks one user current. Runs started together with /U= each mark
// their own: after the merges exactly one is current, the last writer's,
// and every user any of them added stays listed.
TEST_F(SharedStoreTest, OneMarkedSectionKeepsOnlyTheLastWritersMark) {
  dir_.Write("ostrel.ini", kStore);
  std::vector<std::unique_ptr<TIniFile>> runs;
  for (int i = 0; i < 5; ++i) {
    runs.push_back(std::make_unique<TIniFile>(Path()));
    runs.back()->KeepOneMark("Users", "1", "0");
  }
  for (int i = 0; i < 5; ++i) {
    const std::string me = "user" + std::to_string(i);
    SaveUsers(*runs[i], {{"anonymous", "0"}, {"guest", "0"}, {me, "1"}});
    runs[i]->Flush();
  }
  // A writer that did not touch the mark leaves it where the last one put it.
  TIniFile other(Path());
  other.KeepOneMark("Users", "1", "0");
  other.WriteString("Users", "carol", "0");
  other.Flush();

  TIniFile after(Path());
  std::vector<std::string> current;
  for (const std::string& user : after.ReadSection("Users"))
    if (after.ReadString("Users", user, "") == "1") current.push_back(user);
  EXPECT_EQ(current, Keys{"user4"});
  Keys listed = after.ReadSection("Users");
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed,
            (Keys{"anonymous", "carol", "guest", "user0", "user1", "user2", "user3", "user4"}));
}

TEST_F(SharedStoreTest, EveryFlushSeesTheOtherWritersLatestVersion) {
  // The two rewrite one key in turn with values of one length, so only the
  // file's identity tells the versions apart.
  dir_.Write("ostrel.ini", kStore);
  TIniFile a(Path());
  TIniFile b(Path());
  for (int i = 0; i < 50; ++i) {
    TIniFile& writer = i % 2 ? b : a;
    writer.WriteString("Counts", i % 2 ? "b" : "a", std::to_string(1000 + i));
    writer.Flush();
  }
  TIniFile after(Path());
  EXPECT_EQ(after.ReadString("Counts", "a", ""), "1048");
  EXPECT_EQ(after.ReadString("Counts", "b", ""), "1049");
  EXPECT_EQ(after.ReadSection("Addr"), (Keys{"Home", "Work"}));
}

TEST_F(SharedStoreTest, AStoreRemovedMeanwhileIsWrittenWhole) {
  dir_.Write("ostrel.ini", kStore);
  TIniFile a(Path());
  std::remove(Path().c_str());
  a.WriteString("Options", "AutoExit", "1");
  a.Flush();
  TIniFile after(Path());
  EXPECT_EQ(after.ReadSection("Addr"), (Keys{"Home", "Work"}));
  EXPECT_EQ(after.ReadString("Options", "AutoExit", ""), "1");
}

TEST_F(SharedStoreTest, ConcurrentProcessesLoseNoKey) {
  // Each process keeps the store open and saves a key of its own again and
  // again while the others do the same: without a lock around the
  // read-merge-write, or with a stale idea of the file, keys go missing.
  dir_.Write("ostrel.ini", kStore);
  constexpr int kProcesses = 6;
  constexpr int kRounds = 25;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(ready[1]);
      char go;
      if (read(ready[0], &go, 1) < 0) _exit(3);  // all start together
      try {
        TIniFile ini(Path());
        for (int r = 0; r < kRounds; ++r) {
          ini.WriteString("Addr", "p" + std::to_string(p) + "-" + std::to_string(r), "h");
          ini.WriteString("Options", "Last", std::to_string(p));
          ini.Flush();
        }
      } catch (...) {
        _exit(2);
      }
      _exit(0);
    }
    children.push_back(pid);
  }
  close(ready[0]);
  close(ready[1]);  // end of file releases every child at once
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  TIniFile after(Path());
  const Keys addr = after.ReadSection("Addr");
  EXPECT_EQ(addr.size(), 2u + kProcesses * kRounds);
  for (int p = 0; p < kProcesses; ++p)
    for (int r = 0; r < kRounds; ++r)
      EXPECT_TRUE(after.KeyExists("Addr", "p" + std::to_string(p) + "-" + std::to_string(r)))
          << p << "-" << r;
  EXPECT_EQ(after.ReadString("Users", "guest", ""), "1");
}

}  // namespace
}  // namespace ostrel::test
