/*
 * Fills a RunSettings from the environment: the two switches are read straight from their
 * variables, and each number goes through ReadNumber, which reports a bad value and keeps the
 * default.
 */
#include "ftp-adapter/run_settings.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ftp-adapter/report.h"

namespace ostrel_ftp {
namespace {

void ReadNumber(const char* name, int least, int& value) {
  const char* text = std::getenv(name);
  if (!text || !*text) return;
  const std::string s = text;
  int number = 0;
  const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), number);
  // from_chars must use up the whole text: "5s" stops at the s and is refused, and "-1" parses but
  // is below least, so the default stays.
  if (err != std::errc() || end != s.data() + s.size() || number < least) {
    Report("ostrel-ftp: %s=%s is not a whole number from %d up; %d is used\n", name, text, least,
           value);
    return;
  }
  value = number;
}

}  // namespace

RunSettings ReadRunSettings() {
  RunSettings settings;
  const char* verify = std::getenv("OSTREL_VERIFY_SIZE");
  // Checking is on unless the variable is exactly "0"; unset or any other text keeps it on.
  settings.verifySize = !verify || std::string(verify) != "0";
  const char* temp = std::getenv("OSTREL_UPLOAD_TEMP_NAME");
  settings.uploadTempName = temp && std::string(temp) == "1";
  ReadNumber("OSTREL_CONNECT_RETRIES", 0, settings.connectRetries);
  ReadNumber("OSTREL_CONNECT_RETRY_DELAY", 1, settings.connectRetryDelay);
  return settings;
}

}  // namespace ostrel_ftp
