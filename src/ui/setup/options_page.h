// The "Options" page: how the FTP program runs, the store file in use, and
// the program's options, the Read Only option among them.
#pragma once

#include <functional>
#include <string>

#include "platform/password_keyring.h"

namespace ostrel {

class SetupStoreServices;

// The file a Browse button looks for: the one whose box had the focus last.
enum class BrowseFor { Nothing, FtpProgram, StoreFile };

class OptionsPage {
 public:
  // storeFileChanged: the user confirmed another store file; the dialog
  // closes as OK and the program ends.
  OptionsPage(SetupStoreServices& frame, std::function<void()> storeFileChanged)
      : frame_(frame), storeFileChanged_(std::move(storeFileChanged)) {}

  void Load();
  // On OK: writes what was changed.
  void Save();

  // The focus entered a control of the page (the Browse buttons follow it).
  void ControlEnter(const std::string& control);
  // Leaving the page disables both Browse buttons.
  void PageExit();
  void CheckBoxClick(const std::string& checkBox);
  void BitBtnFileClick();
  void BitBtnUseIniClick();
  void EditRunJobDblClick();
  void EditUseINIDblClick();
  void EditUseINIExit(const std::string& nextFocus);
  void ComboBoxRunJobParmsChange();
  void ComboBoxRunJobParmsPick();
  void ComboBoxRunJobParmsExit();
  // Leaving a number box (the run time-out, the connection retries or their
  // delay; except for Cancel): a value the box does not take is refused
  // there, the box shows the saved value again and keeps the focus.
  void EditNumberExit(const std::string& control, const std::string& nextFocus);
  // OK asks this before anything is saved: false (after saying why, with the
  // focus back in the box) when a number box holds a value it does not take,
  // and false once, silently, when leaving a box for that OK was refused.
  bool NumbersAcceptable();

  // Where the passwords go when the store keeps them in the keyring; the
  // desktop keyring unless a test gives another.
  void SetKeyring(PasswordKeyring& keyring) { keyring_ = &keyring; }

  BrowseFor BrowseTarget() const { return browseTarget_; }
  const std::string& PendingIni() const { return pendingIni_; }

 private:
  // The file-open dialog for the FTP executable or the store file.
  void Browse(BrowseFor target);
  // Puts the store file in use back into its box, as not changed by the user.
  void RestoreUseIni();
  // The keyring box, clicked: asks before the passwords are to move.
  void PasswordKeyringClick();
  // On OK: the passwords move as the keyring box says.
  void SavePasswordKeyring();

  SetupStoreServices& frame_;
  std::function<void()> storeFileChanged_;
  BrowseFor browseTarget_ = BrowseFor::Nothing;
  std::string pendingIni_;
  // The check boxes the user clicked since the page loaded: OK writes only
  // those, so that a default the store does not hold stays unwritten.
  bool deleteScriptClicked_ = false;
  bool autoExitClicked_ = false;
  bool readOnlyClicked_ = false;  // Read Only or View script
  bool verifySizeClicked_ = false;
  bool uploadTempNameClicked_ = false;
  bool notifyOnFailureClicked_ = false;
  PasswordKeyring* keyring_ = &DesktopKeyring();
  // A number box was left for OK with a value it refused: that OK stops there.
  bool refusedOnTheWayToOk_ = false;
};

}  // namespace ostrel
