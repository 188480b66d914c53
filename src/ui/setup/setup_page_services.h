// What the pages of the Setup dialog reach beyond their own state. A page
// is handed the narrowest of these it needs, never the dialog's frame: the
// grids and memos of Alias and Script Open/Close only read and write the
// store, while the pages that edit jobs and FTP IDs also reach the job
// index and the combo boxes' commit step. The frame (SetupRules) provides
// both; page tests can provide them without it.
#pragma once

#include <cstdint>
#include <string>

#include "store/ini_file.h"
#include "store/ini_val.h"
#include "store/job_store.h"
#include "store/store_context.h"
#include "ui/setup/combo_commit.h"
#include "ui/setup/setup_host.h"
#include "ui/setup/setup_store_presenter.h"
#include "ui/setup/setup_view.h"
#include "util/dialogs.h"
#include "util/message.h"

namespace ostrel {

class SetupPageServices {
 public:
  virtual SetupView& View() = 0;
  virtual TIniFile& Store() = 0;
  virtual TIniVal& Values() = 0;
  // The message helper, logged (with the program's log file) or not.
  virtual std::uint16_t Message(const std::string& text, MsgKind kind, unsigned buttons,
                                const std::string& title, bool logged = true) = 0;
  // Enables or disables the main window's Undo item.
  virtual void SetUndoEnabled(bool enabled) = 0;
  // Whether the dialog counts as the active window (see SetupRules).
  virtual bool DialogActive() const = 0;

 protected:
  ~SetupPageServices() = default;
};

class SetupStoreServices : public SetupPageServices {
 public:
  virtual JobStore& Jobs() = 0;
  virtual ChangeMarkers& Marks() = 0;
  // The dialog's side of the store: it reads and fills the dialog's boxes.
  virtual SetupStorePresenter StorePresenter() = 0;
  // The commit step of combo boxes, the dialog's three boxes as it sees
  // them, and the edit mode the Add, Change and Delete commands leave.
  virtual ComboCommit& Boxes() = 0;
  virtual EditState& Edit() = 0;
  virtual BoxBinding SuFtpBox() = 0;
  virtual BoxBinding JobNameBox() = 0;
  virtual BoxBinding ParmsBox() = 0;
  // Brings page to the front as picking its tab does.
  virtual void ShowPage(SetupPage page) = 0;
  // The window that opened the dialog, and the file and combine dialogs.
  virtual SetupHost& Host() = 0;
  virtual Dialogs& DialogsOf() = 0;

 protected:
  ~SetupStoreServices() = default;
};

}  // namespace ostrel
