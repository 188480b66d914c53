/*
 * Builds the script viewer's hooks. Opening its Edit menu prepares the items from what the
 * viewer's memo can do. An Edit command runs through the shared EditCommands with the memo as the
 * focused target for that one call. The Help items go to the help viewer when there is one. The
 * lambdas keep references to commands, services and edit, so those must outlive the returned
 * hooks.
 */
#include "ui/main/viewer_edit_hooks.h"

#include "ui/main/menu_rules.h"

namespace ostrel {

namespace {

constexpr int kViewerHelpContext = 113;

FocusedTarget MemoTarget(TextEditor& memo) {
  FocusedTarget t;
  t.kind = FocusKind::Memo;
  t.name = "MemoEditor";
  t.helpContext = kViewerHelpContext;
  t.editor = &memo;
  return t;
}

}  // namespace

ViewerHooks ViewerEditHooks(EditCommands& commands, EditServices& services, const EditState& edit,
                            bool readOnlyMode) {
  ViewerHooks hooks;
  hooks.editMenuOpen = [&services, &edit, readOnlyMode](TextEditor& memo,
                                                        const ViewerMenuLookup& items) {
    EditMenuInputs in;
    in.capabilities = CapabilitySet(MemoTarget(memo), edit, readOnlyMode);
    in.readOnlyMode = readOnlyMode;
    in.editMode = edit.mode;
    in.clipboardHasText = services.clipboard && services.clipboard->HasText();
    PrepareEditMenus(items, in);
  };
  hooks.editCommand = [&commands](const std::string& command, TextEditor& memo) {
    // While the viewer is up its memo is the focused control of the active window.
    auto previous = commands.activeFocus;
    // The lambda holds memo by reference and is only called inside Command, before the earlier
    // focus is put back.
    commands.activeFocus = [&memo] { return MemoTarget(memo); };
    commands.Command(command);
    // Putting the earlier focus back keeps later Edit commands from reaching the viewer's memo
    // once this one is done.
    commands.activeFocus = previous;
  };
  hooks.helpContents = [&services] {
    // Without a help viewer the Help items do nothing.
    if (services.help) services.help->ShowContents();
  };
  hooks.helpIndex = [&services] {
    if (services.help) services.help->ShowIndex();
  };
  hooks.helpTopic = [&services](int context) {
    if (services.help) services.help->ShowTopic(context);
  };
  return hooks;
}

}  // namespace ostrel
