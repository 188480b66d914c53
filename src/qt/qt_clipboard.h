// The system clipboard as plain text, over QClipboard.
#pragma once

#include <string>

#include "view/controls.h"

namespace ostrel {

class QtClipboard : public Clipboard {
 public:
  void Clear() override;
  bool HasText() const override;
  std::string Text() const override;
  void SetText(const std::string& text) override;
};

}  // namespace ostrel
