// The script viewer's rules through in-memory controls: layout, save, run and
// cancel against a real script file, and where the placement goes on close.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/ini_file.h"
#include "store/session.h"
#include "support/memory_controls.h"
#include "support/temp_dir.h"
#include "ui/viewer/form_ed_rules.h"
#include "ui/viewer/viewer_layout.h"
#include "util/errors.h"

namespace ostrel {
namespace {

using test::MemButton;
using test::MemClipboard;
using test::MemForm;
using test::MemMemo;
using test::MemMenuItem;
using test::MemScreen;

// --- layout -----------------------------------------------------------------

struct LayoutCase {
  // Holds the size asked for, the size expected after the minimum of 344 by 150 is applied, and
  // Run's expected left edge.
  int width, height;
  int wantWidth, wantHeight;
  int runLeft;
};

// The memo fills all but 8 of the width and 100 of the height. The buttons sit 86 above the
// bottom, 112 apart, with Run's left at (width − 344) / 2 rounded half to even: 593 gives 124.5,
// so 124.
TEST(ViewerLayout, MinimumSizeMemoAndCentredButtons) {
  const Rect run{240, 0, 100, 25}, cancel{352, 0, 100, 25}, help{464, 0, 100, 25};
  // 324 runs from Run's left edge at 240 to Help's right edge at 564.
  const int span = 324;
  const LayoutCase cases[] = {
      {345, 468, 345, 468, 0},                             // 0.5 goes to the even neighbour 0
      {346, 468, 346, 468, 1},   {347, 468, 347, 468, 2},  // 1.5 goes to 2
      {349, 468, 349, 468, 2},                             // 2.5 goes to 2
      {593, 468, 593, 468, 124}, {200, 100, 344, 150, 0},  // too small both ways: springs back
      {344, 149, 344, 150, 0},   {343, 150, 344, 150, 0},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const ViewerLayout l = LayOutViewer(c.width, c.height, span, run, cancel, help);
    EXPECT_EQ(l.width, c.wantWidth);
    EXPECT_EQ(l.height, c.wantHeight);
    // The memo's size follows the size after the minimum is applied, not the size asked for.
    EXPECT_EQ(l.memo, (Rect{0, 0, c.wantWidth - 8, c.wantHeight - 100}));
    EXPECT_EQ(l.run, (Rect{c.runLeft, c.wantHeight - 86, 100, 25}));
    EXPECT_EQ(l.cancel, (Rect{c.runLeft + 112, c.wantHeight - 86, 100, 25}));
    EXPECT_EQ(l.help, (Rect{c.runLeft + 224, c.wantHeight - 86, 100, 25}));
  }
}

// --- the viewer with a script file and a store --------------------------------

class ClosingForm : public MemForm {
 public:
  // Lets the fixture pass the form's close on to the rules' FormClose, the way the window does.
  std::function<void()> onClose;
  void Close() override {
    MemForm::Close();
    if (onClose) onClose();
  }
};

// Starts the controls at the designed 593 by 468 with the buttons at their designed places, so
// activation measures the span from them.
class MemViewer : public FormEdView {
 public:
  ClosingForm form;
  MemMemo memo;
  MemClipboard clipboard;
  MemButton run, cancel, help;
  MemMenuItem about;
  // Set by MoveCaretToStart, so a test can see that activation moved the caret.
  bool caretAtStart = false;

