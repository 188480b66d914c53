// The Script Open/Close page: the shared opening and closing commands are
// numbered from 0 without gaps, read back up to the first missing number,
// and kept to the 256 lines a list can hold.
#include <gtest/gtest.h>

#include "ui/setup/setup_pages_fixture.h"

namespace ostrel::test {
namespace {

// Each test drives Setup through the shared fixture and judges the page by what lands in the
// store; Constants reads the whole [ScriptConstants] section back as "key=value" lines so a test
// can compare it in one go.
class OpenClosePageTest : public SetupPagesFixture {
 protected:
  // [ScriptConstants] as the next start reads it, in file order.
  std::vector<std::string> Constants() const {
    TIniFile ini(Store());
    std::vector<std::string> out;
    // The keys come in the order ReadSection returns them, so an unread key such as Open5 after
    // Open0 still appears in its place.
    for (const std::string& key : ini.ReadSection("ScriptConstants"))
      out.push_back(key + "=" + ini.ReadString("ScriptConstants", key, ""));
    return out;
  }
};

// Leading whitespace is trimmed and blank lines take no number: "binary\n\n  \nhash\n" stores only
// Open0=binary and Open1=hash, while the memo keeps its blank lines with the indent of the third
// line removed.
TEST_F(OpenClosePageTest, SavedLinesAreNumberedWithoutGaps) {
  struct Case {
    const char* name;
    std::string opening, closing;
    std::vector<std::string> stored;
    std::string openingShown;  // the memo after OK
  };
  const Case cases[] = {
      {"leading blanks go",
       "  binary\n\thash",
       "bye",
       {"Open0=binary", "Open1=hash", "Close0=bye"},
       "binary\nhash"},
      {"empty lines stay in the memo but take no number",
       "binary\n\n  \nhash\n",
       "\nbye",
       {"Open0=binary", "Open1=hash", "Close0=bye"},
       "binary\n\n\nhash\n"},
      {"both empty", "", "", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartFresh("", {});
    InSetup([&](SetupRules& r, MemSetupView& v) {
      v.memoOpening.text = c.opening;
      // Only the opening memo is flagged modified, yet Close0 is expected as well: once the page
      // saves, both lists are written.
      v.memoOpening.modified = true;
      v.memoClosing.text = c.closing;
      r.OKBtnClick();
      EXPECT_EQ(c.openingShown, v.memoOpening.text);
    });
    // For "both empty" the expected vector is empty, so no key with an empty value is written
    // either.
    EXPECT_EQ(c.stored, Constants());
  }
}

// Open2 is absent, so loading stops after Open1 and Open3 is never shown; the closing list is read
// on its own and still gets Close0.
TEST_F(OpenClosePageTest, LoadingStopsAtTheFirstMissingNumber) {
  Live().EraseSection("ScriptConstants");
  Live().WriteString("ScriptConstants", "Open0", "binary");
  Live().WriteString("ScriptConstants", "Open1", "hash");
  Live().WriteString("ScriptConstants", "Open3", "prompt");
  Live().WriteString("ScriptConstants", "Close0", "bye");
  InSetup(
      [](SetupRules&, MemSetupView& v) {
        EXPECT_EQ("binary\nhash", v.memoOpening.text);
        EXPECT_EQ("bye", v.memoClosing.text);
        // Loading fills the memo without flagging it modified, so opening Setup is not taken as an
        // edit.
        EXPECT_FALSE(v.memoOpening.modified);
      },
      SetupOutcome::Cancelled);
}

// Nothing is touched, so the section stays as it was: Open5, which no load reaches, survives, and
// AllowEmptyOpenClose stays absent instead of being written as "0".
TEST_F(OpenClosePageTest, UnchangedMemosAndCheckBoxWriteNothing) {
  Live().EraseSection("ScriptConstants");
  Live().EraseKey("Options", "AllowEmptyOpenClose");
  Live().WriteString("ScriptConstants", "Open0", "binary");
  Live().WriteString("ScriptConstants", "Open5", "kept although unread");
  Live().Flush();
  InSetup([](SetupRules&, MemSetupView&) {});
  EXPECT_EQ((std::vector<std::string>{"Open0=binary", "Open5=kept although unread"}), Constants());
  EXPECT_EQ("<missing>", Read(Store(), "Options", "AllowEmptyOpenClose"));
}

TEST_F(OpenClosePageTest, TheCheckBoxIsWrittenOnceClicked) {
  InSetup([](SetupRules& r, MemSetupView& v) {
    EXPECT_FALSE(v.checkBoxEmptyOpenClose.checked);
    v.checkBoxEmptyOpenClose.checked = true;
    r.OpenClose().CheckBoxEmptyOpenCloseClick();
  });
  EXPECT_EQ("1", Read(Store(), "Options", "AllowEmptyOpenClose"));
}

// 300 lines are typed; only the first 256 are kept, as Open0 through Open255, so the last stored
// line is the one with index 255, and one warning is shown.
TEST_F(OpenClosePageTest, LinesBeyondWhatTheListHoldsAreDroppedWithAWarning) {
  std::string opening;
  for (int i = 0; i < 300; ++i) opening += "site line" + std::to_string(i) + "\n";
  InSetup([&](SetupRules&, MemSetupView& v) {
    v.memoOpening.text = opening;
    v.memoOpening.modified = true;
    v.memoClosing.text = "";
  });
  const std::vector<std::string> stored = Constants();
  // The empty closing memo adds no key, so all 256 entries are opening lines.
  ASSERT_EQ(256u, stored.size());
  EXPECT_EQ("Open255=site line255", stored.back());
  ASSERT_EQ(1u, dialogs.shown.size());
  EXPECT_EQ("Script Open/Close", dialogs.shown[0].caption);
  EXPECT_EQ(MsgKind::Warning, dialogs.shown[0].kind);
}

}  // namespace
}  // namespace ostrel::test
