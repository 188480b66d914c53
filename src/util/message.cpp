// The message helper: a modal dialog through Dialogs, or, with a log file
// name, a dated entry appended to that file (for runs with nobody to answer).
#include "util/message.h"

#include <ctime>

#include "util/errors.h"
#include "util/strbox.h"

namespace ostrel {
namespace {

std::string Strftime(const char* format, const std::tm& when) {
  char buf[128];
  std::size_t n = std::strftime(buf, sizeof buf, format, &when);
  return std::string(buf, n);
}

// A message's line breaks ("\r", as the dialogs take them) become real
// ones in the log, so that a terminal shows every line instead of writing
// each over the last. Continuation lines are indented, a blank one too, so
// that an entry stays one block and the blank line between entries parts them.
std::string LogLines(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\n  ";
    } else {
      out += c;
    }
  }
  return out;
}

// The block that opens a log file made by this entry.
std::string LogHeader(const std::string& file, const std::string& stamp) {
  return "\n" + stamp + "     " + file + "\n\n";
}

std::string LogEntry(const std::string& stamp, const std::string& title, const std::string& text) {
  return "\n" + stamp + "     " + title + "     " + LogLines(text) + "\n";
}

// One readable entry for the error stream: the text's line breaks become
// indented lines.
void Echo(std::ostream& out, const std::string& title, const std::string& text) {
  std::string body = ReplaceCount(text, "\r", "\n  ", 999, 1);
  // A text that opens with its own title ("No display: ...") says it once.
  if (!title.empty() && body.compare(0, title.size() + 1, title + ":") != 0) out << title << ": ";
  out << body << '\n';
  out.flush();
}

}  // namespace

const char* StandardCaption(MsgKind kind) {
  switch (kind) {
    case MsgKind::Warning:
      return "Warning";
    case MsgKind::Error:
      return "Error";
    case MsgKind::Information:
      return "Information";
    case MsgKind::Confirmation:
      return "Confirm";
  }
  return "";
}

MessageHelper::MessageHelper(Dialogs& dialogs, const Clock& clock, LogAppender& log,
                             std::ostream* echo)
    : dialogs_(dialogs), clock_(clock), log_(log), echo_(echo) {}

std::string MessageHelper::FormatStamp(const std::tm& when) {
  std::string stamp = Strftime("%x", when);
  if (when.tm_hour != 0 || when.tm_min != 0 || when.tm_sec != 0) {
    stamp += ' ';
    stamp += Strftime("%X", when);
  }
  return stamp;
}

std::uint16_t MessageHelper::Show(const std::string& text, MsgKind kind, unsigned buttons,
                                  int helpContext, const std::string& title,
                                  const std::string& logFile) {
  std::string shown = text;
  // A note ("Using store ...") is for the log only: the error stream, which
  // cron mails, carries warnings, failures and questions nobody answered.
  const bool note = kind == MsgKind::Information && buttons == mbOK;
  if (!logFile.empty()) {
    // The error stream first: should the log fail, the message is still seen.
    if (echo_ && !note) Echo(*echo_, title, text);
    try {
      const std::string stamp = FormatStamp(clock_.Now());
      log_.Append(logFile, LogHeader(logFile, stamp), LogEntry(stamp, title, text));
      return mrNone;
    } catch (const FileIoError& e) {
      // A full disk or a wrong OSTREL_LOG must not end a run that may be
      // moving files: the message has been seen on the error stream, so only
      // the note follows it there, and a window (when there is one) shows
      // the message with the note. Without one the dialogs answer unseen.
      const std::string lost = std::string("Not written to the message log: ") + e.what();
      if (echo_) {
        if (note) Echo(*echo_, title, text);
        *echo_ << "  (" << lost << ")\n" << std::flush;
      }
      shown += "\r\r" + lost;
    }
  }

  MessageRequest request;
  request.text = shown;
  request.kind = kind;
  request.buttons = buttons;
  request.helpContext = helpContext;
  request.caption = title.empty() ? StandardCaption(kind) : title;
  std::string upper = UpperCase(title);
  bool addOrChange =
      upper.find("ADD") != std::string::npos && upper.find("CHANGE") != std::string::npos;
  request.yesCaption = addOrChange ? "Add" : "&Yes";
  request.noCaption = addOrChange ? "Change" : "&No";
  return dialogs_.ShowMessage(request);
}

}  // namespace ostrel
