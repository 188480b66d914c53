// Atomic whole-file writes and the small file queries beside them.
#include "platform/file_writer.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "platform/paths.h"
#include "support/temp_dir.h"
#include "util/errors.h"

namespace ostrel {
namespace {

// Names in a directory, so that a test can see a temporary file left behind.
std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.insert(n);
    }
    closedir(d);
  }
  return names;
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// Makes every write past `limit` bytes fail with EFBIG, even for root, and
// puts the limit back afterwards.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit l = saved_;
    l.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &l);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = nullptr;
};

class AtomicWriterTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  AtomicFileWriter writer;
};

TEST_F(AtomicWriterTest, NewFileGetsItsBytesAndTheGivenMode) {
  const std::string bytes("a=b\r\n\0\xFD\n", 8);
  writer.WriteWhole(dir.File("new.ini"), bytes);
  EXPECT_EQ(dir.Read("new.ini"), bytes);
  EXPECT_EQ(ModeOf(dir.File("new.ini")), 0600u);
  EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"new.ini"}) << "no temporary file left";

  writer.WriteWhole(dir.File("shared.txt"), "x", 0644);
  EXPECT_EQ(ModeOf(dir.File("shared.txt")), 0644u);
}

TEST_F(AtomicWriterTest, ExistingFileIsReplacedAndKeepsItsMode) {
  dir.Write("store.ini", "a much longer old content\n");
  ASSERT_EQ(chmod(dir.File("store.ini").c_str(), 0644), 0);
  writer.WriteWhole(dir.File("store.ini"), "new\n");  // the 0600 default is for new files only
  EXPECT_EQ(dir.Read("store.ini"), "new\n");
  EXPECT_EQ(ModeOf(dir.File("store.ini")), 0644u);
  EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"store.ini"});
}

TEST_F(AtomicWriterTest, SymbolicLinkStaysALinkAndItsTargetIsRewritten) {
  dir.Write("real.ini", "old");
  ASSERT_EQ(symlink(dir.File("real.ini").c_str(), dir.File("link.ini").c_str()), 0);
  writer.WriteWhole(dir.File("link.ini"), "new");
  struct stat st {};
  ASSERT_EQ(lstat(dir.File("link.ini").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(dir.Read("real.ini"), "new");
}

TEST_F(AtomicWriterTest, FailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
  const std::string old = "the old store, which must survive\n";
  dir.Write("store.ini", old);
  try {
    FileSizeLimit limit(8);
    writer.WriteWhole(dir.File("store.ini"), std::string(4096, 'x'));
    ADD_FAILURE() << "a write past the file size limit succeeded";
  } catch (const FileIoError& e) {
    EXPECT_NE(std::string(e.what()).find("store.ini"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("File too large"), std::string::npos) << e.what();
  }
  EXPECT_EQ(dir.Read("store.ini"), old);
  EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"store.ini"});
}

TEST_F(AtomicWriterTest, UnreachableTargetsThrowAndLeaveNothingBehind) {
  ASSERT_EQ(mkdir(dir.File("sub").c_str(), 0700), 0);
  const std::string cases[] = {
      dir.File("missing/store.ini"),  // no such directory
      dir.File("sub"),                // a directory cannot be replaced by a file
  };
  for (const auto& path : cases) {
    EXPECT_THROW(writer.WriteWhole(path, "x"), FileIoError) << path;
  }
  EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"sub"});
  EXPECT_TRUE(Entries(dir.File("sub")).empty());
}

TEST_F(AtomicWriterTest, AFileTheUserMayNotWriteIsRefusedAndStaysAsItWas) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file; the whole-program test covers it";
  dir.Write("store.ini", "protected\n");
  ASSERT_EQ(chmod(dir.File("store.ini").c_str(), 0444), 0);
  try {
    writer.WriteWhole(dir.File("store.ini"), "replaced\n");
    ADD_FAILURE() << "a write-protected file was replaced";
  } catch (const FileIoError& e) {
    EXPECT_NE(std::string(e.what()).find("Permission denied"), std::string::npos) << e.what();
  }
  EXPECT_EQ(dir.Read("store.ini"), "protected\n");
  EXPECT_EQ(ModeOf(dir.File("store.ini")), 0444u);
  EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"store.ini"});
}

