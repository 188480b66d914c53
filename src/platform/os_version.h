// The system's version text, in the form the sample content tests: "NT"
// followed by the kernel release ("NT 6.1.0-18-amd64").
#pragma once

#include <string>

namespace ostrel {

std::string OsVersionText();

}  // namespace ostrel
