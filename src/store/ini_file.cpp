#include "store/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/fd_io.h"
#include "store/ini_document.h"
#include "store/ini_merge.h"
#include "store/ini_syntax.h"
#include "util/errors.h"

namespace ostrel {

namespace {

// Reads the store's bytes into bytes and returns the open file (for the
// caller to pin), or -1 when there is no file: a missing file is an empty
// store. A file that exists but cannot be read must not be taken for an
// empty one, or the next flush would replace it with only the new entries.
int LoadStore(const std::string& path, std::string& bytes) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return -1;
    throw FileIoError("File Input/Output error");
  }
  // A FIFO would wait for a writer forever and a device never ends; neither
  // can be replaced by a flush. Checked before opening: opening a device
  // may already do something.
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
    throw FileIoError(path + " is not a regular file: it is not an Ostrel store.");
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw FileIoError("File Input/Output error");
  // What was opened may no longer be what was checked: judged again below,
  // after the read (non-blocking, so a FIFO swapped in cannot hang it).
  ::fstat(fd, &st);
  if (ReadAll(fd, bytes) != 0) {
    ::close(fd);
    throw FileIoError("File Input/Output error");
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw FileIoError(path + " is not a regular file: it is not an Ostrel store.");
  }
  return fd;
}

// True when bytes hold something besides blank lines and ";" comments.
bool HasText(std::string_view bytes) {
  bool lineStart = true;
  bool comment = false;
  for (char c : bytes) {
    if (c == '\n' || c == '\r') {
      lineStart = true;
      comment = false;
    } else if (comment || static_cast<unsigned char>(c) <= ' ') {
      continue;
    } else if (lineStart && c == ';') {
      comment = true;
    } else if (!(lineStart && (c == '\xEF' || c == '\xBB' || c == '\xBF'))) {
      return true;
    }
  }
  return false;
}

// Parses a store's bytes. Text without a single section is not a store, and
// taking it for an empty one would append a whole catalogue to it.
ini::IniDocument ParseStore(const std::string& path, std::shared_ptr<const std::string> bytes) {
  if (bytes->size() >= UINT32_MAX)
    throw FileIoError(path + " is 4 GB or larger: it is not an Ostrel store.");
  const bool text = HasText(*bytes);
  ini::IniDocument doc = ini::IniDocument::Parse(std::move(bytes));
  if (!doc.HasSections() && text)
    throw FileIoError(path + " has no sections: it is not an Ostrel store.");
  return doc;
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
  // Unless merging, the document reads its lines from these very bytes, so
  // the store is held in memory once.
  std::shared_ptr<const std::string> onDisk;
  bool onDiskKnown = false;
  // The file as last read or written, to notice another writer cheaply.
  FilePin pin;
  // Once another process saved the file while we had it open, the file
  // holds keys our document does not: from then on every flush replays our
  // changes (since base, our document as of the last flush) on the file.
  // The document itself keeps what this instance read, since the program
  // rewrites whole lists from what it read at its start: merged into the
  // document, the other writer's keys would be erased by such a rewrite.
  bool merging = false;
  std::string base;  // only while merging; else base is onDisk
  // Sections that keep one mark between their keys through a merge.
  std::vector<ini::OneMark> oneMarks;

  void Apply(ini::Change change) {
    if (change == ini::Change::kRefused) throw StoreWriteError(fileName);
    if (change == ini::Change::kChanged) dirty = true;
  }
};

TIniFile::TIniFile(std::string fileName, FileWriter* writer) : impl_(std::make_unique<Impl>()) {
  impl_->fileName = std::move(fileName);
  impl_->writer = writer;
  // Copies a killed writer left behind hold the whole store, passwords
  // included: removed as soon as the store is next opened.
  RemoveDeadWritersTemporaryFiles(impl_->fileName);
  std::string bytes;
  const int fd = LoadStore(impl_->fileName, bytes);
  impl_->pin.Pin(fd);
  if (fd >= 0) {
    auto shared = std::make_shared<const std::string>(std::move(bytes));
    impl_->document = ParseStore(impl_->fileName, shared);
    impl_->onDisk = std::move(shared);
    impl_->onDiskKnown = true;
  }
}

