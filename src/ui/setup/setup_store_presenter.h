// The Setup dialog's side of the store: reads the direction, the FTP ID box
// and the job name box, asks the store, and puts its answers back into
// those controls. The store itself only takes and returns values.
#pragma once

#include <string>

#include "store/job_store.h"
#include "store/store_context.h"
#include "store/store_values.h"
#include "ui/setup/setup_view.h"

namespace ostrel {

class SetupStorePresenter {
 public:
  SetupStorePresenter(SetupView& view, JobStore& jobs, StoreContext& context)
      : view_(view), jobs_(jobs), context_(context) {}

  // The direction word the dialog shows (direction when given, else the
  // radio group's choice), with withFtp followed by the FTP ID box's text;
  // "" while no direction is chosen. The label beside the FTP ID box follows
  // the direction.
  std::string DirFtp(bool withFtp, int direction = -1);
  // Fills the job name box with the jobs of the shown direction and FTP ID
  // and returns the name it shows (see JobStore::ChooseSetupJob).
  std::string FillJobCombo(const std::string& preferred);
  // Fills the FTP ID box and sets the FTP ID and direction of the current
  // job (key, or the store's); returns what the store chose.
  CurrentJob SelectCurrentJob(const std::string& key, bool showMessage);
  // Commits or rolls back with the job name box's job as the current one.
  void CommitChanges(bool commit);
  // The job the job name box shows becomes the one the dialog selects.
  void SelectShownJob(const std::string& dirFtp);

 private:
  SetupView& view_;
  JobStore& jobs_;
  StoreContext& context_;
};

}  // namespace ostrel
