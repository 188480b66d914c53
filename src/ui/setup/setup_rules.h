// The Setup dialog's rules. The main window's Setup command creates them for
// each opening and hands them to the dialog view, which forwards its events
// here; the outcome they hold is what the main window acts on afterwards.
#pragma once

#include <string>

#include "util/dialogs.h"

namespace ostrel {

class SetupRules {
 public:
  // page: the page memory the dialog opens on ("{page},{control}").
  explicit SetupRules(std::string page) : page_(std::move(page)) {}

  const std::string& Page() const { return page_; }
  // Pending until the dialog closes through OK, Cancel or the close box.
  SetupOutcome Outcome() const { return outcome_; }

  // OK keeps a Restart that a confirmed store change asked for.
  void OKBtnClick();
  void CancelBtnClick();
  // Any close that neither OK nor Cancel decided counts as Cancel.
  void FormClose();
  // A confirmed change of the store file: the program must end, so the
  // dialog closes as OK at once and the main window then exits.
  void StoreFileChanged();

 private:
  std::string page_;
  SetupOutcome outcome_ = SetupOutcome::Pending;
};

}  // namespace ostrel
