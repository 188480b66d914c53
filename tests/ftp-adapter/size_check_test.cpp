/*
 * Checks how the size check reads FTP client output and writes its queries. ReadSizeAnswer takes
 * one output line, either a SIZE reply from the plain client or, when the lftp flag is set, an
 * lftp cls line, and sorts it into a SizeAnswer kind with a byte count. SizeCommand writes the
 * matching query in each client's quoting. ReadLocalRemote and NamedTransferLine follow mget and
 * mput output so a bare byte count can be tied to a file. ReadTransferLog and TransferSeconds read
 * lftp's transfer log and turn a rate into a duration.
 */
#include "ftp-adapter/size_check.h"

#include <gtest/gtest.h>

namespace ostrel_ftp {
namespace {

TEST(SizeCheck, ReadsTheServersAnswer) {
  struct Case {
    const char* line;
    bool lftp;
    SizeAnswer::Kind kind;
    std::uint64_t bytes;
  };
  // None means the line is not an answer yet, as with a 213- continuation or unrelated output; a
  // 213 without a lone number, or a 550, is Refused; 500 and 502 are Unsupported; an lftp line
  // needs a name after its number.
  const Case cases[] = {
      {"213 1500", false, SizeAnswer::Size, 1500},
      {"213 0", false, SizeAnswer::Size, 0},
      {"213-1500", false, SizeAnswer::None, 0},  // a multi-line reply goes on
      {"213 1500 bytes", false, SizeAnswer::Refused, 0},
      {"213 ", false, SizeAnswer::Refused, 0},
      {"500 Unknown command SIZE", false, SizeAnswer::Unsupported, 0},
      {"502 Command not implemented", false, SizeAnswer::Unsupported, 0},
      {"550 /x is not retrievable.", false, SizeAnswer::Refused, 0},
      {"Connected to 127.0.0.1.", false, SizeAnswer::None, 0},
      {"    1500 a.bin", true, SizeAnswer::Size, 1500},
      {"18446744073709551615 big", true, SizeAnswer::None, 0},  // more digits than a size has
      {"1500 a b.bin", true, SizeAnswer::Size, 1500},
      {"cls: Access failed: 550 /x", true, SizeAnswer::None, 0},
      {"1500", true, SizeAnswer::None, 0},
  };
  for (const Case& c : cases) {
    SizeAnswer a = ReadSizeAnswer(c.line, c.lftp);
    EXPECT_EQ(a.kind, c.kind) << c.line;
    // bytes stays 0 for every kind but Size.
    EXPECT_EQ(a.bytes, c.bytes) << c.line;
  }
}

TEST(SizeCheck, AsksInEachClientsWords) {
  // The plain client gets a quoted SIZE with backslash escapes; lftp gets cls in bytes, with "--"
  // so a name starting with "-" is not an option, and the name in double quotes with its inner
  // quote escaped.
  EXPECT_EQ(SizeCommand("a b\"c", false), "quote SIZE a\\ b\\\"c\n");
  EXPECT_EQ(SizeCommand("/a b\"c", true), "cls -s --block-size=1 -- \"/a b\\\"c\"\n");
  // The server's size comes first in the message, then the local one.
  EXPECT_EQ(SizeMismatch("a.bin", 1500, 3000), "a.bin: 1500 bytes on the server, 3000 bytes here");
}

TEST(SizeCheck, ReadsTheNamesOfEachFileOfMputAndMget) {
  struct Case {
    const char* line;
    const char* local;  // nullptr: not such a line
    const char* remote;
  };
  // In the third case the split that gives equal local and remote names is the one taken, not the
  // first " remote: "; an empty local name is no such line.
  const Case cases[] = {
      {"local: a.bin remote: a.bin", "a.bin", "a.bin"},
      {"local: b.bin remote: a.bin", "b.bin", "a.bin"},
      {"local: x remote: y remote: x remote: y", "x remote: y", "x remote: y"},
      {"local: a b remote: a b", "a b", "a b"},
      {"local:  remote: x", nullptr, nullptr},
      {"226 Transfer complete.", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    auto file = ReadLocalRemote(c.line);
    ASSERT_EQ(file.has_value(), c.local != nullptr) << c.line;
    if (!file) continue;
    EXPECT_EQ(file->local, c.local) << c.line;
    EXPECT_EQ(file->remote, c.remote) << c.line;
  }
}

// inetutils-ftp says only "N bytes sent in ..."; the line shown names the
// file, in the direction the client says it went.
TEST(SizeCheck, NamesTheFileOfABytesLine) {
  const MovedFile file{"here/a.bin", "/up/a.bin"};
  struct Case {
    const char* line;
    const char* shown;  // nullptr: not such a line
  };
  // "sent" shows local -> remote and "received" remote -> local; a line must start with a count
  // followed by " bytes sent" or " bytes received", so "sentinel" and a missing count are refused.
  const Case cases[] = {
      {"5000 bytes sent in 5.3e-05 seconds (90 Mbytes/s)",
       "here/a.bin -> /up/a.bin: 5000 bytes sent in 5.3e-05 seconds (90 Mbytes/s)"},
      {"0 bytes received in 0.00 seconds (0.00 Kbytes/s)",
       "/up/a.bin -> here/a.bin: 0 bytes received in 0.00 seconds (0.00 Kbytes/s)"},
      {"226 Transfer complete.", nullptr},
      {"bytes sent in 1 seconds", nullptr},
      {"12 bytes sentinel", nullptr},
      {"local: a.bin remote: a.bin", nullptr},
  };
  for (const Case& c : cases) {
    auto shown = NamedTransferLine(c.line, file);
    ASSERT_EQ(shown.has_value(), c.shown != nullptr) << c.line;
    if (shown) {
      EXPECT_EQ(*shown, c.shown);
    }
  }
}

// An upload has the local path on the left and a URL on the right; the remote path is
// percent-decoded with user, host and port dropped, and bytes is the range end minus its start,
// here 3000 - 0.
TEST(SizeCheck, ReadsLftpsTransferLog) {
  auto up = ReadTransferLog(
      "2026-12-13 16:23:18 /tmp/l/a b.bin -> ftp://u@127.0.0.1:2121/d/a%20b.bin 0-3000 51.8 "
      "KiB/s");
  ASSERT_TRUE(up);
  EXPECT_TRUE(up->upload);
  EXPECT_EQ(up->file.local, "/tmp/l/a b.bin");
  EXPECT_EQ(up->file.remote, "/d/a b.bin");
  EXPECT_EQ(up->bytes, 3000u);
  EXPECT_EQ(up->rate, "51.8 KiB/s");

  auto down = ReadTransferLog(
      "2026-12-13 16:23:18 sftp://u@h:22/x.bin -> /tmp/l/x.bin 100-1600 1.30 MiB/s");
  ASSERT_TRUE(down);
  EXPECT_FALSE(down->upload);
  EXPECT_EQ(down->file.local, "/tmp/l/x.bin");
  EXPECT_EQ(down->file.remote, "/x.bin");
  // 1600 - 100 gives the 1500 bytes of this download.
  EXPECT_EQ(down->bytes, 1500u);

  // Refused: an empty line, a log with no URL on either side, a range whose end is below its
  // start, and a range that is not numbers.
  for (const char* bad : {"", "2026-12-13 16:23:18 /a -> /b 0-1 1 B/s",
                          "2026-12-13 16:23:18 /a -> ftp://h/a 9-1 1 B/s",
                          "2026-12-13 16:23:18 /a -> ftp://h/a x 1 B/s"})
    EXPECT_FALSE(ReadTransferLog(bad)) << bad;
}

TEST(SizeCheck, TimeOfATransferFromItsRate) {
  // Seconds are bytes over the rate times its unit: 2048 / (1 × 1024) = 2, 3 MiB / 1.5 MiB = 2, 10
  // / 5 = 2; an empty or wordy rate, a zero rate and the decimal unit KB are refused.
  EXPECT_DOUBLE_EQ(*TransferSeconds(2048, "1.00 KiB/s"), 2.0);
  EXPECT_DOUBLE_EQ(*TransferSeconds(3 * 1024 * 1024, "1.50 MiB/s"), 2.0);
  EXPECT_DOUBLE_EQ(*TransferSeconds(10, "5 B/s"), 2.0);
  for (const char* bad : {"", "fast", "0 B/s", "1.0 KB/s"})
    EXPECT_FALSE(TransferSeconds(1, bad)) << bad;
}

}  // namespace
}  // namespace ostrel_ftp
