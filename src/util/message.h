// The message helper: the one routine through which every message and
// question passes. With an empty log file name it shows a modal dialog
// through Dialogs; otherwise it echoes the message to the error stream (when
// one is given, and unless the message is a note: Information with only OK),
// appends a dated entry to the log file and returns mrNone.
// A log that cannot be written never throws: the error stream gets a note
// after the message, and the message goes to Dialogs with the same note.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "util/clock.h"
#include "util/dialogs.h"

namespace ostrel {

// Where log entries go. The helper lays them out; the platform layer writes
// them, so that this layer makes no file calls.
class LogAppender {
 public:
  virtual ~LogAppender() = default;
  // Appends entry to file; headerIfNew goes first when the file did not
  // exist yet. Throws FileIoError when the entry could not be written.
  virtual void Append(const std::string& file, const std::string& headerIfNew,
                      const std::string& entry) = 0;
};

class MessageHelper {
 public:
  MessageHelper(Dialogs& dialogs, const Clock& clock, LogAppender& log,
                std::ostream* echo = nullptr);

  std::uint16_t Show(const std::string& text, MsgKind kind, unsigned buttons, int helpContext,
                     const std::string& title, const std::string& logFile);

  // "{short date} {long time}", the time left out at exactly midnight.
  static std::string FormatStamp(const std::tm& when);

 private:
  Dialogs& dialogs_;
  const Clock& clock_;
  LogAppender& log_;
  std::ostream* echo_;
};

// The standard caption of a kind: "Warning", "Error", "Information", "Confirm".
const char* StandardCaption(MsgKind kind);

}  // namespace ostrel