TEST_F(AtomicWriterTest, TemporaryFilesOfWritersThatNoLongerRunAreRemovedAndNoOthers) {
  // A process that has ended: its PID stands for a killed writer.
  pid_t dead = fork();
  ASSERT_GE(dead, 0);
  if (dead == 0) _exit(0);
  waitpid(dead, nullptr, 0);
  const std::string d = std::to_string(dead);
  const std::string self = std::to_string(getpid());

  dir.Write("store.ini", "[A]\n");
  struct Case {
    std::string name;
    bool removed;
  };
  const Case files[] = {
      {".store.ini." + d + ".Ab12Cd", true},
      {".store.ini." + self + ".Ab12Cd", false},  // this process is writing it
      {".store.ini.1.Ab12Cd", false},             // a process that runs
      {".store.ini.Ab12Cd", false},               // no writer named: not provably ours
      {".store.ini." + d + ".Ab12C", false},
      {".store.ini." + d + ".Ab12Cd.bak", false},
      {".store.ini.x" + d + ".Ab12Cd", false},
      {".other.ini." + d + ".Ab12Cd", false},
      {"store.ini." + d + ".Ab12Cd", false},
  };
  for (const Case& c : files) dir.Write(c.name, "[Password]\nHome=secret\n");
  const std::string directory = ".store.ini." + d + ".Dir123";
  ASSERT_EQ(mkdir(dir.File(directory).c_str(), 0700), 0);
  const std::string link = ".store.ini." + d + ".Lnk123";
  ASSERT_EQ(symlink(dir.File("store.ini").c_str(), dir.File(link).c_str()), 0);

  RemoveDeadWritersTemporaryFiles(dir.File("store.ini"));

  const std::set<std::string> left = Entries(dir.path());
  for (const Case& c : files) EXPECT_EQ(left.count(c.name), c.removed ? 0u : 1u) << c.name;
  EXPECT_EQ(left.count(directory), 1u);
  EXPECT_EQ(left.count(link), 1u);
  EXPECT_EQ(dir.Read("store.ini"), "[A]\n");
}

TEST(FileStamps, ARewriteOrAnEditChangesTheStampAReadDoesNot) {
  test::TempDir dir;
  const std::string path = dir.File("store.ini");
  EXPECT_FALSE(StampOf(path).exists);
  AtomicFileWriter writer;
  writer.WriteWhole(path, "[A]\nk=1\n");
  FilePin pin;
  pin.Pin(path);
  ASSERT_TRUE(pin.Stamp().exists);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_TRUE(StampOf(path) == pin.Stamp());
  // The same length again, at once: only the new file's identity differs.
  for (int i = 0; i < 20; ++i) {
    writer.WriteWhole(path, "[A]\nk=" + std::to_string(i % 10) + "\n");
    EXPECT_FALSE(StampOf(path) == pin.Stamp()) << i;
    pin.Pin(path);
  }
  dir.Write("store.ini", "[A]\nk=12\n");  // in place, longer
  EXPECT_FALSE(StampOf(path) == pin.Stamp());
}

// Whether the kernel lists process pid as waiting for a lock (a "->" line of
// /proc/locks): the one sure sign that a second writer has reached the lock
// and is held there, however slowly the machine runs it.
bool WaitsForALock(pid_t pid) {
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string number, arrow, kind, advisory, mode;
    pid_t holder = 0;
    if (fields >> number >> arrow >> kind >> advisory >> mode >> holder && arrow == "->" &&
        holder == pid)
      return true;
  }
  return false;
}

