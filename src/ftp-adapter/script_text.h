// Small text helpers shared by the two ways of reading a script: for the
// plain clients and for lftp.
#pragma once

#include <cctype>
#include <string>

namespace ostrel_ftp {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// ASCII letters only: command names are ASCII, and the locale must not
// change what a script means.
inline std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace ostrel_ftp
