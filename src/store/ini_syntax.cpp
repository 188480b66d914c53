#include "store/ini_syntax.h"

#include <cstdint>
#include <cstring>

namespace ostrel::ini {

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Each byte's folded form: ASCII letters upper-cased and 0xFD read as "=".
struct FoldTable {
  unsigned char to[256];
  constexpr FoldTable() : to() {
    for (int c = 0; c < 256; ++c) to[c] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c) to[c] = static_cast<unsigned char>(c - 'a' + 'A');
    to[static_cast<unsigned char>(kEscapedEquals)] = '=';
  }
};
constexpr FoldTable kFold;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  size_t last = text.size();
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

std::string Escape(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '=') c = kEscapedEquals;
  }
  return out;
}

std::string Unescape(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == kEscapedEquals) c = '=';
  }
  return out;
}

std::string Fold(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    c = (c == kEscapedEquals) ? '=' : UpperAscii(c);
  }
  return out;
}

uint32_t FoldedHash(std::string_view name, uint32_t seed) {
  constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
  uint64_t h = (seed + 1) * kMul ^ name.size();
  const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
  // Eight folded bytes a step: one multiply per word, not one per byte.
  for (size_t i = 0; i < name.size(); i += 8) {
    uint64_t word = 0;
    const size_t n = name.size() - i < 8 ? name.size() - i : 8;
    for (size_t j = 0; j < n; ++j) word |= static_cast<uint64_t>(kFold.to[bytes[i + j]]) << (8 * j);
    h = (h ^ word) * kMul;
    h ^= h >> 29;
  }
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93ull;
  h ^= h >> 32;
  return static_cast<uint32_t>(h);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto* x = reinterpret_cast<const unsigned char*>(a.data());
  const auto* y = reinterpret_cast<const unsigned char*>(b.data());
  for (size_t i = 0; i < a.size(); ++i)
    if (x[i] != y[i] && kFold.to[x[i]] != kFold.to[y[i]]) return false;
  return true;
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

bool ParseHeader(std::string_view line, std::string_view& name) {
  std::string_view t = TrimBlanks(line);
  if (t.empty() || t.front() != '[') return false;
  const bool hasEquals = t.find('=') != std::string_view::npos;
  // Names that the program writes never hold a raw "=", so a bracketed line
  // without one is a header even when the name itself contains "]".
  if (!hasEquals && t.back() == ']') {
    name = TrimBlanks(t.substr(1, t.size() - 2));
    return true;
  }
  size_t close = t.find(']');
  if (close == std::string_view::npos) return false;
  std::string_view rest = TrimBlanks(t.substr(close + 1));
  // A comment after the header is allowed, but not on a line with "=": that
  // is an entry whose key starts with "[" (a detail line such as "[x] y").
  if (!rest.empty() && (hasEquals || rest.front() != ';')) return false;
  name = TrimBlanks(t.substr(1, close - 1));
  return true;
}

bool SplitEntry(std::string_view line, std::string_view& key, std::string_view& rawValue) {
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = TrimBlanks(line.substr(0, eq));
  rawValue = TrimBlanks(line.substr(eq + 1));
  return true;
}

std::string ValueText(std::string_view rawValue) {
  if (rawValue.size() >= 2 && (rawValue.front() == '\'' || rawValue.front() == '"') &&
      rawValue.back() == rawValue.front()) {
    rawValue = rawValue.substr(1, rawValue.size() - 2);
  }
  return Unescape(rawValue);
}

std::string RawValueFor(std::string_view key, std::string_view value, bool exact) {
  std::string raw = Escape(value);
  // A value already enclosed in a pair of quotes is the caller's way to keep
  // its outer blanks (the alias page writes such values): it is written as
  // it is and reads back without the quotes, as other readers of the file
  // expect. Any other value that the reader would shorten, or take for a
  // section header, is enclosed in double quotes so that it reads back whole.
  const bool quoted = EnclosedInQuotes(raw);
  if (quoted && !exact) return raw;
  const bool outerBlanks = !raw.empty() && (IsBlank(raw.front()) || IsBlank(raw.back()));
  std::string_view name;
  std::string line(key);
  line.append("=").append(raw);
  if (quoted || outerBlanks || ParseHeader(line, name)) raw = '"' + raw + '"';
  return raw;
}

bool EnclosedInQuotes(std::string_view value) {
  return value.size() >= 2 && (value.front() == '\'' || value.front() == '"') &&
         value.back() == value.front();
}

bool ParseInteger(std::string_view text, int& value) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    uint64_t acc = 0;
    for (char c : text.substr(2)) {
      int d = HexDigit(c);
      if (d < 0) return false;
      acc = acc * 16 + static_cast<uint64_t>(d);
      if (acc > 0xFFFFFFFFu) return false;
    }
    // Eight hex digits fill the 32 bits, sign bit included: 0xFFFFFFFF is -1.
    value = static_cast<int32_t>(static_cast<uint32_t>(acc));
    return true;
  }
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return false;
  int64_t acc = 0;
  const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    acc = acc * 10 + (c - '0');
    if (acc > limit) return false;
  }
  value = static_cast<int>(negative ? -acc : acc);
  return true;
}

}  // namespace ostrel::ini
