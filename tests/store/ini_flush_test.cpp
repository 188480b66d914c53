// When changes reach the disk: once per flush, only when there are changes,
// and never at the price of the previous file.
#include <gtest/gtest.h>

#include <string>

#include "ini_test_fixture.h"
#include "util/errors.h"

namespace ostrel::test {
namespace {

const std::string kStore = "[Options]\nAutoExit=0\n\n[Addr]\nMy site=ftp.example.org\n";

TEST_F(IniFileTest, NothingIsWrittenWithoutAChange) {
  TIniFile& ini = Open(kStore);
  ini.WriteString("Options", "AutoExit", "0");  // the value it already has
  ini.WriteString("options", "autoexit", "0");
  ini.EraseSection("Missing");
  ini.EraseKey("Addr", "Missing");
  ini.EraseKey("Missing", "Missing");
  EXPECT_FALSE(ini.Dirty());
  ini.Flush();
  EXPECT_EQ(writer_.attempts, 0);
  EXPECT_EQ(ini.WriteCount(), 0);
}

TEST_F(IniFileTest, ASectionRewrittenAsItWasIsNotWrittenAgain) {
  // Saving the users or the job selection erases a section and writes it back;
  // when it comes back the same, the file on disk is already right.
  TIniFile& ini = Open(kStore);
  ini.EraseSection("Addr");
  ini.WriteString("Addr", "My site", "ftp.example.org");
  EXPECT_EQ(ini.Serialize(),
            kStore.substr(0, kStore.find("[Addr]")) + "[Addr]\nMy site=ftp.example.org\n");
  ini.Flush();
  EXPECT_FALSE(ini.Dirty());
  EXPECT_EQ(writer_.attempts, 0);
  ini.WriteString("Addr", "My site", "ftp.example.net");
  ini.Flush();
  EXPECT_EQ(writer_.attempts, 1);
}

TEST_F(IniFileTest, ChangesAfterAFlushBuildOnWhatWasWritten) {
  // After a flush the store works from the bytes it wrote: a later flush
  // writes every line where it now is, and nothing when the changes were
  // undone. A last line without a line end has one only while a line
  // follows it.
  TIniFile& ini = Open("[A]\r\na=1\r\n[B]\r\nb=1");
  ini.WriteString("A", "a", "2");
  ini.WriteString("B", "c", "3");
  ini.Flush();
  ASSERT_EQ(writer_.writes.size(), 1u);
  EXPECT_EQ(writer_.writes.back().bytes, "[A]\r\na=2\r\n[B]\r\nb=1\r\nc=3\r\n");

  ini.WriteString("A", "a", "1");
  ini.WriteString("A", "a", "2");
  ini.Flush();
  EXPECT_EQ(writer_.writes.size(), 1u);

  ini.EraseKey("B", "c");
  ini.WriteString("A", "x", "4");
  ini.Flush();
  ASSERT_EQ(writer_.writes.size(), 2u);
  EXPECT_EQ(writer_.writes.back().bytes, "[A]\r\na=2\r\nx=4\r\n[B]\r\nb=1");
  EXPECT_EQ(ini.ReadString("A", "x", ""), "4");
}

TEST_F(IniFileTest, OneFlushWritesEveryChangeOnce) {
  TIniFile& ini = Open(kStore);
  for (int i = 0; i < 1000; ++i)
    ini.WriteInteger("Job|UpLoadMy site", "put " + std::to_string(i), i);
  ini.EraseKey("Job|UpLoadMy site", "put 7");
  ini.EraseSection("Options");
  ini.WriteBool("Options", "AutoExit", true);
  EXPECT_TRUE(ini.Dirty());
  EXPECT_EQ(writer_.attempts, 0) << "changes must wait for the flush";

  ini.Flush();
  ini.Flush();
  ASSERT_EQ(writer_.writes.size(), 1u);
  EXPECT_EQ(writer_.writes[0].path, Path());
  EXPECT_EQ(writer_.writes[0].bytes, ini.Serialize());
  EXPECT_EQ(ini.WriteCount(), 1);
  EXPECT_FALSE(ini.Dirty());

  ini.WriteString("Addr", "My site", "new.example.org");
  ini.Flush();
  EXPECT_EQ(writer_.writes.size(), 2u);
  EXPECT_EQ(ini.WriteCount(), 2);
}

TEST_F(IniFileTest, AFailedWriteKeepsTheOldFileAndTheChangesPending) {
  TIniFile& ini = Open(kStore);
  ini.WriteString("Addr", "My site", "new.example.org");
  writer_.failing = true;
  try {
    ini.Flush();
    FAIL() << "the failed write was not reported";
  } catch (const StoreWriteError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + Path());
    EXPECT_EQ(e.file(), Path());
  }
  EXPECT_TRUE(ini.Dirty());
  EXPECT_EQ(ini.WriteCount(), 0);
  EXPECT_EQ(OnDisk(), kStore);
  EXPECT_EQ(ini.ReadString("Addr", "My site", ""), "new.example.org");

  // Once space is free again, the same flush saves what was pending.
  writer_.failing = false;
  ini.WriteString("Addr", "Second", "two.example.org");
  ini.Flush();
  ASSERT_EQ(writer_.writes.size(), 1u);
  EXPECT_EQ(writer_.writes[0].bytes,
            "[Options]\nAutoExit=0\n\n[Addr]\nMy site=new.example.org\nSecond=two.example.org\n");
  EXPECT_FALSE(ini.Dirty());
  EXPECT_EQ(ini.WriteCount(), 1);
}

TEST_F(IniFileTest, AMissingStoreIsEmptyUntilTheFirstFlushCreatesIt) {
  TIniFile& ini = OpenMissing();
  EXPECT_TRUE(ini.ReadSections().empty());
  EXPECT_EQ(ini.FileName(), Path());
  ini.Flush();
  EXPECT_EQ(writer_.attempts, 0);
  ini.WriteString("Users", "anonymous", "0");
  ini.Flush();
  ASSERT_EQ(writer_.writes.size(), 1u);
  EXPECT_EQ(writer_.writes[0].bytes, "[Users]\nanonymous=0\n");
}

TEST_F(IniFileTest, TheDefaultWriterSavesToDisk) {
  {
    TIniFile ini(Path());
    ini.WriteString("Addr", "My site", "ftp.example.org");
    ini.Flush();
    EXPECT_EQ(ini.WriteCount(), 1);
  }
  EXPECT_EQ(OnDisk(), "[Addr]\nMy site=ftp.example.org\n");
  TIniFile again(Path());
  EXPECT_EQ(again.ReadString("Addr", "My site", ""), "ftp.example.org");
}

}  // namespace
}  // namespace ostrel::test
