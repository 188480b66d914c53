// The line-level rules of the INI text: what a section header and an entry
// look like, how names compare, the "=" escape and the reading of integers.
// Everything works on bytes; only the ASCII letters are folded, so multi-byte
// characters and the marker bytes 0xFD and 0xFE pass through untouched.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel::ini {

// The byte that stands for "=" in names and values inside the file.
inline constexpr char kEscapedEquals = '\xFD';

// Blanks are the bytes up to and including ' ' (tab, NUL, CR and the like).
std::string_view TrimBlanks(std::string_view text);

// "=" becomes 0xFD, as everything the program writes must be.
std::string Escape(std::string_view text);
// 0xFD becomes "=", as everything the program reads must be.
std::string Unescape(std::string_view text);
// The lookup form of a section name or key: un-escaped, ASCII upper-cased.
// Two names are the same name exactly when their folded forms are equal.
std::string Fold(std::string_view name);

// A hash of the name's folded form, mixed with seed (which the caller uses
// to tell apart the same key in different sections), and whether two names
// fold to the same form: the document compares names where they are in the
// file's bytes, without building their folded copies.
uint32_t FoldedHash(std::string_view name, uint32_t seed);
bool SameName(std::string_view a, std::string_view b);

// True when text holds a CR or LF byte: such a text would split its line and
// cannot be stored.
bool HasLineBreak(std::string_view text);

// Recognises a section header line and gives its name (trimmed, still
// escaped). A line that contains "=" is a header only when nothing follows
// the first "]", so that an entry whose key begins with "[" stays an entry.
bool ParseHeader(std::string_view line, std::string_view& name);

// Splits an entry line at its first "=": key and raw value, both trimmed and
// still escaped, the value still quoted. False when the line has no "=".
bool SplitEntry(std::string_view line, std::string_view& key, std::string_view& rawValue);

// A raw value as the reader sees it: without a pair of enclosing single or
// double quotes, and un-escaped.
std::string ValueText(std::string_view rawValue);

// The raw value an entry "key=..." is written with (key as written): value
// escaped, and wrapped in a pair of double quotes when the reader would
// otherwise lose its blanks at either end or take the line for a section
// header (a key starting with "[" and a value ending in "]"). A value that
// is enclosed in a pair of quotes is written as it is and reads back
// without them: that is how callers keep outer blanks in the file format
// other readers share. With exact it is quoted too, so that it reads back
// as given (for copying values that were read).
std::string RawValueFor(std::string_view key, std::string_view value, bool exact = false);

// Whether value is enclosed in a pair of single or double quotes.
bool EnclosedInQuotes(std::string_view value);

// Reads a whole text as an integer: "0x"/"0X" and up to 32 bits of hex
// digits, or an optionally signed decimal number within int's range. False
// for anything else (empty text, trailing characters, overflow).
bool ParseInteger(std::string_view text, int& value);

}  // namespace ostrel::ini
