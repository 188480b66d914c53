/*
 * Converts between time_t and ISO 8601 text with the local offset. IsoTime writes local fields and
 * tm_gmtoff as ±HH:MM, ParseIsoTime accepts exactly that shape back, and ShownTime drops the
 * offset for lists.
 */
#include "record/iso_time.h"

#include <cstdio>

namespace ostrel {

std::string IsoTime(std::time_t when) {
  std::tm t{};
  localtime_r(&when, &t);
  const long offset = t.tm_gmtoff;
  // An offset of -5400 s gives 90 minutes, written as -01:30.
  const long minutes = (offset < 0 ? -offset : offset) / 60;
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", t.tm_year + 1900,
                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, offset < 0 ? '-' : '+',
                minutes / 60, minutes % 60);
  return text;
}

std::string ShownTime(const std::string& isoText) {
  std::string shown = isoText.substr(0, 19);
  if (shown.size() > 10 && shown[10] == 'T') shown[10] = ' ';
  return shown;
}

std::optional<std::time_t> ParseIsoTime(const std::string& text) {
  int y, mo, d, h, mi, s, oh, om;
  char sign;
  int used = 0;
  // %n counts the characters read and is not part of the 9 conversions, so any trailing text fails
  // the parse.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d%n", &y, &mo, &d, &h, &mi, &s,
                  &sign, &oh, &om, &used) != 9 ||
      used != static_cast<int>(text.size()) || (sign != '+' && sign != '-'))
    return std::nullopt;
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  // timegm reads the fields as UTC; removing the offset gives the instant, so 06:30+01:00 becomes
  // 05:30 UTC.
  const std::time_t asUtc = timegm(&t);
  const long offset = (oh * 60L + om) * 60L;
  return asUtc - (sign == '+' ? offset : -offset);
}

}  // namespace ostrel
