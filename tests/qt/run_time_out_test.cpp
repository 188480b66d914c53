// The run time-out from the window, with the real ostrel-ftp and tnftp
// against an FTP server on 127.0.0.1, each run in a terminal window that a
// person slow to press Enter sits at: a pseudo-terminal (made by a small
// stand-in terminal program) that answers every "Press Enter" only after
// longer than the time-out. The time-out bounds the FTP program's work: the
// sample's closing "! pause" after a transfer and the terminal's wait after
// a failed one are the person's time, while a job that hangs is still
// stopped. The time-out leaves a connection, a login and a transfer of a
// few bytes room enough on a busy machine.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/fresh_dirs.h"
#include "support/local_ftp_server.h"
#include "support/memory_controls.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "ui/main/form_main_rules.h"
#include "ui/main/memory_main_window.h"
#include "util/clock.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

constexpr int kTimeOutSeconds = 4;
constexpr int kPersonSeconds = kTimeOutSeconds + 1;  // before each Enter

// The stand-in terminal: runs its command on a new pseudo-terminal that is
// the command's controlling terminal (ostrel-ftp's "!pause" needs one),
// copies the screen to a file, and presses Enter DELAY seconds after each
// "Press Enter" it shows.
constexpr const char* kSlowTerminal = R"(import os, pty, select, sys, time
delay = float(sys.argv[1])
screen = open(sys.argv[2], 'ab')
pid, fd = pty.fork()
if pid == 0:
    os.execvp(sys.argv[3], sys.argv[3:])
seen = b''
answered = 0
asked = None
while True:
    ready, _, _ = select.select([fd], [], [], 0.05)
    if ready:
        try:
            data = os.read(fd, 4096)
        except OSError:
            break
        if not data:
            break
        screen.write(data)
        screen.flush()
        seen += data
    at = seen.find(b'Press Enter', answered)
    if at >= 0:
        if asked is None:
            asked = time.monotonic()
        if time.monotonic() - asked >= delay:
            os.write(fd, b'\n')
            screen.write(b'<Enter>')
            answered = at + 1
            asked = None
os.waitpid(pid, 0)
)";

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(RunTimeOut, ThePersonsPauseIsNotCountedTheProgramsWorkIs) {
  if (!fs::exists("/usr/bin/tnftp")) GTEST_SKIP() << "tnftp is not installed";
  test::TempDir tmp;
  const ProgramPaths paths = test::FreshProgramPaths(tmp);
  fs::copy_file(OSTREL_FTP_ADAPTER, tmp.File("prog/ostrel-ftp"),
                fs::copy_options::overwrite_existing);
  fs::create_directories(tmp.File("server"));
  fs::create_directories(tmp.File("data"));
  std::ofstream(tmp.File("data/report.txt")) << "figures\n";
  test::LocalFtpServer server(tmp.File("server"), "tester", "s3cret", tmp.File("server.log"));
  ASSERT_TRUE(server.Ok()) << server.Problem();
  tmp.Write("slow-terminal.py", kSlowTerminal);
  ScopedEnv terminal("OSTREL_TERMINAL", "python3 \"" + tmp.File("slow-terminal.py") + "\" " +
                                            std::to_string(kPersonSeconds) + " \"" +
                                            tmp.File("screen") + "\"");

  struct Case {
    const char* name;
    const char* password;
    std::string job;       // the job's lines; the default "! pause" closes the script
    const char* uploaded;  // the file the server has afterwards, or ""
    const char* message;   // a part of the one message shown, or "" for none
    int exitStatus;
  };
  const std::string lcd = "lcd " + tmp.File("data") + "=1\n";
  const std::string stopped =
      "did not end within " + std::to_string(kTimeOutSeconds) + " seconds";
  const Case cases[] = {
      {"a finished transfer waiting at ! pause", "s3cret", lcd + "put report.txt sent.txt=1\n",
       "sent.txt", "", 0},
      {"a failed transfer waiting at ! pause, then for Enter", "s3cret",
       lcd + "get missing.txt=1\n", "", "ostrel-ftp: the FTP client reported 1 failure", 3},
      {"a job that keeps working", "s3cret", lcd + "put report.txt hung.txt=1\n! sleep 41.7=1\n",
       "hung.txt", stopped.c_str(), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(tmp.File("prog/ostrel.ini"))
        << "[Options]\nRunJob=" << tmp.File("prog/ostrel-ftp") << "\nRunTimeOut=" << kTimeOutSeconds
        << "\n"
        << "[Users]\ntester=1\n[Addr]\nLocal=127.0.0.1 " << server.Port()
        << "\n[FtpUserID]\nLocal=tester\n[Password]\nLocal=" << c.password
        << "\n[Scripts]\nSend|UpLoadLocal=1\n[Send|UpLoadLocal]\n"
        << c.job;
    fs::remove(tmp.File("screen"));
    test::ScriptedDialogs dialogs;
    MemScreen screen{1024, 768};
    SystemClock clock;
    MemMainWindow window;
    FormMainRules::Environment env;
    env.paths = paths;
    env.display = true;  // the run gets its terminal window
    FormMainRules rules(window, dialogs, clock, screen, env);
    rules.FormCreate({});
    ASSERT_EQ(rsGoOn, rules.State().runStatus);

    const auto started = std::chrono::steady_clock::now();
    rules.RunRequest(RunSender::BitBtnRun);
    const auto took = std::chrono::steady_clock::now() - started;

    const std::string shown = tmp.Read("screen");
    if (*c.message) {
      ASSERT_EQ(1u, dialogs.shown.size()) << shown;
      EXPECT_NE(std::string::npos, dialogs.shown[0].text.find(c.message))
          << dialogs.shown[0].text << "\n"
          << shown;
    } else {
      EXPECT_EQ(std::vector<std::string>{}, dialogs.Texts()) << shown;
    }
    for (const auto& message : dialogs.shown) {
      if (std::string(c.name).find("keeps working") == std::string::npos) {
        EXPECT_EQ(std::string::npos, message.text.find("did not end within")) << message.text;
      }
    }
    EXPECT_EQ(c.exitStatus, rules.State().exitStatus);
    if (*c.uploaded) {
      EXPECT_TRUE(fs::exists(tmp.File("server/") + c.uploaded)) << shown;
    }
    if (*c.message == 'd') {
      // Long before the job's own 41.7 s, however busy the machine.
      EXPECT_LT(took, std::chrono::seconds(30)) << "stopped once its time of work was up";
    } else {
      EXPECT_NE(std::string::npos, shown.find("<Enter>")) << shown;
      EXPECT_GE(took, std::chrono::seconds(kPersonSeconds)) << "waited for the person";
    }
    rules.FormClose();
  }
}

}  // namespace
}  // namespace ostrel
