// The "Script Detail" page: one job's direction, FTP ID, name and detail
// lines. Its combo boxes use the main window's typing-and-picking handling
// and commit step; the detail lines are written when the memo is left.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/setup/key_stroke.h"

namespace ostrel {

class SetupStoreServices;

enum class DetailSave { Unchanged, Saved, Refused };

class ScriptDetailPage {
 public:
  explicit ScriptDetailPage(SetupStoreServices& frame) : frame_(frame) {}

  void Load();
  // On OK: whether a job was saved, nothing changed, or the page refused
  // (a blank FTP ID, said to the user) and OK must keep the dialog open.
  // ftpIdRowChanged: the FTP ID page holds a row changed but not yet
  // committed, which counts as a change of this page's FTP ID.
  DetailSave Save(bool ftpIdRowChanged);
  // Refills the detail memo for the job shown.
  void LoadDetailLines();
  // "{job name}|{dir FTP}" of the job shown, as the store still holds it.
  std::string SectionKeyShown();

  void RadioGroupSuUpDownClick();
  void ComboBoxSuFtpChange();
  void ComboBoxSuFtpPick();
  void ComboBoxSuFtpExit();
  void ComboBoxSuFtpDblClick();
  void ComboBoxJobNameChange();
  void ComboBoxJobNamePick();
  void ComboBoxJobNameDropDown();
  void ComboBoxJobNameExit();
  // A key reaches the detail memo before it edits the text.
  void MemoFtpCommandsKeyDown(const KeyStroke& key);
  void MemoFtpCommandsExit(const std::string& nextFocus);

  // The direction index last loaded or clicked (the radio group's marker).
  int& DirectionMark() { return directionMark_; }
  bool& JobBackedUp() { return jobBackedUp_; }

  // Whether a key that reaches the detail memo edits its text.
  static bool IsEditingKey(const KeyStroke& key);
  // The memo's lines as the store keeps them: leading blanks gone, empty
  // lines dropped, "=" as the byte 0xFD and a run of 0xFE bytes after each
  // repeat of an earlier line (letter case ignored), so that no key hides
  // another.
  static std::vector<std::string> StoredDetailKeys(const std::vector<std::string>& lines);

 private:
  // The direction word of the radio group followed by the FTP ID box's text.
  std::string DirFtpShown();
  // The detail memo is editable only while a job name is shown.
  void SetMemoAvailability();
  // The job box's commit step, and what it did to the job list in the job
  // index: an added name becomes a new job, a changed one renames the job
  // shown, a removed one deletes it.
  void CommitJobBox();
  // After a change in a combo box: the job box and the memo follow the
  // FTP ID and job that became current.
  void FollowCurrent(const std::string& ftpBefore, const std::string& jobBefore);
  // Runs a step of the combo boxes' handling, then follows what it made current.
  void Following(const std::function<void()>& step);
  // Writes the memo's lines into the job's section (erased first).
  void WriteDetailLines(const std::string& section);

  SetupStoreServices& frame_;
  int directionMark_ = 0;
  bool jobBackedUp_ = false;
};

}  // namespace ostrel
