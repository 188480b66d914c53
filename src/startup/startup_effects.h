// What the start-up parameters change outside themselves, as the parameter
// pass asks for it: the password for the run's aliases, the user box, and
// which job list and job the window shows. The window rules implement it.
#pragma once

#include <string>

namespace ostrel {

class StartupEffects {
 public:
  virtual ~StartupEffects() = default;
  // The /P password, which the run's password alias then holds.
  virtual void SetStartupPassword(const std::string& password) = 0;
  // The user box's text.
  virtual std::string ShownUser() const = 0;
  // Selects user in the user box, adding it when missing; returns the item
  // as the box holds it.
  virtual std::string ShowUser(const std::string& user) = 0;
  // Switches the window to the job list that holds key (a job key or a
  // direction and FTP ID).
  virtual void ShowJobListOf(const std::string& key) = 0;
  // The FTP ID box's text.
  virtual std::string ShownFtpId() const = 0;
  // Sets the direction buttons: upload or download.
  virtual void ShowDirection(bool upload) = 0;
  // Fills the job list again from the job index.
  virtual void RefillJobList() = 0;
};

}  // namespace ostrel