  MemViewer() {
    memo.clipboard = &clipboard;
    form.resizable = form.hasMaximize = true;
    form.designed = form.bounds = {0, 0, 593, 468};
    run.caption = "&Run";
    run.bounds = {240, 382, 100, 25};
    cancel.bounds = {352, 382, 100, 25};
    help.bounds = {464, 382, 100, 25};
  }
  FormView& Form() override { return form; }
  Memo& MemoEditor() override { return memo; }
  Button& BitBtnRun() override { return run; }
  Button& BitBtnCancel() override { return cancel; }
  Button& BitBtnHelp() override { return help; }
  void SetRunCaption(const std::string& c) override { run.caption = c; }
  MenuItem& HelpMenuAbout() override { return about; }
  void MoveCaretToStart() override { caretAtStart = true; }
};

// Throws on every write, so any write attempt turns into a reported error.
class FailingWriter : public FileWriter {
 public:
  void WriteWhole(const std::string& path, const std::string&, mode_t) override {
    throw FileIoError(path + ": No space left on device");
  }
};

// Ends with a newline; the memo shows it without the final one.
constexpr const char* kScript = "open ftp.example.com\nanonymous\nsecret\nput a.txt\nquit\n";

class ScriptViewer : public ::testing::Test {
 protected:
  // Mode 0600 lets the save test check that saving keeps the file's permission bits, and the store
  // lives in the same temporary directory.
  void SetUp() override {
    dir.Write("ostrel.spt", kScript);
    ::chmod(Script().c_str(), 0600);
    state.store = std::make_unique<TIniFile>(dir.File("ostrel.ini"));
  }
  std::string Script() const { return dir.File("ostrel.spt"); }
  // Masks st_mode down to the permission and special bits.
  mode_t ScriptMode() const {
    struct stat st {};
    ::stat(Script().c_str(), &st);
    return st.st_mode & 07777;
  }
  // Builds and activates the viewer, wiring the form's close to the rules as
  // the window does.
  bool Open(FileWriter* writer = nullptr) {
    // Passes writer as given; with the default null, the save tests show writes reaching the real
    // file. reportError keeps only the error text.
    ViewScriptRequest r;
    r.scriptFile = Script();
    r.mainCaption = "Ostrel";
    r.store = state.store.get();
    r.state = &state;
    r.hooks.reportError = [this](const std::string& text, const std::string&) {
      errors.push_back(text);
    };
    rules = std::make_unique<FormEdRules>(view, r, screen, writer);
    // Is wired after the rules exist, since the closure calls into them.
    view.form.onClose = [this] { rules->FormClose(); };
    return rules->FormActivate();
  }
  // Reads a fresh TIniFile from disk, so only what was flushed shows, and "ERROR" appears when the
  // key is absent.
  std::string StoredEditForm() const {
    return TIniFile(dir.File("ostrel.ini")).ReadString("Options", "EditForm", "ERROR");
  }

