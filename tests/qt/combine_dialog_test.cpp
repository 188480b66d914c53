// The real combine dialog over its rules, offscreen: the choices go back to
// the rules only on OK, and a group the rules disable cannot be changed.
#include "qt/combine_dialog.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "qt/qt_dialogs.h"
#include "qt/qt_text.h"
#include "view/memory_controls.h"
#include "when_modal.h"

namespace ostrel {
namespace {

// Row 1 ("Old", renamed to "Site B") and row 2 ("Site B") share a password.
class CombineDialogTest : public ::testing::Test {
 protected:
  MemGrid grid;
  TGridEntryVal entry;
  std::unique_ptr<CombineRules> rules;

  // The first grid row holds column titles and the last is empty; entry points the rules at row 1,
  // keyed "Old", with row 2 pending.
  void SetUp() override {
    grid.cols = 4;
    grid.cells = {{"FTP ID", "FTP address", "Ftp UserID", "Password"},
                  {"Site B", "old.example.org", "olduser", "same"},
                  {"Site B", "b.example.org", "bob", "same"},
                  {"", "", "", ""}};
    entry.row = 1;
    entry.rowKey = "Old";
    entry.pendingRow = 2;
    rules = std::make_unique<CombineRules>(grid, entry, "Ostrel Setup");
    // What the rules offer, whatever their own texts: the dialog shows these.
    auto& c = rules->Choices();
    // Every choice starts at item 1, so an index of 0 can only come from the dialog; the password
    // choice is disabled because its two values are equal.
    c[0] = {"FTP Address:", {"old.example.org", "b.example.org"}, true, 1};
    c[1] = {"FTP UserID:", {"olduser", "bob"}, true, 1};
    c[2] = {"Password:", {"same", "same"}, false, 1};
  }

  // Registers act to run on the modal dialog, then shows the dialog over the rules and returns its
  // result, mrOk or mrCancel.
  std::uint16_t Show(const std::function<void(TFormCombineFtp&)>& act) {
    test::WhenModal<TFormCombineFtp>(act);
    QtDialogs dialogs;
    return dialogs.ShowCombine(*rules);
  }

  // The i-th radio button inside the group box with the given object name; button 0 holds row 1's
  // value.
  static QRadioButton* Item(TFormCombineFtp& d, const char* group, int i) {
    return d.findChild<QGroupBox*>(group)->findChildren<QRadioButton*>().at(i);
  }
};

TEST_F(CombineDialogTest, OkHandsTheChosenItemsToTheRules) {
  bool passwordEnabled = true;
  std::string addressItem0, title;
  const std::uint16_t result = Show([&](TFormCombineFtp& d) {
    addressItem0 = FromQ(Item(d, "RadioGroupFtpAddress", 0)->text());
    title = FromQ(d.findChild<QGroupBox*>("RadioGroupFtpUserID")->title());
    passwordEnabled = d.findChild<QGroupBox*>("RadioGroupPassword")->isEnabled();
    // Picking item 0 of the address group is the only change, so only c[0] should differ from its
    // starting index 1.
    QTest::mouseClick(Item(d, "RadioGroupFtpAddress", 0), Qt::LeftButton);
    QTest::mouseClick(d.findChild<QPushButton*>("BitBtnOK"), Qt::LeftButton);
  });
  EXPECT_EQ(mrOk, result);
  EXPECT_EQ("old.example.org", addressItem0);
  EXPECT_EQ("FTP UserID:", title);
  EXPECT_FALSE(passwordEnabled) << "equal values leave nothing to choose";
  const auto& c = rules->Choices();
  EXPECT_EQ(0, c[0].itemIndex) << "the renamed row's address";
  EXPECT_EQ(1, c[1].itemIndex);
  // The disabled password group keeps its starting index.
  EXPECT_EQ(1, c[2].itemIndex);
}

TEST_F(CombineDialogTest, AnyOtherWayOutIsCancelAndKeepsTheChoices) {
  const std::function<void(TFormCombineFtp&)> ways[] = {
      [](TFormCombineFtp& d) {
        QTest::mouseClick(d.findChild<QPushButton*>("BitBtnCancel"), Qt::LeftButton);
      },
      [](TFormCombineFtp& d) { QTest::keyClick(&d, Qt::Key_Escape); },
      [](TFormCombineFtp& d) { d.close(); },
  };
  // The same rules serve every way out, so a choice leaked by an earlier way would also fail the
  // later checks.
  for (size_t i = 0; i < std::size(ways); ++i) {
    const std::uint16_t result = Show([&](TFormCombineFtp& d) {
      QTest::mouseClick(Item(d, "RadioGroupFtpAddress", 0), Qt::LeftButton);
      ways[i](d);
    });
    EXPECT_EQ(mrCancel, result) << "way " << i;
    // Item 0 was clicked before leaving, so an index still at 1 shows the click never reached the
    // rules.
    EXPECT_EQ(1, rules->Choices()[0].itemIndex) << "way " << i;
  }
}

}  // namespace
}  // namespace ostrel
