// The trust dialog's rules: what it shows of a server that a run from the
// window did not trust (read from the facts ostrel-ftp wrote before it
// stopped), and what "Trust and run" does before the run starts again.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "startup/trust_command.h"
#include "store/ini_file.h"

namespace ostrel {

// Help contexts of the dialog and its buttons.
inline constexpr int kTrustDialogHelp = 150;
inline constexpr int kTrustAndRunHelp = 151;
inline constexpr int kTrustCancelHelp = 152;

struct TrustQuestion {
  std::string ftpId;
  std::string address;  // the FTP ID's, as the store holds it
  bool hostKey = false;
  bool changed = false;
  std::string caption;  // the window title
  std::string heading;  // the first line, in bold
  std::string reason;   // why it is not trusted
  // The facts, one row each: label and value.
  std::vector<std::pair<std::string, std::string>> facts;
  std::string fingerprint;  // what "Trust and run" trusts
};

// The question from the facts file at path, for ftpId at address; empty when
// the file holds no facts (the run failed for another reason).
std::optional<TrustQuestion> ReadTrustQuestion(const std::string& path, const std::string& ftpId,
                                               const std::string& address);

// Trusts what the question showed: a certificate's fingerprint is pinned for
// the FTP ID in store (saved at once, so that the run that follows and any
// other instance read it), a host key goes to Ostrel's known_hosts through
// probe. False with error set when that failed; nothing is trusted then.
bool TrustAsShown(const TrustQuestion& question, TIniFile& store, TrustProbe& probe,
                  std::string& error);

}  // namespace ostrel
