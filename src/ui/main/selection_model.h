// The main window's selection model: what the FTP ID box, the direction
// choice, the job list and the user ID box show, how they stay in step with
// the job index, and the commit step that turns text typed into a combo box
// into an added, changed or deleted FTP ID or user ID. The Setup dialog
// reuses the commit step for its own boxes through a BoxBinding.
#pragma once

#include <functional>
#include <string>

#include "script/setup_request.h"
#include "store/ini_val.h"
#include "store/job_store.h"
#include "store/session.h"
#include "store/store_context.h"
#include "ui/main/job_list_presenter.h"
#include "ui/main/main_window_view.h"
#include "ui/setup/combo_commit.h"
#include "util/message.h"

namespace ostrel {

enum class BoxAction { None, Add, Delete, Change };

class MainSelection : public ComboCommit {
 public:
  MainSelection(MainWindowView& view, JobStore& jobs, StoreContext& context, TIniVal& values,
                Session& state);

  BoxBinding FtpBox();
  BoxBinding UserBox();
  EditState& Edit() override { return edit_; }
  JobListPresenter& Presenter() { return presenter_; }

  // Fills the FTP ID box and chooses the FTP ID and direction for key (a
  // job key or dir FTP; empty: the store's current job), then the job list.
  void ShowJob(const std::string& key, bool showMessage);
  // Refills the job list for dirFtp (the active one when empty); the current
  // job becomes its alphabetically first selected name.
  void RefillJobList(const std::string& dirFtp = "");

  // Events of the main window.
  void RadioGroupUpDownClick();
  void ComboBoxChange(const BoxBinding& box) override;
  void ComboBoxPick(const BoxBinding& box) override;
  void ComboBoxFtpDblClick();
  void ListBoxJobNameClick();
  void ListBoxJobNameExit();
  void ListBoxJobNameDblClick();
  void FormActivate();

  // The commit step (also run on close and by the edit commands).
  void ComboBoxUpdate(const BoxBinding& box) override;

  // Opens the Setup dialog on a page as its menu item does and returns its
  // outcome; set by the owner. Left empty, nothing opens.
  SetupRequest openSetup;

 private:
  std::uint16_t Ask(const std::string& text, MsgKind kind, unsigned buttons,
                    const std::string& title);
  bool AliasRefused(const BoxBinding& b);
  BoxAction Decide(const BoxBinding& b, const std::string& oldValue, const std::string& newText);
  void ApplyToList(const BoxBinding& b, BoxAction action, const std::string& oldValue,
                   const std::string& newText);
  void ApplyFtpToStore(const BoxBinding& b, BoxAction action, const std::string& oldValue,
                       const std::string& newText);
  void EnableRunButtons(bool enable);
  void MakeCurrent(const BoxBinding& b, int index);
  std::string FirstSelectedJob() const;

  MainWindowView& view_;
  JobStore& jobs_;
  StoreContext& context_;
  TIniVal& values_;
  Session& state_;
  EditState edit_;
  JobListPresenter presenter_;
};

}  // namespace ostrel
