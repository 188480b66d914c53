// A real FTP server for tests: pyftpdlib from Debian on 127.0.0.1, on a free
// port, serving one writable folder to one user. Started by the constructor,
// stopped by the destructor. Ok() is false when the server is not installed
// or did not start; the test then skips or fails with Problem().
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace ostrel::test {

class LocalFtpServer {
 public:
  LocalFtpServer(const std::string& folder, const std::string& user, const std::string& password,
                 const std::string& logFile) {
    port_ = FreePort();
    Start({"/usr/bin/python3", "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", std::to_string(port_),
           "-u", user, "-P", password, "-d", folder, "-w"},
          logFile);
  }

  // The FTP server over TLS of the encrypted-transfer checks
  // (tests/e2e/tls_ftp_server.py): mode "explicit" or "implicit", the
  // password from the first line of passwordFile, each command it gets
  // logged to commandLog with whether it came encrypted.
  struct Tls {
    std::string script, mode, folder, user, passwordFile, certificate, key, commandLog;
  };
  LocalFtpServer(const Tls& t, const std::string& logFile) {
    port_ = FreePort();
    Start({"/usr/bin/python3", t.script, t.mode, std::to_string(port_), t.folder, t.user,
           t.passwordFile, t.certificate, t.key, t.commandLog},
          logFile);
  }

  ~LocalFtpServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  LocalFtpServer(const LocalFtpServer&) = delete;
  LocalFtpServer& operator=(const LocalFtpServer&) = delete;

  bool Ok() const { return ok_; }
  const std::string& Problem() const { return problem_; }
  int Port() const { return port_; }

 private:
  void Start(std::vector<std::string> args, const std::string& logFile) {
    if (port_ <= 0) {
      problem_ = "no free port";
      return;
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      pid_ = -1;
      problem_ = "cannot start /usr/bin/python3";
      return;
    }
    // Up to half a minute: a busy machine may take that long to start python.
    for (int i = 0; i < 300; ++i) {
      if (Accepts()) {
        ok_ = true;
        return;
      }
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        problem_ = "the FTP server ended at once (is python3-pyftpdlib installed?), see " + logFile;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    problem_ = "the FTP server did not accept connections, see " + logFile;
  }

  static int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = -1;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
      port = ntohs(a.sin_port);
    close(s);
    return port;
  }
  bool Accepts() const {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port_));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
  }

  pid_t pid_ = -1;
  int port_ = -1;
  bool ok_ = false;
  std::string problem_;
};

}  // namespace ostrel::test
