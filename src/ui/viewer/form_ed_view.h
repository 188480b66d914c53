// The script viewer's window as its rules reach it.
#pragma once

#include <string>

#include "view/controls.h"

namespace ostrel {

class FormEdView {
 public:
  virtual ~FormEdView() = default;
  virtual FormView& Form() = 0;
  virtual Memo& MemoEditor() = 0;
  virtual Button& BitBtnRun() = 0;
  virtual Button& BitBtnCancel() = 0;
  virtual Button& BitBtnHelp() = 0;
  virtual void SetRunCaption(const std::string& caption) = 0;
  // Help > About..., which the viewer never offers.
  virtual MenuItem& HelpMenuAbout() = 0;
  // Puts the caret at the start of the text and scrolls it into view.
  virtual void MoveCaretToStart() = 0;
};

}  // namespace ostrel
