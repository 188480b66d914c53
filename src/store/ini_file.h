// The INI layer: the store as an in-memory document of the INI file.
//
// Reading follows the private-profile rules: section names and keys compare
// without regard to case (ASCII letters), the first writer's spelling is kept,
// blanks around keys and values are stripped, a value wrapped in a pair of
// single or double quotes comes back without them, and the byte 0xFD reads as
// "=". Writing turns "=" into 0xFD, appends a new section at the end of the
// file and a new key at the end of its section. Nothing is cut: every section,
// key and value is seen whole.
//
// Changes stay in memory until Flush(), which replaces the file atomically and
// at most once however many changes it carries. Lines the layer does not
// understand (comments, lines without "=", text before the first section) are
// kept and written back byte for byte, and so are the line ends.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_writer.h"

namespace ostrel {

class TIniFile {
 public:
  // Loads fileName when it exists (a missing file is an empty store). The
  // writer defaults to the atomic file writer. A file that exists but cannot
  // be read throws FileIoError: taking it for an empty store would let the
  // next flush replace it.
  explicit TIniFile(std::string fileName, FileWriter* writer = nullptr);
  ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& FileName() const;

  // Where a section or key occurs twice in the file, the first one is read.
  // The stored value, or nothing when the key is not there.
  std::optional<std::string> Find(const std::string& section, const std::string& key) const;
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  // A section, key or value holding CR or LF would break its line and spill
  // into new entries or sections: such a write throws StoreWriteError and
  // changes nothing.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
  void WriteInteger(const std::string& section, const std::string& key, int value);
  bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
  void WriteBool(const std::string& section, const std::string& key, bool value);
  // Keys of a section in file order, each once (empty when it does not exist).
  std::vector<std::string> ReadSection(const std::string& section) const;
  // All section names in file order, each once.
  std::vector<std::string> ReadSections() const;
  bool SectionExists(const std::string& section) const;
  bool KeyExists(const std::string& section, const std::string& key) const;
  // Erases every section of that name, so that no later copy shows through.
  void EraseSection(const std::string& section);
  // Removes one key, keeping the order of the others and the section's place.
  void EraseKey(const std::string& section, const std::string& key);

  // Writes pending changes to disk (no-op when there are none). When another
  // process saved the file since this one last read or wrote it, the keys
  // and sections this one changed since then are replayed on that version
  // and the rest is theirs; reads still show what this instance read and
  // wrote. Throws
  // StoreWriteError ("Unable to write to {file}") when the write fails; the
  // file on disk is then the previous one, and the changes stay pending.
  void Flush();
  // From now on, a flush that merges with another writer's file keeps one
  // key of section marked with on: when this store set the mark on a key,
  // the other writer's marked keys get off (the last writer's mark stands).
  void KeepOneMark(const std::string& section, const std::string& on, const std::string& off);
  bool Dirty() const;
  // Number of times the file was written: one flush, one write.
  int WriteCount() const;
  // The document's text: what Flush() writes unless another process saved
  // the file meanwhile.
  std::string Serialize() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ostrel
