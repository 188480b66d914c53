// The script viewer's rules: the script built for a view request is shown,
// may be edited and saved, and is then run or dropped. Where the window was
// is remembered: in the store, or for a Read Only user in the user state
// values, since such a user may not change the store.
#pragma once

#include <string>

#include "platform/file_writer.h"
#include "ui/viewer/form_ed_view.h"
#include "ui/viewer/view_script.h"

namespace ostrel {

class FormEdRules {
 public:
  static constexpr int kHelpContext = 113;
  static constexpr const char* kErrorTitle = "View script";

  // request's store and state must outlive the rules. writer defaults to the
  // atomic file writer.
  FormEdRules(FormEdView& view, ViewScriptRequest request, const Screen& screen,
              FileWriter* writer = nullptr);

  // Places the window, sets the caption and loads the script. Returns false
  // when the script cannot be read: that is reported, the result stays
  // Cancel and the window should not be shown.
  bool FormActivate();
  // Lays the window out for its current size, first growing it back to the
  // minimum when it was made smaller.
  void FormResize();

  // File > Save: writes the memo's lines to the script file when the memo was
  // modified. Returns false when the write failed (reported; the memo stays
  // modified and the file keeps its previous text).
  bool FileMenuSaveClick();
  // The Run button, File > Run and Enter: save, then close with Run. A failed
  // save keeps the window open, so that an unsaved text never runs.
  void BitBtnRunClick();
  // The Cancel button and File > Exit: close with Cancel, dropping what was
  // not saved. The close box and Escape come straight to FormClose.
  void BitBtnCancelClick();
  // Every close, however it came: remembers the window's placement.
  void FormClose();

  // A button or menu item of the viewer, by its name ("BitBtnRun",
  // "FileMenuExit", "EditMenuCut", ...): runs the rule it stands for. False
  // for a name the viewer does not know, which then does nothing.
  bool Command(const std::string& sender);

  // The Edit menu opening and its items, named as the main window's.
  void EditMenuClick(const ViewerMenuLookup& items);
  void EditCommand(const std::string& name);
  // Help > Contents and the Help button; Help > Index; F1 on a control.
  void HelpContents();
  void HelpIndex();
  void HelpTopic(int helpContext);

  ViewResult Result() const { return result_; }
  // Run left to Help right, as taken on activation.
  int Span() const { return span_; }

 private:
  std::string ClosePlacement() const;
  void Report(const std::string& text) const;

  FormEdView& view_;
  ViewScriptRequest request_;
  const Screen& screen_;
  FileWriter& writer_;
  int span_ = 0;
  std::string openedWith_;  // the placement applied on activation; "" when none was saved
  ViewResult result_ = ViewResult::Cancel;
  bool closed_ = false;
};

// The memo's text as the lines of a file, each ended by "\n": a final line
// break ends the last line rather than starting an empty one.
std::string MemoTextToFileBytes(const std::string& text);

}  // namespace ostrel
