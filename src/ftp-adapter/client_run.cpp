#include "ftp-adapter/client_run.h"

#include <fcntl.h>
#include <glob.h>
#include <poll.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string_view>

#include "ftp-adapter/client_output.h"
#include "ftp-adapter/client_start.h"
#include "ftp-adapter/lftp_output.h"
#include "ftp-adapter/lftp_script.h"
#include "ftp-adapter/plain_script.h"
#include "ftp-adapter/report.h"
#include "ftp-adapter/session_end.h"
#include "ftp-adapter/size_check.h"
#include "ftp-adapter/transfer_list.h"
#include "util/ftp_exit_status.h"

namespace ostrel_ftp {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFailed = ostrel::kFtpFailed;
// The most the adapter holds back while it waits for the end of a line, so
// that output without line ends still gets through.
constexpr size_t kLongestLine = 64 * 1024;
// How long the client's output may wait to be read while the client works
// on commands after the one it belongs to (a pipe holds 64 KiB, more than a
// client writes in that time), and how many commands must be sent and not
// answered for that: with fewer the client may be through them sooner, and
// the end of the run would wait for the adapter.
constexpr auto kRest = std::chrono::milliseconds(4);
constexpr size_t kRestingInFlight = 8;
// The longest wait between two tries of a connection.
constexpr int kLongestRetryDelay = 300;

// After each command the adapter has the plain client mark the end of its
// output on both streams, without asking the server: "help MARK" on standard
// output ("?Invalid help command"), then a change of its local folder to one
// that cannot exist (nothing is a folder under /dev/null) on standard error.
// The clients flush their standard output before they write to standard
// error (inetutils-ftp flushes it for nothing else while it waits for a
// command). Everything a stream holds before its mark belongs to the command,
// even when the client has gone on to the commands sent after it. lftp is
// told to echo the mark instead: an "lcd" that fails would end it.
const char kSyncFolder[] = "/dev/null/";
// How both plain clients begin their answer to "help" for a command they do
// not have.
const char kNoHelp[] = "?Invalid help command";

// A mark no listing or server can guess: "ostrel-ftp-sync-" and random hex.
std::string NewMarkPrefix() {
  unsigned char bytes[8] = {};
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    const auto now = Clock::now().time_since_epoch().count();
    std::memcpy(bytes, &now, sizeof bytes);
  }
  std::string mark = "ostrel-ftp-sync-";
  char hex[3];
  for (unsigned char b : bytes) {
    std::snprintf(hex, sizeof hex, "%02x", b);
    mark += hex;
  }
  return mark + "-";
}

// Signals reach the loop through this pipe, one byte each.
int wakePipe[2] = {-1, -1};
volatile sig_atomic_t clientGroup = 0;

// Ctrl+C or a closed window reaches the adapter only; the client and what it
// runs sit in their own session, so they are ended with it.
void OnSignal(int sig) {
  int saved = errno;
  if (sig != SIGCHLD && clientGroup > 0) kill(-clientGroup, SIGTERM);
  unsigned char byte = static_cast<unsigned char>(sig);
  ssize_t ignored = write(wakePipe[1], &byte, 1);
  (void)ignored;
  errno = saved;
}

// Returns false once fd cannot take more (a closed reader); the output is
// then dropped, and the client still runs to its end.
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {  // a non-blocking output handed down to us
      pollfd out{fd, POLLOUT, 0};
      poll(&out, 1, -1);
      continue;
    }
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void NonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

class Session {
 public:
  Session(const RunRequest& request, pid_t pid, int input, int output, int errors)
      : request_(request), pid_(pid), input_(input), hide_(request.hideReplies) {
    streams_[0].fd = output;
    streams_[0].target = STDOUT_FILENO;
    streams_[1].fd = errors;
    streams_[1].target = STDERR_FILENO;
    streams_[1].error = true;
    for (int fd : {input, output, errors}) NonBlocking(fd);
    NoteClientFolder();
  }

  // The run was stopped rather than ended by the client itself: a signal, no
  // answer in time, or lftp that did not end.
  bool Stopped() const { return signal_ != 0 || gaveUp_ || lftpStuck_; }

  int Run() {
    QueueNext();
    for (;;) {
      bool outputsOpen = streams_[0].fd >= 0 || streams_[1].fd >= 0;
      if (!outputsOpen && !reaped_) WaitForClient(0);
      if (!outputsOpen && reaped_) break;
      if (!Poll()) break;
    }
    Flush();
    ReadSignals();
    if (!reaped_) WaitForClient(0);
    if (signal_ != 0) return 128 + signal_;
    if (gaveUp_) return kFailed;  // the client ended because the adapter stopped it
    if (loginRefused_) return ostrel::kFtpLoginRefused;
    if (lftpStuck_) {
      Report(
          "ostrel-ftp: lftp reported the failure above and did not end; it was "
          "stopped\n");
      return LftpStatus();
    }
    if (WIFSIGNALED(status_)) return 128 + WTERMSIG(status_);
    int code = WIFEXITED(status_) ? WEXITSTATUS(status_) : kFailed;
    if (code != 0 && request_.lftp) return LftpStatus();
    if (code != 0) return code;
    if (failures_ > 0) {
      if (!stopped_)
        Report("ostrel-ftp: the FTP client reported %d failure%s (%s)\n", failures_,
               failures_ == 1 ? "" : "s", failedLines_.c_str());
      return kFailed;
    }
    return 0;
  }

