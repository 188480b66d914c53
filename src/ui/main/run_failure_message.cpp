#include "ui/main/run_failure_message.h"

#include "util/dialogs.h"

namespace ostrel {

RunFailureMessage WindowRunFailure(const RunFailureInputs& in) {
  RunFailureMessage m{in.failed, mbOK};
  if (!in.outputTail.empty()) {
    m.text += "\rThe last lines of its output:";
    // Indented, so that an output line never reads as one of Ostrel's own.
    size_t start = 0;
    while (start <= in.outputTail.size()) {
      size_t end = in.outputTail.find('\n', start);
      if (end == std::string::npos) end = in.outputTail.size();
      m.text += "\r    " + in.outputTail.substr(start, end - start);
      start = end + 1;
    }
  }
  if (in.offerHistory) {
    m.text += "\rOpen the run history?";
    m.buttons = mbYes | mbNo;
  }
  return m;
}

}  // namespace ostrel
