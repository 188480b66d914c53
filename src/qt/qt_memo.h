// A memo over a QPlainTextEdit. The adapter does not own the widget.
#pragma once

#include <QPlainTextEdit>

#include "qt/qt_controls.h"

namespace ostrel {

class QtMemo : public QtControl<Memo, QPlainTextEdit> {
 public:
  using QtControl::QtControl;
  std::string Text() const override;
  // The program's own fill: clears the undo history and the modified flag.
  void SetText(const std::string& text) override;
  std::string SelectedText() const override;
  bool Modified() const override { return w_->document()->isModified(); }
  void SetModified(bool modified) override { w_->document()->setModified(modified); }
  void Undo() override { w_->undo(); }
  void CutToClipboard() override { w_->cut(); }
  void CopyToClipboard() override { w_->copy(); }
  void PasteFromClipboard() override { w_->paste(); }
  void SelectAll() override { w_->selectAll(); }
  void DeleteSelection() override;
};

}  // namespace ostrel
