// The About box's lines: the program's name, its version and the years of
// its copyright, all compiled in from the build.
#pragma once

#include <string>

namespace ostrel {

struct AboutText {
  std::string product;    // "Ostrel"
  std::string version;    // "Version 0.1.0"
  std::string copyright;  // "Copyright © 2026–2028", one year when both are the same
};

AboutText MakeAboutText(const std::string& product, const std::string& version, int firstYear,
                        int buildYear);

// The texts of this build (OSTREL_VERSION, OSTREL_FIRST_YEAR, OSTREL_BUILD_YEAR).
AboutText BuildAboutText();

}  // namespace ostrel
