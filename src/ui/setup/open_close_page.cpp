/*
 * Loads and saves the opening and closing commands. In the ScriptConstants section each list is
 * kept as numbered keys (Open0, Open1 and so on, and Close0 and so on), read until the first
 * missing one. Save rewrites the whole section when either memo was modified, with StoredLines
 * turning each memo's text into the lines to keep. The AllowEmptyOpenClose option is written only
 * after its box was clicked.
 */
#include "ui/setup/open_close_page.h"

#include "ui/setup/setup_page_services.h"
#include "util/strbox.h"

namespace ostrel {

namespace {

constexpr const char* kSection = "ScriptConstants";
constexpr const char* kEnd = "NoMore";

void LoadMemo(const TIniFile& store, const std::string& prefix, Memo& memo) {
  std::string text;
  for (int n = 0; n < OpenClosePage::kMaxLines; ++n) {
    // A missing key yields kEnd, so reading stops at the first gap in the numbering.
    const std::string line = store.ReadString(kSection, prefix + std::to_string(n), kEnd);
    if (line == kEnd) break;
    if (n > 0) text += '\n';
    text += line;
  }
  memo.SetText(text);
  // Cleared so that a memo left untouched does not trigger a rewrite on OK.
  memo.SetModified(false);
}

}  // namespace

std::vector<std::string> OpenClosePage::StoredLines(Memo& memo, bool& cut) {
  std::vector<std::string> lines;
  std::string text;
  cut = false;
  const std::string shown = memo.Text();
  std::size_t from = 0;
  while (true) {
    const std::size_t end = shown.find('\n', from);
    // With no further newline the substr runs to the end of the text.
    std::string line = shown.substr(from, end == std::string::npos ? end : end - from);
    // A line ending in CR LF loses its CR.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = TrimLeft(line);
    // Every line after the first, empty ones included, is rejoined with a newline, so the memo
    // keeps its shape.
    if (from > 0) text += '\n';
    text += line;
    if (!line.empty()) {
      // Example: 300 non-empty lines keep the first 256 and set cut; empty lines never count
      // toward the limit.
      if (static_cast<int>(lines.size()) < kMaxLines)
        lines.push_back(line);
      else
        cut = true;
    }
    if (end == std::string::npos) break;
    from = end + 1;
  }
  // The lines go back without their leading blanks; empty ones stay.
  memo.SetText(text);
  return lines;
}

void OpenClosePage::Load() {
  SetupView& view = frame_.View();
  const TIniFile& store = frame_.Store();
  view.CheckBoxEmptyOpenClose().SetChecked(store.ReadBool("Options", "AllowEmptyOpenClose", false));
  emptyOpenCloseClicked_ = false;
  LoadMemo(store, "Open", view.MemoOpening());
  LoadMemo(store, "Close", view.MemoClosing());
}

void OpenClosePage::Save() {
  SetupView& view = frame_.View();
  TIniFile& store = frame_.Store();
  if (emptyOpenCloseClicked_)
    store.WriteBool("Options", "AllowEmptyOpenClose", view.CheckBoxEmptyOpenClose().Checked());
  // When neither memo was modified, the section stays exactly as stored.
  if (!view.MemoOpening().Modified() && !view.MemoClosing().Modified()) return;

  // Erasing first drops keys past the new end: four stored lines cut down to two would otherwise
  // leave Open2 and Open3 behind.
  store.EraseSection(kSection);
  const struct {
    Memo& memo;
    const char* prefix;
    const char* what;
  } memos[] = {{view.MemoOpening(), "Open", "opening"}, {view.MemoClosing(), "Close", "closing"}};
  for (const auto& m : memos) {
    bool cut = false;
    const std::vector<std::string> lines = StoredLines(m.memo, cut);
    for (std::size_t n = 0; n < lines.size(); ++n)
      store.WriteString(kSection, m.prefix + std::to_string(n), lines[n]);
    // Only this many are ever read back: the rest must not vanish unsaid.
    if (cut)
      frame_.Message("Only the first " + std::to_string(kMaxLines) + " " + m.what +
                         " FTP commands were saved; the lines after them were dropped.",
                     MsgKind::Warning, mbOK, "Script Open/Close");
  }
}

void OpenClosePage::CheckBoxEmptyOpenCloseClick() { emptyOpenCloseClicked_ = true; }

}  // namespace ostrel
