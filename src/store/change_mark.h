// Whether the user changed an editing control since it was loaded. The
// marker belongs to the rules, not to the widget: savers act only on marked
// controls, and a control the program is filling ignores its change events.
#pragma once

namespace ostrel {

enum class ChangeMark {
  Unchanged,  // as loaded
  Changed,    // the user changed it
  Filling,    // the program is filling it: change events are not the user's
};

}  // namespace ostrel