 private:
  struct Stream {
    int fd = -1;
    int target = -1;
    bool targetOpen = true;
    bool error = false;
    std::string partial;  // read, not yet handed to OnLine
    bool held = false;    // at the mark of the command being read
  };
  // A command sent to the client and not yet answered.
  struct Sent {
    const Step* step = nullptr;
    std::string mark;
    bool alone = false;        // nothing is sent after it until it is answered
    bool checkFollows = false; // its size check was sent right after it
    bool voided = false;       // a size check whose transfer failed
  };
  enum class Wait { None, Command, Open, Login };

  // lftp has ended on a failure: the first refusal it reported decides.
  int LftpStatus() const {
    const std::string& on = request_.servers;
    switch (lftpFailure_) {
      case LftpFailure::Login:
        Report("ostrel-ftp: %s refused the login (user ID or password)\n", on.c_str());
        return ostrel::kFtpLoginRefused;
      case LftpFailure::NoTls:
        Report(
            "ostrel-ftp: %s offers no TLS: an ftpes:// address needs a server that "
            "turns TLS on (AUTH TLS) before the login; the password was not sent\n",
            on.c_str());
        return kFailed;
      case LftpFailure::Certificate:
        Report(
            "ostrel-ftp: the TLS certificate of %s failed verification (the reason is "
            "above); if it is the right server, trust it with \"ostrel --trust=FTPID\"\n",
            on.c_str());
        return ostrel::kFtpCertificateNotTrusted;
      case LftpFailure::HostKey:
        Report(
            "ostrel-ftp: the host key of %s is not the one in known_hosts; if the "
            "server's key really changed, trust the new one with \"ostrel --trust=FTPID\"\n",
            on.c_str());
        return ostrel::kFtpHostKeyNotKnown;
      case LftpFailure::KeyLogin:
        Report(
            "ostrel-ftp: %s accepted none of your SSH keys (the ssh agent's, ~/.ssh/id_*, "
            "IdentityFile in ~/.ssh/config); with an empty password only keys are tried. A key "
            "with a passphrase needs ssh-agent holding it (ssh-add) when nobody is there to "
            "type the passphrase; or give the FTP ID a password\n",
            on.c_str());
        return ostrel::kFtpLoginRefused;
      case LftpFailure::LocalFile:
      case LftpFailure::None:
        break;
    }
    return kFailed;
  }

