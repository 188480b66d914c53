// The job store: the job index over the INI store, and the routines that work
// on the store's structure (FTP IDs, jobs, the selection, the saved
// addresses). The index records renames and moves of saved jobs until they
// are committed or rolled back, so that the Setup dialog's Cancel can undo
// them; jobs that are added are written to the store at once and removed
// again by a rollback.
//
// Operations that a person starts (LoadStore, CommitChanges, SelectCurrentJob,
// CancelRestore, SavedAddress) write the store to disk once when they end,
// however many changes they made; the finer routines leave that to them. A
// Read Only store is never written to disk.
//
// Lookups compare without regard to letter case unless they say otherwise.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/ini_file.h"
#include "store/ini_val.h"
#include "store/job_index.h"
#include "store/store_context.h"
#include "store/store_values.h"

namespace ostrel {

enum class KeyPart { JobName, FtpId, DirWord, AfterBar };
enum class KeyField { Current, Old, Either };
enum class Lookup {
  ByName,               // a job name
  ByFtp,                // an FTP ID
  ByFtpInclDeleted,     // an FTP ID, Deleted entries too
  ByDirFtp,             // a direction word followed by an FTP ID
  ByJobKey,             // a job key
  ByJobKeyInclDeleted,  // a job key, Deleted entries too
  PendingChange,        // no text: the first entry that is Added, Deleted or Changed
  SavedOfFtp,           // an FTP ID, among entries that are saved (not Added nor Deleted)
};
enum class JobItem { Name, DirFtp, Status, OldName, OldDirFtp, Selected, OldJobKey };
enum class OldItem { Name, FtpId, DirFtp, JobKey };
enum class NameKind { Job, FtpId, User, Parm };
enum class CancelSender { Other, MainCancel, SetupCancel };
enum class Window { None, Main, Setup };
enum class AddressOp { Apply, Move, Restore };

// One change to a job or to the jobs of an FTP ID, built by name:
// JobChange::Of(jsChange).Named("Monthly").Selected().
struct JobChange {
  int state = jsNochange;    // jsAdd, jsChange, jsDelete, or kFtpRenamed for a whole FTP ID
  std::string newName{};     // a change: the job's new name ("" keeps it)
  std::string newFtp{};      // a change: the new FTP ID ("" keeps it)
  bool deleteFtpId = false;  // a delete: the job's FTP ID goes too
  bool selected = false;     // an add: the new job starts selected

  static JobChange Of(int state) {
    JobChange change;
    change.state = state;
    return change;
  }
  JobChange& Named(const std::string& name) {
    newName = name;
    return *this;
  }
  JobChange& MovedTo(const std::string& ftp) {
    newFtp = ftp;
    return *this;
  }
  JobChange& WithFtpId() {
    deleteFtpId = true;
    return *this;
  }
  JobChange& Selected() {
    selected = true;
    return *this;
  }
};

constexpr const char* kUpLoad = "UpLoad";
constexpr const char* kDownLoad = "DownLoad";
constexpr const char* kNotFound = "NotFound";

class JobStore {
 public:
  JobStore(TIniFile& store, TIniVal& values, StoreContext& context);
  JobStore(const JobStore&) = delete;
  JobStore& operator=(const JobStore&) = delete;

  // When the store file is replaced; the index is left as it is.
  void SetStore(TIniFile& store) { store_ = &store; }
  TIniFile& Store() { return *store_; }
  const JobIndex& Index() const { return index_; }

  // ---- Job keys ----

  // One part of a job key; a key without a direction word is taken as a bare
  // job name or FTP ID and looked up in the index. The result starts as the
  // key itself with fallBack, else empty, and stays so when the part is not
  // found.
  std::string JobKeyPart(const std::string& key, KeyPart part, bool fallBack) const;
  // The entry's job key, or the key the store still holds it under.
  static std::string JobKeyOf(const TDataRcd& entry, KeyField which);
  // The first entry that matches, or nullptr.
  const TDataRcd* FindJob(const std::string& text, KeyField field, bool exactCase,
                          Lookup kind) const;
  // One item of the entry found by job key (text with "|") or by name; empty
  // when there is none.
  std::string JobInfo(const std::string& text, JobItem item, KeyField field) const;
  // What the store still knows the entry by (the old value, else the
  // current one); empty when there is no entry.
  std::string OldJobInfo(const std::string& text, OldItem item, Lookup kind) const;

