// Job keys and lookups in the job index.
#include <string>

#include "store/job_store.h"
#include "store/job_store_internal.h"
#include "util/strbox.h"

namespace ostrel {

using namespace jobstore_internal;

namespace {

enum class Kind { Name, Dir };

// Case-insensitive matching uses SameText for both kinds; exact matching compares names byte for
// byte and hands dir FTPs to SameDirFtpExact.
bool Equal(const std::string& a, const std::string& b, bool exactCase, Kind kind) {
  if (!exactCase) return SameText(a, b);
  return kind == Kind::Dir ? SameDirFtpExact(a, b) : a == b;
}

// A field matches by its current value, by what the store still holds (the
// old value, else the current one), or by either.
bool FieldMatches(const std::string& current, const std::string& old, const std::string& want,
                  KeyField field, bool exactCase, Kind kind) {
  switch (field) {
    case KeyField::Current:
      return Equal(current, want, exactCase, kind);
    case KeyField::Old:
      // Without a pending rename the store still holds the current value: name "B" with no old
      // name matches want "B".
      return Equal(old.empty() ? current : old, want, exactCase, kind);
    case KeyField::Either:
      return Equal(current, want, exactCase, kind) ||
             (!old.empty() && Equal(old, want, exactCase, kind));
  }
  return false;
}

// The earlier in list order of two entries, either of which may be missing.
TDataRcd* Earlier(TDataRcd* a, TDataRcd* b) {
  if (!a) return b;
  if (!b) return a;
  // Registration numbers give list order, so the smaller seq is the entry a walk of the list would
  // meet first.
  return a->seq < b->seq ? a : b;
}

}  // namespace

// Example: name "New", old name "Old", dir FTP "X" and no old dir FTP give "Old|X" for the old key
// and "New|X" for the current one.
std::string JobStore::JobKeyOf(const TDataRcd& entry, KeyField which) {
  if (which == KeyField::Current) return entry.name + "|" + entry.dirFtp;
  return (entry.oldName.empty() ? entry.name : entry.oldName) + "|" +
         (entry.oldDirFtp.empty() ? entry.dirFtp : entry.oldDirFtp);
}

// A key has a direction when the word follows a bar, when the whole key is the word, or when the
// key starts with it and the index knows the key as a dir FTP; DOWNLOAD is tested before UPLOAD.
std::string JobStore::JobKeyPart(const std::string& key, KeyPart part, bool fallBack) const {
  std::string result = fallBack ? key : "";
  const std::string up = UpperCase(key);
  auto hasDirection = [&](const std::string& word) {
    if (up.find("|" + word) != std::string::npos || up == word) return true;
    return up.rfind(word, 0) == 0 && !index_.ByDirFtp(up).empty();
  };
  const char* word = hasDirection("DOWNLOAD") ? kDownLoad
                     : hasDirection("UPLOAD") ? kUpLoad
                                              : nullptr;

  if (word) {
    const std::size_t bar = key.find('|');
    // Where the text after the bar begins; a dir FTP without a bar starts at 0.
    const std::size_t afterBar = bar == std::string::npos ? 0 : bar + 1;
    switch (part) {
      case KeyPart::JobName:
        return bar == std::string::npos ? "" : key.substr(0, bar);
      case KeyPart::FtpId: {
        // The FTP ID is what follows the direction word after the bar: with the bar at 7 it starts
        // at 8 plus the word's length, and is empty when the key ends earlier.
        std::size_t from = afterBar + std::string(word).size();
        return from <= key.size() ? key.substr(from) : "";
      }
      case KeyPart::DirWord:
        return word;
      case KeyPart::AfterBar:
        return key.substr(afterBar);
    }
    // Reached only for a part the switch does not list: the key itself when fallBack is set, else
    // empty.
    return result;
  }

  // A bare job name or FTP ID: the index knows its stored spelling.
  auto notDeleted = [](const TDataRcd& e) { return e.state != jsDelete; };
  if (part == KeyPart::JobName) {
    // The name bucket holds entries by current and old name: when the key is not the current name,
    // the entry was found by its old name, which is returned in its stored spelling.
    if (const TDataRcd* e = FirstIn(index_.ByName(up), notDeleted))
      return SameText(key, e->name) ? e->name : e->oldName;
  } else if (part == KeyPart::FtpId) {
    // A bare FTP ID is tried after both direction words, and the earlier-registered live entry
    // supplies the stored spelling.
    const TDataRcd* e = Earlier(FirstIn(index_.ByDirFtp("UPLOAD" + up), notDeleted),
                                FirstIn(index_.ByDirFtp("DOWNLOAD" + up), notDeleted));
    if (e) return FtpOf(e->dirFtp);
  }
  return result;
}

const TDataRcd* JobStore::FindJob(const std::string& text, KeyField field, bool exactCase,
                                  Lookup kind) const {
  // A bar marks a job key, which name and FTP lookups refuse.
  const bool hasBar = text.find('|') != std::string::npos;
  auto live = [](const TDataRcd& e) { return e.state != jsDelete; };
  auto any = [](const TDataRcd&) { return true; };
  auto saved = [](const TDataRcd& e) { return e.state != jsDelete && e.state != jsAdd; };

  auto byFtp = [&](auto accept) -> const TDataRcd* {
    if (hasBar) return nullptr;
    TDataRcd* found = nullptr;
    for (const char* word : {kUpLoad, kDownLoad}) {
      const std::string want = word + text;
      // The bucket is found by upper-cased text and holds entries by both current and old dir FTP,
      // so FieldMatches then applies the field choice and exactCase; of the two directions the
      // earlier entry wins.
      found = Earlier(found, FirstIn(index_.ByDirFtp(UpperCase(want)), [&](const TDataRcd& e) {
                        return accept(e) && FieldMatches(e.dirFtp, e.oldDirFtp, want, field,
                                                         exactCase, Kind::Dir);
                      }));
    }
    return found;
  };
  auto byKey = [&](auto accept) -> const TDataRcd* {
    const std::size_t bar = text.find('|');
    // The bar has to split a non-empty name from a non-empty dir FTP: "|X" and "Job|" find
    // nothing.
    if (bar == std::string::npos || bar == 0 || bar + 1 >= text.size()) return nullptr;
    const std::string name = text.substr(0, bar);
    const std::string dir = text.substr(bar + 1);
    // For a job key, "old" means that the old value of either field counts.
    const KeyField f = field == KeyField::Current ? KeyField::Current : KeyField::Either;
    // The bucket holds every current/old combination, so the check below decides whether this one
    // qualifies under f and exactCase.
    return FirstIn(index_.ByJobKey(UpperCase(text)), [&](const TDataRcd& e) {
      return accept(e) && FieldMatches(e.name, e.oldName, name, f, exactCase, Kind::Name) &&
             FieldMatches(e.dirFtp, e.oldDirFtp, dir, f, exactCase, Kind::Dir);
    });
  };

  switch (kind) {
    case Lookup::ByName:
      if (hasBar) return nullptr;
      return FirstIn(index_.ByName(UpperCase(text)), [&](const TDataRcd& e) {
        return live(e) && FieldMatches(e.name, e.oldName, text, field, exactCase, Kind::Name);
      });
    case Lookup::ByFtp:
      return byFtp(live);
    case Lookup::ByFtpInclDeleted:
      return byFtp(any);
    case Lookup::SavedOfFtp:
      return byFtp(saved);
    case Lookup::ByDirFtp:
      return FirstIn(index_.ByDirFtp(UpperCase(text)), [&](const TDataRcd& e) {
        return live(e) && FieldMatches(e.dirFtp, e.oldDirFtp, text, field, exactCase, Kind::Dir);
      });
    case Lookup::ByJobKey:
      return byKey(live);
    case Lookup::ByJobKeyInclDeleted:
      return byKey(any);
    case Lookup::PendingChange:
      // The text, field and exactCase play no part here: the earliest pending entry is returned
      // whatever they are.
      return index_.FirstPending();
  }
  return nullptr;
}

std::string JobStore::JobInfo(const std::string& text, JobItem item, KeyField field) const {
  const bool isKey = text.find('|') != std::string::npos;
  // A bar selects a job-key lookup; either way the match ignores case and skips deleted entries,
  // so an unknown job gives "".
  const TDataRcd* e = FindJob(text, field, false, isKey ? Lookup::ByJobKey : Lookup::ByName);
  if (!e) return "";
  switch (item) {
    case JobItem::Name:
      return e->name;
    case JobItem::DirFtp:
      return e->dirFtp;
    case JobItem::Status:
      return JobStateName(e->state);
    case JobItem::OldName:
      return e->oldName;
    case JobItem::OldDirFtp:
      return e->oldDirFtp;
    case JobItem::Selected:
      return e->selected ? "True" : "False";
    case JobItem::OldJobKey:
      return JobKeyOf(*e, KeyField::Old);
  }
  return "";
}

std::string JobStore::OldJobInfo(const std::string& text, OldItem item, Lookup kind) const {
  const TDataRcd* e = FindJob(text, KeyField::Either, false, kind);
  if (!e) return "";
  // Each old field falls back to the current one when no change is pending, so the answers
  // describe the job as the store still holds it.
  const std::string dir = e->oldDirFtp.empty() ? e->dirFtp : e->oldDirFtp;
  switch (item) {
    case OldItem::Name:
      return e->oldName.empty() ? e->name : e->oldName;
    case OldItem::FtpId:
      return FtpOf(dir);
    case OldItem::DirFtp:
      return dir;
    case OldItem::JobKey:
      return JobKeyOf(*e, KeyField::Old);
  }
  return "";
}

std::string JobStore::NewName(const std::string& base, NameKind kind,
                              const std::vector<std::string>& listed) const {
  auto isListed = [&](const std::string& name) {
    for (const std::string& item : listed)
      if (SameText(item, name)) return true;
    return false;
  };
  auto keyTaken = [&](const std::string& key) {
    return FindJob(key, KeyField::Either, false, Lookup::ByJobKeyInclDeleted) != nullptr;
  };
  // Suffixes "", "~1", "~2" and on are tried in turn, and the first candidate that is free is
  // returned.
  for (int i = 0;; ++i) {
    const std::string suffix = i == 0 ? "" : "~" + std::to_string(i);
    switch (kind) {
      case NameKind::Job: {
        std::string key = "New Job" + suffix + "|" + base;
        // Keys of deleted entries count as taken, so a new job never reuses a key that a pending
        // delete still holds.
        if (!keyTaken(key)) return key;
        break;
      }
      case NameKind::FtpId: {
        std::string ftp = "New FTP ID" + suffix;
        std::string key = "New Job|";
        key += base;
        key += ftp;
        // The candidate FTP ID must be free both inside the job key and as an FTP ID in either
        // direction, deleted entries included.
        if (!keyTaken(key) && !FindJob(ftp, KeyField::Either, false, Lookup::ByFtpInclDeleted))
          return key;
        break;
      }
      case NameKind::User: {
        std::string name = "New User ID" + suffix;
        // Users and parms are checked only against the caller's list, without regard to case.
        if (!isListed(name)) return name;
        break;
      }
      case NameKind::Parm: {
        std::string name = "New Parm" + suffix;
        if (!isListed(name)) return name;
        break;
      }
    }
  }
}

}  // namespace ostrel
