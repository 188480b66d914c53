#include "ui/about/about_text.h"

#include "ostrel_version.h"

namespace ostrel {

AboutText MakeAboutText(const std::string& product, const std::string& version, int firstYear,
                        int buildYear) {
  AboutText t;
  t.product = product;
  t.version = "Version " + version;
  // A build clock set before the first release year must not print a
  // backwards range.
  std::string years = std::to_string(firstYear);
  if (buildYear > firstYear) years += "\u2013" + std::to_string(buildYear);
  t.copyright = "Copyright \u00a9 " + years;
  return t;
}

AboutText BuildAboutText() {
  return MakeAboutText("Ostrel", OSTREL_VERSION, OSTREL_FIRST_YEAR, OSTREL_BUILD_YEAR);
}

}  // namespace ostrel
