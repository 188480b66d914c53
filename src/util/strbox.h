// String routines shared by the store, the alias engine, the start-up
// parameters and the dialogs. Positions are 1-based and 0 means "not found".
// Texts are byte strings; letter-case work touches the ASCII letters only, so
// multi-byte characters pass through untouched.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

// n-th field of text split at delim, trimmed; empty when there are fewer fields.
std::string ExtractToken(std::string_view text, char delim, int n);
// Text between the n-th opening delimiter and the closing one after it; empty if missing.
std::string ExtractBetween(std::string_view text, std::string_view open, std::string_view close,
                           int n);
// Position of the n-th (overlapping) occurrence of sub; n == 999 gives the last one.
int FindNth(std::string_view sub, std::string_view text, int n);
// Replaces up to count occurrences of find, beginning with occurrence number start.
std::string ReplaceCount(std::string_view text, std::string_view find, std::string_view repl,
                         int count, int start);
// Text before pos, then insertion, then the rest after skipping del characters.
std::string SpliceAt(std::string_view text, std::string_view insertion, int pos, int del);
// Smallest position of any character of set in text; 0 when none occurs.
int FirstOfSet(std::string_view text, std::string_view set);
// Whether positions first..last lie inside a pair of delimiters.
bool InsideDelims(std::string_view text, char open, char close, int first, int last);
// Pads text with fill to width on side "L" or "R".
std::string PadTo(std::string_view text, std::string_view side, std::string_view fill, int width);
// 'U' all letters upper, 'L' all lower, 'N' otherwise or no letters.
char CaseKind(std::string_view text);
// Leading run of characters 'A'..'z' or digits.
std::string LeadingWord(std::string_view text);
std::string BeforeChar(std::string_view text, char c);
std::string BeforeCharOrEmpty(std::string_view text, char c);
// File name after the last '/' up to its first '.'.
std::string NameNoExt(std::string_view path);
std::string AddSlash(std::string_view path);
std::string RemoveSlash(std::string_view path);
std::string SetTrailingSlash(std::string_view path, bool flag);
std::string DefaultIfBlank(std::string_view text, std::string_view fallback);
std::string IfThenStr(bool condition, std::string_view text, std::string_view other);

// Plain helpers: blanks are bytes <= ' ' (as the platform's trim).
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::string UpperCase(std::string_view text);  // ASCII letters only
std::string LowerCase(std::string_view text);  // ASCII letters only
// Comparison without regard to case: the one fold used everywhere.
bool SameText(std::string_view a, std::string_view b);
bool StartsWithText(std::string_view text, std::string_view prefix);  // ignoring case
int CompareText(std::string_view a, std::string_view b);              // <0, 0, >0 ignoring case
// The order of sorted lists: letters folded to lower case, so that "_" and
// the other punctuation sort before the letters, as users know from lists.
int CompareListOrder(std::string_view a, std::string_view b);

}  // namespace ostrel
