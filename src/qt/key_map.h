// Qt's keys as the classic virtual-key codes that the Setup dialog's rules
// understand, so that the rules never see a Qt type.
#pragma once

#include <QKeyEvent>

#include "ui/setup/key_stroke.h"

namespace ostrel {

// The key and modifiers of a key press. Keys without a classic code (media
// keys, dead keys, ...) come back with code 0, which no rule treats as editing.
KeyStroke ToKeyStroke(const QKeyEvent& event);

}  // namespace ostrel
