/*
 * Takes the --set-password request out of the arguments, then opens the store as an unattended run
 * would. It then checks that the FTP ID exists and that the store is not Read Only, reads one
 * password line from the input, hands it to the keyring and leaves only a mark in the store. The
 * keyring is written before the store is touched, so a keyring failure leaves the store's password
 * entry and mark as they were.
 */
#include "startup/set_password_command.h"

#include <algorithm>

#include "platform/log_file.h"
#include "startup/password_file.h"
#include "startup/store_choice.h"
#include "store/keyring_passwords.h"
#include "store/session.h"
#include "util/clock.h"
#include "util/errors.h"
#include "util/message.h"
#include "util/strbox.h"
#include "util/unattended_dialogs.h"

namespace ostrel {

namespace {

constexpr std::string_view kOption = "--set-password";

// The store's own spelling of ftpId, which names the keyring entry and the mark.
std::optional<std::string> StoredFtpId(const TIniFile& store, const std::string& ftpId) {
  // Compared without regard to case, so "ftp1" typed for a stored "FTP1" returns "FTP1", the
  // spelling used for the keyring key and the mark.
  for (const std::string& known : store.ReadSection("Addr"))
    if (SameText(known, ftpId)) return known;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> TakeSetPasswordOption(std::vector<std::string>& args,
                                                 std::string& error) {
  error.clear();
  std::optional<std::string> ftpId;
  // Every occurrence is removed from args; when the option is given more than once, the last value
  // wins.
  for (auto at = args.begin(); at != args.end();) {
    if (*at == kOption || at->rfind(std::string(kOption) + "=", 0) == 0) {
      // The bare option yields "", which the check below rejects just as it rejects a value of
      // only blanks.
      ftpId = at->size() > kOption.size() ? at->substr(kOption.size() + 1) : "";
      at = args.erase(at);
    } else {
      ++at;
    }
  }
  if (ftpId && Trim(*ftpId).empty())
    error = "ostrel: --set-password=FTPID names the FTP ID whose password to keep\n";
  return ftpId;
}

int SetPassword(const std::string& ftpId, const std::vector<std::string>& args,
                const ProgramPaths& paths, std::istream& in, bool prompt, std::ostream& out,
                std::ostream& err, PasswordKeyring& keyring) {
  Session state;
  UnattendedDialogs dialogs;
  SystemClock clock;
  MessageHelper messages(dialogs, clock, DefaultLogAppender(), &err);
  std::vector<std::string> storeArgs = args;
  // The store is chosen as for an unattended run, which reports without asking.
  storeArgs.push_back("/R");
  try {
    // ChooseStore throws FileIoError for a store that exists but cannot be read or is not a
    // regular file; that ends the command as a run fault.
    ChooseStore(storeArgs, paths, state, messages);
  } catch (const FileIoError& e) {
    err << "ostrel: " << e.what() << "\n";
    return kExitRunFault;
  }
  // ChooseStore assigns state.store on each path that returns normally.
  TIniFile& store = *state.store;
  const std::optional<std::string> known = StoredFtpId(store, ftpId);
  if (!known) {
    err << "ostrel: the store " << store.FileName() << " has no FTP ID \"" << ftpId << "\"\n";
    return kExitRejected;
  }
  const std::string config = store.ReadString("Options", "Config", "");
  // Only a two-character /S (or -S, %S) counts as the administrator switch; "/Sx" does not.
  const bool administrator = std::any_of(args.begin(), args.end(), [](const std::string& arg) {
    return ParameterLetter(arg) == 'S' && arg.size() == 2;
  });
  // Token 1 of Options Config being "1" marks the store Read Only, which only the administrator
  // switch gets past.
  if (ExtractToken(config, ',', 1) == "1" && !administrator) {
    err << "ostrel: the store " << store.FileName()
        << " is Read Only: it keeps its passwords as they are, and another user's keyring "
           "cannot hold them\n";
    return kExitRejected;
  }

  if (prompt) err << "Password of FTP ID \"" << *known << "\": " << std::flush;
  std::string password;
  // Only the first line is read; a '\r' left by a CRLF line ending makes the check below refuse
  // the password.
  const bool gotLine = static_cast<bool>(std::getline(in, password));
  if (prompt) err << "\n";
  if (!gotLine || password.empty()) {
    err << "ostrel: no password on standard input (one line)\n";
    return kExitRejected;
  }
  if (password.size() > kMaxPasswordBytes || password.find('\r') != std::string::npos) {
    err << "ostrel: the password on standard input must be one line of at most "
        << kMaxPasswordBytes << " bytes\n";
    return kExitRejected;
  }

  // The keyring key is built from the store and the stored spelling, so the same FTP ID in another
  // store gets its own entry.
  if (const std::string failure = keyring.Store(KeyringKeyOf(store, *known), password);
      !failure.empty()) {
    err << "ostrel: the password of FTP ID \"" << *known
        << "\" was not kept in the desktop keyring: " << failure << "\n";
    return kExitRunFault;
  }
  // The plain-text entry goes, so that the store keeps only the keyring mark.
  if (store.KeyExists("Password", *known)) store.EraseKey("Password", *known);
  MarkPasswordInKeyring(store, *known, true);
  try {
    store.Flush();
  } catch (const StoreWriteError& e) {
    err << "ostrel: the desktop keyring holds the password of FTP ID \"" << *known
        << "\", but the store could not be changed: " << e.what() << "\n";
    return kExitRunFault;
  }
  out << "The password of FTP ID \"" << *known << "\" is kept in the desktop keyring.\n";
  return kExitOk;
}

}  // namespace ostrel
