// Program paths from the process and its environment, and the path helpers.
#include "platform/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace ostrel {
namespace {

// Sets environment variables for one test and restores them afterwards.
class EnvGuard {
 public:
  ~EnvGuard() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  void Set(const std::string& name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      setenv(name.c_str(), value, 1);
    } else {
      unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(ProgramPaths, DirectoriesFollowTheEnvironmentAndKeepTheirCase) {
  struct {
    const char* home;
    const char* xdgConfig;
    const char* xdgState;
    const char* tmpdir;
    const char* configDir;
    const char* stateDir;
    const char* tempDir;
  } cases[] = {
      {"/home/Some User", nullptr, nullptr, nullptr, "/home/Some User/.config/ostrel/",
       "/home/Some User/.local/state/ostrel/", "/tmp/"},
      {"/home/u/", "/Cfg/Mixed", "/State/Dir/", "/var/Tmp", "/Cfg/Mixed/ostrel/",
       "/State/Dir/ostrel/", "/var/Tmp/"},
      // Relative XDG values are to be ignored; an empty TMPDIR means none.
      {"/home/u", "rel/cfg", "", "", "/home/u/.config/ostrel/", "/home/u/.local/state/ostrel/",
       "/tmp/"},
  };
  for (const auto& c : cases) {
    EnvGuard env;
    env.Set("HOME", c.home);
    env.Set("XDG_CONFIG_HOME", c.xdgConfig);
    env.Set("XDG_STATE_HOME", c.xdgState);
    env.Set("TMPDIR", c.tmpdir);
    ProgramPaths p = ProgramPaths::FromProcess();
    EXPECT_EQ(p.configDir, c.configDir) << "HOME=" << c.home;
    EXPECT_EQ(p.stateDir, c.stateDir) << "HOME=" << c.home;
    EXPECT_EQ(p.tempDir, c.tempDir) << "HOME=" << c.home;
    EXPECT_EQ(p.systemDir, "/etc/ostrel/");
  }
}

TEST(ProgramPaths, ProgramAndCurrentDirectoryComeFromTheProcess) {
  test::TempDir dir;  // its random name mixes letter cases
  char before[PATH_MAX];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  ProgramPaths p = ProgramPaths::FromProcess();
  ASSERT_EQ(chdir(before), 0);

  char real[PATH_MAX];
  ASSERT_NE(realpath(dir.path().c_str(), real), nullptr);
  EXPECT_EQ(p.currentDir, std::string(real) + "/");

  ASSERT_NE(realpath("/proc/self/exe", real), nullptr);
  EXPECT_EQ(p.programFile, real);
  EXPECT_EQ(FileNameOf(p.programFile), "test_platform");
  EXPECT_EQ(p.programDir + "test_platform", p.programFile);
}

TEST(ProgramPaths, HomeDirIsTheProgramDirectoryOnlyWhenWritable) {
  test::TempDir dir;
  ProgramPaths p;
  p.configDir = dir.File("home/.config/ostrel/");
  p.programDir = dir.path();
  EXPECT_EQ(p.HomeDir(), dir.path());
  EXPECT_NE(access(dir.File("home").c_str(), F_OK), 0) << "a writable program folder makes none";

  // An install nobody may write to: a fresh account's config folder is made
  // private, parents included, since the new store will hold passwords.
  p.programDir = dir.File("not-there/");
  EXPECT_EQ(p.HomeDir(), p.configDir);
  for (const char* made : {"home/.config/ostrel", "home/.config", "home"}) {
    struct stat st {};
    ASSERT_EQ(stat(dir.File(made).c_str(), &st), 0) << made;
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << made;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
  }
}

// Scripts hold passwords: their folder is the user's own, made for them
// alone, in the session's runtime folder when there is one, else in the
// state folder; never the program's folder, writable or not.
TEST(ProgramPaths, ScriptDirIsTheUsersOwnPrivateFolder) {
  {
    EnvGuard env;
    env.Set("XDG_RUNTIME_DIR", "/run/user/1234");
    EXPECT_EQ(ProgramPaths::FromProcess().runtimeDir, "/run/user/1234/ostrel/");
    env.Set("XDG_RUNTIME_DIR", "relative/run");
    EXPECT_EQ(ProgramPaths::FromProcess().runtimeDir, "") << "relative values are ignored";
    env.Set("XDG_RUNTIME_DIR", nullptr);
    EXPECT_EQ(ProgramPaths::FromProcess().runtimeDir, "");
  }
  test::TempDir dir;
  ProgramPaths p;
  p.programDir = dir.path();  // writable, as /usr/bin is for root
  p.stateDir = dir.File("home/.local/state/ostrel/");
  p.runtimeDir = dir.File("run/ostrel/");
  struct stat st {};
  EXPECT_EQ(p.ScriptDir(), p.runtimeDir);
  ASSERT_EQ(stat(dir.File("run/ostrel").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A folder of the user's that others may enter is closed to them.
  ASSERT_EQ(chmod(dir.File("run/ostrel").c_str(), 0755), 0);
  EXPECT_EQ(p.ScriptDir(), p.runtimeDir);
  ASSERT_EQ(stat(dir.File("run/ostrel").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // Without a runtime folder, or with one that is a link, the state folder.
  p.runtimeDir.clear();
  EXPECT_EQ(p.ScriptDir(), p.stateDir);
  ASSERT_EQ(stat(dir.File("home/.local/state/ostrel").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(mkdir(dir.File("elsewhere").c_str(), 0700), 0);
  ASSERT_EQ(symlink(dir.File("elsewhere").c_str(), dir.File("linked").c_str()), 0);
  p.runtimeDir = dir.File("linked/");
  EXPECT_EQ(p.ScriptDir(), p.stateDir);

  // Another user's folder (root can make one) is not taken either.
  if (geteuid() == 0) {
    ASSERT_EQ(mkdir(dir.File("theirs").c_str(), 0700), 0);
    ASSERT_EQ(chown(dir.File("theirs").c_str(), 65534, 65534), 0);
    p.runtimeDir = dir.File("theirs/");
    EXPECT_EQ(p.ScriptDir(), p.stateDir);
  }
}

TEST(PathHelpers, SplitAndJoinWithoutChangingCase) {
  struct {
    const char* call;
    std::string got;
    const char* expected;
  } cases[] = {
      {"WithSlash(/a/B)", WithSlash("/a/B"), "/a/B/"},
      {"WithSlash(/a/)", WithSlash("/a/"), "/a/"},
      {"WithSlash()", WithSlash(""), ""},
      {"DirectoryOf(/a/B/c.ini)", DirectoryOf("/a/B/c.ini"), "/a/B/"},
      {"DirectoryOf(c.ini)", DirectoryOf("c.ini"), ""},
      {"DirectoryOf(/a/)", DirectoryOf("/a/"), "/a/"},
      {"FileNameOf(/a/B/Ostrel.INI)", FileNameOf("/a/B/Ostrel.INI"), "Ostrel.INI"},
      {"FileNameOf(c)", FileNameOf("c"), "c"},
      {"FileNameOf(/a/)", FileNameOf("/a/"), ""},
      {"ChangeExtension(/a/ostrel, .spt)", ChangeExtension("/a/ostrel", ".spt"), "/a/ostrel.spt"},
      {"ChangeExtension(/a/X.ini, .spt)", ChangeExtension("/a/X.ini", ".spt"), "/a/X.spt"},
      {"ChangeExtension(/a/x.tar.gz, .spt)", ChangeExtension("/a/x.tar.gz", ".spt"),
       "/a/x.tar.spt"},
      {"ChangeExtension(/a.d/x, .spt)", ChangeExtension("/a.d/x", ".spt"), "/a.d/x.spt"},
      {"ChangeExtension(/a/.hidden, .spt)", ChangeExtension("/a/.hidden", ".spt"),
       "/a/.hidden.spt"},
      {"ChangeExtension(/a/x.ini, )", ChangeExtension("/a/x.ini", ""), "/a/x"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.call;
}

}  // namespace
}  // namespace ostrel
