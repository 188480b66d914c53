// The main window's side of the store: reads the direction, the FTP ID box,
// the job list and the user ID box, asks the store, and puts its answers
// back into those controls. The store itself only takes and returns values.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "record/job_results.h"
#include "store/job_store.h"
#include "store/store_context.h"
#include "store/store_values.h"
#include "ui/main/main_window_view.h"

namespace ostrel {

class JobListPresenter {
 public:
  JobListPresenter(MainWindowView& view, JobStore& jobs, StoreContext& context)
      : view_(view), jobs_(jobs), context_(context) {}

  // The direction word the window shows (direction when given, else the
  // radio group's choice), with withFtp followed by the FTP ID box's text;
  // "" while no direction is chosen. The label beside the FTP ID box follows
  // the direction.
  std::string DirFtp(bool withFtp, int direction = -1);
  // Shows the jobs of dirFtp (the shown dir FTP when empty) in the job list,
  // in one call so that the window draws it once; returns the current job.
  std::string FillJobList(const std::string& dirFtp = "");
  // The job list as it shows now, handed to the index.
  void TakeListSelection(const std::string& dirFtp);
  // Commits or rolls back with the job list's selection as the current job.
  void CommitChanges(bool commit);
  // Fills the FTP ID box and sets the FTP ID and direction of the current
  // job (key, or the store's); returns the job key.
  std::string SelectCurrentJob(const std::string& key, bool showMessage);
  // Rewrites [Users] from the user ID box, which then lists the trimmed IDs.
  void SaveUsers(const std::string& currentUser);
  // How each job last ran: marked on the jobs shown now and on every list
  // filled from now on. Until results are given the jobs carry no mark, so
  // the window can show its jobs before the run records are read.
  void ShowResults(std::shared_ptr<const JobResults> results);

 private:
  std::vector<JobLine> Lines() const;
  // The mark and tip of job in the list of dirFtp.
  void MarkOf(const std::string& dirFtp, const std::string& job, ListEntry& entry) const;

  MainWindowView& view_;
  JobStore& jobs_;
  StoreContext& context_;
  std::shared_ptr<const JobResults> results_;
  std::string shownDirFtp_;  // the direction and FTP ID the list shows
};

}  // namespace ostrel
