// A waited-for program never outlives its welcome: a time-out ends it with
// its whole process group (SIGTERM, then SIGKILL), it dies with Ostrel even
// when Ostrel is killed, and a stop signal ends it, wipes the registered
// files and exits with 128 + the signal. Real processes throughout.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "launcher/exec_file.h"
#include "launcher/process_runner.h"
#include "launcher/spawn.h"
#include "platform/stop_signals.h"
#include "support/temp_dir.h"

namespace ostrel {
namespace {

using namespace std::chrono_literals;
using test::TempDir;
using Clock = std::chrono::steady_clock;

// Alive and not a zombie: an orphan may wait long for its reaper here.
bool Alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pidText, name, state;
  if (!(stat >> pidText >> name >> state)) return false;
  return state != "Z";
}

bool GoneWithin(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (Alive(pid)) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// The pid a program wrote into file, waiting for it to appear (half a
// minute at most: a busy machine may be slow to start it).
pid_t PidFrom(const std::string& file) {
  for (int i = 0; i < 3000; ++i) {
    std::ifstream in(file);
    pid_t pid = 0;
    if (in >> pid && pid > 0) return pid;
    std::this_thread::sleep_for(10ms);
  }
  return 0;
}

class CountingPump : public EventPump {
 public:
  bool ProcessPendingEvents() override {
    ++rounds;
    return true;
  }
  int rounds = 0;
};

class ProcessEndTest : public ::testing::Test {
 protected:
  // A shell script for the runner, run in the test's folder, where its
  // helpers write their pids.
  std::string Shell(const std::string& body) {
    dir_.Write("prog.sh", "#!/bin/sh\ncd '" + dir_.path() + "' || exit 99\n" + body + "\n");
    chmod(dir_.File("prog.sh").c_str(), 0755);
    return dir_.File("prog.sh");
  }

  TempDir dir_;
};

TEST_F(ProcessEndTest, ATimeOutEndsTheProgramAndItsWholeGroup) {
  struct Case {
    const char* what;
    std::string body;
    int timeOut;
    bool timedOut;
    int status;
  } cases[] = {
      {"ends on SIGTERM", "sleep 30 & echo $! >child; wait", 1, true, 128 + SIGTERM},
      {"ignores SIGTERM", "trap '' TERM; sleep 30 & echo $! >child; while :; do wait; done", 1,
       true, 128 + SIGKILL},
      {"ends in time", "echo $$ >child; exit 4", 5, false, 4},
      {"no limit", "echo $$ >child; sleep 1; exit 0", 0, false, 0},
  };
  for (TWaitStyle style : {wSuspend, wRegular}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (style == wSuspend ? ", blocking" : ", pumping"));
      unlink(dir_.File("child").c_str());
      TExecFile exec;
      exec.WindowStyle = wsHide;
      exec.WaitStyle = style;
      CountingPump pump;
      exec.Pump = &pump;
      ExecFileRunner runner(exec);
      const auto start = Clock::now();
      const RunOutcome outcome = runner.RunWithTimeOut(Shell(c.body), "", c.timeOut);
      const auto took = Clock::now() - start;
      ASSERT_TRUE(outcome.started);
      EXPECT_EQ(outcome.timedOut, c.timedOut);
      EXPECT_EQ(outcome.exitStatus, c.status);
      if (c.timedOut) {
        // Long before the program's own 30 s, however busy the machine.
        EXPECT_LT(took, std::chrono::seconds(c.timeOut) + 15s);
        // The program's own child went with it.
        const pid_t child = PidFrom(dir_.File("child"));
        ASSERT_GT(child, 0);
        EXPECT_TRUE(GoneWithin(child, 10s)) << child;
      }
      // The next run through the same runner has no limit left over.
      EXPECT_EQ(runner.Run(Shell("exit 0"), "").timedOut, false);
    }
  }
}

TEST_F(ProcessEndTest, AWaitedProgramDiesWithItsParentEvenByKill) {
  struct Case {
    bool endsWithOstrel;
    bool outlives;
  } cases[] = {{true, false}, {false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endsWithOstrel ? "waited for" : "started and left");
    int pids[2];
    ASSERT_EQ(pipe(pids), 0);
    const pid_t parent = fork();
    ASSERT_GE(parent, 0);
    if (parent == 0) {
      SpawnOptions options;
      options.nullStdin = true;
      options.endsWithOstrel = c.endsWithOstrel;
      const pid_t pid = SpawnProgram("/bin/sleep", {"sleep", "30"}, options);
      ssize_t ignored = write(pids[1], &pid, sizeof pid);
      (void)ignored;
      pause();  // killed below, as SIGKILL would end Ostrel
      _exit(0);
    }
    close(pids[1]);
    pid_t program = 0;
    ASSERT_EQ(read(pids[0], &program, sizeof program), static_cast<ssize_t>(sizeof program));
    close(pids[0]);
    ASSERT_GT(program, 0);
    kill(parent, SIGKILL);
    waitpid(parent, nullptr, 0);
    // One that must go gets all the time a busy machine needs; one that must
    // stay is still there after two seconds, when the other would long be gone.
    if (c.outlives)
      EXPECT_FALSE(GoneWithin(program, 2s));
    else
      EXPECT_TRUE(GoneWithin(program, 20s));
    kill(program, SIGKILL);
  }
}

TEST_F(ProcessEndTest, AStopSignalEndsTheProgramWipesTheFilesAndExits128PlusTheSignal) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    dir_.Write("script.spt", "open host\nuser\npassword\n");
    dir_.Write("replaced.spt", "registered, then replaced\n");
    unlink(dir_.File("child").c_str());
    const std::string program = Shell("echo $$ >" + dir_.File("child") + "; exec sleep 30");
    const pid_t ostrel = fork();
    ASSERT_GE(ostrel, 0);
    if (ostrel == 0) {
      InstallStopSignalHandlers();
      RegisterSecretFile(dir_.File("script.spt"));
      RegisterSecretFile(dir_.File("replaced.spt"));
      // Another file takes the name: it is not ours to wipe.
      unlink(dir_.File("replaced.spt").c_str());
      dir_.Write("replaced.spt", "someone else's\n");
      TExecFile exec;
      exec.WindowStyle = wsHide;
      exec.WaitStyle = wSuspend;
      ExecFileRunner runner(exec);
      runner.Run(program, "");
      _exit(0);
    }
    const pid_t client = PidFrom(dir_.File("child"));
    ASSERT_GT(client, 0);
    kill(ostrel, sig);
    int status = 0;
    ASSERT_EQ(waitpid(ostrel, &status, 0), ostrel);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
    EXPECT_TRUE(GoneWithin(client, 10s));
    struct stat st {};
    EXPECT_NE(lstat(dir_.File("script.spt").c_str(), &st), 0);
    EXPECT_EQ(dir_.Read("replaced.spt"), "someone else's\n");
    kill(client, SIGKILL);
  }
}

}  // namespace
}  // namespace ostrel
