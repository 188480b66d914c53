// Stores written elsewhere: Windows line ends and bytes, hand edits and
// damage. What the layer does not change it writes back byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ini_test_fixture.h"
#include "util/errors.h"

namespace ostrel::test {
namespace {

using Keys = std::vector<std::string>;

// The reads below expect \xFD in the Query value and in the put key to come back as "=", while
// \xFE in GET X is kept as it is. The comment and blank lines survive a write unchanged.
const std::string kWindowsStore =
    "; Ostrel store\r\n"
    "\r\n"
    "[Options]\r\n"
    "AutoExit=0\r\n"
    "Config = 1,1\r\n"
    "\r\n"
    "[ADDR]\r\n"
    "My Site=ftp.example.org\r\n"
    "Other=other.example.org\r\n"
    "\r\n"
    "[Alias]\r\n"
    "Greeting=' hello '\r\n"
    "Query=\"a\xFD"
    "b\"\r\n"
    "\r\n"
    "[Backup|UpLoadMy Site]\r\n"
    "put a\xFD"
    "b=1\r\n"
    "get x=1\r\n"
    "GET X\xFE=1\r\n";

// Replaces only the first occurrence, and returns the text unchanged when from is absent.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST_F(IniFileTest, WindowsStoreReadsAsWritten) {
  TIniFile& ini = Open(kWindowsStore);
  // Section names keep their written case, but lookups ignore case and trim the spaces round "=".
  // Quotes round a value are stripped and the spaces inside them kept.
  EXPECT_EQ(ini.ReadSections(), (Keys{"Options", "ADDR", "Alias", "Backup|UpLoadMy Site"}));
  EXPECT_EQ(ini.ReadString("addr", "my site", ""), "ftp.example.org");
  EXPECT_EQ(ini.ReadString("Options", "config", ""), "1,1");
  EXPECT_EQ(ini.ReadString("Alias", "Greeting", ""), " hello ");
  EXPECT_EQ(ini.ReadString("Alias", "Query", ""), "a=b");
  // "get x" and "GET X\xFE" stay two separate keys.
  EXPECT_EQ(ini.ReadSection("backup|uploadmy site"), (Keys{"put a=b", "get x", "GET X\xFE"}));
  // With nothing changed, Serialize gives back the file byte for byte.
  EXPECT_EQ(ini.Serialize(), kWindowsStore);
}

TEST_F(IniFileTest, WindowsStoreChangesOnlyTheChangedEntriesAndStaysCrLf) {
  TIniFile& ini = Open(kWindowsStore);
  ini.WriteString("Addr", "My Site", "new.example.org");
  // A new key goes after its section's last entry, before the blank line, and a new section goes
  // at the end. Both take CRLF from the file, and Flush makes exactly one write.
  ini.WriteString("Options", "DeleteScript", "1");
  ini.WriteString("Parms", "-s:<ScriptFile>", "1");
  ini.Flush();

  std::string expected = kWindowsStore;
  expected = Replace(expected, "My Site=ftp.example.org\r\n", "My Site=new.example.org\r\n");
  expected = Replace(expected, "Config = 1,1\r\n", "Config = 1,1\r\nDeleteScript=1\r\n");
  expected += "[Parms]\r\n-s:<ScriptFile>=1\r\n";
  ASSERT_EQ(writer_.writes.size(), 1u);
  EXPECT_EQ(writer_.writes[0].bytes, expected);
}

TEST_F(IniFileTest, LineEndsOfNewLinesFollowTheFile) {
  struct Case {
    std::string before;
    std::string after;  // once [A] y=2 is written
  };
  const Case cases[] = {
      {"", "[A]\ny=2\n"},
      {"[A]\nx=1\n", "[A]\nx=1\ny=2\n"},
      {"[A]\r\nx=1\r\n", "[A]\r\nx=1\r\ny=2\r\n"},
      // The first line end decides for new lines; old lines keep their own.
      {"; made by hand\r\n[A]\nx=1\n", "; made by hand\r\n[A]\nx=1\ny=2\r\n"},
      // A last line without a line end gets one before anything follows it.
      {"[A]\r\nx=1", "[A]\r\nx=1\r\ny=2\r\n"},
      {"[A]\nx=1\n; end", "[A]\nx=1\ny=2\n; end"},
      {"[B]\nx=1", "[B]\nx=1\n[A]\ny=2\n"},
      {"[A]", "[A]\ny=2\n"},
  };
  for (const Case& c : cases) {
    // A missing store opens empty, so it serializes as "" before the write and as a fresh [A]
    // after it.
    TIniFile& ini = c.before.empty() ? OpenMissing() : Open(c.before);
    EXPECT_EQ(ini.Serialize(), c.before);
    ini.WriteString("A", "y", "2");
    EXPECT_EQ(ini.Serialize(), c.after) << "before: " << c.before;
  }
}

TEST_F(IniFileTest, ChangingTheUnterminatedLastLineKeepsItUnterminated) {
  // Changing the value of the last line keeps it without a line end, since nothing follows it.
  TIniFile& ini = Open("[A]\r\nx=1");
  ini.WriteString("A", "x", "2");
  EXPECT_EQ(ini.Serialize(), "[A]\r\nx=2");
}

TEST_F(IniFileTest, DamagedStoresLoadAndKeepWhatCannotBeParsed) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string bytes;
    // One value the layer must still see, or an empty section for none.
    std::string section, key, value;
  };
  const std::string megabyte(1 << 20, 'x');
  // Each damaged store must load, serialize unchanged, still yield its named value, and accept a
  // new section.
  const Case cases[] = {
      {"NUL bytes", "[Op\0tions]\nke\0y = va\0lue\n\0\0\0\n"s, "Op\0tions"s, "ke\0y"s, "va\0lue"s},
      {"lines without =", "[A]\njust text\nk=v\n   \n", "A", "k", "v"},
      {"text before the first section", "stray=1\nnoise\n[A]\nk=v\n", "A", "k", "v"},
      {"header never closed", "[broken\nk=v\n[A]\nj=w\n", "A", "j", "w"},
      {"megabyte line", "[A]\n" + megabyte + "\nk=v", "A", "k", "v"},
      {"megabyte value", "[A]\nbig=" + megabyte + "\n", "A", "big", megabyte},
      {"invalid UTF-8", "[\xC3\x28]\n\xFF\xFE=\x80\x81\n", "\xC3\x28", "\xFF\xFE", "\x80\x81"},
      {"only line ends", "\n\r\n\n", "", "", ""},
      {"empty key", "[A]\n=v\n", "A", "", "v"},
  };
  for (const Case& c : cases) {
    TIniFile& ini = Open(c.bytes);
    EXPECT_EQ(ini.Serialize(), c.bytes) << c.what;
    // "only line ends" has no entry to look up, so that case checks serialization only.
    if (!c.section.empty()) {
      EXPECT_EQ(ini.ReadString(c.section, c.key, "NotFound"), c.value) << c.what;
    }
    ini.WriteString("Fresh", "k", "v");
    // A last byte that is not '\n' gets a "\n" before [Fresh], and the new lines end in "\n"
    // because that is each file's first line end.
    const std::string eol = c.bytes.back() == '\n' ? "" : "\n";
    EXPECT_EQ(ini.Serialize(), c.bytes + eol + "[Fresh]\nk=v\n") << c.what;
  }
}

TEST_F(IniFileTest, TextBeforeTheFirstSectionIsNoEntry) {
  // stray=1 above any header belongs to no section, not even one named "".
  TIniFile& ini = Open("stray=1\n[A]\nk=v\n");
  EXPECT_EQ(ini.ReadSections(), Keys{"A"});
  EXPECT_EQ(ini.ReadString("", "stray", "NotFound"), "NotFound");
}

// A directory path opens but cannot be read, so the constructor throws FileIoError instead of
// starting an empty store.
TEST_F(IniFileTest, AStoreThatExistsButCannotBeReadIsAnErrorNotAnEmptyStore) {
  // A directory opens but does not read, whoever runs the test (root included).
  EXPECT_THROW(TIniFile(dir_.path(), &writer_), FileIoError);
}

}  // namespace
}  // namespace ostrel::test
