/*
 * Creates, copies, reads and wipes the run's script files on disk, and names and cleans up the
 * scripts each run makes for itself. CreatePrivateFile is how ScriptFileWriter and CopyFileBytes
 * get their target, so each is a new, exclusive 0600 file. UniqueScriptName puts a dash and six
 * letters or digits between the configured stem and extension, RunRecordName adds ".lock", and
 * WipeLeftScripts matches exactly that shape and wipes the scripts whose record it can lock.
 * Failures throw FileIoError, except in CopyFileBytes and WipeFile, which answer false.
 */
#include "script/script_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <random>
#include <utility>

#include "platform/fd_io.h"
#include "platform/file_lock.h"
#include "platform/file_wipe.h"
#include "platform/paths.h"
#include "util/errors.h"

namespace ostrel {
namespace {

// Buffered lines are written out once they reach 64 KiB; the rest is written at Close.
constexpr std::size_t kChunk = 64 * 1024;

[[noreturn]] void Refuse(const std::string& path, const char* what) {
  throw FileIoError(std::string("Unable to create ScriptFile (") + what + " is in its place).\r" +
                    path);
}

constexpr int kRandomChars = 6;

// Where a script name splits for UniqueScriptName: folder and stem, extension.
std::pair<std::string, std::string> StemAndExtension(const std::string& path) {
  const std::string noExt = ChangeExtension(path, "");
  return {noExt, path.substr(noExt.size())};
}

bool IsRandomPart(const std::string& s) {
  if (s.size() != kRandomChars) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

int CreatePrivateFile(const std::string& path) {
  struct stat st {};
  // lstat, not stat, so a link at the name is seen as a link rather than as whatever it points to.
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) Refuse(path, "a symbolic link");
    if (!S_ISREG(st.st_mode)) Refuse(path, "something other than a file");
    if (st.st_uid != ::geteuid()) Refuse(path, "a file of another user");
    // Ours, left by a run that ended before wiping it: its old content may
    // hold a password, and a reused file would keep whatever mode it has.
    WipeOwnFile(path.c_str(), &st);
  }
  // O_EXCL with O_NOFOLLOW makes the open fail, instead of opening it, if anything appeared at the
  // name after the checks above.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) ThrowIo(path, errno);
  return fd;
}

ScriptFileWriter::ScriptFileWriter(std::string path) : path_(std::move(path)) {
  fd_ = CreatePrivateFile(path_);
}

ScriptFileWriter::~ScriptFileWriter() {
  if (fd_ >= 0) ::close(fd_);
}

void ScriptFileWriter::WriteLine(std::string_view line) {
  buffer_.append(line);
  buffer_.push_back('\n');
  if (buffer_.size() >= kChunk) Drain();
}

void ScriptFileWriter::Drain() {
  if (fd_ < 0) ThrowIo(path_, EBADF);
  if (const int err = WriteAll(fd_, buffer_.data(), buffer_.size()); err != 0) ThrowIo(path_, err);
  buffer_.clear();
}

void ScriptFileWriter::Close() {
  if (fd_ < 0) return;
  Drain();
  // The descriptor is marked closed before close is called, so the destructor never closes it
  // twice, even when close fails and throws; if Drain throws first, fd_ is still set and the
  // destructor closes it.
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) ThrowIo(path_, errno);
}

bool CopyFileBytes(const std::string& src, const std::string& dst) {
  int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  int out = -1;
  try {
    out = CreatePrivateFile(dst);
  } catch (const FileIoError&) {
    ::close(in);
    return false;
  }
  std::string bytes;
  // The whole source is read into memory and written in one go; both descriptors are closed
  // whatever the outcome.
  const bool ok = ReadAll(in, bytes) == 0 && WriteAll(out, bytes.data(), bytes.size()) == 0;
  ::close(in);
  return ::close(out) == 0 && ok;
}

std::vector<std::string> ReadTextLines(const std::string& path) {
  std::string text;
  if (const int err = ReadWhole(path, text); err != 0) ThrowIo(path, err);

  std::vector<std::string> lines;
  std::size_t start = 0;
  // Example: "a\r\nb\n" gives "a" and "b"; a final newline adds no empty line, "a\n\nb" keeps the
  // empty middle line, and an empty file gives no lines.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.emplace_back(text, start, stop - start);
    start = end + 1;
  }
  return lines;
}

bool WipeFile(const std::string& path) { return WipeOwnFile(path.c_str()); }

std::string UniqueScriptName(const std::string& configured) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937 pick{std::random_device{}()};
  // sizeof counts the closing NUL, so the upper bound 61 is the last of the 62 letters and digits.
  std::uniform_int_distribution<int> index(0, static_cast<int>(sizeof kChars) - 2);
  std::string random;
  for (int i = 0; i < kRandomChars; ++i) random += kChars[index(pick)];
  // A dash, not a dot, before the random part: the work copy's name replaces
  // the extension, and would otherwise be shared by every run.
  const auto [stem, ext] = StemAndExtension(configured);
  return stem + "-" + random + ext;
}

std::string RunRecordName(const std::string& scriptFile) { return scriptFile + ".lock"; }

int WipeLeftScripts(const std::string& configured) {
  const auto [stem, ext] = StemAndExtension(configured);
  const std::size_t slash = stem.rfind('/');
  // Example: with stem "/srv/s/ostrel" and extension ".spt", folder is "/srv/s/", prefix "ostrel-"
  // and suffix ".spt.lock", so only 22-character names such as "ostrel-Ab12cd.spt.lock" are taken.
  const std::string folder = slash == std::string::npos ? "." : stem.substr(0, slash + 1);
  const std::string prefix = (slash == std::string::npos ? stem : stem.substr(slash + 1)) + "-";
  const std::string suffix = ext + ".lock";

  std::vector<std::string> records;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() != prefix.size() + kRandomChars + suffix.size()) continue;
      if (name.compare(0, prefix.size(), prefix) != 0) continue;
      if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
      if (!IsRandomPart(name.substr(prefix.size(), kRandomChars))) continue;
      records.push_back(name);
    }
    ::closedir(dir);
  }

  int wiped = 0;
  for (const std::string& name : records) {
    // With no folder in configured the directory read is ".", and the record is named relative to
    // it.
    const std::string record = (slash == std::string::npos ? "" : folder) + name;
    FileLock lock;
    // A record we cannot lock belongs to a run that is still going.
    if (lock.TryLock(record, false) != FileLock::Result::Locked) continue;
    // Dropping the 5 characters of ".lock" gives the script's own name.
    const std::string script = record.substr(0, record.size() - 5);
    if (WipeFile(script)) ++wiped;
    WipeFile(ChangeExtension(script, ".@NW"));
    lock.Release(true);
  }
  return wiped;
}

}  // namespace ostrel
