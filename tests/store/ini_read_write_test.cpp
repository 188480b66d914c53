// Reading and writing single values: escape, letter case, blanks, quotes,
// order, duplicate marks, sizes and numbers.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "ini_test_fixture.h"
#include "util/errors.h"

namespace ostrel::test {
namespace {

using Keys = std::vector<std::string>;

TEST_F(IniFileTest, EqualsIsStoredAsFdAndReadBackAsEquals) {
  TIniFile& ini = OpenMissing();
  ini.WriteString("Job=1|UpLoadS", "put a=b", "x=y");
  EXPECT_EQ(ini.Serialize(),
            "[Job\xFD"
            "1|UpLoadS]\nput a\xFD"
            "b=x\xFDy\n");

  TIniFile& again = Reopen();
  EXPECT_EQ(again.ReadSections(), Keys{"Job=1|UpLoadS"});
  EXPECT_EQ(again.ReadSection("Job=1|UpLoadS"), Keys{"put a=b"});
  EXPECT_EQ(again.ReadString("Job=1|UpLoadS", "put a=b", "ERROR"), "x=y");
}

TEST_F(IniFileTest, FdInTheFileReadsAsEqualsWhateverWroteIt) {
  TIniFile& ini = Open(
      "[A\xFD"
      "B]\nk\xFDk=\xFDv\xFD\n");
  EXPECT_EQ(ini.ReadString("A=B", "k=k", "ERROR"), "=v=");
  // A lookup spelled with the byte finds the same entry.
  EXPECT_EQ(ini.ReadString("A\xFD"
                           "B",
                           "k\xFDk", "ERROR"),
            "=v=");
}

TEST_F(IniFileTest, DefaultIsReturnedUnescapedAndNotEscapedWhenMissing) {
  TIniFile& ini = OpenMissing();
  EXPECT_EQ(ini.ReadString("S", "k", "a=b"), "a=b");
  EXPECT_EQ(ini.ReadString("S", "k",
                           "a\xFD"
                           "b"),
            "a=b");
}

// Find tells a key that is not there from one stored empty or with any text
// at all, a text that could double as a "missing" mark among them.
TEST_F(IniFileTest, FindTellsAMissingKeyFromEveryStoredValue) {
  TIniFile& ini = Open(
      "[Addr]\nEmpty=\nMarked=ERROR\nSite=ftp.example.org\nEq=a\xFD"
      "b\n");
  const struct {
    const char* section;
    const char* key;
    std::optional<std::string> found;
  } cases[] = {
      {"Addr", "Empty", ""}, {"Addr", "Marked", "ERROR"},    {"ADDR", "site", "ftp.example.org"},
      {"Addr", "Eq", "a=b"}, {"Addr", "Gone", std::nullopt}, {"NoSection", "Site", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(c.found, ini.Find(c.section, c.key));
  }
}

TEST_F(IniFileTest, NamesCompareWithoutCaseAndKeepTheFirstSpelling) {
  TIniFile& ini = Open("[Options]\nAutoExit=1\n");
  EXPECT_EQ(ini.ReadString("OPTIONS", "autoexit", "ERROR"), "1");
  EXPECT_TRUE(ini.SectionExists("options"));
  EXPECT_TRUE(ini.KeyExists("oPTIONS", "AUTOEXIT"));

  ini.WriteString("options", "AUTOEXIT", "0");
  ini.WriteString("NewSec", "MyKey", "1");
  ini.WriteString("NEWSEC", "mykey", "2");
  EXPECT_EQ(ini.Serialize(), "[Options]\nAutoExit=0\n[NewSec]\nMyKey=2\n");
}

TEST_F(IniFileTest, OnlyAsciiLettersFold) {
  // "é" and "É" in UTF-8 differ in their second byte: different names.
  TIniFile& ini = OpenMissing();
  ini.WriteString("S", "caf\xC3\xA9", "lower");
  ini.WriteString("S", "CAF\xC3\x89", "upper");
  EXPECT_EQ(ini.ReadString("s", "CAF\xC3\xA9", ""), "lower");
  EXPECT_EQ(ini.ReadString("s", "caf\xC3\x89", ""), "upper");
  EXPECT_EQ(ini.ReadSection("S").size(), 2u);
}

TEST_F(IniFileTest, BlanksAroundNamesAndValuesAreNotSignificant) {
  TIniFile& ini = Open("  [ Addr ]  \n\t My site \t=  ftp.example.org  \n");
  EXPECT_EQ(ini.ReadSections(), Keys{"Addr"});
  EXPECT_EQ(ini.ReadSection("Addr"), Keys{"My site"});
  EXPECT_EQ(ini.ReadString(" addr ", "  my site ", ""), "ftp.example.org");
}

TEST_F(IniFileTest, APairOfQuotesIsRemovedFromTheValue) {
  struct Case {
    const char* stored;
    const char* read;
  };
  const Case cases[] = {
      {"'  two blanks  '", "  two blanks  "},
      {"\"double\"", "double"},
      {"''", ""},
      {"'", "'"},
      {"'mixed\"", "'mixed\""},
      {"'inner' text", "'inner' text"},
      {"  'after blanks'  ", "after blanks"},
  };
  for (const Case& c : cases) {
    TIniFile& ini = Open(std::string("[Alias]\nx=") + c.stored + "\n");
    EXPECT_EQ(ini.ReadString("Alias", "x", "ERROR"), c.read) << "stored: " << c.stored;
  }
}

TEST_F(IniFileTest, WrittenValuesReadBackAsWrittenWhateverTheirBlanks) {
  // The reader strips blanks and a pair of quotes, and takes "[k=v]" for a
  // header: a value written as it is would come back shorter, or vanish
  // into a new section. Such values are written quoted. A value that is
  // itself enclosed in quotes is how the alias page keeps outer blanks in
  // the shared file format: it is written as it is and reads without them.
  struct Case {
    const char* key;
    const char* value;
    const char* line;  // as it must appear in the file
    const char* read;  // what reading gives back
  };
  const Case cases[] = {
      {"Path", "  two blanks  ", "Path=\"  two blanks  \"", "  two blanks  "},
      {"Path", "\ttab", "Path=\"\ttab\"", "\ttab"},
      {"Quoted", "\"double\"", "Quoted=\"double\"", "double"},
      {"Quoted", "' kept '", "Quoted=' kept '", " kept "},
      {"Quoted", "'", "Quoted='", "'"},
      {"Quoted", "'a\"", "Quoted='a\"", "'a\""},
      {"[x", "]", "[x=\"]\"", "]"},
      {"[x] get", "y]", "[x] get=y]", "y]"},
      {"Plain", "a b", "Plain=a b", "a b"},
      {"Plain", "", "Plain=", ""},
  };
  for (const Case& c : cases) {
    TIniFile& ini = OpenMissing();
    ini.WriteString("Alias", c.key, c.value);
    EXPECT_EQ(ini.ReadString("Alias", c.key, "ERROR"), c.read) << c.line;
    EXPECT_NE(ini.Serialize().find(std::string(c.line) + "\n"), std::string::npos)
        << c.line << " in " << ini.Serialize();
    TIniFile& again = Reopen();
    EXPECT_EQ(again.ReadSections(), Keys{"Alias"}) << c.line;
    EXPECT_EQ(again.ReadSection("Alias"), Keys{c.key}) << c.line;
    EXPECT_EQ(again.ReadString("Alias", c.key, "ERROR"), c.read) << c.line;
    // Writing the same value again is no change.
    again.WriteString("Alias", c.key, c.value);
    EXPECT_FALSE(again.Dirty()) << c.line;
  }
}

TEST_F(IniFileTest, NewKeysFollowTheLastEntryAndNewSectionsGoAtTheEnd) {
  TIniFile& ini = Open(
      "[A]\n"
      "a1=1\n"
      "; about B\n"
      "\n"
      "[B]\n"
      "b1=1\n");
  ini.WriteString("B", "b2", "2");
  ini.WriteString("A", "a2", "2");
  ini.WriteString("C", "c1", "3");
  ini.WriteString("A", "a3", "3");
  EXPECT_EQ(ini.Serialize(),
            "[A]\n"
            "a1=1\n"
            "a2=2\n"
            "a3=3\n"
            "; about B\n"
            "\n"
            "[B]\n"
            "b1=1\n"
            "b2=2\n"
            "[C]\n"
            "c1=3\n");
  EXPECT_EQ(ini.ReadSections(), (Keys{"A", "B", "C"}));
  EXPECT_EQ(ini.ReadSection("A"), (Keys{"a1", "a2", "a3"}));
}

TEST_F(IniFileTest, ChangingAValueRewritesOnlyThatLineWithTheStoredKey) {
  TIniFile& ini = Open("[Addr]\n  My Site  =  old.example.org ; note\nOther=x\n");
  ini.WriteString("ADDR", "my site", "new.example.org");
  EXPECT_EQ(ini.Serialize(), "[Addr]\nMy Site=new.example.org\nOther=x\n");
}

TEST_F(IniFileTest, DuplicateMarksMakeDistinctKeysThatReadBackInOrder) {
  const Keys lines = {"get x", "GET X\xFE", "get x\xFE\xFE"};
  TIniFile& ini = OpenMissing();
  for (const std::string& line : lines) ini.WriteString("Job|DownLoadS", line, "1");

  TIniFile& again = Reopen();
  EXPECT_EQ(again.ReadSection("job|downloads"), lines);
  for (const std::string& line : lines) {
    EXPECT_TRUE(again.KeyExists("Job|DownLoadS", line)) << line;
  }
  again.EraseKey("Job|DownLoadS", "GET X\xFE");
  EXPECT_EQ(again.ReadSection("Job|DownLoadS"), (Keys{"get x", "get x\xFE\xFE"}));
}

TEST_F(IniFileTest, LongValuesAndLongListsAreSeenWhole) {
  const std::string value(1500, 'v');
  std::string longName(300, 'n');
  TIniFile& ini = OpenMissing();
  ini.WriteString("Alias", "Long", value + "=end");
  Keys keys;
  for (int i = 0; i < 2000; ++i) {
    keys.push_back("put file" + std::to_string(i) + ".txt");
    ini.WriteString("Job|UpLoadS", keys.back(), std::to_string(i));
  }
  // Thirty names of 300 bytes are far past what an 8 KiB list buffer holds.
  Keys sections = {"Alias", "Job|UpLoadS"};
  for (int i = 0; i < 30; ++i) {
    sections.push_back(longName + std::to_string(i));
    ini.WriteString(sections.back(), "k", "v");
  }

  TIniFile& again = Reopen();
  EXPECT_EQ(again.ReadString("Alias", "Long", ""), value + "=end");
  EXPECT_EQ(again.ReadSection("Job|UpLoadS"), keys);
  EXPECT_EQ(again.ReadString("Job|UpLoadS", keys.back(), ""), "1999");
  EXPECT_EQ(again.ReadSections(), sections);
}

TEST_F(IniFileTest, EraseKeyKeepsTheOrderOfTheOthersAndTheSectionsPlace) {
  TIniFile& ini = Open("[A]\nk1=1\nk2=2\nk3=3\n\n[B]\nx=1\n");
  ini.EraseKey("a", "K2");
  ini.WriteString("A", "k4", "4");
  EXPECT_EQ(ini.Serialize(), "[A]\nk1=1\nk3=3\nk4=4\n\n[B]\nx=1\n");
  EXPECT_FALSE(ini.KeyExists("A", "k2"));
  EXPECT_EQ(ini.ReadString("A", "k2", "NotFound"), "NotFound");
}

TEST_F(IniFileTest, EraseSectionRemovesItsLinesAndAWriteBringsItBackAtTheEnd) {
  TIniFile& ini = Open("[A]\na=1\n\n[B]\nb=1\n");
  ini.EraseSection("a");
  EXPECT_FALSE(ini.SectionExists("A"));
  EXPECT_TRUE(ini.ReadSection("A").empty());
  EXPECT_EQ(ini.Serialize(), "[B]\nb=1\n");
  ini.WriteString("A", "a", "2");
  EXPECT_EQ(ini.Serialize(), "[B]\nb=1\n[A]\na=2\n");
}

TEST_F(IniFileTest, ManyErasesInALargeStoreKeepTheRestIntact) {
  // Enough erases to make the store tidy its tombstones along the way.
  TIniFile& ini = OpenMissing();
  for (int s = 0; s < 300; ++s) {
    for (int k = 0; k < 300; ++k)
      ini.WriteInteger("S" + std::to_string(s), "k" + std::to_string(k), k);
  }
  for (int s = 0; s < 300; s += 2) ini.EraseSection("S" + std::to_string(s));
  for (int k = 0; k < 300; ++k) {
    if (k % 3 != 0) ini.EraseKey("S1", "k" + std::to_string(k));
  }
  ini.WriteInteger("S1", "k0", 42);
  ini.WriteInteger("S1", "new", 7);

  TIniFile& again = Reopen();
  Keys sections = again.ReadSections();
  ASSERT_EQ(sections.size(), 150u);
  EXPECT_EQ(sections.front(), "S1");
  EXPECT_EQ(sections.back(), "S299");
  Keys keys = again.ReadSection("S1");
  ASSERT_EQ(keys.size(), 101u);
  EXPECT_EQ(keys[1], "k3");
  EXPECT_EQ(keys.back(), "new");
  EXPECT_EQ(again.ReadInteger("S1", "k0", -1), 42);
  EXPECT_EQ(again.ReadInteger("S1", "k297", -1), 297);
  EXPECT_EQ(again.ReadInteger("S299", "k299", -1), 299);
  EXPECT_FALSE(again.SectionExists("S298"));
}

TEST_F(IniFileTest, TidyingAfterManyErasesAndRewritesKeepsEveryLineInPlace) {
  // Enough erased lines and replaced values for the store to sweep them out
  // of memory. What is left stays where it was, comments included, and a new
  // entry still goes after the section's last entry, before the comment
  // that ends the section.
  std::string store = "; head\n[A]\nfirst=1\n; between\n";
  for (int k = 0; k < 200; ++k) store += "k" + std::to_string(k) + "=" + std::to_string(k) + "\n";
  store += "last=1\n; after A\n\n[B]\nb=1\n";
  TIniFile& ini = Open(store);
  for (int k = 0; k < 200; ++k) ini.EraseKey("A", "k" + std::to_string(k));
  ini.EraseKey("A", "last");
  const std::string big(1000, 'v');
  for (int i = 0; i < 200; ++i) ini.WriteString("B", "b", big + std::to_string(i));
  ini.WriteString("A", "new", "2");
  ini.WriteString("B", "b2", "3");

  const std::string expected =
      "; head\n[A]\nfirst=1\n; between\nnew=2\n; after A\n\n[B]\nb=" + big + "199\nb2=3\n";
  EXPECT_EQ(ini.Serialize(), expected);
  EXPECT_EQ(ini.ReadSection("A"), (Keys{"first", "new"}));
  EXPECT_EQ(Reopen().Serialize(), expected);
}

TEST_F(IniFileTest, ALineOfMoreThan32MiBIsReadAndWrittenWhole) {
  // Lines this long take another way through the store's line records, in
  // the file's bytes and as rewritten text, and also as the last line.
  const std::string huge(33u << 20, 'h');
  TIniFile& ini = Open("[A]\nbig=" + huge + "\nafter=1\n[B]\nb=" + huge);
  EXPECT_EQ(ini.ReadString("A", "big", ""), huge);
  EXPECT_EQ(ini.ReadString("B", "b", ""), huge);
  ini.WriteString("A", "big", huge + "2");
  ini.WriteString("A", "after", "2");

  TIniFile& again = Reopen();
  EXPECT_TRUE(again.Serialize() == "[A]\nbig=" + huge + "2\nafter=2\n[B]\nb=" + huge);
  EXPECT_EQ(again.ReadSection("A"), (Keys{"big", "after"}));
  EXPECT_EQ(again.ReadString("A", "after", ""), "2");
}

TEST_F(IniFileTest, DuplicatesInTheFileShowTheFirstAndAreKeptVerbatim) {
  // A section that occurs again reads as one section: the later copy adds
  // the keys the first lacks, and its entries stay where they are.
  const std::string text =
      "[A]\n"
      "k=first\n"
      "K=second\n"
      "[a]\n"
      "k=third\n"
      "only=here\n";
  TIniFile& ini = Open(text);
  EXPECT_EQ(ini.ReadString("A", "k", ""), "first");
  EXPECT_EQ(ini.ReadString("A", "only", ""), "here");
  EXPECT_EQ(ini.ReadSection("A"), (Keys{"k", "only"}));
  EXPECT_EQ(ini.ReadSections(), Keys{"A"});

  ini.WriteString("A", "k", "changed");
  ini.WriteString("A", "only", "there");
  EXPECT_EQ(ini.Serialize(), "[A]\nk=changed\nK=second\n[a]\nk=third\nonly=there\n");
  // Erasing must not uncover the later copies.
  ini.EraseKey("A", "k");
  EXPECT_FALSE(ini.KeyExists("A", "k"));
  EXPECT_EQ(ini.Serialize(), "[A]\n[a]\nonly=there\n");
  ini.EraseSection("A");
  EXPECT_FALSE(ini.SectionExists("A"));
  EXPECT_EQ(ini.Serialize(), "");
}

TEST_F(IniFileTest, KeysThatLookLikeHeadersStayEntries) {
  const Keys keys = {"[x]", "[x] get y", "[x] ; y", "; not a comment"};
  TIniFile& ini = OpenMissing();
  for (const std::string& key : keys) ini.WriteString("Job|UpLoadS", key, "1");
  ini.WriteString("a]b", "k", "v");

  TIniFile& again = Reopen();
  EXPECT_EQ(again.ReadSection("Job|UpLoadS"), keys);
  EXPECT_EQ(again.ReadSections(), (Keys{"Job|UpLoadS", "a]b"}));
  EXPECT_EQ(again.ReadString("a]b", "k", ""), "v");
}

TEST_F(IniFileTest, LineBreaksAreRefusedAndLeaveTheStoreAsItWas) {
  const std::string text = "[Alias]\nx=1\n";
  const std::string cases[][3] = {
      {"Alias", "x", "1\n[Options]\nUseIni=/tmp/evil"},
      {"Alias", "y\r", "1"},
      {"Al\nias", "x", "1"},
  };
  for (const auto& c : cases) {
    TIniFile& ini = Open(text);
    try {
      ini.WriteString(c[0], c[1], c[2]);
      ADD_FAILURE() << "accepted: " << c[0] << "/" << c[1] << "/" << c[2];
    } catch (const StoreWriteError& e) {
      EXPECT_EQ(std::string(e.what()), "Unable to write to " + Path());
    }
    EXPECT_FALSE(ini.Dirty());
    EXPECT_EQ(ini.Serialize(), text);
  }
}

TEST_F(IniFileTest, ReadIntegerAndReadBoolFollowTheStoredNumber) {
  struct Case {
    const char* stored;  // nullptr: the key is missing
    int integer;         // ReadInteger with the default -99
  };
  const Case cases[] = {
      {"0x1F", 31},
      {"0X10", 16},
      {"0x0", 0},
      {"0xFFFFFFFF", -1},
      {"0x100000000", -99},
      {"0x", -99},
      {"0xG", -99},
      {"42", 42},
      {"-7", -7},
      {"+5", 5},
      {"0", 0},
      {"1", 1},
      {"2", 2},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", -99},
      {"abc", -99},
      {"12abc", -99},
      {"1 2", -99},
      {"-", -99},
      {"", -99},
      {"'12'", 12},
      {nullptr, -99},
  };
  for (const Case& c : cases) {
    TIniFile& ini = c.stored ? Open(std::string("[N]\nv=") + c.stored + "\n") : OpenMissing();
    const char* label = c.stored ? c.stored : "(missing)";
    EXPECT_EQ(ini.ReadInteger("N", "v", -99), c.integer) << label;
    // ReadBool is ReadInteger with the default as 0 or 1, then non-zero.
    const bool fallsBack = c.integer == -99;
    EXPECT_EQ(ini.ReadBool("N", "v", false), fallsBack ? false : c.integer != 0) << label;
    EXPECT_EQ(ini.ReadBool("N", "v", true), fallsBack ? true : c.integer != 0) << label;
  }
}

TEST_F(IniFileTest, IntegersAreWrittenInDecimalAndBooleansAsOneOrZero) {
  TIniFile& ini = OpenMissing();
  ini.WriteInteger("N", "neg", -12);
  ini.WriteInteger("N", "max", INT_MAX);
  ini.WriteBool("N", "yes", true);
  ini.WriteBool("N", "no", false);
  EXPECT_EQ(ini.Serialize(), "[N]\nneg=-12\nmax=2147483647\nyes=1\nno=0\n");
}

}  // namespace
}  // namespace ostrel::test