  // One round of the loop; false when the client has ended and its output is
  // read to the end.
  bool Poll() {
    pollfd fds[4];
    int count = 0;
    fds[count++] = {wakePipe[0], POLLIN, 0};
    int streamAt[2] = {-1, -1};
    // While the client has many commands after the one whose output is
    // read, nothing waits on that output: it is read a little later, in
    // bigger pieces, instead of at every line the client writes, which would
    // take a turn on the processor from the client and the server each time.
    const bool resting = sent_.size() >= kRestingInFlight && pending_.empty() && !reaped_ &&
                         Clock::now() < restUntil_;
    for (int s = 0; s < 2; ++s) {
      if (streams_[s].fd < 0 || streams_[s].held || resting) continue;
      streamAt[s] = count;
      fds[count++] = {streams_[s].fd, POLLIN, 0};
    }
    int inputAt = -1;
    if (input_ >= 0 && !pending_.empty()) {
      inputAt = count;
      fds[count++] = {input_, POLLOUT, 0};
    }
    int timeout = -1;
    auto until = [&timeout](Clock::time_point when) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now());
      int ms = static_cast<int>(std::max<long long>(0, left.count()));
      timeout = timeout < 0 ? ms : std::min(timeout, ms);
    };
    if (wait_ == Wait::Open || wait_ == Wait::Login) until(deadline_);
    if (endBy_) until(*endBy_);
    if (resting) until(restUntil_);
    if (retryAt_) until(*retryAt_);
    // The client is gone, but something it started may hold its output open:
    // take what is there now, and no more.
    if (reaped_) timeout = 0;

    int ready = poll(fds, count, timeout);
    if (ready < 0) {
      if (errno == EINTR) return true;
      Report("ostrel-ftp: cannot read the FTP client's output: %s\n", std::strerror(errno));
      return false;
    }
    if (ready == 0) {
      if (reaped_) {
        for (Stream& s : streams_) EndStream(s);
        return false;
      }
      if ((wait_ == Wait::Open || wait_ == Wait::Login) && Clock::now() >= deadline_) NoAnswer();
      if (retryAt_ && Clock::now() >= *retryAt_) Retry();
      if (endBy_ && Clock::now() >= *endBy_) {
        endBy_.reset();
        lftpStuck_ = true;
        Stop(nullptr);
        EndSession(pid_);
      }
      return true;
    }
    if (fds[0].revents) ReadSignals();
    if (inputAt >= 0 && fds[inputAt].revents) Feed();
    bool read = false;
    for (int s = 0; s < 2; ++s)
      if (streamAt[s] >= 0 && fds[streamAt[s]].revents) {
        ReadStream(streams_[s]);
        read = true;
      }
    if (read) restUntil_ = Clock::now() + kRest;
    return true;
  }

  void ReadSignals() {
    unsigned char sig;
    while (read(wakePipe[0], &sig, 1) == 1) {
      if (sig == SIGCHLD) {
        WaitForClient(WNOHANG);
        continue;
      }
      signal_ = sig;
      // The handler may have run before the client had its session; what the
      // client started may sit in process groups of its own.
      if (!reaped_) {
        kill(-pid_, SIGTERM);
        kill(pid_, SIGTERM);
      }
      EndSession(pid_);
      stopped_ = true;
      CloseInput();
    }
  }

  void WaitForClient(int flags) {
    if (reaped_) return;
    for (;;) {
      pid_t got = waitpid(pid_, &status_, flags);
      if (got == pid_) {
        reaped_ = true;
        clientGroup = 0;
        CloseInput();
        return;
      }
      if (got < 0 && errno == EINTR) {
        ReadSignals();
        continue;
      }
      if (got < 0) {  // cannot happen for our own child; do not wait forever
        reaped_ = true;
        status_ = kFailed << 8;
      }
      return;
    }
  }

  // Queues the next commands of the script, each with the marks after it
  // (the adapter's own settings before the script go along without one);
  // the input ends after the last command. Commands whose outcome decides
  // nothing go on one after another without waiting (NextMayJoin); any
  // other waits until all before it are answered, and nothing follows it
  // until it is.
  void QueueNext() {
    for (;;) {
      if (stopped_) break;
      if (!sent_.empty() && (sent_.back().alone || !NextMayJoin())) break;
      if (insertedNext_ >= inserted_.size() && !parts_.empty()) QueuePart();
      const bool check = insertedNext_ < inserted_.size();
      if (!check && next_ >= request_.steps.size()) break;
      const Step* next = nullptr;
      if (check) {
        Step& inserted = inserted_[insertedNext_++];
        if (inserted.role == StepRole::SizeCheck && sizeUnsupported_) continue;
        if (inserted.role == StepRole::Finish) WriteFinish(inserted);
        next = &inserted;
      } else {
        next = &request_.steps[next_++];
        if (request_.uploadTempName && !next->uploads.empty()) {
          TakeUploads(*next);
          continue;
        }
      }
      const Step& step = *next;
      if (step.toggleVerbose) hide_ = !hide_;
      if (step.text.empty()) continue;
      pending_ += step.text;
      if (step.role == StepRole::Setting) continue;
      Sent sent;
      sent.step = &step;
      sent.mark = markPrefix_ + std::to_string(++syncs_) + "-";
      sent.alone = !MayFollow(step);
      pending_ += request_.lftp ? "echo " + sent.mark + "\n"
                                : "help " + sent.mark + "\nlcd " + kSyncFolder + sent.mark + "\n";
      // The size check goes right behind its transfer, before anything
      // that could change the file on the server.
      if (!sent.alone && AsksSizeAtOnce(step)) {
        QueueSizeCheck(step, step.moved.front());
        sent.checkFollows = true;
      }
      sent_.push_back(sent);
      if (sent_.size() == 1) Begin();
    }
    Feed();
  }

  // The command sent first of those not yet answered is the one whose
  // output the adapter reads now.
  void Begin() {
    const Sent& sent = sent_.front();
    const Step& step = *sent.step;
    current_ = &step;
    mark_ = sent.mark;
    voided_ = sent.voided;
    stepStarted_ = Clock::now();
    reader_.Start(step.verb);
    stepFailed_ = false;
    failuresBefore_ = failures_;
    failedLinesBefore_ = failedLines_.size();
    wait_ = step.role == StepRole::Open    ? Wait::Open
            : step.role == StepRole::Login ? Wait::Login
                                           : Wait::Command;
    connected_ = loggedIn_ = false;
    deadline_ = Clock::now() + std::chrono::seconds(kAnswerSeconds);
    moved_.clear();
    namedByClient_ = false;
    bytesLines_ = 0;
    sizeAnswer_ = SizeAnswer();
  }

  // Whether the next step may be sent while others are still unanswered:
  // the adapter's own size check, a command to the server that decides
  // nothing, a put of a named file, and a change of folder (which nothing
  // follows until it is answered). A download waits for what came before
  // it: it may overwrite a local file that an upload before it is still to
  // be checked against.
  bool NextMayJoin() const {
    if (request_.lftp || request_.uploadTempName) return false;
    if (insertedNext_ < inserted_.size())
      return inserted_[insertedNext_].role == StepRole::SizeCheck;
    if (!parts_.empty() || next_ >= request_.steps.size()) return false;
    const Step& step = request_.steps[next_];
    if (step.text.empty() && !step.toggleVerbose) return true;
    return (MayFollow(step) && !Downloads(step)) || ChangesFolder(step);
  }

  // Whether more may be sent while step is unanswered. lftp ends at its
  // first failure, so its commands go one at a time; an upload under a
  // temporary name is renamed or removed by what its outcome says.
  bool MayFollow(const Step& step) const {
    if (request_.lftp || request_.uploadTempName) return false;
    if (step.role == StepRole::SizeCheck) return true;
    if (step.role != StepRole::Command || !step.verb || step.toggleVerbose ||
        !step.listing.empty())
      return false;
    const Verb& verb = *step.verb;
    if (verb.flags & (kChangesFolder | kListing | kRemoteGlob)) return false;
    const std::string_view plain = verb.plain;
    if (verb.reading == Reading::Command) return true;
    return step.transfer && !step.moved.empty() && (plain == "put" || plain == "get");
  }

  static bool ChangesFolder(const Step& step) {
    return step.role == StepRole::Command && step.verb && (step.verb->flags & kChangesFolder);
  }

  static bool Downloads(const Step& step) {
    return step.verb && std::string_view(step.verb->plain) == "get";
  }

  // A transfer of named files is checked without waiting for its outcome:
  // the check is set aside when the transfer failed.
  bool AsksSizeAtOnce(const Step& step) const {
    return request_.verifySize && !sizeUnsupported_ && step.transfer && !step.ascii &&
           step.moved.size() == 1;
  }

  // The client's local folder, for the sizes of the files it moved. It is
  // read when the client starts and after each "lcd", which nothing is sent
  // after until it is answered; the answers before it are read by then,
  // and those after it may come once the client has ended.
  void NoteClientFolder() {
    const std::string link = "/proc/" + std::to_string(pid_) + "/cwd";
    char path[PATH_MAX];
    const ssize_t n = readlink(link.c_str(), path, sizeof path - 1);
    clientFolder_ = n > 0 && path[0] == '/' ? std::string(path, static_cast<size_t>(n)) : link;
    if (!clientFolder_.ends_with("/")) clientFolder_ += "/";
  }

  // The files of a put or mput, each to go under a temporary name. mput's
  // patterns are matched here, in the client's own folder, so that each
  // file is put and renamed before the next.
  void TakeUploads(const Step& step) {
    for (const MovedFile& u : step.uploads) {
      if (!step.uploadPatterns) {
        parts_.push_back({u, &step});
        continue;
      }
      const std::string folder = "/proc/" + std::to_string(pid_) + "/cwd/";
      const bool relative = !u.local.starts_with("/");
      glob_t found{};
      // A pattern that matches nothing is put as it is, and fails as the
      // client's mput would have said.
      if (glob(((relative ? folder : "") + u.local).c_str(), GLOB_NOCHECK, nullptr, &found) == 0)
        for (size_t i = 0; i < found.gl_pathc; ++i) {
          std::string local = found.gl_pathv[i];
          if (relative && local.starts_with(folder)) local.erase(0, folder.size());
          // lftp's mput puts each file in the server's folder under its own
          // name; the plain clients take the whole local path.
          std::string remote = local;
          if (request_.lftp && remote.find('/') != std::string::npos)
            remote.erase(0, remote.rfind('/') + 1);
          parts_.push_back({{local, remote}, &step});
        }
      globfree(&found);
    }
  }

  // The put of the next file under its temporary name.
  void QueuePart() {
    const auto [file, from] = parts_.front();
    parts_.pop_front();
    const std::string part = file.remote + kPartSuffix;
    Step put = *from;
    put.uploads.clear();
    put.moved = {{file.local, part}};
    put.text = request_.lftp ? "put" + std::string(from->ascii ? " -a" : "") + " -- " +
                                   LftpArgument(file.local) + " -o " + LftpArgument(part) + "\n"
                             : "put " + ClientArgument(file.local == "-" ? "./-" : file.local) +
                                   " " + ClientArgument(part) + "\n";
    inserted_.push_back(put);
    Step finish;
    finish.role = StepRole::Finish;
    finish.verb = from->verb;
    finish.line = from->line;
    finish.moved = {{part, file.remote}};
    finishes_.push_back(finish);
    partFailed_ = false;
  }

  // Once the upload (and its size check) is over: the rename, or the
  // temporary file removed where the server allows.
  void WriteFinish(Step& step) {
    const std::string& part = step.moved.front().local;
    const std::string& real = step.moved.front().remote;
    auto noDash = [](const std::string& name) {
      return name.starts_with("-") ? "./" + name : name;
    };
    step.finishRemoves = partFailed_;
    std::string why;
    step.verb = FindVerb(partFailed_ ? "delete" : "rename", why);
    if (partFailed_)
      step.text = request_.lftp ? "rm -- " + LftpArgument(part) + "\n"
                                : "delete " + ClientArgument(part) + "\n";
    else
      step.text = request_.lftp
                      ? "mv " + LftpArgument(noDash(part)) + " " + LftpArgument(noDash(real)) + "\n"
                      : "rename " + ClientArgument(part) + " " + ClientArgument(real) + "\n";
  }

  // The files the transfer that just ended moved: named by the script, in
  // the client's "local: L remote: R" lines, or in lftp's transfer log
  // (each told on a line of its own, as lftp prints none).
  std::vector<MovedFile> MovedFiles(const Step& step) {
    if (!request_.lftp) {
      std::vector<MovedFile> files = step.moved;
      if (files.empty()) files = moved_;
      return files;
    }
    std::vector<MovedFile> files;
    for (const LoggedTransfer& t : ReadTransferLogLines()) {
      const std::string from = t.upload ? t.file.local : t.file.remote;
      const std::string to = t.upload ? t.file.remote : t.file.local;
      std::string line = from + " -> " + to + ": " + std::to_string(t.bytes) + " bytes";
      if (auto seconds = TransferSeconds(t.bytes, t.rate)) {
        char took[32];
        std::snprintf(took, sizeof took, " in %.2f s", *seconds);
        line += took;
      }
      if (!t.rate.empty()) line += " (" + t.rate + ")";
      if (!hide_) Pass(streams_[0], line, true);
      files.push_back(t.file);
    }
    return files;
  }

  std::vector<LoggedTransfer> ReadTransferLogLines() {
    std::vector<LoggedTransfer> transfers;
    if (request_.transferLog.empty()) return transfers;
    int fd = open(request_.transferLog.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return transfers;
    std::string text;
    char buf[65536];
    ssize_t n;
    if (lseek(fd, static_cast<off_t>(logRead_), SEEK_SET) >= 0)
      while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    close(fd);
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      if (auto t = ReadTransferLog(text.substr(start, end - start))) transfers.push_back(*t);
    logRead_ += start;
    return transfers;
  }

  // A size check for each file of a binary transfer that worked, asked
  // before the script goes on (unless it was asked already).
  void QueueSizeChecks(const Step& step, bool asked) {
    std::vector<MovedFile> files = MovedFiles(step);
    Flush();
    ListTransfers(step, files);
    if (asked || !request_.verifySize || sizeUnsupported_ || step.ascii || stepFailed_) return;
    for (const MovedFile& file : files) QueueSizeCheck(step, file);
  }

  void QueueSizeCheck(const Step& step, const MovedFile& file) {
    Step check;
    check.role = StepRole::SizeCheck;
    check.verb = step.verb;
    check.line = step.line;
    check.text = SizeCommand(file.remote, request_.lftp);
    check.moved.push_back(file);
    inserted_.push_back(check);
  }

  // Each file of a transfer that worked, for Ostrel's run record. The
  // step's time is shared out among the files an mput or mget moved.
  void ListTransfers(const Step& step, const std::vector<MovedFile>& files) {
    if (stepFailed_ || files.empty()) return;
    const std::string_view plain = step.verb->plain;
    const bool upload = plain == "put" || plain == "mput";
    const double seconds =
        std::chrono::duration<double>(Clock::now() - stepStarted_).count() /
        static_cast<double>(files.size());
    for (const MovedFile& file : files) {
      std::string name = upload ? file.local : file.remote;
      if (auto bytes = LocalSize(file.local)) ListTransfer(upload, *bytes, seconds, name);
    }
  }

  // The plain clients' local names are relative to the folder the client
  // is in (lcd); lftp logs full paths.
  std::optional<std::uint64_t> LocalSize(const std::string& name) const {
    std::string path = name;
    if (!name.starts_with("/")) path = clientFolder_ + name;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
  }

  void SizeChecked() {
    const MovedFile& file = current_->moved.front();
    switch (sizeAnswer_.kind) {
      case SizeAnswer::Size: {
        auto here = LocalSize(file.local);
        if (!here) {
          Report("ostrel-ftp: %s: the local file cannot be read to check its size\n",
                 file.local.c_str());
          CountFailure();
        } else if (*here != sizeAnswer_.bytes) {
          Report("ostrel-ftp: %s\n", SizeMismatch(file.remote, sizeAnswer_.bytes, *here).c_str());
          CountFailure();
          partFailed_ = true;
        }
        break;
      }
      case SizeAnswer::Unsupported:
        // Checks sent together get the same answer: one note is enough.
        if (sizeUnsupported_) break;
        Report(
            "ostrel-ftp: the server does not tell file sizes (SIZE); the files moved "
            "are not size-checked\n");
        sizeUnsupported_ = true;
        break;
      case SizeAnswer::Refused:
      case SizeAnswer::None:
        Report("ostrel-ftp: %s: the server gives no size for the file moved\n",
               file.remote.c_str());
        CountFailure();
        partFailed_ = true;
        break;
    }
  }

  void Feed() {
    while (input_ >= 0 && !pending_.empty()) {
      ssize_t n = write(input_, pending_.data(), pending_.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) return;
      if (n <= 0) {  // the client has stopped reading
        CloseInput();
        return;
      }
      pending_.erase(0, static_cast<size_t>(n));
    }
    // Once the last command is sent and none of those under way can add
    // one (a size check after mput, an upload's rename, a second try of a
    // connection), the client may go on to the end of its input by itself,
    // without waiting for the adapter to read the last answers.
    const bool nothingToAdd = std::all_of(sent_.begin(), sent_.end(), [this](const Sent& sent) {
      return !sent.alone || (ChangesFolder(*sent.step) && !request_.lftp);
    });
    if (nothingToAdd && !retryAt_ && next_ >= request_.steps.size() &&
        insertedNext_ >= inserted_.size() && parts_.empty())
      CloseInput();
  }

  void CloseInput() {
    pending_.clear();
    if (input_ >= 0) close(input_);
    input_ = -1;
  }

  void CountFailure() {
    if (stepFailed_) return;
    stepFailed_ = true;
    ++failures_;
    if (!current_) return;
    if (!failedLines_.empty()) failedLines_ += ", ";
    failedLines_ += current_->line == 0 ? std::string("the command line")
                                        : "line " + std::to_string(current_->line);
    failedLines_ += std::string(": ") + (current_->verb ? current_->verb->name : "?");
  }

  // Nothing after a failed open, login or change of folder is for the
  // client: a local "!" command or a "put" meant for that server or folder
  // must not run.
  void Stop(const char* why) {
    Flush();
    if (why) Report("ostrel-ftp: %s\n", why);
    CountFailure();
    stopped_ = true;
    wait_ = Wait::None;
    sent_.clear();
    CloseInput();
  }

  void NoAnswer() {
    Flush();
    Report("ostrel-ftp: the FTP client gave no answer within %d seconds; it was stopped\n",
           kAnswerSeconds);
    Stop("the rest of the script was not run");
    gaveUp_ = true;
    kill(-pid_, SIGTERM);
  }

  // The listing a command wrote for the screen, shown now that its outcome
  // is read.
  void ShowListing(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char buf[65536];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
      if (streams_[0].targetOpen)
        streams_[0].targetOpen = WriteAll(STDOUT_FILENO, std::string(buf, static_cast<size_t>(n)));
    close(fd);
    unlink(path.c_str());
  }

  void Answered() {
    Flush();
    const Wait was = wait_;
    wait_ = Wait::None;
    if (sent_.empty()) return;
    const Sent done = sent_.front();
    sent_.pop_front();
    for (Stream& s : streams_) s.held = false;
    if (current_ && current_->verb && (current_->verb->flags & kChangesFolder) &&
        current_->verb->reading == Reading::Local)
      NoteClientFolder();
    if (current_ && !current_->listing.empty()) ShowListing(current_->listing);
    if (was == Wait::Open && !connected_ && !request_.lftp && tries_ < request_.connectRetries) {
      // Nothing reached the server yet: trying again is safe. A try that
      // is followed by another is no failure of the run.
      failures_ = failuresBefore_;
      failedLines_.resize(failedLinesBefore_);
      Report("ostrel-ftp: the connection failed; try %d of %d in %d s\n", tries_ + 2,
             request_.connectRetries + 1, retryDelay_);
      retryAt_ = Clock::now() + std::chrono::seconds(retryDelay_);
      retryStep_ = current_;
      retryDelay_ = std::min(retryDelay_ * 2, kLongestRetryDelay);
      ++tries_;
    } else if (was == Wait::Open && !connected_ && !request_.lftp) {
      Stop("the connection failed; the rest of the script was not run");
    } else if (was == Wait::Login && !loggedIn_ && !request_.lftp) {
      Stop("the login failed; the rest of the script was not run");
      loginRefused_ = loginReplyFailed_;
    } else if (stepFailed_ && current_ && (current_->verb->flags & kChangesFolder)) {
      const std::string why = "line " + std::to_string(current_->line) + ": \"" +
                              current_->verb->name +
                              "\" failed; the rest of the script was not run, as it would act "
                              "in the wrong folder";
      Stop(why.c_str());
    } else if (stepFailed_ && request_.lftp) {
      // lftp ends at a failure it sees itself; this one only the adapter saw.
      Stop("lftp ran the command, but the server refused it; the rest of the script was not run");
    } else {
      if (current_ && current_->role == StepRole::SizeCheck && !voided_) SizeChecked();
      if (current_ && current_->transfer && current_->role == StepRole::Command)
        QueueSizeChecks(*current_, done.checkFollows);
      // The size of a file that did not move says nothing.
      if (done.checkFollows && stepFailed_ && !sent_.empty()) sent_.front().voided = true;
      if (current_ && current_->transfer && current_->role == StepRole::Command &&
          !finishes_.empty()) {
        if (stepFailed_) partFailed_ = true;
        inserted_.push_back(finishes_.front());
        finishes_.pop_front();
      }
      if (!sent_.empty()) Begin();
      QueueNext();
    }
  }

  // The "open" that failed, again, before anything else of the script.
  void Retry() {
    retryAt_.reset();
    if (stopped_) return;
    inserted_.insert(inserted_.begin() + static_cast<std::ptrdiff_t>(insertedNext_), *retryStep_);
    QueueNext();
  }

  // What the pipe holds now, added to the stream's unread text: the byte
  // count read(2) gave.
  ssize_t ReadChunk(Stream& s) {
    char buf[65536];
    ssize_t n = read(s.fd, buf, sizeof buf);
    if (n > 0) s.partial.append(buf, static_cast<size_t>(n));
    return n;
  }

  void ReadStream(Stream& s) {
    ssize_t n = ReadChunk(s);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
      EndStream(s);
      return;
    }
    Drain();
  }

  // Whether a stream has shown everything of the command being read: its
  // mark, or (for lftp's standard error, which gets none) all it holds, or
  // its end.
  bool Passed(const Stream& s) const {
    if (s.held) return true;
    const bool lineLeft = s.partial.find('\n') != std::string::npos;
    return !lineLeft && (s.fd < 0 || (request_.lftp && s.error));
  }

  // Hands the lines read so far to OnLine, each stream up to the mark of
  // the command being read; what comes after a mark belongs to the commands
  // sent after it, and waits until that command is answered, which is when
  // both streams have passed their marks.
  void Drain() {
    for (bool more = true; more;) {
      more = false;
      for (Stream& s : streams_) more = DrainLines(s) || more;
      if (wait_ != Wait::None && (streams_[0].held || streams_[1].held) &&
          Passed(streams_[0]) && Passed(streams_[1])) {
        Answered();
        more = true;
      }
    }
    Flush();
  }

  bool DrainLines(Stream& s) {
    bool any = false;
    size_t start = 0;
    for (size_t end; !s.held && (end = s.partial.find('\n', start)) != std::string::npos;
         start = end + 1) {
      OnLine(s, s.partial.substr(start, end - start), true);
      any = true;
    }
    s.partial.erase(0, start);
    if (!s.held && !s.partial.empty() && (s.fd < 0 || s.partial.size() >= kLongestLine)) {
      std::string rest;
      rest.swap(s.partial);
      OnLine(s, rest, false);
      any = true;
    }
    return any;
  }

  void EndStream(Stream& s) {
    if (s.fd < 0) return;
    // A stream held at a mark was not read since: take what it holds now.
    while (s.held && ReadChunk(s) > 0) {
    }
    close(s.fd);
    s.fd = -1;
    Drain();
    // A command whose end can no longer come: the client has ended.
    if (wait_ != Wait::None && streams_[0].fd < 0 && streams_[1].fd < 0 &&
        streams_[0].partial.empty() && streams_[1].partial.empty())
      Answered();
  }

  // The lines passed on are written together, as many as one read brought
  // in, in their order across both outputs.
  void Pass(Stream& s, const std::string& text, bool ended) {
    if (!s.targetOpen) return;
    if (passTo_ != &s) Flush();
    passTo_ = &s;
    passed_ += text;
    if (ended) passed_ += '\n';
  }

  // Before anything the adapter says itself, and before it waits.
  void Flush() {
    if (!passTo_ || passed_.empty()) return;
    if (passTo_->targetOpen) passTo_->targetOpen = WriteAll(passTo_->target, passed_);
    passed_.clear();
  }

  void OnLine(Stream& s, const std::string& line, bool ended) {
    if (line.find(markPrefix_) != std::string::npos) {
      if (wait_ != Wait::None && line.find(mark_) != std::string::npos) {
        // Output without a line end runs into the mark's line: it is the
        // command's all the same.
        const size_t answer = s.error ? 0 : line.find(kNoHelp);
        if (answer != 0 && answer != std::string::npos && !voided_)
          OnLine(s, line.substr(0, answer), false);
        s.held = true;
        // lftp marks its standard output only: what it wrote to its
        // standard error before the mark is in that pipe already.
        Stream& other = &s == &streams_[0] ? streams_[1] : streams_[0];
        if (request_.lftp)
          while (other.fd >= 0 && ReadChunk(other) > 0) {
          }
      }
      return;
    }
    // A size check sent behind a transfer that failed: what it says does
    // not count, and the client would not have been asked before.
    if (voided_) return;
    const bool sizeCheck = current_ && current_->role == StepRole::SizeCheck;
    if (sizeCheck && !s.error && sizeAnswer_.kind == SizeAnswer::None) {
      // The answer to the adapter's own question: what it means is told,
      // not the reply itself.
      sizeAnswer_ = ReadSizeAnswer(request_.lftp ? line : WithoutPromptText(line), request_.lftp);
      if (sizeAnswer_.kind != SizeAnswer::None) return;
    }
    if (request_.lftp) {
      OnLftpLine(s, line, ended);
      return;
    }
    bool prompted = false;
    std::string text = WithoutPrompt(line, prompted);
    if (prompted && text.empty()) return;
    // What the output shows; the reading below goes by the client's own words.
    std::string shown = text;
    if (current_ && current_->transfer && !s.error) {
      if (auto file = ReadLocalRemote(text)) {
        moved_.push_back(*file);
        namedByClient_ = true;
      } else if (!namedByClient_ && bytesLines_ < current_->moved.size()) {
        // Each transfer shows which file it moved, whatever the client.
        if (auto named = NamedTransferLine(text, current_->moved[bytesLines_])) {
          ++bytesLines_;
          shown = *named;
        }
      }
    }
    LineFacts facts = reader_.Read(text, s.error);
    // The removal of a temporary file after a failure is a courtesy: the
    // run has failed already, and a server may forbid it.
    const bool courtesy = current_ && current_->finishRemoves;
    if (facts.failure && !courtesy) CountFailure();
    // A refusal from the server itself ("530 Login incorrect"), not "Not
    // connected." after an open that failed.
    if (wait_ == Wait::Login && facts.failure && facts.reply) loginReplyFailed_ = true;
    if (facts.connected) connected_ = true;
    if (facts.loggedIn) loggedIn_ = true;
    if (hide_ && facts.positiveReply) return;
    Pass(s, shown, ended);
  }

  static std::string WithoutPromptText(const std::string& line) {
    bool prompted = false;
    return WithoutPrompt(line, prompted);
  }

  void OnLftpLine(Stream& s, const std::string& line, bool ended) {
    std::string text = WithoutUrlPassword(line);
    LftpFailure kind = ClassifyLftpLine(text);
    if (kind != LftpFailure::None && lftpFailure_ == LftpFailure::None) lftpFailure_ = kind;
    // lftp sometimes waits for ever after a local file it cannot write,
    // although cmd:fail-exit should end it.
    if (kind == LftpFailure::LocalFile && !endBy_)
      endBy_ = Clock::now() + std::chrono::seconds(kLftpEndSeconds);
    // quote and site print the server's reply and succeed whatever it says.
    if (!s.error && current_ && current_->rawReply) {
      char separator = 0;
      int code = ReplyCode(text, separator);
      if (code >= 400 && separator == ' ') CountFailure();
    }
    Pass(s, text, ended);
  }

  const RunRequest& request_;
  pid_t pid_;
  int input_;
  bool hide_;
  Stream streams_[2];
  OutputReader reader_;
  std::string pending_;
  size_t next_ = 0;
  // The current transfer's files the client named itself ("local: ...")
  // or that the adapter named in the client's "N bytes ..." line.
  bool namedByClient_ = false;
  size_t bytesLines_ = 0;
  const Step* current_ = nullptr;
  Clock::time_point stepStarted_{};
  bool stepFailed_ = false;
  Wait wait_ = Wait::None;
  const std::string markPrefix_ = NewMarkPrefix();
  std::string mark_;
  int syncs_ = 0;
  // Commands sent and not answered yet, in the order sent; the front one's
  // output is read now (current_, mark_ ...).
  std::deque<Sent> sent_;
  bool voided_ = false;
  Clock::time_point deadline_;
  std::optional<Clock::time_point> endBy_;
  bool connected_ = false;
  bool loggedIn_ = false;
  bool stopped_ = false;
  bool gaveUp_ = false;
  bool lftpStuck_ = false;
  bool loginRefused_ = false;
  bool loginReplyFailed_ = false;
  LftpFailure lftpFailure_ = LftpFailure::None;
  // The adapter's own steps between the script's commands: size checks,
  // uploads under a temporary name and their renames.
  std::deque<Step> inserted_;
  size_t insertedNext_ = 0;
  std::vector<MovedFile> moved_;  // "local: L remote: R" of the running command
  SizeAnswer sizeAnswer_;
  bool sizeUnsupported_ = false;
  // Uploads under a temporary name: the files still to put (with the step
  // that asked for them), the finish of the one under way, and whether its
  // upload or size check failed.
  std::deque<std::pair<MovedFile, const Step*>> parts_;
  std::deque<Step> finishes_;
  bool partFailed_ = false;
  // Connection retries: the tries so far after the first, the next wait,
  // when the next try goes and which "open" it repeats.
  int tries_ = 0;
  int failuresBefore_ = 0;  // the failures before the running step
  size_t failedLinesBefore_ = 0;
  Stream* passTo_ = nullptr;  // the output passed_ goes to
  std::string passed_;
  Clock::time_point restUntil_{};
  int retryDelay_ = std::min(request_.connectRetryDelay, kLongestRetryDelay);
  std::optional<Clock::time_point> retryAt_;
  const Step* retryStep_ = nullptr;
  size_t logRead_ = 0;  // how far lftp's transfer log is read
  std::string clientFolder_;  // ends in "/"
  int failures_ = 0;
  std::string failedLines_;
  int signal_ = 0;
  bool reaped_ = false;
  int status_ = 0;
};

}  // namespace

