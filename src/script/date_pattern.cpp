// The date-time pattern language of date aliases, over the C library's
// LC_TIME locale.
#include "script/date_pattern.h"

#include <langinfo.h>

#include <cstdio>

#include "util/strbox.h"

namespace ostrel {
namespace {

char Up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Days since 1970-01-01 of a proleptic Gregorian date; only differences and
// the weekday are used, so the epoch does not matter.
long DaysFromCivil(long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

long DaysOf(const std::tm& t) {
  return DaysFromCivil(t.tm_year + 1900L, static_cast<unsigned>(t.tm_mon + 1),
                       static_cast<unsigned>(t.tm_mday));
}

// The clock hands over a broken-down time whose weekday and day of year may
// not have been filled in; names and #W must not depend on that.
std::tm Normalised(const std::tm& when) {
  std::tm t = when;
  long days = DaysOf(t);
  t.tm_wday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  std::tm jan1 = t;
  jan1.tm_mon = 0;
  jan1.tm_mday = 1;
  t.tm_yday = static_cast<int>(days - DaysOf(jan1));
  return t;
}

std::string Strftime(const char* format, const std::tm& t) {
  char buf[256];
  std::size_t n = std::strftime(buf, sizeof buf, format, &t);
  return std::string(buf, n);
}

std::string Number(long value, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*ld", digits, value);
  return buf;
}

std::string ShortDate(const std::tm& t) { return Strftime("%x", t); }
std::string LongTime(const std::tm& t) { return Strftime("%X", t); }

// The C library has no long date format; this is the usual written form,
// with the locale's names.
std::string LongDate(const std::tm& t) {
  return Strftime("%A, %B ", t) + std::to_string(t.tm_mday) + Strftime(", %Y", t);
}

// The locale's time format without its seconds.
std::string ShortTime(const std::tm& t) {
  std::string fmt = nl_langinfo(T_FMT);
  fmt = ReplaceCount(fmt, "%r", nl_langinfo(T_FMT_AMPM), 999, 1);
  fmt = ReplaceCount(fmt, "%T", "%H:%M:%S", 999, 1);
  fmt = ReplaceCount(fmt, ":%S", "", 999, 1);
  if (fmt.empty()) fmt = "%H:%M";
  return Strftime(fmt.c_str(), t);
}

bool LocaleHasEras() {
  const char* era = nl_langinfo(ERA);
  return era != nullptr && *era != '\0';
}

bool HasPrefixText(std::string_view text, std::size_t at, std::string_view prefix) {
  return text.size() - at >= prefix.size() && SameText(text.substr(at, prefix.size()), prefix);
}

// Length of the am/pm token at `at` (5 "am/pm", 3 "a/p", 4 "ampm"), or 0.
std::size_t AmPmTokenAt(std::string_view p, std::size_t at) {
  if (HasPrefixText(p, at, "am/pm")) return 5;
  if (HasPrefixText(p, at, "a/p")) return 3;
  if (HasPrefixText(p, at, "ampm")) return 4;
  return 0;
}

// An hour token uses the 12-hour clock when an am/pm token follows it
// anywhere later in the pattern, quoted text excepted.
bool AmPmFollows(std::string_view p, std::size_t from) {
  for (std::size_t i = from; i < p.size(); ++i) {
    if (p[i] == '"' || p[i] == '\'') {
      std::size_t close = p.find(p[i], i + 1);
      if (close == std::string_view::npos) return false;
      i = close;
    } else if (AmPmTokenAt(p, i) != 0) {
      return true;
    }
  }
  return false;
}

std::size_t RunLength(std::string_view p, std::size_t at) {
  char c = Up(p[at]);
  std::size_t n = 1;
  while (at + n < p.size() && Up(p[at + n]) == c) ++n;
  return n;
}

// Replaces each unquoted occurrence of token (any case) by value.
std::string ReplaceUnquoted(std::string pattern, std::string_view token, const std::string& value) {
  std::size_t from = 0;
  for (;;) {
    std::size_t at = std::string::npos;
    for (std::size_t i = from; i + token.size() <= pattern.size(); ++i) {
      if (HasPrefixText(pattern, i, token)) {
        at = i;
        break;
      }
    }
    if (at == std::string::npos) return pattern;
    int first = static_cast<int>(at) + 1;
    int last = first + static_cast<int>(token.size()) - 1;
    if (InsideDelims(pattern, '"', '"', first, last) ||
        InsideDelims(pattern, '\'', '\'', first, last)) {
      from = at + 1;
      continue;
    }
    pattern.replace(at, token.size(), value);
    from = at + value.size();
  }
}

}  // namespace

std::string FormatDateTime(std::string_view p, const std::tm& when) {
  const std::tm t = Normalised(when);
  std::string out;
  char lastToken = 0;
  std::size_t i = 0;
  while (i < p.size()) {
    char token = Up(p[i]);
    if (token >= 'A' && token <= 'Z') {
      // "hh:mm" means minutes: an m right after an hour token is a minute.
      if (token == 'M' && lastToken == 'H') token = 'N';
      lastToken = token;
    }
    std::size_t count = 1;
    switch (token) {
      case 'Y':
        count = RunLength(p, i);
        out += count <= 2 ? Number((t.tm_year + 1900) % 100, 2) : Number(t.tm_year + 1900, 4);
        break;
      case 'M':
        count = RunLength(p, i);
        if (count <= 2) {
          out += Number(t.tm_mon + 1, count == 1 ? 1 : 2);
        } else {
          out += Strftime(count == 3 ? "%b" : "%B", t);
        }
        break;
      case 'N':
        count = RunLength(p, i);
        out += Number(t.tm_min, count == 1 ? 1 : 2);
        break;
      case 'D':
        count = RunLength(p, i);
        switch (count) {
          case 1:
          case 2:
            out += Number(t.tm_mday, static_cast<int>(count));
            break;
          case 3:
            out += Strftime("%a", t);
            break;
          case 4:
            out += Strftime("%A", t);
            break;
          case 5:
            out += ShortDate(t);
            break;
          default:
            out += LongDate(t);
        }
        break;
      case 'H': {
        count = RunLength(p, i);
        int hour = t.tm_hour;
        if (AmPmFollows(p, i + count)) {
          hour %= 12;
          if (hour == 0) hour = 12;
        }
        out += Number(hour, count == 1 ? 1 : 2);
        break;
      }
      case 'S':
        count = RunLength(p, i);
        out += Number(t.tm_sec, count == 1 ? 1 : 2);
        break;
      case 'T':
        count = RunLength(p, i);
        out += count == 1 ? ShortTime(t) : LongTime(t);
        break;
      case 'C':
        out += ShortDate(t);
        if (t.tm_hour != 0 || t.tm_min != 0 || t.tm_sec != 0) out += " " + LongTime(t);
        break;
      case 'E':
        count = RunLength(p, i);
        if (LocaleHasEras()) {
          std::string year = Strftime("%Ey", t);
          out += count >= 2 && year.size() < 2 ? "0" + year : year;
        } else {
          out += Number(t.tm_year + 1900, count == 1 ? 1 : 2);
        }
        break;
      case 'G':
        count = RunLength(p, i);
        if (LocaleHasEras()) out += Strftime("%EC", t);
        break;
      case 'A':
        count = AmPmTokenAt(p, i);
        if (count == 5) {
          out.append(p.substr(t.tm_hour < 12 ? i : i + 3, 2));  // letter case as written
        } else if (count == 3) {
          out += p[t.tm_hour < 12 ? i : i + 2];
        } else if (count == 4) {
          out += nl_langinfo(t.tm_hour < 12 ? AM_STR : PM_STR);
        } else {
          count = 1;
          out += p[i];
        }
        break;
      case '/':
        out += '/';
        break;
      case ':':
        out += ':';
        break;
      case '"':
      case '\'': {
        std::size_t close = p.find(p[i], i + 1);
        if (close == std::string_view::npos) close = p.size();
        out.append(p.substr(i + 1, close - i - 1));
        count = close < p.size() ? close - i + 1 : close - i;
        break;
      }
      default:
        out += p[i];
    }
    i += count;
  }
  return out;
}

std::string FormatDateAlias(std::string_view pattern, const std::tm& now) {
  const std::tm t = Normalised(now);
  std::string text(pattern);
  text = ReplaceUnquoted(std::move(text), "#Y", Number(t.tm_yday + 1, 3));
  text = ReplaceUnquoted(std::move(text), "#W", Number(t.tm_wday + 1, 1));
  return FormatDateTime(text, t);
}

}  // namespace ostrel
