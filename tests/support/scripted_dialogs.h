// Dialogs that answer from a script, recording every message they were shown.
// A message with no answer left counts as the first button of its set
// (OK, or Yes), which a test that cares will have scripted.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/setup/combine_rules.h"
#include "ui/setup/memory_setup_view.h"
#include "ui/setup/setup_rules.h"
#include "ui/trust/trust_question.h"
#include "ui/viewer/view_script.h"
#include "util/dialogs.h"

namespace ostrel::test {

class ScriptedDialogs : public Dialogs {
 public:
  std::vector<MessageRequest> shown;
  std::deque<std::uint16_t> answers;

  // Called with each message as it is shown, before it is answered.
  std::function<void(const MessageRequest&)> onShow;

  std::uint16_t ShowMessage(const MessageRequest& request) override {
    shown.push_back(request);
    if (onShow) onShow(request);
    if (!answers.empty()) {
      auto a = answers.front();
      answers.pop_front();
      return a;
    }
    if (request.buttons & mbOK) return mrOk;
    if (request.buttons & mbYes) return mrYes;
    return mrCancel;
  }
  // Input boxes: every call is recorded; answers are taken in order, and a
  // box with no answer left is cancelled.
  struct InputCall {
    std::string caption;
    std::string prompt;
    std::string defaultText;
  };
  std::vector<InputCall> inputs;
  std::deque<TextAnswer> inputAnswers;

  TextAnswer InputBox(const std::string& caption, const std::string& prompt,
                      const std::string& defaultText) override {
    inputs.push_back({caption, prompt, defaultText});
    return Next(inputAnswers);
  }

  // Password prompts: counted; answers in order, cancelled when none is left.
  int passwordPrompts = 0;
  std::deque<TextAnswer> passwordAnswers;

  TextAnswer PasswordPrompt() override {
    ++passwordPrompts;
    return Next(passwordAnswers);
  }

  // Trust dialogs: each question shown; answered in order ("Trust and run"
  // for true), Cancel when none is left.
  std::vector<TrustQuestion> trustAsked;
  std::deque<bool> trustAnswers;

  bool AskTrust(const TrustQuestion& question) override {
    trustAsked.push_back(question);
    if (trustAnswers.empty()) return false;
    const bool trust = trustAnswers.front();
    trustAnswers.pop_front();
    return trust;
  }

  // Setup dialog hand-offs: the pages asked for, and an optional action that
  // stands for what the user does inside the dialog. The dialog is held in
  // memory (setupView) and loaded as the real one is when it is shown; the
  // action may edit the store directly (onSetup) or drive the dialog
  // (inSetup). Then setupOutcome says how the user leaves it: OK, Cancel, a
  // confirmed store file change, or (Pending) the close box.
  std::vector<std::string> setupPages;
  std::function<void()> onSetup;
  std::function<void(SetupRules&, MemSetupView&)> inSetup;
  SetupOutcome setupOutcome = SetupOutcome::Accepted;
  MemSetupView setupView;

  void OpenSetupDialog(SetupRules& rules) override {
    setupPages.push_back(rules.Page());
    setupView = MemSetupView();
    bool open = true;
    rules.Attach(setupView);
    setupView.form.onClose = [&] {
      if (rules.Dispatch(SetupControl::None, SetupEvent::Close))
        open = false;
      else
        setupView.form.closed = false;
    };
    rules.Dispatch(SetupControl::None, SetupEvent::Show);
    if (onSetup) onSetup();
    if (inSetup) inSetup(rules, setupView);
    if (!open) return;
    switch (setupOutcome) {
      case SetupOutcome::Accepted:
        rules.Handle([&] { rules.OKBtnClick(); });
        // OK refused: the user gives up with Cancel.
        if (open) rules.Handle([&] { rules.CancelBtnClick(); });
        break;
      case SetupOutcome::Cancelled:
        rules.Handle([&] { rules.CancelBtnClick(); });
        break;
      case SetupOutcome::Restart:
        rules.Handle([&] { rules.StoreFileChanged(); });
        break;
      case SetupOutcome::Pending:
        setupView.form.Close();
        break;
    }
  }

  // The whole Setup dialog for callers tested without the dialog's rules
  // behind it: records the page, runs onSetup, and answers setupOutcome.
  SetupOutcome ScriptedSetup(const std::string& page) {
    setupPages.push_back(page);
    if (onSetup) onSetup();
    return setupOutcome;
  }

  // Script viewer: every request is recorded; onView stands for what the
  // user does in the viewer (editing the file, say), then viewResult answers.
  std::vector<ViewScriptRequest> views;
  std::function<void(const ViewScriptRequest&)> onView;
  ViewResult viewResult = ViewResult::Run;

  ViewResult ViewScript(const ViewScriptRequest& request) override {
    views.push_back(request);
    if (onView) onView(request);
    return viewResult;
  }

  // Combine dialog: onCombine stands for the user (choosing, then OK or
  // Cancel); without it the dialog is cancelled. Every opening is counted.
  int combines = 0;
  std::function<std::uint16_t(CombineRules&)> onCombine;

  std::uint16_t ShowCombine(CombineRules& rules) override {
    ++combines;
    return onCombine ? onCombine(rules) : std::uint16_t{mrCancel};
  }

  // File-open dialogs: every call is recorded; answers are taken in order,
  // and a dialog with no answer left is cancelled ("").
  struct OpenFileCall {
    std::string title;
    std::string filter;
    std::string dir;
    std::string name;
  };
  std::vector<OpenFileCall> openFiles;
  std::deque<std::string> openFileAnswers;

  std::string OpenFile(const std::string& title, const std::string& filter, const std::string& dir,
                       const std::string& name) override {
    openFiles.push_back({title, filter, dir, name});
    if (openFileAnswers.empty()) return "";
    std::string a = std::move(openFileAnswers.front());
    openFileAnswers.pop_front();
    return a;
  }

  int aboutBoxes = 0;
  void ShowAbout() override { ++aboutBoxes; }

  static TextAnswer Ok(std::string text) { return {mrOk, std::move(text)}; }
  static TextAnswer Cancelled() { return {mrCancel, {}}; }

  // The texts of all messages shown, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& m : shown) t.push_back(m.text);
    return t;
  }

 private:
  static TextAnswer Next(std::deque<TextAnswer>& queue) {
    if (queue.empty()) return Cancelled();
    TextAnswer a = std::move(queue.front());
    queue.pop_front();
    return a;
  }
};

}  // namespace ostrel::test
