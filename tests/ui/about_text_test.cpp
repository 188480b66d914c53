// The About box's lines, including the year range at and after the first year.
#include "ui/about/about_text.h"

#include <gtest/gtest.h>

#include "ostrel_version.h"

namespace ostrel {
namespace {

TEST(AboutText, NameVersionAndYears) {
  struct Case {
    int first, build;
    const char* copyright;
  } cases[] = {
      {2026, 2026, "Copyright \u00a9 2026"},
      {2026, 2028, "Copyright \u00a9 2026\u20132028"},
      {2026, 2019, "Copyright \u00a9 2026"},  // a build clock set in the past
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.build));
    AboutText t = MakeAboutText("Ostrel", "1.2.3", c.first, c.build);
    EXPECT_EQ(t.product, "Ostrel");
    EXPECT_EQ(t.version, "Version 1.2.3");
    EXPECT_EQ(t.copyright, c.copyright);
  }
}

TEST(AboutText, ThisBuildsVersion) {
  AboutText t = BuildAboutText();
  EXPECT_EQ(t.version, std::string("Version ") + OSTREL_VERSION);
  EXPECT_NE(t.copyright.find(std::to_string(OSTREL_FIRST_YEAR)), std::string::npos);
}

}  // namespace
}  // namespace ostrel
