// What the caller hands the script viewer: the file, the main window's
// caption, where placements are kept, and the main window's handlers that
// the viewer's Edit and Help menus share.
#pragma once

#include <functional>
#include <string>

#include "util/dialogs.h"
#include "view/controls.h"

namespace ostrel {

class TIniFile;
struct Session;

// Finds one of the viewer's Edit menu items by the name the main window's
// item has ("EditMenuUndo", "EditMenuCut", "EditMenuCopy", "EditMenuPaste",
// "EditMenuDelete", "EditMenuSelectAll"); null for any other name.
using ViewerMenuLookup = std::function<MenuItem*(const std::string& name)>;

// Each may be left empty. Without the edit hooks the viewer's Edit items act
// on the memo directly and stay enabled; without the help hooks Help does
// nothing; without reportError a fault is not shown.
struct ViewerHooks {
  // The Edit menu is about to open on focused (the memo): set the items'
  // states as the main window does for its own Edit menu.
  std::function<void(TextEditor& focused, const ViewerMenuLookup& items)> editMenuOpen;
  // An Edit item was chosen, named as the main window's item.
  std::function<void(const std::string& command, TextEditor& focused)> editCommand;
  std::function<void()> helpContents;
  std::function<void()> helpIndex;
  std::function<void(int helpContext)> helpTopic;  // F1 on a control
  // Shows an error message (the message helper, title and log file the
  // caller's); text uses "\r" as line break.
  std::function<void(const std::string& text, const std::string& title)> reportError;
};

struct ViewScriptRequest {
  std::string scriptFile;
  std::string mainCaption;
  // Options/EditForm lives here; written and flushed when the viewer closes
  // outside Read Only mode. Not null.
  TIniFile* store = nullptr;
  // Read Only mode and the remembered EditForm and MainForm; the remembered
  // EditForm is updated when the viewer closes in Read Only mode. Not null.
  Session* state = nullptr;
  ViewerHooks hooks;
};

}  // namespace ostrel
