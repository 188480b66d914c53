#include "ftp-adapter/output_copy.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace ostrel_ftp {

namespace {

void WriteFully(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// How long the copy waits, once the run is over, for a process that still
// holds standard output (a local command left running) before it stops.
constexpr int kDrainMs = 2000;

}  // namespace

struct OutputCopy::State {
  int file = -1;
  std::mutex lock;  // the file and the secrets
  std::vector<std::string> secrets;
  std::atomic<bool> finishing{false};

  struct Stream {
    int fd = -1;        // 1 or 2
    int original = -1;  // where it pointed before
    int readEnd = -1;
    std::thread reader;
    std::string partial;  // a line not yet ended
  };
  Stream streams[2];

  std::string Masked(std::string line) {
    for (const std::string& secret : secrets) {
      if (secret.empty()) continue;
      for (size_t at = line.find(secret); at != std::string::npos; at = line.find(secret, at + 8))
        line.replace(at, secret.size(), "********");
    }
    return line;
  }

  void Keep(Stream& s, const char* data, size_t size, bool end) {
    s.partial.append(data, size);
    std::lock_guard<std::mutex> guard(lock);
    size_t start = 0;
    for (size_t nl; (nl = s.partial.find('\n', start)) != std::string::npos; start = nl + 1) {
      const std::string line = Masked(s.partial.substr(start, nl + 1 - start));
      WriteFully(file, line.data(), line.size());
    }
    s.partial.erase(0, start);
    if (end && !s.partial.empty()) {
      const std::string line = Masked(s.partial) + "\n";
      WriteFully(file, line.data(), line.size());
      s.partial.clear();
    }
  }

  void Pump(Stream& s) {
    char buf[4096];
    for (;;) {
      pollfd p{s.readEnd, POLLIN, 0};
      const int ready = poll(&p, 1, finishing ? kDrainMs : 200);
      if (ready == 0) {
        if (finishing) break;
        continue;
      }
      if (ready < 0) {
        if (errno == EINTR) continue;
        break;
      }
      const ssize_t n = read(s.readEnd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      WriteFully(s.original, buf, static_cast<size_t>(n));
      Keep(s, buf, static_cast<size_t>(n), false);
    }
    Keep(s, "", 0, true);
  }
};

bool OutputCopy::Start(const std::string& path) {
  if (path.empty() || state_) return false;
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (file < 0) return false;
  std::fflush(stdout);
  std::fflush(stderr);
  state_ = new State;
  state_->file = file;
  for (int i = 0; i < 2; ++i) {
    State::Stream& s = state_->streams[i];
    s.fd = i + 1;
    int ends[2];
    s.original = fcntl(s.fd, F_DUPFD_CLOEXEC, 3);
    if (s.original < 0 || pipe2(ends, O_CLOEXEC) != 0) {
      if (s.original >= 0) close(s.original);
      s.original = -1;
      continue;
    }
    // The write end takes the standard descriptor's place, without
    // close-on-exec, so that the client writes into it as it would have
    // written to the terminal.
    dup2(ends[1], s.fd);
    close(ends[1]);
    s.readEnd = ends[0];
    s.reader = std::thread([this, &s] { state_->Pump(s); });
  }
  return true;
}

void OutputCopy::AddSecret(const std::string& secret) {
  if (!state_ || secret.empty()) return;
  std::lock_guard<std::mutex> guard(state_->lock);
  state_->secrets.push_back(secret);
}

void OutputCopy::Finish() {
  if (!state_) return;
  std::fflush(stdout);
  std::fflush(stderr);
  state_->finishing = true;
  for (State::Stream& s : state_->streams) {
    if (s.original < 0) continue;
    // Putting the original back closes this process's write end: the reader
    // then sees the end as soon as no client holds it.
    dup2(s.original, s.fd);
    if (s.reader.joinable()) s.reader.join();
    close(s.readEnd);
    close(s.original);
  }
  close(state_->file);
  delete state_;
  state_ = nullptr;
}

OutputCopy::~OutputCopy() { Finish(); }

}  // namespace ostrel_ftp
