#include "ui/viewer/form_ed_rules.h"

#include <algorithm>
#include <utility>

#include "script/script_file.h"
#include "startup/placement.h"
#include "startup/user_state_file.h"
#include "store/ini_file.h"
#include "store/session.h"
#include "ui/viewer/viewer_layout.h"
#include "util/errors.h"

namespace ostrel {

std::string MemoTextToFileBytes(const std::string& text) {
  std::string bytes = text;
  if (!bytes.empty() && bytes.back() != '\n') bytes += '\n';
  return bytes;
}

FormEdRules::FormEdRules(FormEdView& view, ViewScriptRequest request, const Screen& screen,
                         FileWriter* writer)
    : view_(view),
      request_(std::move(request)),
      screen_(screen),
      writer_(writer ? *writer : DefaultFileWriter()) {}

bool FormEdRules::FormActivate() {
  const Session& state = *request_.state;
  openedWith_ = request_.store->Find("Options", "EditForm").value_or("");
  if (state.readOnlyMode) {
    // A viewer opened earlier in this run may have left its placement marked
    // as unchanged; the mark is not part of the placement.
    std::string remembered = WithoutUnchangedMark(state.remembered.editForm);
    if (!remembered.empty()) openedWith_ = remembered;
  }
  ApplyPlacement(view_.Form(), openedWith_, false, screen_);

  Memo& memo = view_.MemoEditor();
  memo.SetVisible(false);
  view_.Form().SetCaption(request_.mainCaption + " View script \"" + request_.scriptFile + "\"");
  view_.SetRunCaption("Run");
  const Rect run = view_.BitBtnRun().Bounds();
  const Rect help = view_.BitBtnHelp().Bounds();
  span_ = help.left + help.width - run.left;

  std::string text;
  try {
    for (const std::string& line : ReadTextLines(request_.scriptFile)) {
      text += line;
      text += '\n';
    }
  } catch (const FileIoError& e) {
    Report("Unable to read " + request_.scriptFile + "\r" + e.what());
    result_ = ViewResult::Cancel;
    return false;
  }
  if (!text.empty()) text.pop_back();  // the last line's break is the file's, not an empty line
  memo.SetText(text);
  memo.SetModified(false);

  view_.HelpMenuAbout().SetVisible(false);
  memo.SetVisible(true);
  FormResize();
  view_.MoveCaretToStart();
  return true;
}

void FormEdRules::FormResize() {
  FormView& form = view_.Form();
  const Rect bounds = form.Bounds();
  const ViewerLayout l =
      LayOutViewer(bounds.width, bounds.height, span_, view_.BitBtnRun().Bounds(),
                   view_.BitBtnCancel().Bounds(), view_.BitBtnHelp().Bounds());
  if ((l.width != bounds.width || l.height != bounds.height) && !form.Maximized())
    form.SetBounds({bounds.left, bounds.top, l.width, l.height});
  view_.MemoEditor().SetBounds(l.memo);
  view_.BitBtnRun().SetBounds(l.run);
  view_.BitBtnCancel().SetBounds(l.cancel);
  view_.BitBtnHelp().SetBounds(l.help);
}

bool FormEdRules::FileMenuSaveClick() {
  Memo& memo = view_.MemoEditor();
  if (!memo.Modified()) return true;
  try {
    // Replaced whole or not at all: a full disk must not leave half a script.
    writer_.WriteWhole(request_.scriptFile, MemoTextToFileBytes(memo.Text()), 0600);
  } catch (const FileIoError& e) {
    Report("Unable to write to " + request_.scriptFile + "\r" + e.what());
    return false;
  }
  memo.SetModified(false);
  return true;
}

void FormEdRules::BitBtnRunClick() {
  if (!FileMenuSaveClick()) return;
  result_ = ViewResult::Run;
  view_.Form().Close();
}

void FormEdRules::BitBtnCancelClick() {
  result_ = ViewResult::Cancel;
  view_.Form().Close();
}

std::string FormEdRules::ClosePlacement() const {
  const FormView& form = view_.Form();
  if (!form.Maximized()) return BuildPlacement(form);
  // Maximised: keep the size the window had before, so that leaving the
  // maximised state next time gives a normal window back.
  if (auto p = ParsePlacement(openedWith_))
    return std::to_string(p->top) + "," + std::to_string(p->left) + "," +
           std::to_string(p->height) + "," + std::to_string(p->width) + ",1";
  // Nothing readable to keep: the designed size, centred.
  const Rect d = form.DesignedBounds();
  const int top = std::max(0, (screen_.Height() - d.height) / 2);
  const int left = std::max(0, (screen_.Width() - d.width) / 2);
  return std::to_string(top) + "," + std::to_string(left) + "," + std::to_string(d.height) + "," +
         std::to_string(d.width) + ",1";
}

void FormEdRules::FormClose() {
  if (closed_) return;
  closed_ = true;
  Session& state = *request_.state;
  // The viewer of an unattended run (/E with /R) keeps no placement, as its
  // main window keeps none.
  if (state.runMode == 'R' || state.runMode == 'B') return;
  const std::string placement = ClosePlacement();
  if (state.readOnlyMode) {
    // Unchanged when the window is where it opened, so that a Read Only
    // user's state file is not rewritten for nothing.
    state.remembered.editForm =
        placement == openedWith_ ? std::string(kNoChange) + placement : placement;
    return;
  }
  try {
    request_.store->WriteString("Options", "EditForm", placement);
    request_.store->Flush();
  } catch (const StoreWriteError& e) {
    Report(e.what());
  } catch (const FileIoError& e) {
    Report(e.what());
  }
}

void FormEdRules::EditMenuClick(const ViewerMenuLookup& items) {
  if (request_.hooks.editMenuOpen) request_.hooks.editMenuOpen(view_.MemoEditor(), items);
}

bool FormEdRules::Command(const std::string& sender) {
  // The buttons and the File and Help menus repeat each other; the Edit
  // items all go to the edit command, which knows them one by one.
  if (sender == "BitBtnRun" || sender == "FileMenuRun")
    BitBtnRunClick();
  else if (sender == "BitBtnCancel" || sender == "FileMenuExit")
    BitBtnCancelClick();
  else if (sender == "FileMenuSave")
    FileMenuSaveClick();
  else if (sender == "BitBtnHelp" || sender == "HelpMenuContents")
    HelpContents();
  else if (sender == "HelpMenuIndex")
    HelpIndex();
  else if (sender.rfind("EditMenu", 0) == 0)
    EditCommand(sender);
  else
    return false;
  return true;
}

void FormEdRules::EditCommand(const std::string& name) {
  Memo& memo = view_.MemoEditor();
  if (request_.hooks.editCommand) {
    request_.hooks.editCommand(name, memo);
    return;
  }
  if (name == "EditMenuUndo")
    memo.Undo();
  else if (name == "EditMenuCut")
    memo.CutToClipboard();
  else if (name == "EditMenuCopy")
    memo.CopyToClipboard();
  else if (name == "EditMenuPaste")
    memo.PasteFromClipboard();
  else if (name == "EditMenuDelete")
    memo.DeleteSelection();
  else if (name == "EditMenuSelectAll")
    memo.SelectAll();
}

void FormEdRules::HelpContents() {
  if (request_.hooks.helpContents) request_.hooks.helpContents();
}

void FormEdRules::HelpIndex() {
  if (request_.hooks.helpIndex) request_.hooks.helpIndex();
}

void FormEdRules::HelpTopic(int helpContext) {
  if (request_.hooks.helpTopic) request_.hooks.helpTopic(helpContext ? helpContext : kHelpContext);
}

void FormEdRules::Report(const std::string& text) const {
  if (request_.hooks.reportError) request_.hooks.reportError(text, kErrorTitle);
}

}  // namespace ostrel
