// Small text helpers shared by the script's reading and its two writers.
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

// text quoted for a POSIX shell with single quotes.
inline std::string ShellQuote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

}  // namespace ostrel_ftp
