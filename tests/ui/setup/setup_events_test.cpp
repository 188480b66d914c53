// The Setup dialog's events as its view reports them, through the one entry
// point: which page handler runs as the focus moves, what counts as the
// active window while the pages load, the guard on a close asked for during
// a close, and Enter committing the focused field before OK.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "startup/two_site_fixture.h"
#include "ui/main/setup_opening.h"
#include "ui/setup/memory_setup_view.h"
#include "ui/setup/setup_rules.h"

namespace ostrel::test {
namespace {

// The main window as the dialog reaches it, with a hook that runs once
// inside the next operation the dialog hands over.
class HookedHost : public MainSetupHost {
 public:
  using MainSetupHost::MainSetupHost;
  std::function<void()> inside;
  bool Handle(const std::function<void()>& operation) override {
    if (auto hook = std::exchange(inside, nullptr)) hook();
    return MainSetupHost::Handle(operation);
  }
};

class SetupEvents : public TwoSiteFixture {
 protected:
  std::unique_ptr<HookedHost> host;
  std::unique_ptr<SetupRules> setup;
  MemSetupView view;
  bool closed = false;

  void SetUp() override {
    TwoSiteFixture::SetUp();
    Start();
    ASSERT_EQ(rsGoOn, rules->State().runStatus);
  }
  void TearDown() override { setup.reset(); }

  // Opens the dialog on the page memory as the real view does: attached,
  // closes and focus moves reported back, then shown. prepare sets up the
  // view before it is shown.
  void Open(const std::string& page, const std::function<void(MemSetupView&)>& prepare = nullptr) {
    setup.reset();
    rules->Selection().Edit().setupLoaded = false;
    view = MemSetupView();
    if (prepare) prepare(view);
    closed = false;
    // As the Setup command leaves it for the dialog.
    rules->Jobs().Store().WriteString("Options", "SetUpPage", page);
    host = std::make_unique<HookedHost>(*rules);
    setup = std::make_unique<SetupRules>(page, *host, dialogs, &help);
    setup->Attach(view);
    view.form.onClose = [this] {
      closed = setup->Dispatch(SetupControl::None, SetupEvent::Close);
      if (!closed) view.form.closed = false;
    };
    setup->Dispatch(SetupControl::None, SetupEvent::Show);
    // A dialog not yet on the screen reports no focus moves; its page
    // memory's control has the focus once it shows.
    Focus(view.focused);
    view.onFocus = [this](const std::string& name) { Focus(name); };
  }

