// Cut, Copy, Paste and Select All on the focused control. The clipboard
// carries plain text: copied jobs are their names, one a line. Memos and
// edit fields use their own cut, copy and paste; the other controls go
// through the Clipboard interface.
#pragma once

#include <functional>
#include <string>

#include "ui/main/focused_target.h"
#include "view/controls.h"

namespace ostrel {

// What ends each job name that Copy puts on the clipboard.
inline constexpr const char* kClipboardLineEnd = "\r\n";

// List box: the clipboard is cleared, then holds each selected entry in list
// order, each followed by a line end (nothing when none is selected).
// Combo box: the selected text. Grid: the current cell (marked changed).
void CopyCommand(const FocusedTarget& target, Clipboard& clipboard);

// Copy, then the Delete command (which asks before removing anything) for a
// list box and a combo box; a grid's current cell is copied and cleared; an
// edit field's cut enables undo.
void CutCommand(const FocusedTarget& target, Clipboard& clipboard,
                const std::function<void()>& deleteCommand, MenuItem& undo);

// Combo box: the clipboard's first line replaces the selected text (or goes
// in at the caret), the caret ends after it, and the box's text-changed
// handling runs as if typed; the commit waits until the box is left. Grid:
// the current cell becomes the clipboard text. A list box takes nothing.
void PasteCommand(const FocusedTarget& target, Clipboard& clipboard);

// All the text of a memo, edit field or combo box; every entry of a list box.
void SelectAllCommand(const FocusedTarget& target);

}  // namespace ostrel
