// What the store's [Options] tell ostrel-ftp through its environment, and
// --retries standing for ConnectRetries for one run.
#include <gtest/gtest.h>

#include "script/ftp_program.h"
#include "support/temp_dir.h"

namespace ostrel::test {
namespace {

TEST(FtpProgramEnvironment, FromTheStoreAndTheRun) {
  struct Case {
    std::string options;
    std::optional<int> retries;
    std::vector<std::string> settings;
  } cases[] = {
      {"", std::nullopt, {}},
      {"VerifySize=1\nUploadTempName=0\n", std::nullopt, {}},
      {"VerifySize=0\nUploadTempName=1\n",
       std::nullopt,
       {"OSTREL_VERIFY_SIZE=0", "OSTREL_UPLOAD_TEMP_NAME=1"}},
      {"ConnectRetries= 3 \nConnectRetryDelay=1\n",
       std::nullopt,
       {"OSTREL_CONNECT_RETRIES=3", "OSTREL_CONNECT_RETRY_DELAY=1"}},
      // The run's --retries wins over the store's, and stands alone without it.
      {"ConnectRetries=3\nConnectRetryDelay=1\n",
       0,
       {"OSTREL_CONNECT_RETRY_DELAY=1", "OSTREL_CONNECT_RETRIES=0"}},
      {"", 2, {"OSTREL_CONNECT_RETRIES=2"}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("ostrel.ini", "[Options]\n" + c.options);
    TIniFile store(dir.File("ostrel.ini"));
    EXPECT_EQ(c.settings, FtpProgramEnvironment(store, c.retries)) << c.options;
  }
}

}  // namespace
}  // namespace ostrel::test