  void Focus(const std::string& name) {
    view.focused = name;
    setup->Dispatch(SetupControlNamed(name), SetupEvent::Focus);
  }
  void TypeInto(MemEditField& box, const std::string& text) {
    box.SelectAll();
    box.Type(text);
  }
  bool Asked(const std::string& caption) const {
    for (const MessageRequest& m : dialogs.shown)
      if (m.caption == caption) return true;
    return false;
  }
};

TEST_F(SetupEvents, EachFocusMoveRunsTheHandlersOfTheControlLeftAndTheOneEntered) {
  using Step = std::function<void()>;
  using Check = std::function<void()>;
  struct Case {
    const char* what;
    const char* page;
    const char* from;
    const char* to;
    Step before;
    Check after;
  };
  const Case cases[] = {
      {"leaving the time-out box checks what it holds", "4,0", "EditRunTimeOut",
       "CheckBoxDeleteScript", [this] { TypeInto(view.editRunTimeOut, "soon"); },
       [this] {
         EXPECT_TRUE(Asked("Run time-out"));
         EXPECT_EQ("EditRunTimeOut", view.focused) << "the box keeps the focus";
       }},
      {"leaving it for Cancel checks nothing", "4,0", "EditRunTimeOut", "CancelBtn",
       [this] { TypeInto(view.editRunTimeOut, "soon"); },
       [this] {
         EXPECT_FALSE(Asked("Run time-out"));
         EXPECT_EQ("CancelBtn", view.focused);
       }},
      {"leaving the retries box checks what it holds", "4,0", "EditConnectRetries",
       "EditConnectRetryDelay", [this] { TypeInto(view.editConnectRetries, "many"); },
       [this] {
         EXPECT_TRUE(Asked("Connection retries"));
         EXPECT_EQ("EditConnectRetries", view.focused);
       }},
      {"leaving the retry delay box checks what it holds", "4,0", "EditConnectRetryDelay",
       "CheckBoxVerifySize", [this] { TypeInto(view.editConnectRetryDelay, "0"); },
       [this] {
         EXPECT_TRUE(Asked("Retry delay"));
         EXPECT_EQ("EditConnectRetryDelay", view.focused);
       }},
      {"entering the FTP program's box offers its Browse button", "4,0", "CheckBoxDeleteScript",
       "EditRunJob", [this] { view.bitBtnFile.enabled = false; },
       [this] {
         EXPECT_TRUE(view.bitBtnFile.enabled);
         EXPECT_FALSE(view.bitBtnUseIni.enabled);
       }},
      {"entering a memo takes the main window's Undo away", "1,0", "CheckBoxEmptyOpenClose",
       "MemoOpening", [this] { window.editMenuUndo.enabled = true; },
       [this] { EXPECT_FALSE(window.editMenuUndo.enabled); }},
      {"leaving the detail memo writes the job's lines", "0,3", "MemoFtpCommands", "OKBtn",
       [this] {
         SetupInput key(SetupEvent::KeyDown);
         key.key.key = 'A';
         setup->Dispatch(SetupControl::MemoFtpCommands, key);
         view.memoFtpCommands.SelectAll();
         view.memoFtpCommands.Type("get fresh.txt");
       },
       [this] {
         EXPECT_EQ(std::vector<std::string>{"get fresh.txt"},
                   rules->Jobs().Store().ReadSection("Backup|UpLoadAlpha"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setup.reset();  // it refers to the program that StartFresh ends
    StartFresh("", {});
    dialogs.shown.clear();
    Open(c.page);
    Focus(c.from);
    c.before();
    Focus(c.to);
    c.after();
  }
}

// Every check box of the Options page reaches its rule through Dispatch: a
// click marks it, and OK writes what it shows (a box nobody clicked keeps
// the store as it was).
TEST_F(SetupEvents, AClickedOptionsCheckBoxIsWhatOkWrites) {
  const struct {
    SetupControl control;
    MemCheckBox MemSetupView::*box;
    const char* key;
  } cases[] = {
      {SetupControl::CheckBoxDeleteScript, &MemSetupView::checkBoxDeleteScript, "DeleteScript"},
      {SetupControl::CheckBoxAutoExit, &MemSetupView::checkBoxAutoExit, "AutoExit"},
      {SetupControl::CheckBoxVerifySize, &MemSetupView::checkBoxVerifySize, "VerifySize"},
      {SetupControl::CheckBoxUploadTempName, &MemSetupView::checkBoxUploadTempName,
       "UploadTempName"},
      {SetupControl::CheckBoxNotifyOnFailure, &MemSetupView::checkBoxNotifyOnFailure,
       "NotifyOnFailure"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    TIniFile& store = rules->Jobs().Store();
    store.EraseKey("Options", c.key);
    Open("4,0");
    MemCheckBox& box = view.*c.box;
    box.checked = !box.checked;
    setup->Dispatch(c.control, SetupEvent::Click);
    const bool shown = box.checked;
    setup->Dispatch(SetupControl::OKBtn, SetupEvent::Click);
    ASSERT_TRUE(store.KeyExists("Options", c.key));
    EXPECT_EQ(shown, store.ReadBool("Options", c.key, !shown));
  }
}

// F1 on a control of the dialog opens that control's topic, the same one
// its pop-up Help shows; a control without one opens the contents.
TEST_F(SetupEvents, F1OpensTheTopicOfTheControlItWasPressedOn) {
  const struct {
    const char* control;
    const char* shown;
  } cases[] = {
      {"ComboBoxSuFtp", "topic 83"},           {"StringGridAlias", "topic 91"},
      {"EditRunTimeOut", "topic 108"},         {"CheckBoxVerifySize", "topic 131"},
      {"CheckBoxUploadTempName", "topic 132"}, {"EditConnectRetries", "topic 133"},
      {"EditConnectRetryDelay", "topic 134"},  {"CheckBoxNotifyOnFailure", "topic 135"},
      {"BitBtnForgetPin", "topic 155"},
      {"HelpBtn", "topic 80"},
      {"TabbedNotebook1", "contents"},         {"NoSuchControl", "contents"},
  };
  Open("4,0");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    help.shown.clear();
    setup->HelpKey(SetupHelpContext(c.control));
    EXPECT_EQ(std::vector<std::string>{c.shown}, help.shown);
  }
}

// Switching pages from the keyboard, the tab control puts the focus into
// the new page before it says that the page changed: the Browse button of
// the box that got the focus is offered all the same.
TEST_F(SetupEvents, ThePageComingUpOffersTheBrowseButtonOfTheBoxThatHasTheFocus) {
  Open("3,0");
  view.bitBtnFile.enabled = false;
  Focus("EditRunJob");  // still on the Alias page
  view.pages.SetActivePage(pgOptions);
  SetupInput shown(SetupEvent::Click);
  shown.page = pgOptions;
  setup->Dispatch(SetupControl::TabbedNotebook1, shown);
  EXPECT_EQ("EditRunJob", view.focused);
  EXPECT_TRUE(view.bitBtnFile.enabled);
  EXPECT_FALSE(view.bitBtnUseIni.enabled);
}

TEST_F(SetupEvents, OnlyAMoveToAnotherControlLeavesOrEntersOne) {
  Open("1,0");
  Focus("MemoOpening");
  window.editMenuUndo.enabled = true;
  Focus("MemoOpening");
  EXPECT_TRUE(window.editMenuUndo.enabled) << "coming back to the memo entered it again";
  // A part of the dialog that is no control (the tab row) still leaves the memo.
  Focus("");
  EXPECT_FALSE(window.editMenuUndo.enabled) << "the memo was not left";
}

// A control whose exit sends the focus back keeps it: the control the user
// was on the way to is never entered.
TEST_F(SetupEvents, AnExitThatKeepsTheFocusEntersNothingElse) {
  Open("4,0");
  view.bitBtnFile.enabled = false;
  Focus("EditRunTimeOut");
  TypeInto(view.editRunTimeOut, "soon");
  Focus("EditRunJob");
  EXPECT_EQ("EditRunTimeOut", view.focused);
  EXPECT_FALSE(view.bitBtnFile.enabled) << "the run-job box was entered";
}

// The window system activates the dialog only once it is shown, after the
// pages have loaded; the detail lines load for the active dialog only.
TEST_F(SetupEvents, TheDialogCountsAsActiveWhileItsPagesLoadUnlessAWindowCoversIt) {
  struct Case {
    bool activeWindow;
    bool covered;
    bool linesLoaded;
  } cases[] = {{false, false, true}, {false, true, false}, {true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.activeWindow ? "active" : "not yet active") +
                 (c.covered ? ", covered" : ""));
    Open("0,3", [&](MemSetupView& v) {
      v.active = c.activeWindow;
      v.covered = c.covered;
    });
    EXPECT_EQ(c.linesLoaded, !view.memoFtpCommands.Text().empty()) << view.memoFtpCommands.Text();
    EXPECT_EQ(c.activeWindow, setup->DialogActive()) << "after loading only the window counts";
  }
}

TEST_F(SetupEvents, ACloseAskedForDuringACloseIsLeftToTheOneUnderWay) {
  Open("0,0");
  bool nested = true;
  host->inside = [&] { nested = setup->Dispatch(SetupControl::None, SetupEvent::Close); };
  EXPECT_TRUE(setup->Dispatch(SetupControl::None, SetupEvent::Close));
  EXPECT_FALSE(nested);
  EXPECT_EQ(SetupOutcome::Cancelled, setup->Outcome());
}

// Enter that no control took: a focused button is clicked; otherwise the
// focus goes to OK first, so that leaving the field commits what was typed,
// and OK is pressed only when the focus got there.
TEST_F(SetupEvents, EnterCommitsTheFocusedFieldBeforeOk) {
  struct Case {
    const char* what;
    const char* focus;
    const char* address;  // typed into Alpha's address cell
    bool okEnabled;
    bool closes;
    SetupOutcome outcome;
    const char* stored;  // Alpha's address afterwards
  } cases[] = {
      {"the typed address is committed, then OK", "StringGridTcp", "new.example.org", true, true,
       SetupOutcome::Accepted, "new.example.org"},
      {"a focused button takes Enter as its click", "CancelBtn", "new.example.org", true, true,
       SetupOutcome::Cancelled, "alpha.example.org"},
      {"a disabled OK takes nothing", "StringGridTcp", "new.example.org", false, false,
       SetupOutcome::Pending, "alpha.example.org"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setup.reset();  // it refers to the program that StartFresh ends
    StartFresh("", {});
    Open("2,0");
    Focus("StringGridTcp");
    SetupInput move(SetupEvent::SelectCell);
    move.col = 1;
    move.row = 1;
    ASSERT_TRUE(setup->Dispatch(SetupControl::StringGridTcp, move));
    view.stringGridTcp.SetCurrent(1, 1);
    ASSERT_EQ("Alpha", view.stringGridTcp.Cell(0, 1));
    view.stringGridTcp.SetCell(1, 1, c.address);
    SetupInput typed(SetupEvent::EditText);
    typed.col = 1;
    typed.row = 1;
    typed.text = c.address;
    setup->Dispatch(SetupControl::StringGridTcp, typed);
    if (std::string(c.focus) != "StringGridTcp") Focus(c.focus);

    view.okBtn.enabled = c.okEnabled;
    setup->Dispatch(SetupControlNamed(c.focus), SetupEvent::EnterKey);
    EXPECT_EQ(c.closes, closed);
    EXPECT_EQ(c.outcome, setup->Outcome());
    EXPECT_EQ(c.stored, rules->Jobs().Store().ReadString("Addr", "Alpha", ""));
    if (!c.closes) setup->Dispatch(SetupControlNamed("CancelBtn"), SetupEvent::Click);
  }
}

}  // namespace
}  // namespace ostrel::test
