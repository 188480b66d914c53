// What the fuzz targets put in place of a person, the wall clock and the
// message log: answers come from the input, the clock stands still, and
// nothing is written to disk.
#pragma once

#include <ctime>
#include <string>
#include <utility>

#include "util/clock.h"
#include "util/dialogs.h"
#include "util/message.h"

namespace ostrel::fuzz {

class AnsweringDialogs : public Dialogs {
 public:
  std::string answer;   // what the input box and password prompt return
  bool cancel = false;  // close them with Cancel instead
  std::uint16_t ShowMessage(const MessageRequest& request) override {
    (void)request;
    return mrOk;
  }
  TextAnswer InputBox(const std::string&, const std::string&, const std::string&) override {
    return {cancel ? std::uint16_t{mrCancel} : std::uint16_t{mrOk}, answer};
  }
  TextAnswer PasswordPrompt() override {
    return {cancel ? std::uint16_t{mrCancel} : std::uint16_t{mrOk}, answer};
  }
};

class StillClock : public Clock {
 public:
  std::tm now{};
  std::tm Now() const override { return now; }
};

class NoLog : public LogAppender {
 public:
  void Append(const std::string&, const std::string&, const std::string&) override {}
};

// A local time as the C library gives one: every field within its range, the
// day of the week and of the year left for the code to work out.
template <typename Provider>
std::tm LocalTime(Provider& in) {
  std::tm t{};
  t.tm_year = in.template ConsumeIntegralInRange<int>(1 - 1900, 9999 - 1900);
  t.tm_mon = in.template ConsumeIntegralInRange<int>(0, 11);
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  t.tm_mday = in.template ConsumeIntegralInRange<int>(1, kDays[t.tm_mon]);
  t.tm_hour = in.template ConsumeIntegralInRange<int>(0, 23);
  t.tm_min = in.template ConsumeIntegralInRange<int>(0, 59);
  t.tm_sec = in.template ConsumeIntegralInRange<int>(0, 60);
  return t;
}

}  // namespace ostrel::fuzz
