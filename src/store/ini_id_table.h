// A hash table of 32-bit ids that holds no names: the caller hashes a name
// and says which id matches it, so that the names stay where they already are
// (in the file's bytes). Eight bytes a slot and no allocation per entry, which
// is what lets a store of millions of keys load quickly and in little memory.
//
// Open addressing with linear probing; an erase shifts the following slots
// back instead of leaving a tombstone, so a table that sees many erases stays
// as fast as a fresh one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ostrel::ini {

class IdTable {
 public:
  static constexpr uint32_t kNoId = UINT32_MAX;

  // Room for count ids without growing.
  void Reserve(size_t count) {
    if (count * 4 > slots_.size() * 3) Rehash(SlotsFor(count));
  }
  void Clear() {
    slots_.clear();
    used_ = 0;
  }
  size_t Size() const { return used_; }

  // The id stored under hash for which match(id) is true, or kNoId.
  template <class Match>
  uint32_t Find(uint32_t hash, Match match) const {
    if (slots_.empty()) return kNoId;
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.id == kNoId) return kNoId;
      if (s.hash == hash && match(s.id)) return s.id;
    }
  }

  // Stores id under hash unless an id that matches is there already: then
  // that one is returned and nothing is stored.
  template <class Match>
  uint32_t Emplace(uint32_t hash, uint32_t id, Match match) {
    if ((used_ + 1) * 4 > slots_.size() * 3) Rehash(SlotsFor(used_ + 1));
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& s = slots_[i];
      if (s.id == kNoId) {
        s = Slot{hash, id};
        ++used_;
        return kNoId;
      }
      if (s.hash == hash && match(s.id)) return s.id;
    }
  }

  // Removes the id stored under hash for which match(id) is true, if any.
  template <class Match>
  void Erase(uint32_t hash, Match match) {
    if (slots_.empty()) return;
    const size_t mask = slots_.size() - 1;
    size_t hole = hash & mask;
    for (;; hole = (hole + 1) & mask) {
      const Slot& s = slots_[hole];
      if (s.id == kNoId) return;
      if (s.hash == hash && match(s.id)) break;
    }
    // Moves back every later slot of the run that may sit in the hole, so
    // that no search stops early at the emptied slot.
    for (size_t next = (hole + 1) & mask;; next = (next + 1) & mask) {
      Slot& s = slots_[next];
      if (s.id == kNoId) break;
      const size_t home = s.hash & mask;
      const bool reachable =
          hole <= next ? (home <= hole || home > next) : (home <= hole && home > next);
      if (reachable) {
        slots_[hole] = s;
        hole = next;
      }
    }
    slots_[hole] = Slot{0, kNoId};
    --used_;
  }

  // Gives every stored id a new value (when the ids are renumbered).
  template <class Renumber>
  void RenumberIds(Renumber renumber) {
    for (Slot& s : slots_)
      if (s.id != kNoId) s.id = renumber(s.id);
  }

 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t id = kNoId;
  };

  // A power of two that keeps the table at most three quarters full.
  static size_t SlotsFor(size_t count) {
    size_t size = 16;
    while (size * 3 < count * 4) size *= 2;
    return size;
  }

  void Rehash(size_t size) {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(size, Slot{});
    const size_t mask = size - 1;
    for (const Slot& s : old) {
      if (s.id == kNoId) continue;
      size_t i = s.hash & mask;
      while (slots_[i].id != kNoId) i = (i + 1) & mask;
      slots_[i] = s;
    }
  }

  std::vector<Slot> slots_;
  size_t used_ = 0;
};

}  // namespace ostrel::ini
