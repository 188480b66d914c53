// The combine dialog works on two rows of the FTP ID grid: the renamed row
// (its old name remembered) and the existing row it was renamed onto.
#include "ui/setup/combine_rules.h"

#include <gtest/gtest.h>

#include <array>

#include "view/memory_controls.h"

namespace ostrel {
namespace {

class CombineRulesTest : public ::testing::Test {
 protected:
  MemGrid grid;
  TGridEntryVal entry;

  // Row 1 is the renamed row, whose old name in rowKey is Alpha, and pendingRow 2 is the existing
  // Beta row it was renamed onto; the passwords match and the other values differ.
  void SetUp() override {
    grid.cols = 4;
    grid.cells = {{"FTP ID", "FTP address", "Ftp UserID", "Password"},
                  {"beta", "alpha.example.org", "alphauser", "samepw"},
                  {"Beta", "beta.example.org", "", "samepw"},
                  {"", "", "", ""}};
    entry.row = 1;
    entry.rowKey = "Alpha";
    entry.pendingRow = 2;
  }
};

// The message names the old name from rowKey and the existing row's spelling "Beta", not the typed
// "beta".
TEST_F(CombineRulesTest, ShowsBothRowsValuesWithTheExistingOnesChosen) {
  CombineRules rules(grid, entry, "Ostrel 2.1 Setup");
  EXPECT_EQ("You have changed the FTP ID of \"Alpha\" to \"Beta\", which already exists.",
            rules.MessageLine());
  EXPECT_EQ(
      "\"OK\":          Combine the scripts using the Original or Changed row values you select, "
      "or",
      rules.OkLine());
  EXPECT_EQ("\"Cancel\":  Ignore change and restore FTP ID with  \"Alpha\"", rules.CancelLine());
  EXPECT_EQ("Ostrel: Combine FTP scripts into \"Beta\"", rules.Caption());

  struct Expect {
    const char* title;
    const char* original;
    const char* changed;
    bool enabled;
  };
  const Expect expected[] = {
      {"FTP Address:", "alpha.example.org", "beta.example.org", true},
      {"FTP UserID:", "alphauser", "", true},
      {"Password:", "samepw", "samepw", false},
  };
  // Item 0 of each choice is the renamed row's value and item 1 the existing row's; every choice
  // starts on item 1, and the password choice is disabled since both rows hold "samepw".
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].title);
    const CombineRules::Choice& choice = rules.Choices()[i];
    EXPECT_EQ(expected[i].title, choice.title);
    EXPECT_EQ(expected[i].original, choice.items[0]);
    EXPECT_EQ(expected[i].changed, choice.items[1]);
    EXPECT_EQ(expected[i].enabled, choice.enabled);
    EXPECT_EQ(1, choice.itemIndex);
  }
}

// OK copies into the existing row only the values whose choice is 0 and leaves the renamed row as
// it was; with {0, 0, 0} the address and user ID are copied, the passwords being equal already.
TEST_F(CombineRulesTest, OkCopiesOnlyTheOriginalValuesChosen) {
  struct Case {
    std::array<int, 3> chosen;
    std::vector<std::string> existingRow;
  };
  const Case cases[] = {
      {{1, 1, 1}, {"Beta", "beta.example.org", "", "samepw"}},
      {{0, 1, 1}, {"Beta", "alpha.example.org", "", "samepw"}},
      {{1, 0, 1}, {"Beta", "beta.example.org", "alphauser", "samepw"}},
      {{0, 0, 0}, {"Beta", "alpha.example.org", "alphauser", "samepw"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.chosen));
    // SetUp runs again so each case starts from the original grid.
    SetUp();
    const auto renamedRow = grid.cells[1];
    CombineRules rules(grid, entry, "Ostrel Setup");
    for (int i = 0; i < 3; ++i) rules.Choices()[i].itemIndex = c.chosen[i];
    rules.BitBtnOKClick();
    EXPECT_EQ(c.existingRow, grid.cells[2]);
    EXPECT_EQ(renamedRow, grid.cells[1]);
  }
}

}  // namespace
}  // namespace ostrel
