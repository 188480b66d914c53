// A combo box's edit-field selection as the rules count it: bytes of the
// UTF-8 text, whatever Qt counts.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>

#include "qt/qt_controls.h"

namespace ostrel {
namespace {

TEST(ComboSelection, OffsetsAreBytesOfTheText) {
  QComboBox widget;
  widget.setEditable(true);
  QtComboBox box(&widget);
  box.SetText("Z\xC3\xBCrich A");  // "Zürich A": the ü takes two bytes
  QLineEdit* edit = widget.lineEdit();

  edit->setSelection(0, 6);  // "Zürich"
  EXPECT_EQ(0, box.SelStart());
  EXPECT_EQ(7, box.SelLength());

  QSignalSpy typed(&widget, &QComboBox::currentTextChanged);
  box.SetSelection(8, 1);
  EXPECT_EQ(QStringLiteral("A"), edit->selectedText());
  box.SetSelection(3, 0);
  EXPECT_FALSE(edit->hasSelectedText());
  EXPECT_EQ(2, edit->cursorPosition()) << "after the ü";
  EXPECT_EQ(3, box.SelStart());
  EXPECT_EQ(0, box.SelLength());
  EXPECT_EQ(0, typed.count()) << "the program's selection is not typing";
}

TEST(ComboSelection, PickOnlyBoxHasNoSelection) {
  QComboBox widget;
  QtComboBox box(&widget);
  box.AddItem("Site A");
  box.SetItemIndex(0);
  box.SetSelection(0, 3);
  box.Undo();
  EXPECT_EQ(0, box.SelLength());
  EXPECT_EQ("Site A", box.Text());
}

}  // namespace
}  // namespace ostrel
