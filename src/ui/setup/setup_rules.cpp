#include "ui/setup/setup_rules.h"

namespace ostrel {

void SetupRules::OKBtnClick() {
  if (outcome_ != SetupOutcome::Restart) outcome_ = SetupOutcome::Accepted;
}

void SetupRules::CancelBtnClick() { outcome_ = SetupOutcome::Cancelled; }

void SetupRules::FormClose() {
  if (outcome_ == SetupOutcome::Pending) CancelBtnClick();
}

void SetupRules::StoreFileChanged() {
  outcome_ = SetupOutcome::Restart;
  OKBtnClick();
}

}  // namespace ostrel
