/*
 * Owns the entries in list_, keyed by registration number, and mirrors each one in three hash
 * tables (upper-cased names, dir FTPs, and name|dirFtp pairs) plus a set of the registration
 * numbers of pending entries. Append numbers an entry and indexes it. Remove and Update unindex it
 * from the same current-and-old key sets that Index built, so every bucket entry Index added is
 * dropped again. Buckets are maps keyed by seq, so walking one yields its entries in list order.
 */
#include "store/job_index.h"

#include "util/strbox.h"

namespace ostrel {
namespace {

// Returned for any key that a table lacks, so a lookup never inserts into the map and the caller
// always gets a bucket it can walk.
const JobIndex::Bucket kEmptyBucket;

// The distinct upper-cased values of a field and its old value.
std::vector<std::string> CurrentAndOld(const std::string& current, const std::string& old) {
  // Example: current "Job" with old "job" gives only {"JOB"}; with old "Prev" it gives {"JOB",
  // "PREV"}.
  std::vector<std::string> out{UpperCase(current)};
  if (!old.empty()) {
    std::string up = UpperCase(old);
    if (up != out.front()) out.push_back(std::move(up));
  }
  return out;
}

void Add(std::unordered_map<std::string, JobIndex::Bucket>& table, const std::string& key,
         TDataRcd* entry) {
  table[key].emplace(entry->seq, entry);
}

void Drop(std::unordered_map<std::string, JobIndex::Bucket>& table, const std::string& key,
          std::uint64_t seq) {
  auto it = table.find(key);
  if (it == table.end()) return;
  it->second.erase(seq);
  // An emptied bucket is erased so that the tables hold only keys that some entry still has.
  if (it->second.empty()) table.erase(it);
}

const JobIndex::Bucket& Find(const std::unordered_map<std::string, JobIndex::Bucket>& table,
                             const std::string& key) {
  auto it = table.find(key);
  return it == table.end() ? kEmptyBucket : it->second;
}

bool IsPending(unsigned char state) {
  return state == jsAdd || state == jsDelete || state == jsChange;
}

}  // namespace

const char* JobStateName(unsigned char state) {
  switch (state) {
    case jsAdd:
      return "Add";
    case jsDelete:
      return "Delete";
    case jsChange:
      return "Change";
    default:
      return "Nochange";
  }
}

TDataRcd* JobIndex::Append(TDataRcd entry) {
  // Numbers start at 1, only grow and are never reused, so list order stays registration order
  // after removals.
  entry.seq = nextSeq_++;
  auto owned = std::make_unique<TDataRcd>(std::move(entry));
  TDataRcd* raw = owned.get();
  list_.emplace(raw->seq, std::move(owned));
  Index(raw);
  return raw;
}

void JobIndex::Remove(TDataRcd* entry) {
  // Unindex reads the entry's fields, so it has to run before list_.erase destroys the entry.
  Unindex(entry);
  list_.erase(entry->seq);
}

void JobIndex::Clear() {
  list_.clear();
  names_.clear();
  dirs_.clear();
  keys_.clear();
  pending_.clear();
}

std::vector<TDataRcd*> JobIndex::Entries() const {
  std::vector<TDataRcd*> out;
  out.reserve(list_.size());
  for (const auto& [seq, entry] : list_) out.push_back(entry.get());
  return out;
}

TDataRcd* JobIndex::First() const { return list_.empty() ? nullptr : list_.begin()->second.get(); }

TDataRcd* JobIndex::Last() const { return list_.empty() ? nullptr : list_.rbegin()->second.get(); }

const JobIndex::Bucket& JobIndex::ByName(const std::string& upperName) const {
  return Find(names_, upperName);
}

const JobIndex::Bucket& JobIndex::ByDirFtp(const std::string& upperDirFtp) const {
  return Find(dirs_, upperDirFtp);
}

const JobIndex::Bucket& JobIndex::ByJobKey(const std::string& upperKey) const {
  return Find(keys_, upperKey);
}

TDataRcd* JobIndex::FirstPending() const {
  if (pending_.empty()) return nullptr;
  // pending_ is ordered by seq, so its first element is the earliest pending entry; at() relies on
  // every pending seq also being in list_.
  return list_.at(*pending_.begin()).get();
}

void JobIndex::Index(TDataRcd* entry) {
  auto names = CurrentAndOld(entry->name, entry->oldName);
  auto dirs = CurrentAndOld(entry->dirFtp, entry->oldDirFtp);
  for (const auto& n : names) Add(names_, n, entry);
  for (const auto& d : dirs) Add(dirs_, d, entry);
  // Every name × dir pair gets a key: an entry with name NEW, old name OLD and two dir FTPs A and
  // B lands under NEW|A, NEW|B, OLD|A and OLD|B.
  for (const auto& n : names)
    for (const auto& d : dirs) Add(keys_, n + "|" + d, entry);
  if (IsPending(entry->state)) pending_.insert(entry->seq);
}

void JobIndex::SetPending(const TDataRcd& entry) {
  if (IsPending(entry.state))
    pending_.insert(entry.seq);
  else
    pending_.erase(entry.seq);
}

void JobIndex::Unindex(const TDataRcd* entry) {
  auto names = CurrentAndOld(entry->name, entry->oldName);
  auto dirs = CurrentAndOld(entry->dirFtp, entry->oldDirFtp);
  for (const auto& n : names) Drop(names_, n, entry->seq);
  for (const auto& d : dirs) Drop(dirs_, d, entry->seq);
  for (const auto& n : names)
    for (const auto& d : dirs) Drop(keys_, n + "|" + d, entry->seq);
  pending_.erase(entry->seq);
}

}  // namespace ostrel
