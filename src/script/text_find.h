// Case-insensitive search (ASCII letters only) without building upper-cased
// copies: the alias engine looks for its built-in references in every line.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

inline char FoldAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Index of the first occurrence of needle at or after from, or npos.
inline std::size_t FindText(std::string_view hay, std::string_view needle, std::size_t from = 0) {
  if (needle.empty()) return from <= hay.size() ? from : std::string_view::npos;
  if (hay.size() < needle.size()) return std::string_view::npos;
  const char first = FoldAscii(needle[0]);
  for (std::size_t i = from; i + needle.size() <= hay.size(); ++i) {
    if (FoldAscii(hay[i]) != first) continue;
    std::size_t k = 1;
    while (k < needle.size() && FoldAscii(hay[i + k]) == FoldAscii(needle[k])) ++k;
    if (k == needle.size()) return i;
  }
  return std::string_view::npos;
}

inline bool ContainsText(std::string_view hay, std::string_view needle) {
  return FindText(hay, needle) != std::string_view::npos;
}

}  // namespace ostrel
