#include "ui/setup/open_close_page.h"

#include "ui/setup/setup_rules.h"

namespace ostrel {

void OpenClosePage::Load() {}
void OpenClosePage::Save() {}
void OpenClosePage::CheckBoxEmptyOpenCloseClick() {}

}  // namespace ostrel
