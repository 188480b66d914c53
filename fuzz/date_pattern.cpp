// Date patterns as a person types them into a <DATE,...> alias: any text,
// any local time. Formatting never fails, and text without pattern letters,
// quotes or "#" shorthands comes out as it was written.
#include "script/date_pattern.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::tm when = ostrel::fuzz::LocalTime(in);
  const std::string pattern = in.ConsumeRemainingBytesAsString();

  const std::string formatted = ostrel::FormatDateTime(pattern, when);
  const std::string alias = ostrel::FormatDateAlias(pattern, when);

  bool plain = pattern.find('#') == std::string::npos;
  for (char c : pattern) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '"' || c == '\'') plain = false;
  }
  if (plain && (formatted != pattern || alias != pattern)) {
    std::fprintf(stderr, "plain text changed: [%s] -> [%s] / [%s]\n", pattern.c_str(),
                 formatted.c_str(), alias.c_str());
    std::abort();
  }
  return 0;
}
