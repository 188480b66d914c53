// Date aliases: the date-time pattern language that <DATE,...> references use,
// and the "#Y" / "#W" shorthands for the day of the year and of the week.
//
// Pattern letters work in any letter case. Locale-dependent pieces (names,
// short date, long time, eras, am/pm strings) come from the C library's
// LC_TIME locale; the date and time separators are always '/' and ':'.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace ostrel {

// Formats `when` by the pattern language: c, d..dddddd, e/ee, g/gg, m..mmmm
// (minutes right after an hour token), yy/yyyy, h/hh (12-hour when an am/pm
// token follows), n/nn, s/ss, t/tt, am/pm, a/p, ampm, quoted text; any other
// character is copied. Only the date and time fields of `when` are read.
std::string FormatDateTime(std::string_view pattern, const std::tm& when);

// What a date alias inserts: every "#Y" outside quotes becomes the day of the
// year as three digits, every "#W" outside quotes the day of the week (1 for
// Sunday), and the result is formatted by FormatDateTime.
std::string FormatDateAlias(std::string_view pattern, const std::tm& now);

}  // namespace ostrel