TIniFile::~TIniFile() = default;

const std::string& TIniFile::FileName() const { return impl_->fileName; }

std::optional<std::string> TIniFile::Find(const std::string& section,
                                          const std::string& key) const {
  return impl_->document.Value(section, key);
}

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

void TIniFile::KeepOneMark(const std::string& section, const std::string& on,
                           const std::string& off) {
  for (const ini::OneMark& mark : impl_->oneMarks)
    if (ini::SameName(mark.section, section)) return;
  impl_->oneMarks.push_back({section, on, off});
}

void TIniFile::Flush() {
  Impl& d = *impl_;
  if (!d.dirty) return;
  // Two flushes of one file never interleave; in between, the file on disk
  // is what the last of them wrote.
  StoreWriteLock lock(d.fileName);
  std::shared_ptr<const std::string> disk = d.onDiskKnown ? d.onDisk : nullptr;
  FilePin readPin;
  bool reread = false;
  bool merging = d.merging;
  // The cheap check first: an unchanged stamp means nobody wrote meanwhile.
  const FileStamp now = StampOf(d.fileName);
  if (!(now == d.pin.Stamp())) {
    if (!now.exists) {
      // Removed: nothing to merge with, our whole document is written.
      disk = nullptr;
      merging = false;
    } else {
      std::string bytes;
      readPin.Pin(LoadStore(d.fileName, bytes));
      if (!disk || bytes != *disk) merging = true;
      disk = std::make_shared<const std::string>(std::move(bytes));
      reread = true;
    }
  }
  merging = merging && disk;

  // What to write, or nothing when the file already holds it. Saving a store
  // that was only changed back and forth compares the document with the
  // bytes it reads from, which costs no copy of the text.
  std::string bytes;
  bool write = true;
  if (merging) {
    ini::IniDocument fresh = ParseStore(d.fileName, disk);
    const ini::IniDocument base = d.merging       ? ini::IniDocument::Parse(d.base)
                                  : d.onDiskKnown ? ini::IniDocument::Parse(*d.onDisk)
                                                  : ini::IniDocument{};
    ini::ReplayChanges(base, d.document, fresh, d.oneMarks);
    bytes = fresh.Serialize();
    write = bytes != *disk;
  } else if (disk && d.document.SerializesTo(*disk)) {
    write = false;
  } else {
    bytes = d.document.Serialize();
  }

  if (write) {
    FileWriter& writer = d.writer ? *d.writer : DefaultFileWriter();
    try {
      writer.WriteWhole(d.fileName, bytes);
    } catch (const FileIoError& e) {
      // The writer left the previous file whole; the changes stay pending so
      // that a later flush (after space was freed) can still save them.
      throw StoreWriteError(d.fileName, e.what());
    }
    ++d.writeCount;
    d.pin.Pin(d.fileName);
    disk = std::make_shared<const std::string>(std::move(bytes));
  } else if (reread) {
    // Another writer already saved what we would write.
    d.pin = std::move(readPin);
  }
  d.dirty = false;
  d.merging = merging;
  // Our document is what the file holds now: it reads its lines from there
  // and lets go of the bytes it was read from.
  if (!merging) d.document.Rebase(disk);
  d.base = d.merging ? d.document.Serialize() : std::string();
  d.onDisk = std::move(disk);
  d.onDiskKnown = true;
}

bool TIniFile::Dirty() const { return impl_->dirty; }

int TIniFile::WriteCount() const { return impl_->writeCount; }

std::string TIniFile::Serialize() const { return impl_->document.Serialize(); }

}  // namespace ostrel
