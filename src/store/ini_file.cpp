#include "store/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "store/ini_document.h"
#include "store/ini_syntax.h"
#include "util/errors.h"

namespace ostrel {

namespace {

// Reads the store's bytes. A missing file is an empty store; a file that
// exists but cannot be read must not be taken for an empty one, or the next
// flush would replace it with only the new entries.
bool LoadStore(const std::string& path, std::string& bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return false;
    throw FileIoError("File Input/Output error");
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      throw FileIoError("File Input/Output error");
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace

struct TIniFile::Impl {
  std::string fileName;
  FileWriter* writer = nullptr;
  ini::IniDocument document;
  bool dirty = false;
  int writeCount = 0;
  // The file's bytes as last read or written; a flush that would write the
  // same bytes again (a section erased and rewritten as it was) writes nothing.
  std::string onDisk;
  bool onDiskKnown = false;

  void Apply(ini::Change change) {
    if (change == ini::Change::kRefused) throw StoreWriteError(fileName);
    if (change == ini::Change::kChanged) dirty = true;
  }
};

TIniFile::TIniFile(std::string fileName, FileWriter* writer) : impl_(std::make_unique<Impl>()) {
  impl_->fileName = std::move(fileName);
  impl_->writer = writer;
  std::string bytes;
  if (LoadStore(impl_->fileName, bytes)) {
    impl_->document = ini::IniDocument::Parse(bytes);
    impl_->onDisk = std::move(bytes);
    impl_->onDiskKnown = true;
  }
}

TIniFile::~TIniFile() = default;

const std::string& TIniFile::FileName() const { return impl_->fileName; }

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  std::optional<std::string> value = impl_->document.Value(section, key);
  // The default is returned as the caller gave it, except that it reads like
  // a stored value would: 0xFD comes back as "=".
  return value ? std::move(*value) : ini::Unescape(defaultValue);
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  impl_->Apply(impl_->document.Set(section, key, value));
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key,
                          int defaultValue) const {
  std::optional<std::string> text = impl_->document.Value(section, key);
  int value = 0;
  if (text && ini::ParseInteger(*text, value)) return value;
  return defaultValue;
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key,
                        bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const {
  return impl_->document.Keys(section);
}

std::vector<std::string> TIniFile::ReadSections() const { return impl_->document.Sections(); }

bool TIniFile::SectionExists(const std::string& section) const {
  return impl_->document.HasSection(section);
}

bool TIniFile::KeyExists(const std::string& section, const std::string& key) const {
  return impl_->document.HasKey(section, key);
}

void TIniFile::EraseSection(const std::string& section) {
  impl_->Apply(impl_->document.EraseSection(section));
}

void TIniFile::EraseKey(const std::string& section, const std::string& key) {
  impl_->Apply(impl_->document.EraseKey(section, key));
}

void TIniFile::Flush() {
  if (!impl_->dirty) return;
  std::string bytes = impl_->document.Serialize();
  if (impl_->onDiskKnown && bytes == impl_->onDisk) {
    impl_->dirty = false;
    return;
  }
  FileWriter& writer = impl_->writer ? *impl_->writer : DefaultFileWriter();
  try {
    writer.WriteWhole(impl_->fileName, bytes);
  } catch (const FileIoError& e) {
    // The writer left the previous file whole; the changes stay pending so
    // that a later flush (after space was freed) can still save them.
    throw StoreWriteError(impl_->fileName, e.what());
  }
  impl_->dirty = false;
  impl_->onDisk = std::move(bytes);
  impl_->onDiskKnown = true;
  ++impl_->writeCount;
}

bool TIniFile::Dirty() const { return impl_->dirty; }

int TIniFile::WriteCount() const { return impl_->writeCount; }

std::string TIniFile::Serialize() const { return impl_->document.Serialize(); }

}  // namespace ostrel
