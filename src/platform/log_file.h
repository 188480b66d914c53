// The message log on disk: entries appended to a file that may not exist
// yet. The message helper lays the entries out; this writes them.
#pragma once

#include <string>

#include "util/message.h"

namespace ostrel {

class FileLogAppender : public LogAppender {
 public:
  // Creates the file's folders (0700) and the file (0600) when missing;
  // headerIfNew goes first only when this call created the file. Throws
  // FileIoError with errno's text on any failure.
  void Append(const std::string& file, const std::string& headerIfNew,
              const std::string& entry) override;
};

// The process-wide appender.
LogAppender& DefaultLogAppender();

}  // namespace ostrel
