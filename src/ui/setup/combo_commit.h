// The commit step of a combo box as both the main window and the Setup
// dialog see it: which box it is, where its committed value and changed
// marker live, and the edit mode the Add, Change and Delete commands leave
// for it. The main window's selection model carries the step out; the Setup
// dialog's pages reach it through ComboCommit, so the dialog needs nothing
// of the window that opens it.
#pragma once

#include <functional>
#include <string>

#include "store/change_mark.h"
#include "view/controls.h"

namespace ostrel {

// Edit mode set by the Add, Change and Delete commands, read by the commit step.
enum EditMode { emNone = 0, emAdd = 1, emDelete = 2, emAddFromList = 3, emChange = 5 };

enum class BoxKind { MainFtp, MainUser, SetupFtp, SetupJob, SetupParm };

// One combo box as the commit step sees it.
struct BoxBinding {
  ComboBox* box = nullptr;
  BoxKind kind = BoxKind::MainFtp;
  std::string* current = nullptr;  // the box's committed value
  ChangeMark* marker = nullptr;    // its changed marker
  // The direction word its window shows, with withFtp followed by the
  // window's FTP ID (FTP ID and job name boxes; others leave it empty).
  std::function<std::string(bool withFtp)> dirFtp;
  bool IsUserBox() const { return kind == BoxKind::MainUser; }
  bool IsFtpBox() const { return kind == BoxKind::MainFtp || kind == BoxKind::SetupFtp; }
  bool InMainWindow() const { return kind == BoxKind::MainFtp || kind == BoxKind::MainUser; }
  // "New FTP ID", "New User ID", "New Job" or "New Parm".
  const char* Placeholder() const;
};

struct EditState {
  int mode = emNone;
  std::string textBeforeEdit;
  std::string editText;            // the box's text while an edit is in progress
  std::string editTextBeforePick;  // what it was before a pick replaced it
  bool committingOnClose = false;
  bool setupLoaded = false;  // the Setup dialog is loading its pages
  bool setupOpen = false;    // the Setup dialog is open: its pages edit the store
};

// The typing-and-picking handling and the commit step of a bound box.
class ComboCommit {
 public:
  virtual ~ComboCommit() = default;
  // The user changed the box's text.
  virtual void ComboBoxChange(const BoxBinding& box) = 0;
  // The user picked an entry of the box's list.
  virtual void ComboBoxPick(const BoxBinding& box) = 0;
  // The commit step: typed text becomes an added, changed or deleted entry.
  virtual void ComboBoxUpdate(const BoxBinding& box) = 0;
  virtual EditState& Edit() = 0;
};

}  // namespace ostrel
