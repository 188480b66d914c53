// Starting real programs: small shell scripts in a temporary folder stand in
// for the FTP client, a terminal emulator and xdg-open, and write down what
// they were given.
#include "launcher/exec_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "launcher/process_runner.h"
#include "launcher/start_error.h"
#include "support/temp_dir.h"

namespace ostrel {
namespace {

using test::TempDir;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // No value: the variable is unset for the test.
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::string ReadProcFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ExecFileTest : public ::testing::Test {
 protected:
  // An executable shell script; returns its path.
  std::string Script(const std::string& name, const std::string& body) {
    dir_.Write(name, "#!/bin/sh\n" + body + "\n");
    chmod(dir_.File(name).c_str(), 0755);
    return dir_.File(name);
  }
  // A script that writes its arguments, one a line, to out, then exits with status.
  std::string Recorder(const std::string& name, const std::string& out, int status = 0) {
    return Script(name, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >'" + dir_.File(out) +
                            "'\nexit " + std::to_string(status));
  }

  TempDir dir_;
  TExecFile exec_;
};

TEST_F(ExecFileTest, FailedStartsGiveTheirCodeAndCallOnFailOnce) {
  dir_.Write("plain.txt", "not a program\n");
  dir_.Write("garbage",
             "\x7f"
             "ELF? no, just bytes\n");
  chmod(dir_.File("garbage").c_str(), 0755);
  mkdir(dir_.File("folder").c_str(), 0755);
  struct Case {
    std::string commandLine;
    int code;
  };
  const std::vector<Case> cases = {
      {dir_.File("missing"), 2},
      {"ostrel-no-such-program-on-path", 2},
      {"", 2},
      {dir_.File("plain.txt/ftp"), 3},
      {dir_.File("plain.txt"), 5},
      {dir_.File("folder"), 5},
      {dir_.File("garbage"), 11},
  };
  // A store's settings for the program (VerifySize=0 gives one) must not
  // turn a program that cannot start into a run that started and failed.
  const std::vector<std::vector<std::string>> settings = {{}, {"OSTREL_VERIFY_SIZE=0"}};
  for (const std::vector<std::string>& environment : settings) {
    for (const Case& c : cases) {
      TExecFile exec;
      exec.CommandLine = c.commandLine;
      exec.Parameters = " -s:x.spt";
      exec.Environment = environment;
      exec.Wait = true;
      int calls = 0;
      exec.OnFail = [&](TExecFile& sender) {
        ++calls;
        EXPECT_EQ(&sender, &exec);
      };
      const std::string label = c.commandLine + (environment.empty() ? "" : " with settings");
      EXPECT_FALSE(exec.Execute()) << label;
      EXPECT_EQ(exec.ErrorCode(), c.code) << label;
      EXPECT_EQ(calls, 1) << label;
      EXPECT_FALSE(exec.IsRunning()) << label;
    }
  }
}

TEST_F(ExecFileTest, ErrorCodeKeepsItsValueUntilTheNextFailure) {
  exec_.CommandLine = dir_.File("missing");
  EXPECT_FALSE(exec_.Execute());
  exec_.CommandLine = "true";
  exec_.Wait = true;
  EXPECT_TRUE(exec_.Execute());
  EXPECT_EQ(exec_.ErrorCode(), 2);
}

TEST_F(ExecFileTest, WaitingGivesTheExitStatusWithEitherWaitStyle) {
  struct Case {
    std::string body;
    int status;
  };
  const std::vector<Case> cases = {{"exit 0", 0}, {"exit 7", 7}, {"kill -TERM $$", 128 + SIGTERM}};
  for (TWaitStyle style : {wSuspend, wRegular}) {
    for (const Case& c : cases) {
      TExecFile exec;
      exec.CommandLine = Script("child", c.body);
      exec.Wait = true;
      exec.WaitStyle = style;
      ASSERT_TRUE(exec.Execute()) << c.body;
      EXPECT_EQ(exec.ExitStatus(), c.status) << c.body << " style " << style;
      EXPECT_FALSE(exec.IsRunning());
    }
  }
}

TEST_F(ExecFileTest, WithoutWaitReturnsWhileTheProcessRuns) {
  exec_.CommandLine = "sleep";
  exec_.Parameters = "30";
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(exec_.Execute());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_FALSE(exec_.IsRunning());
  EXPECT_FALSE(exec_.ExitStatus().has_value());
  pid_t pid = exec_.ProcessId();
  ASSERT_GT(pid, 0);
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the process should still run";
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

TEST_F(ExecFileTest, AnEndedProcessStartedWithoutWaitIsCollectedByTheNextStart) {
  exec_.CommandLine = "true";
  ASSERT_TRUE(exec_.Execute());
  pid_t first = exec_.ProcessId();
  // Until collected, an ended child stays behind as a zombie.
  auto state = [first] {
    std::string stat = ReadProcFile("/proc/" + std::to_string(first) + "/stat");
    size_t close = stat.rfind(')');
    return close == std::string::npos ? '?' : stat[close + 2];
  };
  for (int i = 0; i < 3000 && state() != 'Z'; ++i) usleep(10000);
  ASSERT_EQ(state(), 'Z');

  exec_.Wait = true;
  ASSERT_TRUE(exec_.Execute());
  EXPECT_EQ(waitpid(first, nullptr, WNOHANG), -1) << "the first child was not collected";
}

TEST_F(ExecFileTest, ALongCommandReachesTheProgramWhole) {
  // A deep folder makes the program path alone longer than 255 characters.
  std::string sub;
  for (int i = 0; i < 6; ++i) {
    sub += std::string(50, static_cast<char>('a' + i)) + "/";
    mkdir(dir_.File(sub).c_str(), 0755);
  }
  std::string program = Recorder(sub + "client with blank", "args");
  std::string longArg = "-s:" + std::string(300, 'x') + ".spt";
  exec_.CommandLine = "\"" + program + "\"";
  exec_.Parameters = " -v \"two words\" " + longArg;
  exec_.Wait = true;
  ASSERT_GT(exec_.CommandLine.size(), 255u);
  ASSERT_TRUE(exec_.Execute()) << StartErrorText(exec_.CommandLine, exec_.ErrorCode());
  EXPECT_EQ(dir_.Read("args"), "-v\ntwo words\n" + longArg + "\n");
  EXPECT_EQ(exec_.StartedArguments().front(), program);
}

TEST_F(ExecFileTest, TheProgramIsFoundOnPathAndNoShellRuns) {
  Recorder("ostrel-test-client", "args");
  ScopedEnv path("PATH", dir_.path() + ":/usr/bin:/bin");
  exec_.CommandLine = "ostrel-test-client";
  exec_.Parameters = " $HOME ; `id` *";
  exec_.Wait = true;
  ASSERT_TRUE(exec_.Execute());
  EXPECT_EQ(dir_.Read("args"), "$HOME\n;\n`id`\n*\n");
}

TEST_F(ExecFileTest, EnvironmentSettingsReachTheProgramAlsoThroughATerminal) {
  // The stand-in terminal drops the environment, as one started through a
  // terminal server would: the settings must travel on its command line.
  std::string terminal = Script("fake-term", "shift\nexec env -i PATH=\"$PATH\" \"$@\" </dev/null");
  ScopedEnv term("OSTREL_TERMINAL", "\"" + terminal + "\" -e");
  std::string client = Script("client", "printf '%s|%s|%s\\n' \"$OSTREL_TLS_CA_FILE\" "
                                        "\"$OSTREL_FTP_CLIENT\" \"$*\" >'" +
                                            dir_.File("seen") + "'");
  for (bool display : {false, true}) {
    TExecFile exec;
    exec.CommandLine = client;
    exec.Parameters = "-s:a.spt \"two words\"";
    exec.Environment = {"OSTREL_TLS_CA_FILE=/etc/ca dir/ca.pem", "OSTREL_FTP_CLIENT=lftp"};
    exec.Wait = true;
    exec.DisplayAvailable = display;
    ASSERT_TRUE(exec.Execute()) << display;
    EXPECT_EQ(dir_.Read("seen"), "/etc/ca dir/ca.pem|lftp|-s:a.spt two words\n") << display;
    EXPECT_EQ(exec.ExitStatus(), 0) << display;
  }
}

class CountingPump : public EventPump {
 public:
  explicit CountingPump(const TExecFile& exec, int quitAfter = -1)
      : exec_(exec), quitAfter_(quitAfter) {}
  bool ProcessPendingEvents() override {
    ++calls;
    if (exec_.IsRunning()) ++callsWhileRunning;
    return calls != quitAfter_;
  }
  int calls = 0;
  int callsWhileRunning = 0;

 private:
  const TExecFile& exec_;
  int quitAfter_;
};

TEST_F(ExecFileTest, RegularWaitKeepsTheEventLoopTurningWithoutSpinning) {
  CountingPump pump(exec_);
  exec_.CommandLine = "sleep";
  exec_.Parameters = "0.5";
  exec_.Wait = true;
  exec_.WaitStyle = wRegular;
  exec_.Pump = &pump;
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  ASSERT_TRUE(exec_.Execute());
  getrusage(RUSAGE_SELF, &after);
  EXPECT_EQ(exec_.ExitStatus(), 0);
  // Several rounds while the child ran, and once more after it ended.
  EXPECT_GE(pump.callsWhileRunning, 5);
  EXPECT_GT(pump.calls, pump.callsWhileRunning - 1);
  auto cpuMs = [](const rusage& r) {
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000.0 +
           (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000.0;
  };
  EXPECT_LT(cpuMs(after) - cpuMs(before), 250.0) << "a half-second wait must not keep a core busy";
}

TEST_F(ExecFileTest, AQuitDuringARegularWaitEndsTheWaitAndLeavesTheProcess) {
  CountingPump pump(exec_, /*quitAfter=*/3);
  exec_.CommandLine = "sleep";
  exec_.Parameters = "30";
  exec_.Wait = true;
  exec_.Pump = &pump;
  ASSERT_TRUE(exec_.Execute());
  EXPECT_EQ(pump.calls, 3);
  EXPECT_FALSE(exec_.IsRunning());
  EXPECT_FALSE(exec_.ExitStatus().has_value());
  pid_t pid = exec_.ProcessId();
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

TEST_F(ExecFileTest, PriorityBecomesTheNiceValue) {
  if (getpriority(PRIO_PROCESS, 0) != 0) GTEST_SKIP() << "the tests themselves run niced";
  bool mayRaise = geteuid() == 0;
  const std::vector<std::pair<TPriorityClass, int>> cases = {
      {pcNormal, 0}, {pcIdle, 19}, {pcHigh, mayRaise ? -5 : 0}, {pcRealTime, mayRaise ? -10 : 0}};
  std::string program = Script("nice-of", "nice >'" + dir_.File("nice") + "'");
  for (auto [priority, nice] : cases) {
    TExecFile exec;
    exec.CommandLine = program;
    exec.Priority = priority;
    exec.Wait = true;
    exec.WaitStyle = wSuspend;
    ASSERT_TRUE(exec.Execute());
    EXPECT_EQ(dir_.Read("nice"), std::to_string(nice) + "\n") << "priority " << priority;
  }
}

TEST_F(ExecFileTest, ATerminalWindowOpensOnlyWithADisplayAndAVisibleStyle) {
  // The stand-in terminal notes its arguments and runs the command it was given.
  // Standard input is not the test's own: a failed client must not wait for Enter.
  std::string terminal = Script("fake-term", "printf '%s\\n' \"$@\" >'" + dir_.File("terminal") +
                                                 "'\nshift\n\"$@\" </dev/null\nexit 0");
  ScopedEnv term("OSTREL_TERMINAL", "\"" + terminal + "\" -e");
  std::string client =
      Script("client", "readlink /proc/self/fd/0 >'" + dir_.File("stdin") + "'\nexit 4");
  struct Case {
    bool display;
    TWindowStyle style;
    bool terminalExpected;
    std::string stdinExpected;
  };
  std::string ownStdin = [] {
    char buf[4096];
    ssize_t n = readlink("/proc/self/fd/0", buf, sizeof buf);
    return n > 0 ? std::string(buf, n) : std::string();
  }();
  const std::vector<Case> cases = {
      {true, wsNorm, true, ""},
      {true, wsMinimize, true, ""},
      {true, wsHide, false, "/dev/null"},
      {false, wsNorm, false, ownStdin},
      {false, wsHide, false, "/dev/null"},
  };
  for (const Case& c : cases) {
    unlink(dir_.File("terminal").c_str());
    TExecFile exec;
    exec.CommandLine = client;
    exec.Parameters = "-s:x";
    exec.DisplayAvailable = c.display;
    exec.WindowStyle = c.style;
    exec.Wait = true;
    exec.WaitStyle = wSuspend;
    ASSERT_TRUE(exec.Execute());
    std::string where =
        std::string("display ") + (c.display ? "yes" : "no") + ", style " + std::to_string(c.style);
    // The client's status, not the terminal's 0.
    EXPECT_EQ(exec.ExitStatus(), 4) << where;
    std::string seen = dir_.Read("terminal");
    EXPECT_EQ(!seen.empty(), c.terminalExpected) << where;
    if (c.terminalExpected) {
      EXPECT_EQ(seen.substr(0, 3), "-e\n") << where;
      EXPECT_NE(seen.find(client + "\n-s:x\n"), std::string::npos) << where << ": " << seen;
    }
    if (!c.stdinExpected.empty()) {
      EXPECT_EQ(dir_.Read("stdin"), c.stdinExpected + "\n") << where;
    }
  }
}

TEST_F(ExecFileTest, KnownTerminalsAreGivenTheWindowTitle) {
  // Stand-ins on an otherwise empty PATH: each notes its arguments, then runs
  // what follows its -e.
  std::string tools = dir_.path() + "tools/";
  mkdir(tools.c_str(), 0755);
  const std::string body = "printf '%s\\n' \"$@\" >'" + dir_.File("terminal") +
                           "'\nwhile [ \"$1\" != -e ]; do shift; done\nshift\n\"$@\" </dev/null";
  std::string client = Script("client", "exit 0");
  struct Case {
    std::string terminal;            // the stand-in's name on PATH
    std::optional<std::string> own;  // $OSTREL_TERMINAL
    TWindowStyle style;
    std::string title;
    std::string options;  // what the terminal is given before the command
  };
  const std::string t = "Ostrel: Backup, Logs on Alpha site";
  const std::vector<Case> cases = {
      {"xterm", std::nullopt, wsNorm, t, "-T\n" + t + "\n-e\n"},
      {"xterm", std::nullopt, wsMinimize, t, "-T\n" + t + "\n-iconic\n-e\n"},
      {"xterm", std::nullopt, wsNorm, "", "-e\n"},
      {"x-terminal-emulator", std::nullopt, wsMaximize, t, "-T\n" + t + "\n-e\n"},
      // The user's own prefix is theirs: nothing is added to it.
      {"my-term", "my-term --hold -e", wsNorm, t, "--hold\n-e\n"},
  };
  for (const Case& c : cases) {
    const std::string where = c.terminal + " \"" + c.title + "\"";
    unlink((tools + "xterm").c_str());
    unlink((tools + "x-terminal-emulator").c_str());
    unlink((tools + "my-term").c_str());
    Script("tools/" + c.terminal, body);
    unlink(dir_.File("terminal").c_str());
    ScopedEnv path("PATH", tools);
    ScopedEnv own("OSTREL_TERMINAL", c.own);
    TExecFile exec;
    exec.CommandLine = client;
    exec.Parameters = "-s:x";
    exec.Title = c.title;
    exec.WindowStyle = c.style;
    exec.DisplayAvailable = true;
    exec.Wait = true;
    exec.WaitStyle = wSuspend;
    ASSERT_TRUE(exec.Execute()) << where;
    const std::string seen = dir_.Read("terminal");
    EXPECT_EQ(seen.substr(0, c.options.size()), c.options) << where << ":\n" << seen;
    EXPECT_NE(seen.find(client + "\n-s:x\n"), std::string::npos) << where << ":\n" << seen;
    EXPECT_EQ(exec.ExitStatus(), 0) << where;
  }
}

// A terminal window on a pseudo-terminal: the test reads what it shows into
// screen and types into it as the person at it would.
class PtyWindow : public EventPump {
 public:
  PtyWindow() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ >= 0 && (grantpt(master_) != 0 || unlockpt(master_) != 0)) {
      close(master_);
      master_ = -1;
    }
    if (master_ >= 0) fcntl(master_, F_SETFL, O_NONBLOCK);
  }
  ~PtyWindow() override {
    if (master_ >= 0) close(master_);
  }
  bool Ok() const { return master_ >= 0; }
  std::string SlaveName() const { return ptsname(master_); }

  std::string screen;

 protected:
  void ReadScreen() {
    char buf[512];
    ssize_t n;
    while ((n = read(master_, buf, sizeof buf)) > 0) screen.append(buf, static_cast<size_t>(n));
  }
  bool PressEnter() { return write(master_, "\n", 1) == 1; }

 private:
  int master_ = -1;
};

// Once the prompt has stood for a few rounds of the wait with the program's
// shell still there, it presses Enter.
class PtyTerminal : public PtyWindow {
 public:
  bool ProcessPendingEvents() override {
    ReadScreen();
    if (!enterPressed && screen.find("Press Enter") != std::string::npos && ++roundsShown >= 5) {
      enterPressed = PressEnter();
    }
    return true;
  }

  bool enterPressed = false;
  int roundsShown = 0;
};

TEST_F(ExecFileTest, AfterAFailureTheTerminalWindowWaitsForEnter) {
  struct Case {
    int status;
    bool waits;
  };
  for (const Case& c : std::vector<Case>{{0, false}, {6, true}}) {
    const std::string where = "status " + std::to_string(c.status);
    PtyTerminal pty;
    ASSERT_TRUE(pty.Ok());
    std::string terminal = Script("pty-term", "shift\nexec \"$@\" <'" + pty.SlaveName() + "' >'" +
                                                  pty.SlaveName() + "' 2>&1");
    ScopedEnv own("OSTREL_TERMINAL", "\"" + terminal + "\" -e");
    TExecFile exec;
    exec.CommandLine =
        Script("client", "echo 530 Login incorrect.\nexit " + std::to_string(c.status));
    exec.DisplayAvailable = true;
    exec.Wait = true;
    exec.WaitStyle = wRegular;
    exec.Pump = &pty;
    ASSERT_TRUE(exec.Execute()) << where;
    pty.ProcessPendingEvents();

    EXPECT_EQ(exec.ExitStatus(), c.status) << where;
    EXPECT_NE(pty.screen.find("530 Login incorrect."), std::string::npos) << where;
    EXPECT_EQ(pty.enterPressed, c.waits) << where << ":\n" << pty.screen;
    const std::string prompt = "Ostrel: the FTP program ended with exit status " +
                               std::to_string(c.status) + ". Press Enter to close this window.";
    EXPECT_EQ(pty.screen.find(prompt) != std::string::npos, c.waits) << where << ":\n"
                                                                     << pty.screen;
  }
}

// A person who presses Enter at each "Press Enter" only after enterAfter has
// passed, as one who reads first, or who went for coffee, does.
class SlowPerson : public PtyWindow {
 public:
  explicit SlowPerson(std::chrono::milliseconds enterAfter) : enterAfter_(enterAfter) {}

  bool ProcessPendingEvents() override {
    ReadScreen();
    const auto now = std::chrono::steady_clock::now();
    const size_t prompt = screen.find("Press Enter", answered_);
    if (prompt == std::string::npos) return true;
    if (!asked_) {
      asked_ = true;
      askedAt_ = now;
    }
    if (now - askedAt_ >= enterAfter_ && PressEnter()) {
      ++presses;
      asked_ = false;
      answered_ = prompt + 1;
    }
    return true;
  }

  int presses = 0;

 private:
  std::chrono::milliseconds enterAfter_;
  size_t answered_ = 0;
  bool asked_ = false;
  std::chrono::steady_clock::time_point askedAt_;
};

// The run time-out bounds the FTP program's own work. A person reading at a
// "!pause" (ostrel-ftp holds a lock on $OSTREL_PAUSE_LOCK meanwhile; here a
// stand-in does, as ostrel-ftp --pause does) or at the terminal's "Press
// Enter" after the program has ended is not counted; a program that keeps
// working is still stopped.
TEST_F(ExecFileTest, TheTimeOutCountsTheProgramsWorkNotThePersonsPause) {
  // Pauses as ostrel-ftp's "!pause" does: locks the file, asks, waits for Enter.
  const std::string pause =
      Script("pause",
             "exec python3 -c \"import fcntl, os, sys\n"
             "f = open(os.environ['OSTREL_PAUSE_LOCK'], 'r+')\n"
             "fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB)\n"
             "sys.stdout.write('Press Enter to continue . . . '); sys.stdout.flush()\n"
             "sys.stdin.readline()\"");
  struct Case {
    const char* name;
    std::string client;  // what the FTP program does
    bool timedOut;
    std::optional<int> status;
  };
  const std::vector<Case> cases = {
      {"a pause at !pause", "sleep 0.2\n'" + pause + "'\nsleep 0.2\nexit 0", false, 0},
      {"Press Enter after a failure", "sleep 0.2\nexit 1", false, 1},
      {"a pause, then work past the time-out", "'" + pause + "'\nexec sleep 30", true,
       std::nullopt},
      {"work past the time-out", "exec sleep 30", true, std::nullopt},
  };
  for (const Case& c : cases) {
    // The person takes longer than the time-out; the work (0.4 s, with the
    // starts of a shell and python) stays well within it on a busy machine.
    SlowPerson person(std::chrono::milliseconds(3000));
    ASSERT_TRUE(person.Ok());
    std::string terminal = Script("pty-term", "shift\nexec \"$@\" <'" + person.SlaveName() +
                                                  "' >'" + person.SlaveName() + "' 2>&1");
    ScopedEnv own("OSTREL_TERMINAL", "\"" + terminal + "\" -e");
    TExecFile exec;
    exec.CommandLine = Script("client", c.client);
    exec.DisplayAvailable = true;
    exec.Wait = true;
    exec.WaitStyle = wRegular;
    exec.Pump = &person;
    exec.TimeOutSeconds = 2;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(exec.Execute()) << c.name;
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(exec.TimedOut(), c.timedOut) << c.name << ":\n" << person.screen;
    if (c.status) {
      EXPECT_EQ(exec.ExitStatus(), c.status) << c.name;
    }
    if (!c.timedOut) {
      EXPECT_EQ(person.presses, 1) << c.name << ":\n" << person.screen;
      EXPECT_GE(took, std::chrono::milliseconds(3000)) << c.name;
    } else {
      // The pause (3 s), the time-out (2 s) and the stop's grace: long before
      // the work's own 30 s, however busy the machine.
      EXPECT_LT(took, std::chrono::seconds(20)) << c.name;
    }
  }
}

// After a failure the terminal window is gone by the time the person reads
// Ostrel's message: it must say the reason itself, as ostrel-ftp gave it.
TEST_F(ExecFileTest, AFailedProgramsOwnReasonIsKeptForTheMessage) {
  PtyTerminal pty;
  ASSERT_TRUE(pty.Ok());
  std::string terminal = Script(
      "pty-term", "shift\nexec \"$@\" <'" + pty.SlaveName() + "' >'" + pty.SlaveName() + "' 2>&1");
  ScopedEnv own("OSTREL_TERMINAL", "\"" + terminal + "\" -e");
  TExecFile exec;
  exec.CommandLine = Script("client",
                            "echo 530 Login incorrect.\n"
                            "echo 'ftp: Login failed' >&2\n"
                            "echo 'ostrel-ftp: the login failed; the rest of the script was not "
                            "run' >&2\n"
                            "echo 'ostrel-ftp: 127.0.0.1 refused the login (user ID or password)' "
                            ">&2\nexit 4");
  exec.DisplayAvailable = true;
  exec.Wait = true;
  exec.WaitStyle = wRegular;
  exec.Pump = &pty;
  ASSERT_TRUE(exec.Execute());
  EXPECT_EQ(exec.ExitStatus(), 4);
  EXPECT_EQ(exec.FailureText(),
            "ostrel-ftp: the login failed; the rest of the script was not run\r"
            "ostrel-ftp: 127.0.0.1 refused the login (user ID or password)");
  // The terminal still showed all of it.
  pty.ProcessPendingEvents();
  EXPECT_NE(pty.screen.find("ftp: Login failed"), std::string::npos) << pty.screen;
  EXPECT_NE(pty.screen.find("ostrel-ftp: the login failed"), std::string::npos) << pty.screen;
  EXPECT_FALSE(exec.TerminalMissing());
}

// With a display but no terminal program, the program runs in Ostrel's own
// output, and the run says so, so that the message can say what to install.
TEST_F(ExecFileTest, NoTerminalProgramIsReported) {
  const std::string tools = dir_.path() + "no-terminals/";
  mkdir(tools.c_str(), 0755);
  ScopedEnv path("PATH", tools);
  ScopedEnv own("OSTREL_TERMINAL", std::nullopt);
  for (bool display : {true, false}) {
    TExecFile exec;
    exec.CommandLine = Script("client", "exit 1");
    exec.DisplayAvailable = display;
    exec.Wait = true;
    exec.WaitStyle = wSuspend;
    ASSERT_TRUE(exec.Execute());
    EXPECT_EQ(exec.ExitStatus(), 1);
    EXPECT_EQ(exec.TerminalMissing(), display) << "display " << display;
  }
}

TEST_F(ExecFileTest, AssociateOpensADocumentWithXdgOpen) {
  dir_.Write("report.txt", "a document\n");
  std::string tools = dir_.path() + "tools/";
  mkdir(tools.c_str(), 0755);
  Recorder("tools/xdg-open", "opened");

  {
    ScopedEnv path("PATH", tools + ":/usr/bin:/bin");
    exec_.Associate = true;
    exec_.CommandLine = dir_.File("report.txt");
    exec_.Wait = true;
    ASSERT_TRUE(exec_.Execute());
    EXPECT_EQ(exec_.AssociatedExecutable(), tools + "xdg-open");
    EXPECT_EQ(dir_.Read("opened"), dir_.File("report.txt") + "\n");

    TExecFile missing;
    missing.Associate = true;
    missing.CommandLine = dir_.File("nothing.txt");
    EXPECT_FALSE(missing.Execute());
    EXPECT_EQ(missing.ErrorCode(), 2);
  }
  ScopedEnv path("PATH", dir_.path() + "empty");
  TExecFile noOpener;
  noOpener.Associate = true;
  noOpener.CommandLine = dir_.File("report.txt");
  EXPECT_FALSE(noOpener.Execute());
  EXPECT_EQ(noOpener.ErrorCode(), kNoAssociation);
}

TEST_F(ExecFileTest, TheRunnerReportsStartFailuresAndExitStatus) {
  exec_.WaitStyle = wSuspend;
  ExecFileRunner runner(exec_);
  RunOutcome failed = runner.Run(dir_.File("missing"), " -s:x");
  EXPECT_FALSE(failed.started);
  EXPECT_EQ(failed.errorCode, 2);

  RunOutcome ran = runner.Run(Script("client", "exit 3"), " -s:x");
  EXPECT_TRUE(ran.started);
  EXPECT_EQ(ran.exitStatus, 3);
  EXPECT_FALSE(runner.IsRunning());
}

}  // namespace
}  // namespace ostrel
