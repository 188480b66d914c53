// The message of a run from the window whose FTP program failed. By the time
// the person reads it the program's terminal is gone, so the message quotes
// the last lines the program showed; and when the run's record was kept and
// the window stays, it offers to open that run in the run history.
#pragma once

#include <string>

namespace ostrel {

// Lines of the kept output a failure message quotes.
constexpr int kQuotedOutputLines = 10;

struct RunFailureInputs {
  std::string failed;      // what failed and the reason Ostrel knows of, '\r' between lines
  std::string outputTail;  // the last lines of the kept output, '\n' between; "" when none
  bool offerHistory = false;
};

struct RunFailureMessage {
  std::string text;  // '\r' between lines, as every message
  unsigned buttons;  // mbYes | mbNo when it offers the history, else mbOK
};

RunFailureMessage WindowRunFailure(const RunFailureInputs& in);

}  // namespace ostrel
