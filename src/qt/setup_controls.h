// Adapters for the Setup dialog's controls that the main window has no use
// for: check boxes, one-line edit boxes, the tabbed pages, and memos whose
// program fills stay silent. Like the other adapters, their mutators are the
// program's changes and emit none of the widget's user signals.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>

#include "qt/qt_controls.h"
#include "qt/qt_memo.h"
#include "qt/qt_text.h"

namespace ostrel {

class QtCheckBox : public QtControl<CheckBox, QCheckBox> {
 public:
  using QtControl::QtControl;
  std::string Caption() const override { return FromQ(w_->text()); }
  bool Checked() const override { return w_->isChecked(); }
  void SetChecked(bool checked) override {
    const QSignalBlocker quiet(w_);
    w_->setChecked(checked);
  }
};

// Modified is the line edit's own flag: set by the user's edits, cleared by
// the program's SetText.
class QtEditField : public QtControl<EditField, QLineEdit> {
 public:
  using QtControl::QtControl;
  std::string Text() const override { return FromQ(w_->text()); }
  void SetText(const std::string& text) override {
    const QSignalBlocker quiet(w_);
    w_->setText(ToQ(text));
  }
  std::string SelectedText() const override { return FromQ(w_->selectedText()); }
  bool Modified() const override { return w_->isModified(); }
  void SetModified(bool modified) override { w_->setModified(modified); }
  void Undo() override { w_->undo(); }
  void CutToClipboard() override { w_->cut(); }
  void CopyToClipboard() override { w_->copy(); }
  void PasteFromClipboard() override { w_->paste(); }
  void SelectAll() override { w_->selectAll(); }
  void DeleteSelection() override { w_->del(); }
};

// A memo whose program fills do not read as the user's typing.
class QuietMemo : public QtMemo {
 public:
  using QtMemo::QtMemo;
  void SetText(const std::string& text) override {
    const QSignalBlocker quiet(w_);
    QtMemo::SetText(text);
  }
};

// The program's choice of a page is not a page change by the user.
class QtPageControl : public QtControl<PageControl, QTabWidget> {
 public:
  using QtControl::QtControl;
  int PageCount() const override { return w_->count(); }
  int ActivePage() const override { return w_->currentIndex(); }
  void SetActivePage(int index) override {
    const QSignalBlocker quiet(w_);
    w_->setCurrentIndex(index);
  }
};

}  // namespace ostrel
