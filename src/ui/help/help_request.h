// F1 in any window of the program, by one rule: the topic of the help
// context it was pressed on (the focused control's, else its window's), the
// contents when there is none. Where the help window then shows (beside a
// modal dialog, which would otherwise block it) is the help window's own
// affair.
#pragma once

#include "view/controls.h"

namespace ostrel {

// Does nothing without a help viewer.
void ShowHelpFor(HelpViewer* help, int helpContext);

}  // namespace ostrel