// A second writer in a child process: it takes the store's lock once told to
// through a pipe, then runs `locked` and exits with its status.
class SecondWriter {
 public:
  SecondWriter(const std::string& path, const std::function<int()>& locked) {
    int go[2];
    if (pipe(go) != 0) return;
    // Forked before the parent takes the lock: a child would share it.
    pid_ = fork();
    if (pid_ == 0) {
      close(go[1]);
      char c;
      if (read(go[0], &c, 1) != 1) _exit(3);
      StoreWriteLock mine(path);
      _exit(locked());
    }
    close(go[0]);
    go_ = go[1];
  }
  ~SecondWriter() {
    if (go_ >= 0) close(go_);
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Started() const { return pid_ > 0 && go_ >= 0; }
  bool Go() { return write(go_, "x", 1) == 1; }

  // Polls, up to a deadline far beyond any machine's delay, until the writer
  // waits for the lock; false when it ended instead (it took no lock, or one
  // that was not ours).
  bool WaitsForTheLock() {
    for (int i = 0; i < 3000; ++i) {
      if (WaitsForALock(pid_)) return true;
      if (waitpid(pid_, &status_, WNOHANG) == pid_) {
        ended_ = true;
        return false;
      }
      usleep(10 * 1000);
    }
    return false;
  }
  // The writer's exit status once it has ended (-1 when it was killed).
  int Status() {
    if (!ended_ && waitpid(pid_, &status_, 0) == pid_) ended_ = true;
    return ended_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }

 private:
  pid_t pid_ = -1;
  int go_ = -1;
  int status_ = 0;
  bool ended_ = false;
};

TEST(FileLocks, ASecondWriterWaitsUntilTheFirstHasReplacedTheFile) {
  test::TempDir dir;
  for (const bool exists : {true, false}) {
    SCOPED_TRACE(exists ? "file" : "no file");
    const std::string path = dir.File(exists ? "there.ini" : "missing.ini");
    if (exists) dir.Write("there.ini", "0");
    // Must wait for the first writer's replacement, then see the new file.
    SecondWriter second(path, [&path] {
      std::string bytes;
      const bool sawNew = ReadWholeFile(path, bytes) && bytes == "1";
      AtomicFileWriter().WriteWhole(path, "2");
      return sawNew ? 0 : 1;
    });
    ASSERT_TRUE(second.Started());
    {
      StoreWriteLock held(path);
      ASSERT_TRUE(second.Go());
      ASSERT_TRUE(second.WaitsForTheLock()) << "the second writer did not wait for the first";
      AtomicFileWriter().WriteWhole(path, "1");
    }
    EXPECT_EQ(second.Status(), 0) << "the second writer did not see the first one's file";
    EXPECT_EQ(dir.Read(FileNameOf(path)), "2");
  }
}

TEST(FileLocks, AWriterArrivingAfterTheReplacementWaitsForTheFirstToFinish) {
  // The first writer still has to note which file it wrote after renaming it
  // in; a writer that opens the new file meanwhile must not start before that.
  test::TempDir dir;
  const std::string path = dir.File("store.ini");
  dir.Write("store.ini", "0");
  SecondWriter second(path, [] { return 0; });
  ASSERT_TRUE(second.Started());
  {
    StoreWriteLock held(path);
    AtomicFileWriter().WriteWhole(path, "1");
    ASSERT_TRUE(second.Go());
    EXPECT_TRUE(second.WaitsForTheLock()) << "the second writer got in while the first still held";
  }
  EXPECT_EQ(second.Status(), 0);
}

TEST(FileQueries, ReadExistsWritableAndMakeDirectories) {
  test::TempDir dir;
  const std::string bytes("x\0y\r\n", 5);
  dir.Write("f", bytes);

  std::string got = "untouched";
  EXPECT_TRUE(ReadWholeFile(dir.File("f"), got));
  EXPECT_EQ(got, bytes);
  got = "untouched";
  EXPECT_FALSE(ReadWholeFile(dir.File("missing"), got));
  EXPECT_FALSE(ReadWholeFile(dir.path(), got)) << "a directory is not a file";
  EXPECT_EQ(got, "untouched") << "a failed read leaves the buffer alone";

  EXPECT_TRUE(FileExists(dir.File("f")));
  EXPECT_FALSE(FileExists(dir.File("missing")));
  EXPECT_FALSE(FileExists(dir.path()));

  EXPECT_TRUE(DirectoryWritable(dir.path()));
  EXPECT_FALSE(DirectoryWritable(dir.File("missing/")));
  EXPECT_FALSE(DirectoryWritable(dir.File("f")));

  EXPECT_TRUE(MakeDirectories(dir.File("a/b/c/")));
  EXPECT_EQ(ModeOf(dir.File("a")), 0700u);
  EXPECT_EQ(ModeOf(dir.File("a/b/c")), 0700u);
  EXPECT_TRUE(MakeDirectories(dir.File("a/b")));  // already there
  EXPECT_FALSE(MakeDirectories(dir.File("f/sub")));
  EXPECT_FALSE(MakeDirectories(dir.File("f")));
}

}  // namespace
}  // namespace ostrel
