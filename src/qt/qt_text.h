// Byte strings meet QString only here: the rules work on UTF-8 bytes.
#pragma once

#include <QString>
#include <string>

namespace ostrel {

inline QString ToQ(const std::string& s) {
  return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string FromQ(const QString& s) { return s.toLocal8Bit().toStdString(); }

}  // namespace ostrel
