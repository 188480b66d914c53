// The main window's side of the store: reads the direction, the FTP ID box,
// the job list and the user ID box, asks the store, and puts its answers
// back into those controls. The store itself only takes and returns values.
#pragma once

#include <string>
#include <vector>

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

 private:
  std::vector<JobLine> Lines() const;

  MainWindowView& view_;
  JobStore& jobs_;
  StoreContext& context_;
};

}  // namespace ostrel
