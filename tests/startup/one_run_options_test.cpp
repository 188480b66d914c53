// --timeout= and --retries= stand for a stored option for one run: they leave
// the other arguments alone, the last one counts, and a value that is not a
// whole number is refused with its argument named, never read as 0.
#include <gtest/gtest.h>

#include "startup/connect_retries.h"
#include "startup/run_time_out.h"

namespace ostrel::test {
namespace {

using Take = std::optional<int> (*)(std::vector<std::string>&, std::string&);

TEST(OneRunOptions, TakenOutOfTheArgumentsAndChecked) {
  struct Case {
    Take take;
    std::vector<std::string> args;
    std::optional<int> value;
    std::vector<std::string> left;
    std::string error;
  } cases[] = {
      {TakeTimeOutOption, {"/R", "--timeout=30", "/J=a"}, 30, {"/R", "/J=a"}, ""},
      {TakeTimeOutOption, {"/R"}, std::nullopt, {"/R"}, ""},
      {TakeTimeOutOption, {"--timeout=5", "--timeout=0"}, 0, {}, ""},
      {TakeTimeOutOption,
       {"--timeout=2s"},
       std::nullopt,
       {},
       "ostrel: --timeout=2s: the time-out must be a whole number of seconds\n"},
      {TakeRetriesOption, {"/R", "--retries=3", "/J=a"}, 3, {"/R", "/J=a"}, ""},
      {TakeRetriesOption, {"--retries=0"}, 0, {}, ""},
      {TakeRetriesOption, {"--retries=1", "--retries=4"}, 4, {}, ""},
      // The other option is no business of this one.
      {TakeRetriesOption, {"--timeout=9"}, std::nullopt, {"--timeout=9"}, ""},
      {TakeRetriesOption,
       {"/R", "--retries=-1"},
       std::nullopt,
       {"/R"},
       "ostrel: --retries=-1: the number of retries must be a whole number from 0 up\n"},
      // A later good value does not hide a bad one.
      {TakeRetriesOption,
       {"--retries=x", "--retries=2"},
       std::nullopt,
       {},
       "ostrel: --retries=x: the number of retries must be a whole number from 0 up\n"},
      {TakeRetriesOption,
       {"--retries="},
       std::nullopt,
       {},
       "ostrel: --retries=: the number of retries must be a whole number from 0 up\n"},
      {TakeRetriesOption,
       {"--retries=2.5"},
       std::nullopt,
       {},
       "ostrel: --retries=2.5: the number of retries must be a whole number from 0 up\n"},
      {TakeRetriesOption,
       {"--retries=99999999999"},
       std::nullopt,
       {},
       "ostrel: --retries=99999999999: the number of retries must be a whole number from 0 up\n"},
  };
  for (auto& c : cases) {
    std::vector<std::string> args = c.args;
    std::string error = "stale";
    EXPECT_EQ(c.value, c.take(args, error)) << ::testing::PrintToString(c.args);
    EXPECT_EQ(c.left, args) << ::testing::PrintToString(c.args);
    EXPECT_EQ(c.error, error) << ::testing::PrintToString(c.args);
  }
}

TEST(OneRunOptions, StoredRetryValuesAsTheOptionsPageHoldsThem) {
  struct Case {
    std::string text;
    std::optional<int> retries;
    std::optional<int> delay;
  } cases[] = {
      {"", 0, 10},  // the defaults
      {" 3 ", 3, 3},
      {"0", 0, std::nullopt},  // no wait at all would hammer a server that is down
      {"300", 300, 300},
      {"301", 301, std::nullopt},
      {"-1", std::nullopt, std::nullopt},
      {"2s", std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.retries, ParseConnectRetries(c.text)) << c.text;
    EXPECT_EQ(c.delay, ParseConnectRetryDelay(c.text)) << c.text;
  }
}

}  // namespace
}  // namespace ostrel::test
