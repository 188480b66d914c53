// Alias substitution: turns one script line (or the FTP program's parameter
// line, or a stored password) into its final text.
//
// Four built-in aliases (<PASSWORD>, <ADDR>, <USERID>, <SCRIPTFILE>) come from
// the run's own values and take the letter case of the reference; user aliases
// come from start-up values, then the run alias table, then a prompt; names
// beginning with ":" are prompts and names beginning with "DATE," are dates.
// Values are scanned again, so a value may hold aliases of its own; a line is
// allowed 15 resolutions, after which it is reported as a circular reference.
//
// Faults are reported through the message helper and the run status, never
// thrown: the line is still returned, partly substituted, and the caller
// checks the run status.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/password_keyring.h"
#include "script/run_alias_table.h"
#include "script/script_context.h"

namespace ostrel {

class AliasEngine {
 public:
  explicit AliasEngine(const ScriptContext& context);

  // The substituted line. allowPasswordPrompt lets a <PASSWORD> reference be
  // filled in (asking for the password when none is known); without it the
  // first reference is kept as written, so a viewed script shows no password.
  // May ask for alias values, show messages and set the run status.
  std::string SubstituteAliases(const std::string& line, bool allowPasswordPrompt);

  // Rebuilds the run alias table from [Alias].
  void LoadRunAliases();
  // The value given for <name> by a start-up parameter, or empty.
  std::string LookupStartupAlias(std::string_view name) const;
  // The run alias table's value for name (see RunAliasTable::Lookup), or empty.
  std::string LookupRunAlias(std::string_view name) const;
  void StoreRunAlias(std::string_view name, std::string_view value);

  // Sets the run password for the run about to start; true when there is one
  // (or when it is to be asked at first use).
  bool PrepareRunPassword(const std::string& ftpId);
  // The /P value: becomes the start-up and the run password; true when not empty.
  bool SetStartupPassword(const std::string& value);
  // Obtains the run password: the start-up one, or the password dialog. In an
  // "R" run nobody can answer: reports it and sets the run status to 1.
  bool AskRunPassword();

  // An SFTP server with no password logs in with the user's SSH keys: the
  // password is empty, and nobody is asked for one.
  bool KeyLogin() const;

  // The current date and time formatted by a date-alias pattern.
  std::string FormatDateAlias(std::string_view pattern) const;

  // The script file given by a start-up <SCRIPTFILE> value, or empty.
  std::string ScriptFileOverride() const;

  // Set once a run has met its first password reference; later references in
  // the same run are dropped. Cleared at each run start and before the script
  // is rewritten after viewing.
  bool PasswordSeen() const { return passwordSeen_; }
  void ClearPasswordSeen() { passwordSeen_ = false; }

  const std::string& StartupPassword() const { return startupPassword_; }
  // Where the passwords of FTP IDs marked as kept in the keyring are looked
  // up; the desktop keyring unless a test gives another.
  void SetKeyring(PasswordKeyring& keyring) { keyring_ = &keyring; }
  const RunAliasTable& RunAliases() const { return runAliases_; }

 private:
  // shownLine is what messages quote as the line, so that a stored password
  // being prepared never appears in a message or the message log.
  std::string Substitute(const std::string& line, bool allowPasswordPrompt,
                         const std::string& shownLine);
  void PasswordStage(std::string& result, int& count, bool allowPasswordPrompt);
  template <typename ValueOf>
  void BuiltInStage(std::string& result, int& count, std::string_view reference, ValueOf valueOf);
  std::string UserAliasValue(const std::string& name, const std::string& shownLine);
  std::string UserIdValue() const;
  void Report(const std::string& title, const std::string& text);
  // The stored password of ftpId, from the keyring when the store marks it
  // so; nullopt (reported, run status set) when the keyring cannot give it.
  std::optional<std::string> StoredPassword(const std::string& ftpId);

  ScriptContext ctx_;
  RunAliasTable runAliases_;
  std::string startupPassword_;
  bool passwordSeen_ = false;
  PasswordKeyring* keyring_ = &DesktopKeyring();
  // Where a replacement builds the line's next text; kept for the next one.
  std::string spare_;
};

// The value in the letter case of the reference that asked for it: all
// capitals, all lower case, or unchanged for a mixed-case reference.
std::string InReferenceCase(std::string_view reference, std::string_view value);

}  // namespace ostrel
