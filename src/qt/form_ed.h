// The script viewer's window: the script in a plain-text memo, Run, Cancel
// and Help under it, and File, Edit and Help menus. It holds no rules: the
// hooks below reach FormEdRules (see ShowScriptViewer), which works on the
// controls through FormEdView. Every widget and menu item carries its control
// name as objectName and its help topic as the property "helpContext".
#pragma once

#include <QDialog>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "qt/qt_controls.h"
#include "qt/qt_memo.h"
#include "ui/viewer/form_ed_view.h"

namespace ostrel {

class TFormEd : public QDialog, public FormEdView {
  Q_OBJECT
 public:
  // Buttons and menu items by objectName: "BitBtnRun", "BitBtnCancel",
  // "BitBtnHelp", "FileMenuSave", "FileMenuRun", "FileMenuExit",
  // "EditMenuUndo" ... "EditMenuSelectAll", "HelpMenuContents",
  // "HelpMenuIndex".
  std::function<void(const std::string& sender)> onCommand;
  std::function<void()> onEditMenuOpen;
  std::function<void()> onResize;
  // Once, on every way out (Run, Cancel, Exit, Escape, the close box), while
  // the window is still where the user left it.
  std::function<void()> onClose;
  std::function<void(int helpContext)> onHelpKey;

  explicit TFormEd(QWidget* parent = nullptr);
  ~TFormEd() override;

  // FormEdView
  FormView& Form() override { return *form_; }
  Memo& MemoEditor() override { return *memo_; }
  Button& BitBtnRun() override { return *run_; }
  Button& BitBtnCancel() override { return *cancel_; }
  Button& BitBtnHelp() override { return *help_; }
  void SetRunCaption(const std::string& caption) override;
  MenuItem& HelpMenuAbout() override { return *Menu("HelpMenuAbout"); }
  void MoveCaretToStart() override;

  // A menu item by objectName, null when there is none.
  MenuItem* Menu(const std::string& name);

  static constexpr int kDesignedWidth = 593;
  static constexpr int kDesignedHeight = 468;
  static constexpr int kHelpContext = 113;

 public slots:
  void done(int result) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QAction* AddAction(QMenu* menu, const char* name, const char* caption, int help,
                     const char* shortcut = nullptr);
  void BuildMenus();

  QMenuBar* menuBar_ = nullptr;
  QWidget* client_ = nullptr;
  std::unique_ptr<QtFormView> form_;
  std::unique_ptr<QtMemo> memo_;
  std::unique_ptr<QtButton> run_, cancel_, help_;
  std::map<std::string, std::unique_ptr<QtMenuItem>> menuItems_;
  bool closing_ = false;
};

}  // namespace ostrel
