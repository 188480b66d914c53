// The start-up parameters' effects on the main window and the run's aliases.
#pragma once

#include <string>

#include "script/alias_engine.h"
#include "startup/startup_effects.h"
#include "store/job_store.h"
#include "ui/main/main_window_view.h"
#include "ui/main/selection_model.h"

namespace ostrel {

// Implements StartupEffects over the main window. It holds references only, so the view, the
// selection model, the job store and the alias engine must outlive it.
class MainStartupEffects : public StartupEffects {
 public:
  MainStartupEffects(MainWindowView& view, MainSelection& selection, JobStore& jobs,
                     AliasEngine& aliases)
      : view_(view), selection_(selection), jobs_(jobs), aliases_(aliases) {}

  void SetStartupPassword(const std::string& password) override;
  std::string ShownUser() const override;
  std::string ShowUser(const std::string& user) override;
  // Passes false for showMessage, so selecting the job during start-up shows no message.
  void ShowJobListOf(const std::string& key) override;
  std::string ShownFtpId() const override;
  void ShowDirection(bool upload) override;
  void RefillJobList() override;

 private:
  MainWindowView& view_;
  MainSelection& selection_;
  JobStore& jobs_;
  AliasEngine& aliases_;
};

}  // namespace ostrel
