// F1 in a window: the help topic of the focused control, found as the
// "helpContext" property of the control or of the nearest parent that has
// one (the window's own context at the end).
#pragma once

#include <QWidget>
#include <functional>

namespace ostrel {

int HelpContextOf(const QWidget* widget);

// F1 anywhere in window calls show with the focused control's context, and
// F1 in one of its menus (made before this call) with the highlighted item's.
void InstallHelpKey(QWidget* window, std::function<void(int helpContext)> show);

}  // namespace ostrel