  test::TempDir dir;
  Session state;
  MemViewer view;
  MemScreen screen{1024, 768};
  std::unique_ptr<FormEdRules> rules;
  std::vector<std::string> errors;
};

TEST_F(ScriptViewer, ActivationShowsTheScriptUnderTheCaption) {
  state.store->WriteString("Options", "EditForm", "100,50,400,500,0");
  ASSERT_TRUE(Open());
  // The run button's "&Run" becomes "Run" on activation.
  EXPECT_EQ(view.form.caption, "Ostrel View script \"" + Script() + "\"");
  EXPECT_EQ(view.run.caption, "Run");
  EXPECT_EQ(rules->Span(), 324);
  EXPECT_EQ(view.memo.text, "open ftp.example.com\nanonymous\nsecret\nput a.txt\nquit");
  EXPECT_FALSE(view.memo.modified);
  EXPECT_TRUE(view.memo.visible);
  EXPECT_FALSE(view.about.visible);
  EXPECT_TRUE(view.caretAtStart);
  // "100,50,400,500,0" reads as top 100, left 50, height 400, width 500, so the memo is 492 by 300
  // and Run's top is 400 − 86 = 314.
  EXPECT_EQ(view.form.bounds, (Rect{50, 100, 500, 400}));
  EXPECT_EQ(view.memo.bounds, (Rect{0, 0, 492, 300}));
  EXPECT_EQ(view.run.bounds.top, 314);
}

// A window shrunk below the minimum grows back to 344 by 150, keeps its position, and the buttons
// start at the left edge.
TEST_F(ScriptViewer, AWindowMadeTooSmallSpringsBack) {
  ASSERT_TRUE(Open());
  view.form.bounds = {10, 20, 120, 90};
  rules->FormResize();
  EXPECT_EQ(view.form.bounds, (Rect{10, 20, 344, 150}));
  EXPECT_EQ(view.run.bounds.left, 0);
}

TEST_F(ScriptViewer, CancelDropsUnsavedEdits) {
  ASSERT_TRUE(Open());
  view.memo.Type("# ");
  rules->BitBtnCancelClick();
  EXPECT_TRUE(view.form.closed);
  EXPECT_EQ(rules->Result(), ViewResult::Cancel);
  EXPECT_EQ(dir.Read("ostrel.spt"), kScript);
}

// Saving keeps a CR the person typed, adds a final newline and keeps mode 0600. A later Cancel
// leaves the saved text but returns Cancel.
TEST_F(ScriptViewer, SaveThenCancelKeepsTheEditButDoesNotRun) {
  ASSERT_TRUE(Open());
  view.memo.SelectAll();
  view.memo.Type("open host\r\nput b.txt\n\nquit");  // a CR typed or pasted stays the user's
  ASSERT_TRUE(rules->FileMenuSaveClick());
  EXPECT_FALSE(view.memo.modified);
  rules->BitBtnCancelClick();
  EXPECT_EQ(rules->Result(), ViewResult::Cancel);
  EXPECT_EQ(dir.Read("ostrel.spt"), "open host\r\nput b.txt\n\nquit\n");
  EXPECT_EQ(ScriptMode(), 0600u);
}

// A text that already ends in a newline is written with that one newline only.
TEST_F(ScriptViewer, RunSavesTheTextAsShown) {
  ASSERT_TRUE(Open());
  // The caret on an empty last line ends the last line; it adds no empty one.
  view.memo.SetText("put c.txt\nquit\n");
  view.memo.modified = true;
  rules->BitBtnRunClick();
  EXPECT_EQ(rules->Result(), ViewResult::Run);
  EXPECT_TRUE(view.form.closed);
  EXPECT_EQ(dir.Read("ostrel.spt"), "put c.txt\nquit\n");
}

// Neither an unmodified Save nor Run writes, so the failing writer reports nothing.
TEST_F(ScriptViewer, SaveWithoutChangesLeavesTheFileAlone) {
  FailingWriter writer;  // any write would be reported
  ASSERT_TRUE(Open(&writer));
  EXPECT_TRUE(rules->FileMenuSaveClick());
  rules->BitBtnRunClick();
  EXPECT_EQ(rules->Result(), ViewResult::Run);
  EXPECT_TRUE(errors.empty());
}

// The report starts with "Unable to write to", the path and a CR. The viewer stays open and
// modified, and the file keeps its old text.
TEST_F(ScriptViewer, AFailedSaveKeepsTheViewerOpenAndTheFileWhole) {
  FailingWriter writer;
  ASSERT_TRUE(Open(&writer));
  view.memo.Type("x");
  rules->BitBtnRunClick();
  EXPECT_FALSE(view.form.closed);
  EXPECT_TRUE(view.memo.modified);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Unable to write to " + Script() + "\r", 0), 0u) << errors[0];
  EXPECT_EQ(dir.Read("ostrel.spt"), kScript);
}

// With the script removed, activation fails, the result stays Cancel, and one read error is
// reported.
TEST_F(ScriptViewer, AnUnreadableScriptIsReportedAndNothingRuns) {
  std::remove(Script().c_str());
  EXPECT_FALSE(Open());
  EXPECT_EQ(rules->Result(), ViewResult::Cancel);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Unable to read " + Script(), 0), 0u) << errors[0];
}

// --- placement on close ---------------------------------------------------------

TEST_F(ScriptViewer, ClosingStoresTheBoundsAndFlushes) {
  // Closing stores the bounds in the same top, left, height, width order in which they were read,
  // so {60, 30, 520, 410} becomes "30,60,410,520,0".
  state.store->WriteString("Options", "EditForm", "100,50,400,500,0");
  ASSERT_TRUE(Open());
  view.form.bounds = {60, 30, 520, 410};
  rules->BitBtnCancelClick();
  EXPECT_EQ(StoredEditForm(), "30,60,410,520,0");
}

// For run modes 'B' and 'R', closing leaves the flushed placement as it was and the store not
// dirty.
TEST_F(ScriptViewer, TheViewerOfAnUnattendedRunStoresNoPlacement) {
  state.store->WriteString("Options", "EditForm", "100,50,400,500,0");
  state.store->Flush();
  for (const char mode : {'B', 'R'}) {
    SCOPED_TRACE(mode);
    state.runMode = mode;
    // Reset so that a second viewer on the same view can close again.
    view.form.closed = false;
    ASSERT_TRUE(Open());
    view.form.bounds = {60, 30, 520, 410};
    rules->BitBtnRunClick();
    EXPECT_EQ(StoredEditForm(), "100,50,400,500,0");
    EXPECT_FALSE(state.store->Dirty());
  }
}

struct MaximisedCase {
  const char* stored;  // nullptr: no EditForm in the store
  const char* want;
};

// A maximised close keeps the stored normal size and sets the last field to 1. With nothing
// readable stored, the designed size is centred: (1024 − 593) / 2 = 215.5 gives left 215, and (768
// − 468) / 2 gives top 150.
TEST_F(ScriptViewer, ClosingMaximisedKeepsTheNormalSize) {
  const MaximisedCase cases[] = {
      {"100,50,400,500,0", "100,50,400,500,1"},
      {"100,50,400,500,1", "100,50,400,500,1"},
      // Nothing readable to keep: the designed 593x468, centred on 1024x768.
      {nullptr, "150,215,468,593,1"},
      {"1", "150,215,468,593,1"},
  };
  for (const MaximisedCase& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    if (c.stored)
      state.store->WriteString("Options", "EditForm", c.stored);
    else
      state.store->EraseKey("Options", "EditForm");
    view.form.closed = false;
    ASSERT_TRUE(Open());
    view.form.maximized = true;
    view.form.bounds = {0, 0, 1024, 768};
    rules->BitBtnRunClick();
    EXPECT_EQ(StoredEditForm(), c.want);
    // Cleared so that the next case opens unmaximised.
    view.form.maximized = false;
  }
}

struct ReadOnlyCase {
  const char* name;
  const char* remembered;
  Rect moveTo;  // {0,0,0,0}: left where it opened
  const char* want;
};

// In read-only mode, closing writes only remembered.editForm. An unmoved viewer gets the opening
// placement prefixed with "NoChg", a moved one gets its new bounds, and with nothing remembered
// the store's value is used. The main form's entry and the store stay untouched.
TEST_F(ScriptViewer, ReadOnlyRemembersThePlacementInsteadOfWritingTheStore) {
  state.store->WriteString("Options", "EditForm", "10,10,300,400,0");
  state.store->Flush();
  state.readOnlyMode = true;
  state.remembered.mainForm = "122,424,440,388,0";
  const ReadOnlyCase cases[] = {
      {"unmoved", "100,50,400,500,0", {}, "NoChg100,50,400,500,0"},
      {"moved", "100,50,400,500,0", {60, 30, 500, 400}, "30,60,400,500,0"},
      // A second viewer in the same run opens where the first one left it.
      {"second viewer", "NoChg100,50,400,500,0", {}, "NoChg100,50,400,500,0"},
      {"nothing remembered", "", {}, "NoChg10,10,300,400,0"},
  };
  for (const ReadOnlyCase& c : cases) {
    SCOPED_TRACE(c.name);
    state.remembered.editForm = c.remembered;
    view.form.closed = false;
    ASSERT_TRUE(Open());
    // A zero width marks the cases where the viewer is left where it opened.
    if (c.moveTo.width) view.form.bounds = c.moveTo;
    rules->BitBtnCancelClick();
    EXPECT_EQ(state.remembered.editForm, c.want);
    EXPECT_EQ(state.remembered.mainForm, "122,424,440,388,0");
    EXPECT_FALSE(state.store->Dirty());
    EXPECT_EQ(StoredEditForm(), "10,10,300,400,0");
  }
}

// --- Commands -------------------------------------------------------------------

TEST_F(ScriptViewer, EachButtonAndMenuItemReachesItsRule) {
  struct Case {
    const char* sender;
    bool known;
    std::string reached;  // which hook ran: "contents", "index", an edit item, or ""
    bool closed;
    ViewResult result;
  } cases[] = {
      {"BitBtnRun", true, "", true, ViewResult::Run},
      {"FileMenuRun", true, "", true, ViewResult::Run},
      {"BitBtnCancel", true, "", true, ViewResult::Cancel},
      {"FileMenuExit", true, "", true, ViewResult::Cancel},
      {"FileMenuSave", true, "", false, ViewResult::Cancel},
      {"BitBtnHelp", true, "contents", false, ViewResult::Cancel},
      {"HelpMenuContents", true, "contents", false, ViewResult::Cancel},
      {"HelpMenuIndex", true, "index", false, ViewResult::Cancel},
      {"EditMenuCopy", true, "EditMenuCopy", false, ViewResult::Cancel},
      {"PopupMenuCopy", false, "", false, ViewResult::Cancel},
  };
  // Each case builds a fresh viewer with its own hooks and a modified memo, so any write shows up
  // in the file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sender);
    MemViewer shown;
    std::string reached;
    ViewScriptRequest r;
    r.scriptFile = Script();
    r.store = state.store.get();
    r.state = &state;
    r.hooks.helpContents = [&] { reached = "contents"; };
    r.hooks.helpIndex = [&] { reached = "index"; };
    r.hooks.editCommand = [&](const std::string& name, TextEditor&) { reached = name; };
    FormEdRules viewer(shown, r, screen);
    shown.form.onClose = [&] { viewer.FormClose(); };
    ASSERT_TRUE(viewer.FormActivate());
    shown.memo.SetText("put d.txt\n");
    shown.memo.modified = true;

    // Command returns whether the sender name is one it knows; "PopupMenuCopy" is not, and nothing
    // runs for it.
    EXPECT_EQ(c.known, viewer.Command(c.sender));
    EXPECT_EQ(c.reached, reached);
    EXPECT_EQ(c.closed, shown.form.closed);
    EXPECT_EQ(c.result, viewer.Result());
    // Save and Run write what is shown; nothing else touches the file.
    const bool written =
        std::string(c.sender).find("Save") != std::string::npos || c.result == ViewResult::Run;
    EXPECT_EQ(written ? "put d.txt\n" : kScript, dir.Read("ostrel.spt"));
    // Restores the script so that the next case starts from the same file.
    dir.Write("ostrel.spt", kScript);
  }
}

// --- Edit menu ------------------------------------------------------------------

TEST_F(ScriptViewer, EditItemsGoToTheMainWindowsHandlersWithTheMemo) {
  std::vector<std::string> commands;
  ViewScriptRequest r;
  r.scriptFile = Script();
  r.store = state.store.get();
  r.state = &state;
  TextEditor* focused = nullptr;
  r.hooks.editCommand = [&](const std::string& name, TextEditor& editor) {
    commands.push_back(name);
    focused = &editor;
  };
  MemMenuItem undo;
  // Receives the lookup given to EditMenuClick, through which it disables the Undo item.
  r.hooks.editMenuOpen = [&](TextEditor&, const ViewerMenuLookup& items) {
    if (MenuItem* item = items("EditMenuUndo")) item->SetEnabled(false);
  };
  FormEdRules withHooks(view, r, screen);
  ASSERT_TRUE(withHooks.FormActivate());
  withHooks.EditMenuClick(
      [&](const std::string& name) { return name == "EditMenuUndo" ? &undo : nullptr; });
  withHooks.EditCommand("EditMenuCut");
  EXPECT_FALSE(undo.enabled);
  EXPECT_EQ(commands, std::vector<std::string>{"EditMenuCut"});
  // The editor handed to the hook is the viewer's own memo.
  EXPECT_EQ(focused, &view.memo);
}

// Without hooks, Select All then Cut moves the whole text to the clipboard, and Paste then Undo
// leaves one undo recorded and the memo modified.
TEST_F(ScriptViewer, WithoutHooksEditItemsWorkOnTheMemo) {
  ASSERT_TRUE(Open());
  rules->EditCommand("EditMenuSelectAll");
  rules->EditCommand("EditMenuCut");
  EXPECT_EQ(view.memo.text, "");
  EXPECT_EQ(view.clipboard.text, "open ftp.example.com\nanonymous\nsecret\nput a.txt\nquit");
  rules->EditCommand("EditMenuPaste");
  rules->EditCommand("EditMenuUndo");
  EXPECT_EQ(view.memo.undos, 1);
  EXPECT_TRUE(view.memo.modified);
}

}  // namespace
}  // namespace ostrel
