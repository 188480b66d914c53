/*
 * Encodes and decodes arguments for two formats, systemd ExecStart= words and crontab commands,
 * each as a writer and a reader. SystemdQuoted and SystemdWords pair up: the reader accepts only
 * the escapes the writer emits and returns nullopt for anything else, so a written line reads back
 * to the same words. CronQuoted and CronWords pair the same way for single-quoted shell words with
 * '\'' for a quote and \% for a percent sign. UnitText is one-way and only flattens free text.
 */
#include "schedule/unit_quoting.h"

#include <cstdio>

namespace ostrel {

std::string SystemdQuoted(const std::string& argument) {
  std::string text = "\"";
  for (char c : argument) {
    // The unsigned copy keeps the control-byte test right where char is signed; bytes from 0x80 up
    // pass through unchanged.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\':
        text += "\\\\";
        break;
      case '"':
        text += "\\\"";
        break;
      case '%':
        text += "%%";
        break;
      case '$':
        text += "$$";
        break;
      case '\n':
        text += "\\n";
        break;
      case '\t':
        text += "\\t";
        break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          char escape[8];
          // A control byte of value 1, for example, becomes \x01; the buffer holds those four
          // characters and the terminator.
          std::snprintf(escape, sizeof escape, "\\x%02x", byte);
          text += escape;
        } else {
          text += c;
        }
    }
  }
  return text + "\"";
}

std::optional<std::vector<std::string>> SystemdWords(const std::string& line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  const auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (;;) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // An empty or all-blank line gives an empty vector.
    if (i == line.size()) return words;
    // Every word must open with a double quote; a bare word fails.
    if (line[i] != '"') return std::nullopt;
    std::string word;
    for (++i;; ++i) {
      if (i >= line.size()) return std::nullopt;
      const char c = line[i];
      if (c == '"') break;
      if (c == '%' || c == '$') {
        // A lone % or $ fails; "%%" reads as one '%'.
        if (i + 1 >= line.size() || line[i + 1] != c) return std::nullopt;
        word += c;
        ++i;
      } else if (c == '\\') {
        if (++i >= line.size()) return std::nullopt;
        switch (line[i]) {
          case '\\':
            word += '\\';
            break;
          case '"':
            word += '"';
            break;
          case 'n':
            word += '\n';
            break;
          case 't':
            word += '\t';
            break;
          case 'x': {
            // Exactly two hex digits must follow, so "\x41" reads as 'A' and "\x4" fails.
            if (i + 2 >= line.size() || hex(line[i + 1]) < 0 || hex(line[i + 2]) < 0)
              return std::nullopt;
            word += static_cast<char>(hex(line[i + 1]) * 16 + hex(line[i + 2]));
            i += 2;
            break;
          }
          default:
            return std::nullopt;
        }
      } else {
        word += c;
      }
    }
    // Steps past the closing quote; no blank is required before the next word, so "a""b" reads as
    // two words.
    ++i;
    words.push_back(word);
  }
}

std::string UnitText(const std::string& text) {
  std::string out;
  for (char c : text) {
    // For example "50%\nx\\" becomes "50%% x": the break turns into a space and the trailing
    // backslashes are dropped.
    if (c == '%')
      out += "%%";
    else if (c == '\n' || c == '\r')
      out += ' ';
    else
      out += c;
  }
  // A backslash at the end of a line joins the next line to it.
  while (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

std::optional<std::string> CronQuoted(const std::string& argument) {
  std::string text = "'";
  for (std::size_t i = 0; i < argument.size(); ++i) {
    const char c = argument[i];
    if (c == '\n' || c == '\r') return std::nullopt;
    if (c == '\\' && i + 1 < argument.size() && argument[i + 1] == '%') return std::nullopt;
    if (c == '\'')
      text += "'\\''";
    else if (c == '%')
      text += "\\%";
    else
      text += c;
  }
  return text + "'";
}

std::optional<std::vector<std::string>> CronWords(const std::string& command) {
  std::vector<std::string> words;
  std::size_t i = 0;
  for (;;) {
    while (i < command.size() && command[i] == ' ') ++i;
    if (i == command.size()) return words;
    std::string word;
    bool any = false;
    // A word is quoted pieces and \' between them, up to a space.
    while (i < command.size() && command[i] != ' ') {
      // The \' between quoted pieces is the quote that CronQuoted wrote as '\''.
      if (command.compare(i, 2, "\\'") == 0) {
        word += '\'';
        i += 2;
        any = true;
        continue;
      }
      // Outside quotes, only \' is accepted.
      if (command[i] != '\'') return std::nullopt;
      for (++i;; ++i) {
        if (i >= command.size()) return std::nullopt;
        if (command[i] == '\'') break;
        // Inside quotes \% reads as '%'; any other backslash is kept as written.
        if (command.compare(i, 2, "\\%") == 0) {
          word += '%';
          ++i;
        } else {
          word += command[i];
        }
      }
      // For example 'a'\''b' reads as the pieces "a", "'" and "b", giving the one word a'b.
      ++i;
      any = true;
    }
    if (!any) return std::nullopt;
    words.push_back(word);
  }
}

}  // namespace ostrel
