// Every widget the rules or the help topics look for carries its control name
// as objectName and its help topic as the dynamic property "helpContext".
#pragma once

#include <QString>

namespace ostrel {

inline constexpr const char* kHelpContextProperty = "helpContext";

template <class W>
W* Named(W* widget, const char* name, int help = 0) {
  widget->setObjectName(QString::fromLatin1(name));
  if (help) widget->setProperty(kHelpContextProperty, help);
  return widget;
}

}  // namespace ostrel
