/*
 * Builds the question that asks the server for a moved file's size and reads the answer, for lftp
 * or for a plain client, so a transfer can be checked as whole. It also picks file names and byte
 * counts out of client output and lftp's transfer log: the "local: L remote: R" lines, bare "N
 * bytes sent/received" lines, and log lines whose range and rate give the bytes and, through
 * TransferSeconds, the time taken. The helpers at the top read unsigned decimal numbers and decode
 * the path of a URL.
 */
#include "ftp-adapter/size_check.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

#include "ftp-adapter/client_output.h"
#include "ftp-adapter/lftp_script.h"
#include "ftp-adapter/plain_script.h"

namespace ostrel_ftp {
namespace {

// The digits at text[at...] as a number; nullopt without any, or too many.
std::optional<std::uint64_t> Number(const std::string& text, size_t& at) {
  size_t start = at;
  std::uint64_t value = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
    // Nineteen digits always fit in 64 bits, so a twentieth is refused before the value can wrap.
    if (at - start >= 19) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(text[at++] - '0');
  }
  // With no digit, at is left where it started.
  if (at == start) return std::nullopt;
  return value;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string PercentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    int hi = -1, lo = -1;
    // A '%' is only decoded when two hex digits follow it inside text; "a%20b" gives "a b", while
    // "50%" or "%zz" stay as they are.
    if (text[i] == '%' && i + 2 < text.size() && (hi = HexDigit(text[i + 1])) >= 0 &&
        (lo = HexDigit(text[i + 2])) >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool IsUrl(const std::string& text) { return text.find("://") != std::string::npos; }

// The path of "SCHEME://[USER@]HOST[:PORT]/PATH", decoded.
std::string UrlPath(const std::string& url) {
  // Callers pass only text that IsUrl accepted, so find never gives npos here.
  size_t host = url.find("://") + 3;
  size_t slash = url.find('/', host);
  return slash == std::string::npos ? "/" : PercentDecoded(url.substr(slash));
}

}  // namespace

std::string SizeCommand(const std::string& remote, bool lftp) {
  // The "--" keeps a remote name that starts with '-' from being read as an option of cls.
  if (lftp) return "cls -s --block-size=1 -- " + LftpArgument(remote) + "\n";
  return "quote SIZE " + ClientArgument(remote) + "\n";
}

SizeAnswer ReadSizeAnswer(const std::string& line, bool lftp) {
  SizeAnswer answer;
  if (lftp) {
    // "    1500 name"
    size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos) return answer;
    auto bytes = Number(line, at);
    if (bytes && at < line.size() && line[at] == ' ') {
      answer.kind = SizeAnswer::Size;
      answer.bytes = *bytes;
    }
    return answer;
  }
  char separator = 0;
  // Only a line whose code is followed by a space counts; a "213-" continuation line or any other
  // text stays None.
  int code = ReplyCode(line, separator);
  if (separator != ' ') return answer;
  if (code == 213) {
    // The number starts after "213 " and must end the line: "213 1500" is a Size of 1500, while
    // "213 1500 x" or a trailing space is Refused.
    size_t at = line.find_first_not_of(' ', 4);
    auto bytes = at == std::string::npos ? std::nullopt : Number(line, at);
    if (bytes && at == line.size()) {
      answer.kind = SizeAnswer::Size;
      answer.bytes = *bytes;
    } else {
      answer.kind = SizeAnswer::Refused;
    }
  } else if (code == 500 || code == 502) {
    answer.kind = SizeAnswer::Unsupported;
  } else if (code >= 400) {
    answer.kind = SizeAnswer::Refused;
  }
  return answer;
}

std::string SizeMismatch(const std::string& name, std::uint64_t server, std::uint64_t here) {
  return name + ": " + std::to_string(server) + " bytes on the server, " + std::to_string(here) +
         " bytes here";
}

std::optional<std::string> NamedTransferLine(const std::string& line, const MovedFile& file) {
  size_t digits = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
  if (digits == 0) return std::nullopt;
  const std::string_view rest = std::string_view(line).substr(digits);
  if (rest.starts_with(" bytes sent in ")) return file.local + " -> " + file.remote + ": " + line;
  if (rest.starts_with(" bytes received in "))
    return file.remote + " -> " + file.local + ": " + line;
  return std::nullopt;
}

std::optional<MovedFile> ReadLocalRemote(const std::string& line) {
  static const std::string kLocal = "local: ";
  static const std::string kRemote = " remote: ";
  if (!line.starts_with(kLocal)) return std::nullopt;
  // A name may hold " remote: " itself: mput and mget move a file under its
  // own name, so the split that gives two equal names wins.
  std::optional<MovedFile> first;
  // For "local: x remote: y remote: x remote: y" the first split gives x and "y remote: x remote:
  // y", the second gives two equal names "x remote: y", and that one is returned; with no equal
  // pair, the first split with both names set is.
  for (size_t at = line.find(kRemote, kLocal.size()); at != std::string::npos;
       at = line.find(kRemote, at + 1)) {
    MovedFile file{line.substr(kLocal.size(), at - kLocal.size()),
                   line.substr(at + kRemote.size())};
    if (file.local.empty() || file.remote.empty()) continue;
    if (file.local == file.remote) return file;
    if (!first) first = file;
  }
  return first;
}

std::optional<LoggedTransfer> ReadTransferLog(const std::string& line) {
  // The date and time, then the source up to " -> ".
  size_t space = line.find(' ');
  if (space == std::string::npos) return std::nullopt;
  size_t sourceAt = line.find(' ', space + 1);
  size_t arrow = line.find(" -> ");
  if (sourceAt == std::string::npos || arrow == std::string::npos || arrow <= sourceAt)
    return std::nullopt;
  const std::string source = line.substr(sourceAt + 1, arrow - sourceAt - 1);
  // From the end: the rate ("51.8 KiB/s", two words), then FROM-TO.
  size_t rateUnit = line.rfind(' ');
  if (rateUnit == std::string::npos || rateUnit <= arrow) return std::nullopt;
  size_t rateAt = line.rfind(' ', rateUnit - 1);
  if (rateAt == std::string::npos || rateAt <= arrow) return std::nullopt;
  size_t rangeAt = line.rfind(' ', rateAt - 1);
  if (rangeAt == std::string::npos || rangeAt < arrow + 3) return std::nullopt;
  const std::string target = line.substr(arrow + 4, rangeAt - arrow - 4);
  const std::string range = line.substr(rangeAt + 1, rateAt - rangeAt - 1);
  size_t at = 0;
  auto from = Number(range, at);
  // FROM and TO must be joined by one '-' and fill the range; TO below FROM is refused.
  if (!from || at >= range.size() || range[at] != '-') return std::nullopt;
  ++at;
  auto to = Number(range, at);
  if (!to || at != range.size() || *to < *from) return std::nullopt;
  LoggedTransfer t;
  // Exactly one side must be a URL: local to URL is an upload, URL to local a download, and
  // anything else is nullopt.
  t.upload = !IsUrl(source) && IsUrl(target);
  if (!t.upload && !(IsUrl(source) && !IsUrl(target))) return std::nullopt;
  t.file.local = t.upload ? source : target;
  t.file.remote = UrlPath(t.upload ? target : source);
  // A resumed transfer logged "1000-1500" counts 500 bytes.
  t.bytes = *to - *from;
  t.rate = line.substr(rateAt + 1);
  return t;
}

}  // namespace ostrel_ftp

namespace ostrel_ftp {

std::optional<double> TransferSeconds(std::uint64_t bytes, const std::string& rate) {
  char* end = nullptr;
  const double value = std::strtod(rate.c_str(), &end);
  // A rate with no number or one at or below zero is refused, so the division below never divides
  // by zero.
  if (end == rate.c_str() || value <= 0) return std::nullopt;
  // The text after the number must be exactly one of the units below, with its leading space.
  const std::string unit = end;
  double scale = 0;
  if (unit == " B/s") scale = 1;
  if (unit == " KiB/s") scale = 1024.0;
  if (unit == " MiB/s") scale = 1024.0 * 1024;
  if (unit == " GiB/s") scale = 1024.0 * 1024 * 1024;
  if (scale == 0) return std::nullopt;
  // 1500 bytes at "1.5 KiB/s" gives 1500 / (1.5 * 1024), about 0.98 seconds.
  return static_cast<double>(bytes) / (value * scale);
}

}  // namespace ostrel_ftp
