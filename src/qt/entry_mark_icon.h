// The small icon before a list entry that tells how a job last ran. Taken
// from the icon theme where it has one; drawn otherwise, so that a missing
// theme never leaves the mark blank.
#pragma once

#include <QIcon>

#include "view/controls.h"

namespace ostrel {

// The icon of mark; a null icon for EntryMark::None. Made once per mark.
QIcon EntryMarkIcon(EntryMark mark);

// The drawn icon of mark, which stands in when the theme has none.
QIcon DrawnEntryMarkIcon(EntryMark mark);

}  // namespace ostrel