  // ---- The index ----

  // Each of these marks the main window's job list changed.

  // Registers or changes one job and returns its entry (nullptr after a
  // delete or when the key names no job).
  const TDataRcd* RegisterJob(const std::string& key, const JobChange& change);
  // Deletes, changes or renames every job of the FTP ID in key.
  void ChangeFtpJobs(const std::string& key, const JobChange& change);
  // The main window's job list of dirFtp, as it shows it now, into the index.
  void TakeListSelection(const std::string& dirFtp, const std::vector<JobLine>& lines);
  // Selects only the job of jobKey among the jobs of its dir FTP.
  void SelectOne(const std::string& jobKey);
  // The job the Setup dialog shows (shownName) becomes the one it selects
  // among the jobs of dirFtp.
  void SetupSelectShown(const std::string& dirFtp, const std::string& shownName);
  // The Setup dialog's selection becomes the main window's (the dialog was
  // accepted), or the main window's is copied for the dialog to start from.
  void TakeSetupSelection();
  void CopyToSetup();

  // Changes the state, name and FTP ID of one entry (a Delete removes it).
  void ApplyJobChange(const TDataRcd* entry, int newState, const std::string& newName,
                      const std::string& newFtp, bool deleteFtpId = false);
  // Erases the job's section and removes the entry; with deleteFtpId the FTP
  // ID of the job goes too.
  void DeleteJob(const TDataRcd* entry, bool deleteFtpId);
  // The jobs of dirFtp in list order, and the alphabetically first selected
  // name as the current one.
  JobList JobsOf(const std::string& dirFtp) const;
  // The jobs of dirFtp for the Setup dialog's job name box, and the name it
  // shows: preferred when listed, else the first job the dialog selects,
  // else the first one. The shown job becomes selected in the dialog.
  JobChoice ChooseSetupJob(const std::string& dirFtp, const std::string& preferred);
  void FreeJobIndex() { index_.Clear(); }

  // ---- Store routines ----

  // A free name of the kind: for Job a job key "New Job[~n]|" + base (a dir
  // FTP); for FtpId the placeholder job key "New Job|" + base (a direction
  // word) + "New FTP ID[~n]"; for User and Parm the name, free among the
  // names the box lists.
  std::string NewName(const std::string& base, NameKind kind,
                      const std::vector<std::string>& listed = {}) const;
  // Copies the FTP ID backups back when flag is set and they were taken;
  // always clears the FTP ID backup flag.
  void RestoreFtpBackups(bool flag);
  // Undoes FTP ID (and in the Setup dialog parameter line) changes when the
  // sender is the Cancel button of the active window.
  void CancelRestore(CancelSender sender, Window active);
  // The saved-address protocol: Apply puts the start-up address override into
  // [Addr] and keeps the replaced address in [~~Addr]; Move follows a job's
  // FTP ID change; Restore writes every kept address back and erases [~~Addr].
  void SavedAddress(AddressOp op, const TDataRcd* entry = nullptr);
  // Builds the job index from the store and repairs what it finds.
  void LoadStore();
  // Keeps (commit) or undoes the pending changes and rewrites [Scripts]; the
  // current job is the one the window that commits shows.
  void CommitChanges(bool commit, const ShownJobs& shown = {});
  // Rewrites [Users] from the user IDs the main window lists (see SaveUsers).
  std::optional<std::vector<std::string>> SaveUsers(const std::vector<std::string>& users,
                                                    const std::string& currentUser);
  // Chooses the current job (key, or the store's when empty), its FTP ID
  // and direction; writes the sample content when there is no FTP ID or no
  // job.
  CurrentJob SelectCurrentJob(const std::string& key, bool showMessage);

 private:
  TDataRcd* Mutable(const TDataRcd* entry) { return const_cast<TDataRcd*>(entry); }
  void SetScripts(const std::string& key, int value);
  std::string AddSampleContent(bool showMessage);
  TDataRcd* Register(std::string key, int newState, bool selected, bool deleteFtpId,
                     const std::string& newName, const std::string& newFtp);
  std::string CurrentJobKeyForCommit(const ShownJobs& shown) const;
  template <class Body>
  void Operation(Body body);

  TIniFile* store_;
  TIniVal& values_;
  StoreContext& context_;
  JobIndex index_;
  int depth_ = 0;
};

}  // namespace ostrel
