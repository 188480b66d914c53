// The run password: where it comes from at run start, and asking for it.
#include "script/alias_engine.h"
#include "script/alias_messages.h"
#include "script/text_find.h"
#include "store/ini_file.h"
#include "store/keyring_passwords.h"
#include "util/strbox.h"

namespace ostrel {
namespace {

constexpr std::string_view kPasswordRef = "<PASSWORD>";
// Holds a password reference inside a stored password while the rest of it is
// substituted. Control bytes, so that no password a person types can be
// mistaken for it.
constexpr std::string_view kHeldReference = "\x01\x02\x01";

std::string KeyringFaultText(const std::string& ftpId, const std::string& failure) {
  return "The password of FTP ID \"" + ftpId +
         "\" is kept in the desktop keyring, and this run cannot reach the keyring: " + failure +
         ".\rNothing was sent. Give the password another way: ostrel --password-file=FILE, or "
         "start the run from a systemd user service started inside the desktop session, where "
         "the keyring is unlocked.";
}

std::string KeyringMissingText(const std::string& ftpId) {
  return "The password of FTP ID \"" + ftpId +
         "\" is kept in the desktop keyring, but the keyring holds none for it.\rNothing was "
         "sent. Keep it there again with: ostrel --set-password=\"" +
         ftpId + "\" (the password on standard input), or type it on the FTP ID page of Setup.";
}

}  // namespace

std::optional<std::string> AliasEngine::StoredPassword(const std::string& ftpId) {
  TIniFile& store = ctx_.Store();
  std::string password = store.ReadString("Password", ftpId, "");
  // A password typed into the store after the move wins over the kept one.
  if (!password.empty() || !PasswordInKeyring(store, ftpId)) return password;
  const KeyringAnswer answer = keyring_->Lookup(KeyringKeyOf(store, ftpId));
  if (answer.found) return answer.password;
  Report("Desktop keyring", answer.failure.empty() ? KeyringMissingText(ftpId)
                                                   : KeyringFaultText(ftpId, answer.failure));
  ctx_.state.runStatus = ctx_.Unattended() ? rsEndProgram : rsKeepWindow;
  return std::nullopt;
}

bool AliasEngine::SetStartupPassword(const std::string& value) {
  startupPassword_ = value;
  ctx_.values.runPassword = value;
  return !value.empty();
}

bool AliasEngine::PrepareRunPassword(const std::string& ftpId) {
  if (!startupPassword_.empty()) return true;
  const std::optional<std::string> stored = StoredPassword(ftpId);
  if (!stored) return false;
  std::string password = *stored;
  ctx_.values.runPassword = password;
  // Asked for at its first use in the script.
  if (SameText(password, kPasswordRef)) return true;

  // A stored password may be built from aliases (a password of "<EMail>"),
  // but a password reference inside it must not start the password rules.
  for (std::size_t at = FindText(password, kPasswordRef); at != std::string::npos && at > 0;
       at = FindText(password, kPasswordRef)) {
    password.replace(at, kPasswordRef.size(), kHeldReference);
  }
  // Preparing is not a use of the password in the script: the script's own
  // first reference must still receive it.
  const bool seen = passwordSeen_;
  password = Substitute(password, true, "<Password>");
  passwordSeen_ = seen;
  password = ReplaceCount(password, kHeldReference, "<Password>", 1 << 30, 1);
  ctx_.values.runPassword = password;
  return !password.empty();
}

bool AliasEngine::AskRunPassword() {
  if (!startupPassword_.empty() && !SameText(startupPassword_, kPasswordRef)) return true;
  if (ctx_.state.runMode == 'R') {
    Report("Run validation", kUnattendedPasswordText);
    ctx_.state.runStatus = rsEndProgram;
    return false;
  }
  TextAnswer answer = ctx_.dialogs.PasswordPrompt();
  if (answer.result != mrOk) return false;
  if (HoldsLineBreak(answer.text)) {
    Report("Password", LineBreakAnswerText("Password"));
    ctx_.state.runStatus = ctx_.Unattended() ? rsEndProgram : rsKeepWindow;
    return false;
  }
  ctx_.values.runPassword = answer.text;
  return true;
}

}  // namespace ostrel
