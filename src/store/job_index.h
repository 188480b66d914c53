// The job index: one TDataRcd per job, in the order in which the jobs were
// registered, with the renames and moves that wait for a commit.
//
// Every window finds its jobs here, most of them by "the first entry that
// matches", so the order of registration is part of the behaviour. A store
// holds thousands of jobs and loading looks each one up while it registers
// it, so a plain walk of the list would make loading quadratic. The index
// therefore keeps hash tables beside the list (upper-cased names, dir FTPs
// and job keys, current and old) whose buckets are ordered by registration
// number: a lookup visits only the entries that share the key, first one
// first.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace ostrel {

enum JobState : unsigned char {
  jsNochange = 0,
  jsAdd = 1,
  jsDelete = 2,  // transient: an entry that reaches it is deleted at once
  jsChange = 5,
};
// Not a state an entry keeps: the request "the job's FTP ID was renamed or
// merged", which leaves the entry in jsChange.
constexpr int kFtpRenamed = 8;

// The name that the status query gives for a state.
const char* JobStateName(unsigned char state);

struct TDataRcd {
  std::string name;
  std::string dirFtp;  // direction word followed by the FTP ID
  unsigned char state = jsNochange;
  std::string oldName;    // before a pending rename; empty when none
  std::string oldDirFtp;  // before a pending move; empty when none
  bool selected = false;
  bool setupSelected = false;  // the selection the Setup dialog works on
  std::uint64_t seq = 0;       // registration number: the list order
};

// The list and its lookup tables. Entries are owned by the index; a pointer
// stays valid until the entry is removed or the index cleared. The fields
// that the tables are built on (name, dirFtp, oldName, oldDirFtp, state) may
// only be changed through Update(); the selection flags may be set directly.
class JobIndex {
 public:
  using Bucket = std::map<std::uint64_t, TDataRcd*>;

  TDataRcd* Append(TDataRcd entry);
  void Remove(TDataRcd* entry);
  void Clear();
  template <class Change>
  void Update(TDataRcd* entry, Change change) {
    // Most updates change the state only, or nothing (a commit walks every
    // job): the tables are rebuilt only when a name or dir FTP changed.
    const TDataRcd before = *entry;
    change(*entry);
    if (SameNames(before, *entry)) {
      SetPending(*entry);
      return;
    }
    Unindex(&before);
    Index(entry);
  }

  std::size_t Size() const { return list_.size(); }
  bool Empty() const { return list_.empty(); }
  // The entries in list order; a copy, so the caller may remove entries while
  // walking it.
  std::vector<TDataRcd*> Entries() const;
  TDataRcd* First() const;
  TDataRcd* Last() const;

  // Entries whose name or old name equals upperName once upper-cased.
  const Bucket& ByName(const std::string& upperName) const;
  // Entries whose dir FTP or old dir FTP equals upperDirFtp once upper-cased.
  const Bucket& ByDirFtp(const std::string& upperDirFtp) const;
  // Entries for which some combination of (name or old name) + "|" + (dir FTP
  // or old dir FTP) equals upperKey once upper-cased.
  const Bucket& ByJobKey(const std::string& upperKey) const;
  // The first entry in state Add, Delete or Change, or nullptr.
  TDataRcd* FirstPending() const;

 private:
  static bool SameNames(const TDataRcd& a, const TDataRcd& b) {
    return a.name == b.name && a.dirFtp == b.dirFtp && a.oldName == b.oldName &&
           a.oldDirFtp == b.oldDirFtp;
  }
  void SetPending(const TDataRcd& entry);
  void Index(TDataRcd* entry);
  void Unindex(const TDataRcd* entry);

  std::uint64_t nextSeq_ = 1;
  std::map<std::uint64_t, std::unique_ptr<TDataRcd>> list_;
  std::unordered_map<std::string, Bucket> names_, dirs_, keys_;
  std::set<std::uint64_t> pending_;
};

// The first entry of a bucket, in list order, for which accept is true.
template <class Accept>
TDataRcd* FirstIn(const JobIndex::Bucket& bucket, Accept accept) {
  for (const auto& [seq, entry] : bucket)
    if (accept(*entry)) return entry;
  return nullptr;
}

}  // namespace ostrel
