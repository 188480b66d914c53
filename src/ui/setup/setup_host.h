// What the Setup dialog needs from the window that opens it: the store and
// the shared state records of the run, the commit step of combo boxes, the
// message helper, and the few controls of the main window that the dialog
// reads or tidies. The main window implements this; the dialog's rules know
// nothing else of it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "store/ini_val.h"
#include "store/job_store.h"
#include "store/prm_val.h"
#include "store/session.h"
#include "store/store_context.h"
#include "ui/setup/combo_commit.h"
#include "ui/setup/focus_target.h"
#include "util/message.h"
#include "view/controls.h"

namespace ostrel {

class SetupHost {
 public:
  virtual ~SetupHost() = default;

  virtual JobStore& Jobs() = 0;
  virtual TIniVal& Values() = 0;
  virtual TPrmVal& PrmVal() = 0;
  virtual Session& State() = 0;
  virtual StoreContext& Context() = 0;
  virtual ComboCommit& Boxes() = 0;

  // Runs one user-level operation: errors are reported, and what it changed
  // in the store reaches the disk once at its end. False when one escaped.
  virtual bool Handle(const std::function<void()>& operation) = 0;
  // The message helper, logged with the program's log file.
  virtual std::uint16_t Message(const std::string& text, MsgKind kind, unsigned buttons,
                                const std::string& title) = 0;
  virtual const Screen& ScreenSize() const = 0;
  // Reports when the FTP program named in the options cannot be found.
  virtual void CheckFtpExecutable() = 0;

  // The main window's controls the dialog starts from or tidies on close.
  virtual std::string MainCaption() = 0;
  virtual RadioGroup& MainDirection() = 0;
  virtual ComboBox& MainFtpBox() = 0;
  virtual Label& MainLabelFtp() = 0;
  virtual ListBox& MainJobList() = 0;
  // The store gained jobs to run (the sample content an emptied store gets):
  // the main window's Run and Edit Script buttons become usable.
  virtual void EnableRunButtons() = 0;

  // The Edit menu: its Undo item, and the focused control its commands act
  // on while the dialog is active (an empty function gives them back to the
  // main window).
  virtual void SetUndoEnabled(bool enabled) = 0;
  virtual void SetEditFocus(std::function<FocusedTarget()> focused) = 0;
  // The Edit menu's own Undo made the text change now being reported: true
  // once, and the mark is gone.
  virtual bool TakeUndoDone() = 0;
  // The control's own undo ran: the change it reports offers no Undo again.
  virtual void MarkUndoDone() = 0;
};

}  // namespace ostrel
