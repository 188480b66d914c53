// String routines shared by the store, the alias engine, the start-up
// parameters and the dialogs. Internally everything works on 0-based
// std::string_view offsets; the 1-based positions with 0 for "not found" are
// produced only at the interface, because callers compute with them.
#include "util/strbox.h"

#include <algorithm>

namespace ostrel {
namespace {

constexpr auto npos = std::string_view::npos;

// 1-based position of a 0-based find() result.
int Pos1(std::size_t found) { return found == npos ? 0 : static_cast<int>(found) + 1; }

// Bytes are compared as unsigned so that the upper half (UTF-8 lead and
// continuation bytes) is never taken for a blank or a letter.
unsigned char Byte(char c) { return static_cast<unsigned char>(c); }
bool IsBlank(char c) { return Byte(c) <= ' '; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string ExtractToken(std::string_view text, char delim, int n) {
  if (text.empty() || n < 1) return {};
  // A trailing delimiter is implied, so "a,b" and "a,b," have the same two
  // fields and a text without any delimiter is a single field.
  std::size_t start = 0;
  for (int field = 1; start < text.size(); ++field) {
    std::size_t end = text.find(delim, start);
    if (end == npos) end = text.size();
    if (field == n) return Trim(text.substr(start, end - start));
    start = end + 1;
  }
  return {};
}

std::string ExtractBetween(std::string_view text, std::string_view open, std::string_view close,
                           int n) {
  if (n < 1 || open.empty() || close.empty()) return {};
  std::string result;
  std::size_t scan = 0;  // next opening delimiter is searched from here
  for (int step = 1; step <= n; ++step) {
    std::size_t o = text.find(open, scan);
    if (o == npos) return {};
    // The closing delimiter may begin right after the opening's first byte,
    // which matters when both are the same character.
    std::size_t c = text.find(close, o + 1);
    if (c == npos) return {};
    std::size_t from = o + open.size();
    result = c > from ? std::string(text.substr(from, c - from)) : std::string();
    scan = c + 1;
  }
  return result;
}

int FindNth(std::string_view sub, std::string_view text, int n) {
  if (sub.empty() || n < 1) return 0;
  std::size_t last = npos;
  int count = 0;
  for (std::size_t at = text.find(sub); at != npos; at = text.find(sub, at + 1)) {
    last = at;
    if (++count == n) return Pos1(at);
  }
  return n == 999 ? Pos1(last) : 0;
}

std::string ReplaceCount(std::string_view text, std::string_view find, std::string_view repl,
                         int count, int start) {
  if (text.empty() || find.empty() || find == repl || start < 1 || count < 1) {
    return std::string(text);
  }
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  int number = 0;
  int replaced = 0;
  for (std::size_t at = text.find(find); at != npos && replaced < count;
       at = text.find(find, at + find.size())) {
    if (++number < start) continue;
    out.append(text.substr(copied, at - copied));
    out.append(repl);
    copied = at + find.size();
    ++replaced;
  }
  out.append(text.substr(copied));
  return out;
}

std::string SpliceAt(std::string_view text, std::string_view insertion, int pos, int del) {
  if (pos < 1 || del < 0) return std::string(text);
  std::size_t before = std::min<std::size_t>(static_cast<std::size_t>(pos) - 1, text.size());
  std::size_t resume = std::min<std::size_t>(before + static_cast<std::size_t>(del), text.size());
  std::string out(text.substr(0, before));
  out.append(insertion);
  out.append(text.substr(resume));
  return out;
}

int FirstOfSet(std::string_view text, std::string_view set) {
  return Pos1(text.find_first_of(set));
}

bool InsideDelims(std::string_view text, char open, char close, int first, int last) {
  // Delimiters pair up in order: the 1st with the 2nd, the 3rd with the 4th.
  std::size_t a = text.find(open);
  while (a != npos && Pos1(a) <= last) {
    std::size_t b = text.find(close, a + 1);
    if (b == npos) return false;  // an unclosed quote encloses nothing
    if (Pos1(b) >= first) return true;
    a = text.find(open, b + 1);
  }
  return false;
}

std::string PadTo(std::string_view text, std::string_view side, std::string_view fill, int width) {
  if (width < 1 || text.size() >= static_cast<std::size_t>(width)) return std::string(text);
  bool left = SameText(side, "L");
  if (!left && !SameText(side, "R")) return std::string(text);
  std::string pad;
  for (std::size_t i = text.size(); i < static_cast<std::size_t>(width); ++i) pad.append(fill);
  return left ? pad + std::string(text) : std::string(text) + pad;
}

char CaseKind(std::string_view text) {
  bool upper = false;
  bool lower = false;
  for (char c : text) {
    upper = upper || (c >= 'A' && c <= 'Z');
    lower = lower || (c >= 'a' && c <= 'z');
  }
  if (upper && !lower) return 'U';
  if (lower && !upper) return 'L';
  return 'N';
}

std::string LeadingWord(std::string_view text) {
  std::size_t n = 0;
  // 'A'..'z' in code order deliberately includes "[\]^_`".
  while (n < text.size() &&
         ((text[n] >= 'A' && text[n] <= 'z') || (text[n] >= '0' && text[n] <= '9'))) {
    ++n;
  }
  return std::string(text.substr(0, n));
}

std::string BeforeChar(std::string_view text, char c) {
  return std::string(text.substr(0, text.find(c)));
}

std::string BeforeCharOrEmpty(std::string_view text, char c) {
  std::size_t at = text.find(c);
  return at == npos ? std::string() : std::string(text.substr(0, at));
}

std::string NameNoExt(std::string_view path) {
  std::size_t slash = path.rfind('/');
  std::string_view name = slash == npos ? path : path.substr(slash + 1);
  return std::string(name.substr(0, name.find('.')));
}

// The path routines leave an empty path empty: appending a '/' to it would
// turn "the current directory" into the root directory.
std::string AddSlash(std::string_view path) {
  if (path.empty() || path.back() == '/') return std::string(path);
  return std::string(path) + '/';
}

std::string RemoveSlash(std::string_view path) {
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

std::string SetTrailingSlash(std::string_view path, bool flag) {
  return flag ? AddSlash(path) : RemoveSlash(path);
}

std::string DefaultIfBlank(std::string_view text, std::string_view fallback) {
  return std::string(Trim(text).empty() ? fallback : text);
}

std::string IfThenStr(bool condition, std::string_view text, std::string_view other) {
  return std::string(condition ? text : other);
}

std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

std::string TrimLeft(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && IsBlank(text[n])) ++n;
  return std::string(text.substr(n));
}

std::string TrimRight(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && IsBlank(text[n - 1])) --n;
  return std::string(text.substr(0, n));
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

bool SameText(std::string_view a, std::string_view b) { return CompareText(a, b) == 0; }

int CompareListOrder(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    int ca = Byte(AsciiLower(a[i]));
    int cb = Byte(AsciiLower(b[i]));
    if (ca != cb) return ca - cb;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool StartsWithText(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

int CompareText(std::string_view a, std::string_view b) {
  // Folding to upper case puts "[\]^_`" after the letters, as the classic
  // case-insensitive comparison does.
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    int ca = Byte(AsciiUpper(a[i]));
    int cb = Byte(AsciiUpper(b[i]));
    if (ca != cb) return ca - cb;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace ostrel
