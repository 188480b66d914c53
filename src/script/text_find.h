// Case-insensitive search (ASCII letters only) without building upper-cased
// copies: the alias engine looks for its built-in references in every line.
#pragma once

#include <cstring>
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
  // A needle that opens with a character letter case cannot change, as every
  // alias reference opens with "<", lets the C library skip to its candidates.
  const bool plainFirst = first == needle[0] && (first < 'A' || first > 'Z');
  for (std::size_t i = from; i + needle.size() <= hay.size(); ++i) {
    if (plainFirst) {
      const void* hit = std::memchr(hay.data() + i, first, hay.size() - needle.size() + 1 - i);
      if (!hit) return std::string_view::npos;
      i = static_cast<std::size_t>(static_cast<const char*>(hit) - hay.data());
    } else if (FoldAscii(hay[i]) != first) {
      continue;
    }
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
