// Files that are stores but look unusual (a byte-order mark, CR line ends,
// a section written twice), and files that are no store at all: the first
// must read whole and be written back as they were, the second refused
// without a byte changed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>
#include <string>
#include <vector>

#include "ini_test_fixture.h"
#include "util/errors.h"

namespace ostrel::test {
namespace {

using Keys = std::vector<std::string>;

const std::string kBom = "\xEF\xBB\xBF";

TEST_F(IniFileTest, StoresWithAByteOrderMarkOrOtherLineEndsReadWhole) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string eol;  // what the file's new lines must end with
  };
  const Case cases[] = {
      {"mark, LF", kBom + "[Options]\nRunJob=ftp\n[Addr]\nS=h\n", "\n"},
      {"mark, CR LF", kBom + "[Options]\r\nRunJob=ftp\r\n[Addr]\r\nS=h\r\n", "\r\n"},
      {"CR only", "[Options]\rRunJob=ftp\r[Addr]\rS=h\r", "\r"},
      {"mark, CR only, no last line end", kBom + "[Options]\rRunJob=ftp\r[Addr]\rS=h", "\r"},
      {"CR then CR LF", "[Options]\r\r\nRunJob=ftp\r\r\n[Addr]\r\r\nS=h\r\r\n", "\r"},
  };
  for (const Case& c : cases) {
    TIniFile& ini = Open(c.bytes);
    EXPECT_EQ(ini.ReadSections(), (Keys{"Options", "Addr"})) << c.what;
    EXPECT_EQ(ini.ReadString("Options", "RunJob", ""), "ftp") << c.what;
    EXPECT_EQ(ini.ReadString("Addr", "S", ""), "h") << c.what;
    EXPECT_EQ(ini.Serialize(), c.bytes) << c.what;

    // The first section is found, not appended a second time, and the mark
    // and line ends stay.
    ini.WriteString("Options", "AutoExit", "0");
    ini.WriteString("Options", "RunJob", "tnftp");
    const std::string out = ini.Serialize();
    EXPECT_EQ(out.rfind("[Options]"), out.find("[Options]")) << c.what << ": " << out;
    EXPECT_EQ(out.starts_with(kBom), c.bytes.starts_with(kBom)) << c.what;
    EXPECT_NE(out.find("RunJob=tnftp" + c.eol + "AutoExit=0" + c.eol), std::string::npos)
        << c.what << ": " << out;
    TIniFile& again = Reopen();
    EXPECT_EQ(again.ReadSections(), (Keys{"Options", "Addr"})) << c.what;
    EXPECT_EQ(again.ReadString("Options", "AutoExit", ""), "0") << c.what;
  }
}

TEST_F(IniFileTest, KeysOfARepeatedSectionSurviveItsRewrite) {
  // The program saves a list by erasing its section and writing back the
  // keys it read: every key it read must be among them.
  const std::string text =
      "[Scripts]\nFirst|UpLoadS=1\n\n[Addr]\nS=h\n\n[Scripts]\nSecond|DownLoadS=2\n";
  TIniFile& ini = Open(text);
  const Keys keys = ini.ReadSection("Scripts");
  ASSERT_EQ(keys, (Keys{"First|UpLoadS", "Second|DownLoadS"}));
  EXPECT_EQ(ini.ReadInteger("Scripts", "second|downloads", 0), 2);
  std::vector<std::string> values;
  for (const auto& key : keys) values.push_back(ini.ReadString("Scripts", key, ""));
  ini.EraseSection("Scripts");
  for (size_t i = 0; i < keys.size(); ++i) ini.WriteString("Scripts", keys[i], values[i]);

  TIniFile& again = Reopen();
  EXPECT_EQ(again.ReadSection("Scripts"), keys);
  EXPECT_EQ(again.ReadString("Scripts", "Second|DownLoadS", ""), "2");
  EXPECT_EQ(again.ReadSections(), (Keys{"Addr", "Scripts"}));
}

TEST_F(IniFileTest, AKeyOfALaterCopyIsChangedInPlace) {
  TIniFile& ini = Open("[Scripts]\na=1\n[Addr]\nS=h\n[Scripts]\nb=0\n");
  ini.WriteString("Scripts", "B", "2");
  ini.WriteString("Scripts", "c", "0");  // new keys join the first copy
  EXPECT_EQ(ini.Serialize(), "[Scripts]\na=1\nc=0\n[Addr]\nS=h\n[Scripts]\nb=2\n");
}

// Random bytes without a single "[": nothing in them can be a section.
std::string Garbage(size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    c = static_cast<char>(random() & 0xFF);
    if (c == '[') c = '{';
  }
  return bytes;
}

TEST_F(IniFileTest, TextWithoutSectionsIsNoStoreAndStaysUntouched) {
  const std::string cases[] = {
      Garbage(1 << 20),
      "just a note\n",
      "RunJob=ftp\nAutoExit=0\n",
      kBom + "stray=1\n",
  };
  for (const std::string& bytes : cases) {
    dir_.Write("ostrel.ini", bytes);
    try {
      TIniFile ini(Path(), &writer_);
      ADD_FAILURE() << "taken for a store: " << bytes.substr(0, 40);
    } catch (const FileIoError& e) {
      EXPECT_EQ(std::string(e.what()), Path() + " has no sections: it is not an Ostrel store.");
    }
    EXPECT_EQ(OnDisk(), bytes);
  }
  EXPECT_EQ(writer_.attempts, 0);
}

TEST_F(IniFileTest, BlankLinesCommentsOrAMarkAloneAreAnEmptyStore) {
  const std::string cases[] = {"", "\n\r\n\n", "; Ostrel store\r\n\r\n", kBom, kBom + "\n"};
  for (const std::string& bytes : cases) {
    TIniFile& ini = Open(bytes);
    EXPECT_TRUE(ini.ReadSections().empty());
    ini.WriteString("Users", "anonymous", "0");
    EXPECT_EQ(ini.ReadString("Users", "anonymous", ""), "0");
  }
}

TEST_F(IniFileTest, AFifoOrADeviceIsRefusedAtOnce) {
  ASSERT_EQ(mkfifo(dir_.File("fifo.ini").c_str(), 0600), 0);
  // Reading the FIFO would wait for a writer that never comes; the device
  // reads as empty and would be "replaced" on the first flush.
  for (const std::string& path : {dir_.File("fifo.ini"), std::string("/dev/null")}) {
    try {
      TIniFile ini(path, &writer_);
      ADD_FAILURE() << path << " taken for a store";
    } catch (const FileIoError& e) {
      EXPECT_EQ(std::string(e.what()), path + " is not a regular file: it is not an Ostrel store.");
    }
  }
}

}  // namespace
}  // namespace ostrel::test
