// The About box shows this build's name, version and years, and OK closes it.
#include "qt/about_box.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "ostrel_version.h"
#include "qt/qt_dialogs.h"
#include "qt/qt_text.h"
#include "ui/about/about_text.h"
#include "when_modal.h"

namespace ostrel {
namespace {

TEST(AboutBox, ShowsNameVersionAndYearsAndClosesOnOk) {
  bool seen = false;
  // Runs while the box is modal: it reads the labels, then clicks OK.
  test::WhenModal<TAboutBox>([&seen](TAboutBox& box) {
    seen = true;
    const AboutText want = BuildAboutText();
    auto text = [&box](const char* name) {
      auto* label = box.findChild<QLabel*>(name);
      // A label that is not found yields "(missing)", so the comparison fails with a readable
      // value rather than dereferencing a null pointer.
      return label ? FromQ(label->text()) : std::string("(missing)");
    };
    EXPECT_EQ(text("ProductName"), "Ostrel");
    EXPECT_EQ(text("Version"), std::string("Version ") + OSTREL_VERSION);
    EXPECT_EQ(text("Copyright"), want.copyright);
    QTest::mouseClick(box.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
  });
  QtDialogs dialogs;
  dialogs.ShowAbout();
  // Without this check, a box that never became modal would let the test pass with none of the
  // expectations above run.
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace ostrel
