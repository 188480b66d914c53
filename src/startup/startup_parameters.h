// The start-up parameters: /E, /R, /S, /J=, /P=, /U=, /I=, /X=, /A= and
// /<alias>=value, examined once, after the store, the user, the job index and
// the options were loaded, so that they can pick the job in the main window.
// A rejected parameter is shown (or logged) once and sets the run status to 4.
// This pass parses and checks; what a parameter changes in the window and
// the run's aliases goes through StartupEffects.
#pragma once

#include <string>
#include <vector>

#include "startup/startup_effects.h"
#include "store/job_store.h"
#include "store/prm_val.h"
#include "store/session.h"
#include "util/message.h"

namespace ostrel {

struct SplitParameter {
  std::string key;    // without its prefix; in capitals when the argument has no "="
  char letter = 0;    // upper case
  std::string value;  // after the first "=", not trimmed
  std::string typed;  // the key as typed, for messages: its case kept, and
                      // a GNU-style "--" option whole
};

// Splits one argument into key, letter and value.
SplitParameter SplitStartupParameter(const std::string& argument);

class StartupParameters {
 public:
  struct Inputs {
    Session& state;
    TIniVal& values;
    TPrmVal& prm;
    JobStore& jobs;
    StartupEffects& effects;
    MessageHelper& messages;
    std::string startupFtpProgram;  // the FTP program loaded at start-up
    std::string earlyStoreFile;     // the /I value the store choice found
  };

  explicit StartupParameters(Inputs inputs);

  // Examines the arguments; returns false (run status 4) when one was rejected.
  bool Examine(const std::vector<std::string>& args);

  // The password of --password-file, which stands for /P= (after Examine).
  // Given together with /P=, neither is chosen: the start is rejected (run
  // status 4) with a message, and false is returned.
  bool UseFilePassword(const std::string& password);

  // The message that the last examination produced ("" when none).
  const std::string& Message() const { return message_; }

 private:
  // Each returns the message for the argument, or "".
  std::string FirstPass(const SplitParameter& p, const std::vector<std::string>& args,
                        std::size_t index);
  std::string SecondPass(const SplitParameter& p);
  // "Invalid parameter \"{key as typed}\" passed." and the list of valid ones.
  static std::string InvalidParameter(const SplitParameter& p);
  std::string Password(const std::string& value);
  std::string UserId(const std::string& value);
  std::string StoreFile(const std::string& value);
  std::string FtpProgram(const std::string& value);
  std::string ParameterLine(const std::string& value);
  std::string Alias(const SplitParameter& p);
  std::string JobSelection(const std::string& value);
  bool ViewScriptOption() const { return in_.state.viewScriptOption; }

  Inputs in_;
  std::string message_;
  int jobParameters_ = 0;
};

}  // namespace ostrel