int RunClient(const RunRequest& request) {
  if (pipe2(wakePipe, O_CLOEXEC) != 0) {
    Report("ostrel-ftp: cannot start %s: %s\n", request.args[0].c_str(), std::strerror(errno));
    return kNoClient;
  }
  NonBlocking(wakePipe[0]);
  NonBlocking(wakePipe[1]);

  struct sigaction on {};
  on.sa_handler = OnSignal;
  sigemptyset(&on.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGCHLD}) sigaction(sig, &on, nullptr);
  // A closed reader of the adapter's output must not end the run half-way.
  signal(SIGPIPE, SIG_IGN);
  // Local commands ("!") run with /bin/sh, whatever the user's login shell:
  // the script cuts their standard input off in its words, and a job runs
  // the same from a window as from cron.
  setenv("SHELL", "/bin/sh", 1);

  ClientPipes pipes;
  pid_t pid = StartClient(request.args, pipes);
  if (pid < 0) return kNoClient;
  // A signal that came before this is in the pipe; the loop passes it on.
  clientGroup = pid;
  int keeperPipe = -1;
  pid_t keeper = StartKeeper(pid, keeperPipe);
  Session session(request, pid, pipes.input, pipes.output, pipes.errors);
  int status = session.Run();
  // A stopped run takes along whatever the client started (a "!" command,
  // also in a process group of its own, as lftp makes them). A run that ended
  // by itself leaves alone what a local command started to outlast it (a
  // viewer that xdg-open opened): the keeper is told so.
  if (session.Stopped()) EndSession(pid);
  if (keeper > 0) {
    if (!session.Stopped()) {
      ssize_t ignored = write(keeperPipe, "x", 1);
      (void)ignored;
    }
    close(keeperPipe);
    while (waitpid(keeper, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  return status;
}

}  // namespace ostrel_ftp
