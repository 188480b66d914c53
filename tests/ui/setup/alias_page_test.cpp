// The alias grid: the built-in aliases stay fixed, names are checked against
// every other row, and OK alone rewrites the [Alias] section, quoting values
// with outer blanks and keeping the script file named.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "setup_grid_fixture.h"

namespace ostrel::test {
namespace {

class AliasPageTest : public SetupGridFixture {
 protected:
  // The two aliases are written to the live store after Start and before OpenSetup, so the grid
  // loads them.
  void SetUp() override {
    TwoSiteFixture::SetUp();
    Start();
    Live().WriteString("Alias", "Zed", "z");
    Live().WriteString("Alias", "home", "/home/ann");
    OpenSetup();
  }
};

// Row 0 is the header and rows 1 to 3 the built-in aliases; the stored aliases follow sorted
// regardless of letter case (home, ScriptFile, Zed) above one blank row, and the current row
// starts at 4, the first user row.
TEST_F(AliasPageTest, LoadShowsTheBuiltInRowsThenTheAliasesSorted) {
  Driver grid = Alias();
  EXPECT_EQ((std::vector<std::string>{"Alias:", "Addr", "Password", "UserID", "home", "ScriptFile",
                                      "Zed", ""}),
            grid.Column(0));
  EXPECT_EQ("System-assigned from Main form", grid.grid.Cell(1, 3));
  EXPECT_EQ(ScriptFile(), grid.grid.Cell(1, 5));
  EXPECT_EQ(4, grid.grid.row);
}

TEST_F(AliasPageTest, BuiltInRowsCanBeNeitherSelectedNorTyped) {
  Driver grid = Alias();
  for (int row : {0, 1, 2, 3}) EXPECT_FALSE(grid.Go(1, row)) << row;
  grid.grid.SetCurrent(1, 2);
  // The key handler returns true on built-in row 2, where typing is refused, and false on user row
  // 4.
  EXPECT_TRUE(setup->Alias().StringGridAliasKeyPress('x'));
  grid.grid.SetCurrent(1, 4);
  EXPECT_FALSE(setup->Alias().StringGridAliasKeyPress('x'));
}

TEST_F(AliasPageTest, TabAndShiftTabWrapAroundTheUserRows) {
  struct Case {
    int col, row;
    bool shift;
    bool consumed;
    int toCol, toRow;
  };
  // Tab on the blank row's last cell wraps to the first user cell and Shift+Tab back; in other
  // cells the handler returns false and leaves the move to the grid.
  const Case cases[] = {
      {1, 7, false, true, 0, 4},   // last cell of the blank row
      {0, 4, true, true, 1, 7},    // first user cell
      {1, 6, false, false, 1, 6},  // elsewhere the grid moves on its own
      {0, 5, true, false, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.col << "," << c.row << (c.shift ? " shift" : ""));
    Driver grid = Alias();
    ASSERT_TRUE(grid.Go(c.col, c.row));
    bool consumed = false;
    setup->Handle([&] {
      consumed = setup->Alias().StringGridAliasKeyDown(KeyStroke{vkTab, c.shift});
    });
    EXPECT_EQ(c.consumed, consumed);
    EXPECT_EQ(c.toCol, grid.grid.col);
    EXPECT_EQ(c.toRow, grid.grid.row);
  }
}

TEST_F(AliasPageTest, ANameTakenByAnotherRowIsRefused) {
  struct Case {
    int row;  // 7: a new alias in the blank row
    const char* typed;
    const char* message;
    std::vector<std::string> names;
  };
  const std::vector<std::string> loaded = {"home", "ScriptFile", "Zed", ""};
  const char* add = "Duplicate Alias: Duplicate Alias entered.\rAdd ignored.";
  const char* change = "Duplicate Alias: Alias already entered.\rChange ignored.";
  // Each name matches another row once letter case and enclosing angle brackets are ignored, so
  // "<zed>" matches Zed; row 7 gives the add message, row 4 (home) the change message, and moving
  // to cell (1, 4) runs the check.
  const Case cases[] = {
      {7, "userid", add, loaded},      {7, "ADDR", add, loaded},
      {7, "Alias:", add, loaded},      {7, "<zed>", add, loaded},
      {4, "Password", change, loaded}, {4, "scriptfile", change, loaded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    OpenSetup();
    dialogs.shown.clear();
    Driver grid = Alias();
    grid.At(0, c.row, c.typed);
    grid.Go(1, 4);
    EXPECT_EQ(std::vector<std::string>{c.message}, Shown());
    std::vector<std::string> names = grid.Column(0);
    // The first four rows are the header and the built-in rows; the user names must be unchanged
    // in every case.
    names.erase(names.begin(), names.begin() + 4);
    EXPECT_EQ(c.names, names);
  }
}

// The value " z" and the one with a trailing blank are written in single quotes; reopened, the
// quotes are gone and MyPath sorts between home and ScriptFile, so it is row 5 and Zed moves to
// row 7.
TEST_F(AliasPageTest, OkWritesValuesWithOuterBlanksQuotedAndTheyComeBack) {
  Driver grid = Alias();
  grid.At(0, 7, "<MyPath>");
  grid.At(1, 7, "C:\\Temp\\ ");
  grid.At(1, 6, " z");
  PressOk(grid);
  ASSERT_TRUE(closed);

  TIniFile raw(Store());
  // In the grid's order: a new alias is sorted in when the page loads again.
  EXPECT_EQ((std::vector<std::string>{"home", "ScriptFile", "Zed", "MyPath"}),
            raw.ReadSection("Alias"));
  std::string text;
  {
    std::ifstream in(Store());
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_NE(std::string::npos, text.find("MyPath='C:\\Temp\\ '\n")) << text;
  EXPECT_NE(std::string::npos, text.find("Zed=' z'\n")) << text;

  OpenSetup();
  EXPECT_EQ("C:\\Temp\\ ", view.stringGridAlias.Cell(1, 5));
  EXPECT_EQ(" z", view.stringGridAlias.Cell(1, 7));
}

TEST_F(AliasPageTest, TheScriptFileRowCanBeChangedButNotLost) {
  struct Case {
    const char* name;
    std::function<void(Driver&)> edit;
    std::string scriptFile;
  };
  const std::string other = tmp.File("run/other.spt");
  const Case cases[] = {
      {"removed",
       [](Driver& grid) {
         // Blanking the ScriptFile name and moving away raises the delete question, answered Yes;
         // OK still writes the key with the script file kept.
         grid.At(0, 5, "");
         grid.Go(0, 4);
       },
       ScriptFile()},
      {"changed", [&](Driver& grid) { grid.At(1, 5, other); }, other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenSetup();
    // The previous case may have changed the script file, so it is reset before each run.
    rules->Values().scriptFile = ScriptFile();
    dialogs.answers = {mrYes};
    Driver grid = Alias();
    c.edit(grid);
    PressOk(grid);
    EXPECT_EQ(c.scriptFile, Read(Store(), "Alias", "ScriptFile"));
    EXPECT_EQ(c.scriptFile, rules->Values().scriptFile);
    EXPECT_EQ("/home/ann", Read(Store(), "Alias", "home"));
  }
}

// Answering No to deleting home restores its name; the later value change and new row are then
// dropped by Cancel, leaving the section in its order on disk and Zed's value "z".
TEST_F(AliasPageTest, CancelOrNoAnswerLeavesTheSectionAlone) {
  dialogs.answers = {mrNo};
  Driver grid = Alias();
  grid.At(0, 4, "");
  grid.Go(1, 6);
  EXPECT_EQ(std::vector<std::string>{"Delete record: Delete \"home\"?"}, Shown());
  EXPECT_EQ("home", grid.grid.Cell(0, 4));
  grid.At(1, 6, "changed");
  grid.At(0, 7, "New");
  grid.Go(1, 7);
  PressCancel();
  EXPECT_EQ((std::vector<std::string>{"ScriptFile", "Zed", "home"}), OnDisk("Alias"));
  EXPECT_EQ("z", Read(Store(), "Alias", "Zed"));
}

}  // namespace
}  // namespace ostrel::test
