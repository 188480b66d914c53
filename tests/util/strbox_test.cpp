// The string routines, one table: each row is a call written out as text (so
// that a failure names its input), the call itself, and the expected result.
#include "util/strbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ostrel {
namespace {

// One row of the table: the label printed on failure, the call to make, and the text that call
// must produce. All three are set by hand for each row, so a row whose label describes a different
// call than the one it runs still compiles and runs, and its failure message then names the wrong
// input.
struct Case {
  // Plain text shown only in the failure message and never parsed. It spells out the arguments,
  // because the checked value alone would not say which of several similar calls went wrong.
  const char* call;
  // The routine is wrapped unevaluated, so building the table runs none of them; each one runs
  // only inside the test loop. Because it must return a string, routines that return an int, bool
  // or char are wrapped in Int, Bool, Sign or std::string(1, c) so that every row compares text
  // with text.
  std::function<std::string()> run;
  // Compared with operator== against the result of run, byte for byte. Rows holding raw bytes such
  // as \xC3 or \xFD must match exactly; they are not compared by character.
  std::string expected;
};

// Renders a position as decimal text. The table treats positions as 1-based, with 0 meaning not
// found: for example, FindNth("|", "a|b|c", 1) expects "2" because the first bar is the second
// character.
std::string Int(int v) { return std::to_string(v); }
// Gives the two fixed words that the InsideDelims, SameText and StartsWithText rows expect.
std::string Bool(bool v) { return v ? "true" : "false"; }
// Reduces a comparison to its sign, so a row checks only the order and not the magnitude.
// CompareText("a", "B") may return -1 or -33 and still map to "<0". Negative is tested first, then
// positive, and anything else, which is only zero, gives "0".
std::string Sign(int v) { return v < 0 ? "<0" : v > 0 ? ">0" : "0"; }

// Builds the table on the first call and returns the same table on every later call. Every lambda
// in it captures nothing, so keeping the rows for the whole program's life leaves nothing
// dangling.
const std::vector<Case>& Cases() {
  // Rows are grouped by routine and cover the boundaries that the expectations set. An index of 0,
  // or one past the last field or pair, yields "" or 0. For FindNth, an index of 999 yields the
  // last match: "a|b|c" with index 999 gives 4, but index 3 gives 0 because there are only two
  // bars. For ReplaceCount, the fourth argument limits how many matches are replaced and the fifth
  // says which match to begin at: "a=b=c=d" with 1 and 2 gives "a=b+c=d".
  static const std::vector<Case> cases = {
      // Fields, with an implied trailing delimiter and trimmed.
      {"ExtractToken(\"1,0\", ',', 1)", [] { return ExtractToken("1,0", ',', 1); }, "1"},
      {"ExtractToken(\"1,0\", ',', 2)", [] { return ExtractToken("1,0", ',', 2); }, "0"},
      {"ExtractToken(\"1,0\", ',', 3)", [] { return ExtractToken("1,0", ',', 3); }, ""},
      {"ExtractToken(\"1\", ',', 1)", [] { return ExtractToken("1", ',', 1); }, "1"},
      {"ExtractToken(\"a, b ,c\", ',', 2)", [] { return ExtractToken("a, b ,c", ',', 2); }, "b"},
      {"ExtractToken(\"a,b,\", ',', 2)", [] { return ExtractToken("a,b,", ',', 2); }, "b"},
      {"ExtractToken(\"a,b,\", ',', 3)", [] { return ExtractToken("a,b,", ',', 3); }, ""},
      {"ExtractToken(\"a,,c\", ',', 2)", [] { return ExtractToken("a,,c", ',', 2); }, ""},
      {"ExtractToken(\"a,,c\", ',', 3)", [] { return ExtractToken("a,,c", ',', 3); }, "c"},
      {"ExtractToken(\"\", ',', 1)", [] { return ExtractToken("", ',', 1); }, ""},
      {"ExtractToken(\"a,b\", ',', 0)", [] { return ExtractToken("a,b", ',', 0); }, ""},

      {"ExtractBetween(\"get <A> to <B>\", 1)",
       [] { return ExtractBetween("get <A> to <B>", "<", ">", 1); }, "A"},
      {"ExtractBetween(\"get <A> to <B>\", 2)",
       [] { return ExtractBetween("get <A> to <B>", "<", ">", 2); }, "B"},
      {"ExtractBetween(\"get <A> to <B>\", 3)",
       [] { return ExtractBetween("get <A> to <B>", "<", ">", 3); }, ""},
      {"ExtractBetween(\"a<x>b>c\", 2)", [] { return ExtractBetween("a<x>b>c", "<", ">", 2); }, ""},
      {"ExtractBetween(\"x>y<z>\", 1)", [] { return ExtractBetween("x>y<z>", "<", ">", 1); }, "z"},
      {"ExtractBetween(\"a<b\", 1)", [] { return ExtractBetween("a<b", "<", ">", 1); }, ""},
      {"ExtractBetween(\"<>\", 1)", [] { return ExtractBetween("<>", "<", ">", 1); }, ""},
      {"ExtractBetween(\"<A>\", 0)", [] { return ExtractBetween("<A>", "<", ">", 0); }, ""},
      {"ExtractBetween(\"\\\"a\\\" \\\"b\\\"\", quote, quote, 2)",
       [] { return ExtractBetween("\"a\" \"b\"", "\"", "\"", 2); }, "b"},
      {"ExtractBetween(\"[[x]] [[y]]\", \"[[\", \"]]\", 2)",
       [] { return ExtractBetween("[[x]] [[y]]", "[[", "]]", 2); }, "y"},

      {"FindNth(\"|\", \"a|b|c\", 1)", [] { return Int(FindNth("|", "a|b|c", 1)); }, "2"},
      {"FindNth(\"|\", \"a|b|c\", 2)", [] { return Int(FindNth("|", "a|b|c", 2)); }, "4"},
      {"FindNth(\"|\", \"a|b|c\", 3)", [] { return Int(FindNth("|", "a|b|c", 3)); }, "0"},
      {"FindNth(\"|\", \"a|b|c\", 999)", [] { return Int(FindNth("|", "a|b|c", 999)); }, "4"},
      {"FindNth(\"x\", \"abc\", 999)", [] { return Int(FindNth("x", "abc", 999)); }, "0"},
      {"FindNth(\"aa\", \"aaaa\", 3) overlapping", [] { return Int(FindNth("aa", "aaaa", 3)); },
       "3"},
      {"FindNth(\"\", \"abc\", 1)", [] { return Int(FindNth("", "abc", 1)); }, "0"},
      {"FindNth(\"a\", \"abc\", 0)", [] { return Int(FindNth("a", "abc", 0)); }, "0"},

      {"ReplaceCount(\"a=b=c\", \"=\", FD, 999, 1)",
       [] { return ReplaceCount("a=b=c", "=", "\xFD", 999, 1); },
       "a\xFD"
       "b\xFD"
       "c"},
      {"ReplaceCount(\"a=b=c\", \"=\", FD, 999, 2)",
       [] { return ReplaceCount("a=b=c", "=", "\xFD", 999, 2); },
       "a=b\xFD"
       "c"},
      {"ReplaceCount(\"a=b=c=d\", \"=\", \"+\", 1, 2)",
       [] { return ReplaceCount("a=b=c=d", "=", "+", 1, 2); }, "a=b+c=d"},
      {"ReplaceCount(\"aaaa\", \"aa\", \"b\", 999, 1) no overlap",
       [] { return ReplaceCount("aaaa", "aa", "b", 999, 1); }, "bb"},
      {"ReplaceCount(\"aba\", \"a\", \"aa\", 999, 1) replacement not rescanned",
       [] { return ReplaceCount("aba", "a", "aa", 999, 1); }, "aabaa"},
      {"ReplaceCount(\"a=b\", \"=\", \"=\", 999, 1)",
       [] { return ReplaceCount("a=b", "=", "=", 999, 1); }, "a=b"},
      {"ReplaceCount(\"a=b\", \"\", \"x\", 999, 1)",
       [] { return ReplaceCount("a=b", "", "x", 999, 1); }, "a=b"},
      {"ReplaceCount(\"a=b\", \"=\", \"x\", 999, 0)",
       [] { return ReplaceCount("a=b", "=", "x", 999, 0); }, "a=b"},
      {"ReplaceCount(\"a=b\", \"=\", \"x\", 0, 1)",
       [] { return ReplaceCount("a=b", "=", "x", 0, 1); }, "a=b"},

      {"SpliceAt(\"abcdef\", \"XY\", 3, 2)", [] { return SpliceAt("abcdef", "XY", 3, 2); },
       "abXYef"},
      {"SpliceAt(\"abc\", \"XY\", 1, 0)", [] { return SpliceAt("abc", "XY", 1, 0); }, "XYabc"},
      {"SpliceAt(\"abc\", \"XY\", 10, 0)", [] { return SpliceAt("abc", "XY", 10, 0); }, "abcXY"},
      {"SpliceAt(\"abc\", \"X\", 2, 99)", [] { return SpliceAt("abc", "X", 2, 99); }, "aX"},
      {"SpliceAt(\"abc\", \"X\", 0, 1)", [] { return SpliceAt("abc", "X", 0, 1); }, "abc"},
      {"SpliceAt(\"abc\", \"X\", 1, -1)", [] { return SpliceAt("abc", "X", 1, -1); }, "abc"},

      {"FirstOfSet(\"-P=a/b\", \"/-%\")", [] { return Int(FirstOfSet("-P=a/b", "/-%")); }, "1"},
      {"FirstOfSet(\"abc/d-e\", \"-/\")", [] { return Int(FirstOfSet("abc/d-e", "-/")); }, "4"},
      {"FirstOfSet(\"abc\", \"xyz\")", [] { return Int(FirstOfSet("abc", "xyz")); }, "0"},
      {"FirstOfSet(\"\", \"a\")", [] { return Int(FirstOfSet("", "a")); }, "0"},

      // say "a b" now: the quotes are at 5 and 9.
      {"InsideDelims(say \"a b\" now, 7, 7)",
       [] { return Bool(InsideDelims("say \"a b\" now", '"', '"', 7, 7)); }, "true"},
      {"InsideDelims(say \"a b\" now, 4, 5) touching the opening quote",
       [] { return Bool(InsideDelims("say \"a b\" now", '"', '"', 4, 5)); }, "true"},
      {"InsideDelims(say \"a b\" now, 1, 3)",
       [] { return Bool(InsideDelims("say \"a b\" now", '"', '"', 1, 3)); }, "false"},
      {"InsideDelims(say \"a b\" now, 11, 11)",
       [] { return Bool(InsideDelims("say \"a b\" now", '"', '"', 11, 11)); }, "false"},
      {"InsideDelims(\"a\" x \"b\", 5, 5) between two pairs",
       [] { return Bool(InsideDelims("\"a\" x \"b\"", '"', '"', 5, 5)); }, "false"},
      {"InsideDelims(\"a\" x \"b\", 8, 8) in the second pair",
       [] { return Bool(InsideDelims("\"a\" x \"b\"", '"', '"', 8, 8)); }, "true"},
      {"InsideDelims(a \"b, 4, 4) unclosed",
       [] { return Bool(InsideDelims("a \"b", '"', '"', 4, 4)); }, "false"},
      {"InsideDelims(abc, 1, 3) no delimiters",
       [] { return Bool(InsideDelims("abc", '\'', '\'', 1, 3)); }, "false"},

      {"PadTo(\"7\", \"L\", \"0\", 3)", [] { return PadTo("7", "L", "0", 3); }, "007"},
      {"PadTo(\"7\", \"R\", \"0\", 3)", [] { return PadTo("7", "R", "0", 3); }, "700"},
      {"PadTo(\"7\", \"l\", \"0\", 3)", [] { return PadTo("7", "l", "0", 3); }, "007"},
      {"PadTo(\"7\", \"X\", \"0\", 3)", [] { return PadTo("7", "X", "0", 3); }, "7"},
      {"PadTo(\"7\", \"L\", \"ab\", 3)", [] { return PadTo("7", "L", "ab", 3); }, "abab7"},
      {"PadTo(\"abcd\", \"L\", \"0\", 3)", [] { return PadTo("abcd", "L", "0", 3); }, "abcd"},
      {"PadTo(\"\", \"L\", \"0\", 0)", [] { return PadTo("", "L", "0", 0); }, ""},

      {"CaseKind(\"ABC1\")", [] { return std::string(1, CaseKind("ABC1")); }, "U"},
      {"CaseKind(\"Abc\")", [] { return std::string(1, CaseKind("Abc")); }, "N"},
      {"CaseKind(\"123\")", [] { return std::string(1, CaseKind("123")); }, "N"},
      {"CaseKind(\"abc-1\")", [] { return std::string(1, CaseKind("abc-1")); }, "L"},
      {"CaseKind(\"\")", [] { return std::string(1, CaseKind("")); }, "N"},
      {"CaseKind(UTF-8 \"\xC3\xA9"
       "BC\")",
       [] {
         // The input is split into two adjacent literals because the escape \xA9 followed directly
         // by BC would be read as the single escape \xA9BC, since B and C are hex digits. The row
         // expects "U". Across the CaseKind rows, "U" needs at least one uppercase letter and no
         // lowercase one, while digits, '-' and bytes above 0x7F do not count either way. Empty
         // input gives "N".
         return std::string(1, CaseKind("\xC3\xA9"
                                        "BC"));
       },
       "U"},

      {"LeadingWord(\"abc1 def\")", [] { return LeadingWord("abc1 def"); }, "abc1"},
      {"LeadingWord(\"abc\")", [] { return LeadingWord("abc"); }, "abc"},
      {"LeadingWord(\"a_b[c]-d\")", [] { return LeadingWord("a_b[c]-d"); }, "a_b[c]"},
      {"LeadingWord(\" abc\")", [] { return LeadingWord(" abc"); }, ""},
      {"LeadingWord(\"ab\xC3\xA9\")", [] { return LeadingWord("ab\xC3\xA9"); }, "ab"},
      {"LeadingWord(\"DATE,yy\")", [] { return LeadingWord("DATE,yy"); }, "DATE"},

      {"BeforeChar(\"a=b=c\", '=')", [] { return BeforeChar("a=b=c", '='); }, "a"},
      {"BeforeChar(\"ab\", '=')", [] { return BeforeChar("ab", '='); }, "ab"},
      {"BeforeCharOrEmpty(\"a=b\", '=')", [] { return BeforeCharOrEmpty("a=b", '='); }, "a"},
      {"BeforeCharOrEmpty(\"ab\", '=')", [] { return BeforeCharOrEmpty("ab", '='); }, ""},

      {"NameNoExt(\"/home/u/Ostrel.ini\")", [] { return NameNoExt("/home/u/Ostrel.ini"); },
       "Ostrel"},
      {"NameNoExt(\"/a.b/c\")", [] { return NameNoExt("/a.b/c"); }, "c"},
      {"NameNoExt(\"/a/b.tar.gz\")", [] { return NameNoExt("/a/b.tar.gz"); }, "b"},
      {"NameNoExt(\"name\")", [] { return NameNoExt("name"); }, "name"},
      {"NameNoExt(\"/dir/\")", [] { return NameNoExt("/dir/"); }, ""},

      {"AddSlash(\"/tmp\")", [] { return AddSlash("/tmp"); }, "/tmp/"},
      {"AddSlash(\"/tmp/\")", [] { return AddSlash("/tmp/"); }, "/tmp/"},
      {"RemoveSlash(\"/tmp/\")", [] { return RemoveSlash("/tmp/"); }, "/tmp"},
      {"RemoveSlash(\"/tmp\")", [] { return RemoveSlash("/tmp"); }, "/tmp"},
      {"SetTrailingSlash(\"/a\", true)", [] { return SetTrailingSlash("/a", true); }, "/a/"},
      {"SetTrailingSlash(\"/a/\", true)", [] { return SetTrailingSlash("/a/", true); }, "/a/"},
      {"SetTrailingSlash(\"/a//\", false)", [] { return SetTrailingSlash("/a//", false); }, "/a/"},
      {"SetTrailingSlash(\"/a\", false)", [] { return SetTrailingSlash("/a", false); }, "/a"},

      {"DefaultIfBlank(\" \\t \", \"x\")", [] { return DefaultIfBlank(" \t ", "x"); }, "x"},
      {"DefaultIfBlank(\" a \", \"x\")", [] { return DefaultIfBlank(" a ", "x"); }, " a "},
      {"IfThenStr(true, \"a\", \"b\")", [] { return IfThenStr(true, "a", "b"); }, "a"},
      {"IfThenStr(false, \"a\", \"b\")", [] { return IfThenStr(false, "a", "b"); }, "b"},

      // Bytes above 0x7F are never blanks nor letters: UTF-8 must survive.
      {"Trim(\"\\t a b \\r\\n\")", [] { return Trim("\t a b \r\n"); }, "a b"},
      {"Trim(\"\xC3\xA9 \")", [] { return Trim("\xC3\xA9 "); }, "\xC3\xA9"},
      {"TrimLeft(\" a \")", [] { return TrimLeft(" a "); }, "a "},
      {"TrimRight(\" a \")", [] { return TrimRight(" a "); }, " a"},
      {"UpperCase(\"abz\xC3\xA9\")", [] { return UpperCase("abz\xC3\xA9"); }, "ABZ\xC3\xA9"},
      {"LowerCase(\"ABZ\xC3\x89\")", [] { return LowerCase("ABZ\xC3\x89"); }, "abz\xC3\x89"},
      {"SameText(\"Backup\", \"bACKUP\")", [] { return Bool(SameText("Backup", "bACKUP")); },
       "true"},
      {"SameText(\"\xC3\xA9\", \"\xC3\x89\")",
       [] { return Bool(SameText("\xC3\xA9", "\xC3\x89")); }, "false"},
      {"SameText(\"ab\", \"abc\")", [] { return Bool(SameText("ab", "abc")); }, "false"},
      {"StartsWithText(\"UpLoadSite\", \"upload\")",
       [] { return Bool(StartsWithText("UpLoadSite", "upload")); }, "true"},
      {"StartsWithText(\"Up\", \"upload\")", [] { return Bool(StartsWithText("Up", "upload")); },
       "false"},
      {"CompareText(\"a\", \"B\")", [] { return Sign(CompareText("a", "B")); }, "<0"},
      {"CompareText(\"b\", \"A\")", [] { return Sign(CompareText("b", "A")); }, ">0"},
      {"CompareText(\"abc\", \"ABC\")", [] { return Sign(CompareText("abc", "ABC")); }, "0"},
      {"CompareText(\"ab\", \"abc\")", [] { return Sign(CompareText("ab", "abc")); }, "<0"},
      {"CompareText(\"_\", \"a\") folds to upper", [] { return Sign(CompareText("_", "a")); },
       ">0"},
      {"CompareListOrder(\"_x\", \"alpha\") puts punctuation first",
       [] { return Sign(CompareListOrder("_x", "alpha")); }, "<0"},
      {"CompareListOrder(\"Zulu\", \"_x\")", [] { return Sign(CompareListOrder("Zulu", "_x")); },
       ">0"},
      {"CompareListOrder(\"ALPHA\", \"alpha\")",
       [] { return Sign(CompareListOrder("ALPHA", "alpha")); }, "0"},
      {"CompareText(\"\xC3\", \"z\") unsigned bytes", [] { return Sign(CompareText("\xC3", "z")); },
       ">0"},
  };
  // Returns a reference to the static, so each call shares the one table instead of copying every
  // row and its std::function. The reference stays valid for as long as the test binary runs.
  return cases;
}

// Uses one test for the whole table rather than one per row. A broken routine therefore shows up
// as this single test failing, with the row labels in the messages telling which calls went wrong.
TEST(StrBox, EveryRoutineGivesTheExpectedResult) {
  // Rows run in table order. Since each routine is called only here, one that hangs or crashes
  // stops every row after it, and no later row is reported.
  for (const Case& c : Cases()) {
    // EXPECT_EQ is non-fatal, so a wrong row is reported and the loop carries on to the rest. The
    // streamed label appears only when the two strings differ. If run throws, the loop ends there
    // and GoogleTest reports the exception as a failure of this test.
    EXPECT_EQ(c.run(), c.expected) << c.call;
  }
}

}  // namespace
}  // namespace ostrel
