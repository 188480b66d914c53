/*
 * The Options page. Load fills the program and store file boxes, the check boxes, the parameters
 * list and the number boxes from the store and the dialog's values. Events then record which boxes
 * were clicked or modified, and Save writes only those, so anything left alone keeps its stored
 * text. Each Browse button is enabled only while its own box has the focus. A new store file is
 * checked when its box is left and kept in pendingIni_ until Save. OK must call NumbersAcceptable
 * before Save.
 */
#include "ui/setup/options_page.h"

#include <limits.h>
#include <stdlib.h>

#include <charconv>

#include "platform/file_writer.h"
#include "platform/paths.h"
#include "script/ftp_program.h"
#include "store/keyring_passwords.h"
#include "ui/setup/option_number_boxes.h"
#include "ui/setup/setup_page_services.h"
#include "util/errors.h"
#include "util/strbox.h"

namespace ostrel {

namespace {

// Two names of one file: a link or "./" must not count as another store.
bool SameFileName(const std::string& a, const std::string& b) {
  // Identical names match even for a missing file. Otherwise both must exist for realpath, so a
  // missing file never matches a name spelled differently.
  if (a == b) return true;
  if (a.empty() || b.empty()) return false;
  char ra[PATH_MAX];
  char rb[PATH_MAX];
  if (!realpath(a.c_str(), ra) || !realpath(b.c_str(), rb)) return false;
  return std::string(ra) == std::string(rb);
}

constexpr const char* kReadOnlyQuestionHead =
    "CAUTION: This setting eliminates the Main form \"Setup\" button, allowing you to share your "
    "scripts without allowing others to change them.  You must start Ostrel with the \"/S\" "
    "run-time parameter to access Setup; modify your shortcut to \r\rTarget: ";
constexpr const char* kReadOnlyQuestionTail =
    " /s\r\rSee \"Lanshare.txt\" for further information.\r\rConvert Ostrel to Read Only?";

constexpr const char* kKeyringCaption = "Desktop keyring";
constexpr const char* kKeyringOption = "PasswordKeyring";

// Linux programs and stores need not have the extensions the filters name,
// so every file can be chosen too.
constexpr const char* kAllFiles = "|All files|*";

}  // namespace

// ---- Loading ----

void OptionsPage::Load() {
  SetupView& view = frame_.View();
  TIniVal& values = frame_.Values();
  const TIniFile& store = frame_.Store();

  // Nothing configured yet: the run's own check finds (or offers) one.
  if (values.ftpProgram.empty()) frame_.Host().CheckFtpExecutable();
  view.EditRunJob().SetText(values.ftpProgram);
  view.EditRunJob().SetModified(false);

  // No store-file change carries over from an earlier visit of the dialog.
  pendingIni_.clear();
  values.useIniEdited.clear();
  view.EditUseINI().SetText(values.useIni);
  view.EditUseINI().SetModified(false);

  view.CheckBoxDeleteScript().SetChecked(store.ReadBool("Options", "DeleteScript", true));
  view.CheckBoxAutoExit().SetChecked(store.ReadBool("Options", "AutoExit", true));
  const std::string config = store.ReadString("Options", "Config", "");
  // Config holds "readOnly,viewScript" as Save writes it. "1,0" is Read Only without the script
  // box; an empty Config leaves both unchecked, because the script box needs Read Only.
  const bool readOnly = ExtractToken(config, ',', 1) == "1";
  const bool viewScript = config.empty() || ExtractToken(config, ',', 2) == "1";
  view.CheckBoxReadOnly().SetChecked(readOnly);
  view.CheckBoxEditScript().SetEnabled(readOnly);
  view.CheckBoxEditScript().SetChecked(readOnly && viewScript);
  // The options below are written on OK only once their boxes are clicked.
  deleteScriptClicked_ = autoExitClicked_ = readOnlyClicked_ = false;

  ChangeMark& parmsMark = frame_.Marks().setupParms;
  // setupParms is Filling while the list is refilled and Unchanged afterwards, so Save rewrites
  // Parms only after a later change marks it Changed.
  parmsMark = ChangeMark::Filling;
  ComboBox& parms = view.ComboBoxRunJobParms();
  parms.Clear();
  // The empty first item lets the user choose no parameters at all.
  parms.AddItem("");
  for (const std::string& line : store.ReadSection("Parms")) parms.AddItem(line);
  // Parameters that are not in the list leave no item selected, and the box shows them as typed.
  const int at = values.currentParms.empty() ? -1 : parms.IndexOf(values.currentParms);
  parms.SetItemIndex(at);
  parms.SetText(at >= 0 ? parms.Item(at) : values.currentParms);
  parmsMark = ChangeMark::Unchanged;

  for (const OptionNumberBox& number : kOptionNumberBoxes) {
    EditField& box = (view.*number.box)();
    box.SetText(ShownNumber(number, store));
    box.SetModified(false);
  }
  // Sizes are checked unless the store turns it off, as the run does.
  view.CheckBoxVerifySize().SetChecked(store.ReadBool("Options", "VerifySize", true));
  view.CheckBoxUploadTempName().SetChecked(store.ReadBool("Options", "UploadTempName", false));
  // Notifications are on unless the store turns them off, as the run reads it.
  view.CheckBoxNotifyOnFailure().SetChecked(store.ReadBool("Options", "NotifyOnFailure", true));
  verifySizeClicked_ = uploadTempNameClicked_ = notifyOnFailureClicked_ = false;
  view.CheckBoxPasswordKeyring().SetChecked(store.ReadBool("Options", kKeyringOption, false));

  browseTarget_ = BrowseFor::Nothing;
  // Both Browse buttons start disabled until one of their boxes is entered.
  PageExit();
}

// ---- Browse buttons ----

void OptionsPage::ControlEnter(const std::string& control) {
  SetupView& view = frame_.View();
  // Entering a file box enables its own Browse button and disables the other one.
  if (control == "EditRunJob" || control == "EditUseINI") {
    browseTarget_ = control == "EditRunJob" ? BrowseFor::FtpProgram : BrowseFor::StoreFile;
    view.BitBtnFile().SetEnabled(browseTarget_ == BrowseFor::FtpProgram);
    view.BitBtnUseIni().SetEnabled(browseTarget_ == BrowseFor::StoreFile);
    return;
  }
  // The focus reaches a Browse button on its way to a click.
  if (control == "BitBtnFile" || control == "BitBtnUseIni") return;
  // Any other control disables the button of the box that was entered last.
  if (browseTarget_ == BrowseFor::FtpProgram) view.BitBtnFile().SetEnabled(false);
  if (browseTarget_ == BrowseFor::StoreFile) view.BitBtnUseIni().SetEnabled(false);
}

void OptionsPage::PageExit() {
  frame_.View().BitBtnFile().SetEnabled(false);
  frame_.View().BitBtnUseIni().SetEnabled(false);
}

void OptionsPage::BitBtnFileClick() { Browse(BrowseFor::FtpProgram); }
void OptionsPage::BitBtnUseIniClick() { Browse(BrowseFor::StoreFile); }
void OptionsPage::EditRunJobDblClick() { Browse(BrowseFor::FtpProgram); }
void OptionsPage::EditUseINIDblClick() { Browse(BrowseFor::StoreFile); }

void OptionsPage::Browse(BrowseFor target) {
  browseTarget_ = target;
  SetupView& view = frame_.View();
  EditField& box = target == BrowseFor::FtpProgram ? view.EditRunJob() : view.EditUseINI();
  const std::string text = box.Text();
  std::string dir, name;
  // For a non-blank box the dialog starts in its directory with its file name. Text with no file
  // name part gets an error instead of a dialog.
  if (!Trim(text).empty()) {
    dir = DirectoryOf(text);
    name = FileNameOf(text);
    if (name.empty()) {
      frame_.Message("Empty file name", MsgKind::Error, mbOK, "File name");
      return;
    }
  } else if (target == BrowseFor::FtpProgram) {
    const Session& state = frame_.Host().State();
    dir = DirectoryOf(DefaultFtpProgram(state.searchList, state.programFile));
    if (!dir.empty()) name = kFtpAdapterName;
  }
  const std::string chosen =
      target == BrowseFor::FtpProgram
          ? frame_.DialogsOf().OpenFile(
                "FTP Executable", std::string("Executable|*.EXE;*.COM;*.PIF;*.BAT") + kAllFiles,
                dir, name)
          : frame_.DialogsOf().OpenFile(
                "Use INI file", std::string("INI file|*.INI|All files (*.*)|*.*") + kAllFiles, dir,
                name);
  // An empty choice, or the name already in the box, leaves the box untouched.
  if (chosen.empty() || chosen == text) return;
  box.SetText(chosen);
  box.SetModified(true);
  // The focus stays on the button, so the box is not left again: a chosen
  // store file is checked and confirmed now.
  if (target == BrowseFor::StoreFile) EditUseINIExit("BitBtnUseIni");
}

// ---- The store file ----

void OptionsPage::RestoreUseIni() {
  EditField& box = frame_.View().EditUseINI();
  box.SetText(frame_.Values().useIni);
  box.SetModified(false);
}

void OptionsPage::EditUseINIExit(const std::string& nextFocus) {
  // Leaving for Cancel skips every check, since the edit is about to be thrown away.
  if (nextFocus == "CancelBtn") return;
  EditField& box = frame_.View().EditUseINI();
  TIniVal& values = frame_.Values();
  const std::string text = box.Text();
  const std::string& current = values.useIni;
  const std::string inUse = frame_.Store().FileName();
  // Left as it was loaded: nothing to check, even when that file is missing.
  if (!box.Modified() && text == current) return;

  // Another spelling of the file in use needs no restart, so it is only recorded as pending, and
  // the steps after the if/else still run.
  if (SameFileName(text, inUse)) {
    if (text != inUse) pendingIni_ = text;
  } else if (!FileExists(text)) {
    frame_.Message(text + " not found.\r\"Use .INI file\" not changed", MsgKind::Error, mbOK,
                   "INI File not found");
    RestoreUseIni();
    return;
  } else {
    // Any other existing file means a restart. Cancel clears the pending change and restores the
    // box.
    if (frame_.Message("Changing \"Use .INI file\" will close this program.\rPlease restart "
                       "Ostrel after exiting.",
                       MsgKind::Information, mbOK | mbCancel, "INI File change") != mrOk) {
      pendingIni_.clear();
      values.useIniEdited.clear();
      RestoreUseIni();
      return;
    }
    pendingIni_ = text;
    values.useIniEdited = pendingIni_;
    box.SetModified(true);
    storeFileChanged_();
    return;
  }
  if (text != current) {
    box.SetModified(true);
    // A name is made pending only when the loaded name did not already point at the file in use.
    if (SameFileName(text, inUse) && !SameFileName(current, inUse)) pendingIni_ = text;
  }
  // useIniEdited mirrors pendingIni_, and it is empty when no change is pending.
  values.useIniEdited = pendingIni_;
}

// ---- Check boxes and the parameters box ----

void OptionsPage::CheckBoxClick(const std::string& checkBox) {
  SetupView& view = frame_.View();
  if (checkBox == "CheckBoxDeleteScript") deleteScriptClicked_ = true;
  if (checkBox == "CheckBoxAutoExit") autoExitClicked_ = true;
  if (checkBox == "CheckBoxVerifySize") verifySizeClicked_ = true;
  if (checkBox == "CheckBoxUploadTempName") uploadTempNameClicked_ = true;
  if (checkBox == "CheckBoxNotifyOnFailure") notifyOnFailureClicked_ = true;
  if (checkBox == "CheckBoxPasswordKeyring") PasswordKeyringClick();
  // Both boxes below feed the single Config value, so a click on either one marks it for writing.
  if (checkBox != "CheckBoxReadOnly" && checkBox != "CheckBoxEditScript") return;

  readOnlyClicked_ = true;
  CheckBox& readOnly = view.CheckBoxReadOnly();
  // Checking Read Only asks first, and No unchecks it again; unchecking needs no question.
  if (checkBox == "CheckBoxReadOnly" && readOnly.Checked()) {
    // The path as it is: a shortcut with another letter case would name no
    // program on a case-sensitive file system.
    const std::string question =
        kReadOnlyQuestionHead + frame_.Host().State().programFile + kReadOnlyQuestionTail;
    if (frame_.Message(question, MsgKind::Confirmation, mbYes | mbNo, "Read Only", false) == mrYes)
      frame_.Message(
          "The Setup button will not appear on the Main form the next time you start Ostrel.",
          MsgKind::Information, mbOK, "Read Only", false);
    else
      readOnly.SetChecked(false);
  }
  CheckBox& viewScript = view.CheckBoxEditScript();
  // The script box is usable only with Read Only, and it loses its check when Read Only is
  // cleared.
  viewScript.SetEnabled(readOnly.Checked());
  if (!readOnly.Checked()) viewScript.SetChecked(false);
}

void OptionsPage::PasswordKeyringClick() {
  CheckBox& box = frame_.View().CheckBoxPasswordKeyring();
  // With Read Only checked, the keyring box is refused and unchecked at once.
  if (box.Checked() && frame_.View().CheckBoxReadOnly().Checked()) {
    // The store is shared by its users; one user's keyring cannot give the
    // password to the others.
    frame_.Message(
        "A Read Only store keeps its passwords as they are: the desktop keyring is one "
        "user's own, and the other users of the store could not read the passwords from it.",
        MsgKind::Information, mbOK, kKeyringCaption, false);
    box.SetChecked(false);
    return;
  }
  const std::string question =
      box.Checked()
          ? "Move the passwords of this store's FTP IDs into the desktop keyring when you click "
            "OK?\rThe store then keeps only a mark for each. A run without your desktop session "
            "(from cron, say) cannot reach the keyring: give it --password-file=FILE, or start "
            "it from a systemd user service inside the session."
          : "Move the passwords back from the desktop keyring into this store when you click "
            "OK?\rThe store keeps them in plain text, readable by you only.";
  // No undoes the click; with Yes nothing moves until OK, when Save calls SavePasswordKeyring.
  if (frame_.Message(question, MsgKind::Confirmation, mbYes | mbNo, kKeyringCaption, false) !=
      mrYes)
    box.SetChecked(!box.Checked());
}

void OptionsPage::SavePasswordKeyring() {
  TIniFile& store = frame_.Store();
  const bool wanted = frame_.View().CheckBoxPasswordKeyring().Checked();
  // was is the stored option, so wanted against was tells whether the user turned it on, turned it
  // off, or left it on.
  const bool was = store.ReadBool("Options", kKeyringOption, false);
  // With the option on, a password typed on the FTP ID page since goes
  // to the keyring too.
  if (!wanted && !was) return;
  // With the option on, the move runs on every OK; with it turned off, the passwords come back
  // out.
  const PasswordMove move = wanted ? MovePasswordsToKeyring(store, *keyring_)
                                   : MovePasswordsFromKeyring(store, *keyring_);
  // On a failure the option keeps its stored value, so the next OK tries again.
  if (!move.failure.empty()) {
    frame_.Message("The password of FTP ID \"" + move.failedFtpId + "\" could not be moved " +
                       (wanted ? "into" : "out of") + " the desktop keyring: " + move.failure +
                       ".\rIt stays where it was, and so do the passwords after it; the "
                       "option is unchanged.",
                   MsgKind::Error, mbOK, kKeyringCaption, false);
    return;
  }
  if (wanted != was) store.WriteBool("Options", kKeyringOption, wanted);
  // Going into the keyring, or with nothing moved, there is nothing left to do. Coming out, the
  // store must reach the disk before the keyring copies are forgotten.
  if (wanted || move.moved.empty()) return;
  // The keyring lets go of a password only once the store holds it on disk.
  try {
    store.Flush();
  } catch (const StoreWriteError&) {
    return;  // the dialog's own save reports it; the keyring still holds them
  }
  if (const std::string failure = ForgetKeyringPasswords(store, *keyring_, move.moved);
      !failure.empty())
    frame_.Message(
        "The passwords are back in the store, but the desktop keyring still holds "
        "copies: " +
            failure + ".",
        MsgKind::Warning, mbOK, kKeyringCaption, false);
}

// The three parameter-box events are handed to the shared combo-box handling, together with the
// parameters box's own state.
void OptionsPage::ComboBoxRunJobParmsChange() { frame_.Boxes().ComboBoxChange(frame_.ParmsBox()); }
void OptionsPage::ComboBoxRunJobParmsPick() { frame_.Boxes().ComboBoxPick(frame_.ParmsBox()); }
void OptionsPage::ComboBoxRunJobParmsExit() { frame_.Boxes().ComboBoxUpdate(frame_.ParmsBox()); }

// ---- Number boxes ----

void OptionsPage::EditNumberExit(const std::string& control, const std::string& nextFocus) {
  const OptionNumberBox* number = FindOptionNumberBox(control);
  if (!number) return;
  SetupView& view = frame_.View();
  EditField& box = (view.*number->box)();
  // Cleared on every exit, so only the box left last can hold back OK.
  refusedOnTheWayToOk_ = false;
  // Only a modified box is checked here. A refused value loaded from the store passes this point,
  // but NumbersAcceptable still stops it on OK.
  if (nextFocus == "CancelBtn" || !box.Modified() || number->parse(box.Text())) return;
  frame_.Message(number->refused, MsgKind::Error, mbOK, number->title);
  // The box goes back to the stored value, and the focus returns to it so that the user can
  // retype.
  box.SetText(ShownNumber(*number, frame_.Store()));
  box.SetModified(false);
  view.FocusControl(number->control);
  // A click on OK left the box: the refusal is that OK's answer too.
  refusedOnTheWayToOk_ = nextFocus == "OKBtn";
}

bool OptionsPage::NumbersAcceptable() {
  SetupView& view = frame_.View();
  // The refusal was already shown when the box was left, so this OK fails once without a second
  // message.
  if (refusedOnTheWayToOk_) {
    refusedOnTheWayToOk_ = false;
    return false;
  }
  // Every box is parsed whether modified or not. The first refusal switches to the Options page
  // and focuses that box.
  for (const OptionNumberBox& number : kOptionNumberBoxes) {
    if (number.parse((view.*number.box)().Text())) continue;
    frame_.Message(number.refused, MsgKind::Error, mbOK, number.title);
    view.TabbedNotebook1().SetActivePage(pgOptions);
    view.FocusControl(number.control);
    return false;
  }
  return true;
}

// ---- OK ----

void OptionsPage::Save() {
  SetupView& view = frame_.View();
  TIniVal& values = frame_.Values();
  TIniFile& store = frame_.Store();

  if (view.EditRunJob().Modified()) {
    values.ftpProgram = view.EditRunJob().Text();
    // What the user chose here wins over the one given at start-up.
    frame_.Host().PrmVal().ftpProgram.clear();
    store.WriteString("Options", "RunJob", values.ftpProgram);
  }

  // Items are trimmed and put back into the list. Each non-empty one becomes a key, true only for
  // the current parameters: with items "", " -v" and "-d" and current "-d", the keys are
  // "-v"=false and "-d"=true.
  if (frame_.Marks().setupParms == ChangeMark::Changed) {
    ComboBox& parms = view.ComboBoxRunJobParms();
    store.EraseSection("Parms");
    std::vector<std::string> items;
    for (int i = 0; i < parms.Count(); ++i) items.push_back(Trim(parms.Item(i)));
    parms.Clear();
    for (const std::string& item : items) parms.AddItem(item);
    const std::string current = Trim(values.currentParms);
    for (const std::string& item : items)
      if (!item.empty()) store.WriteBool("Parms", item, item == current);
  }

  EditField& useIni = view.EditUseINI();
  // pendingIni_ is set only by an EditUseINIExit that accepted the file.
  if (useIni.Modified() && !pendingIni_.empty()) {
    // Start-up reads UseIni from the store next to the program; only when
    // that is the file in use (or the one chosen) does the key go there.
    const std::string inUse = store.FileName();
    if (SameFileName(inUse, values.programIni) || SameFileName(inUse, pendingIni_)) {
      store.WriteString("Options", "UseIni", pendingIni_);
    } else {
      // The program's own store is opened and written at once, separately from the store in use.
      TIniFile own(values.programIni);
      own.WriteString("Options", "UseIni", pendingIni_);
      own.Flush();
    }
    values.useIni = pendingIni_;
    // The session takes the new file name as well as the dialog's values.
    frame_.Host().State().currentIniName = pendingIni_;
  }

  if (deleteScriptClicked_)
    store.WriteBool("Options", "DeleteScript", view.CheckBoxDeleteScript().Checked());
  if (autoExitClicked_) store.WriteBool("Options", "AutoExit", view.CheckBoxAutoExit().Checked());
  // Config is written as "R,E", each as 1 or 0, which the parsing in Load reads back.
  if (readOnlyClicked_)
    store.WriteString("Options", "Config",
                      std::string(view.CheckBoxReadOnly().Checked() ? "1" : "0") + "," +
                          (view.CheckBoxEditScript().Checked() ? "1" : "0"));

  if (verifySizeClicked_)
    store.WriteBool("Options", "VerifySize", view.CheckBoxVerifySize().Checked());
  if (uploadTempNameClicked_)
    store.WriteBool("Options", "UploadTempName", view.CheckBoxUploadTempName().Checked());
  if (notifyOnFailureClicked_)
    store.WriteBool("Options", "NotifyOnFailure", view.CheckBoxNotifyOnFailure().Checked());
  SavePasswordKeyring();

  // OK has checked the boxes (NumbersAcceptable) before anything was saved.
  for (const OptionNumberBox& number : kOptionNumberBoxes) {
    EditField& box = (view.*number.box)();
    const std::optional<int> value = number.parse(box.Text());
    // Unmodified boxes keep their stored text. After NumbersAcceptable a refused value should not
    // occur, and one would be skipped.
    if (!box.Modified() || !value) continue;
    SaveNumber(number, *value, store);
    // A run time-out saved here replaces any fault recorded for the earlier value.
    if (number.box == &SetupView::EditRunTimeOut) {
      values.runTimeOut = *value;
      values.runTimeOutFault.clear();
    }
  }
}

}  // namespace ostrel
