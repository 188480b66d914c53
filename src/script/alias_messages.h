// The fixed texts that alias substitution reports. "\r" is a line break.
#pragma once

#include <string>

namespace ostrel {

inline std::string UnattendedPromptText(const std::string& line) {
  return "Line \"" + line +
         "\" results in user prompt for alias value.\rJobs containing user prompts can not be run "
         "with only the /R Start up parameter.\rRemove /R parameter or also send required value "
         "(Example: \"ostrel /R /P=DbYkkotnfh /<GetExt>=TXT\")\ror supply value in Setup form "
         "FtpID Password or Alias Replacement.";
}

// A CR or LF in a value would end its script line and make the rest lines
// of their own; no value holding one is used, wherever it comes from.
inline bool HoldsLineBreak(const std::string& value) {
  return value.find_first_of("\r\n") != std::string::npos;
}

inline std::string LineBreakAnswerText(const std::string& name) {
  return "The value entered for <" + name +
         "> holds a line break, which would make the rest of it lines of their own in the "
         "script.\rThe run did not start. Enter the value on one line.";
}

inline const char* const kUnattendedPasswordText =
    "<Password> alias (prompt for password) is included in script being executed.\rInclude "
    "Password parameter when running job with /R Start up parameter.\rExample: \"ostrel /R "
    "/P=DbYkkotnfh\"";

inline std::string CircularReferenceText(const std::string& line) {
  return "Cannot assign alias replacement value in line \"" + line +
         "\".\rThe alias replacement value is the same as the alias name itself\ror references "
         "another alias whose replacement value calls it.\r\rFor example, if you have an Alias "
         "\"X\" with a replacement value of \"<X>\",\rthen using \"<X>\" in your script results in "
         "replacing \"<X>\" with \"<X>\",\rwhich will then try to get a new value for \"<X>\" and "
         "on and on.\r\rChange replacement value (Setup Form Alias page, user prompt or Start up "
         "parameter).";
}

}  // namespace ostrel
