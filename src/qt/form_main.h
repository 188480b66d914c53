// The main window: the FTP ID, direction, job and user choice, the buttons,
// the File/Edit/Help menus and the pop-up menu. It holds no rules: the
// application layer sets the hooks below and works on the controls through
// MainWindowView. Every widget and menu item carries its control name as
// objectName and its help topic as the dynamic property "helpContext".
#pragma once

#include <QMainWindow>
#include <QMenu>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "qt/qt_controls.h"
#include "ui/main/main_window_view.h"

namespace ostrel {

class TFormMain : public QMainWindow, public MainWindowView {
  Q_OBJECT
 public:
  // What a control reports to the hooks' owner; the rules define the events.
  using ControlEvent = ostrel::ControlEvent;

  // Each may be left empty. Handlers run on the window thread, in order.
  std::function<void()> onExit;  // the Cancel button and File > Exit; empty: close
  // Every other button and menu command, named by its objectName
  // ("BitBtnRun", "FileMenuRun", "EditMenuAdd", "PopupMenuHelp", ...).
  std::function<void(const std::string& sender)> onCommand;
  // "FileMenu", "EditMenu", "HelpMenu" or "PopupMenu", just before it opens.
  std::function<void(const std::string& menu)> onMenuOpen;
  std::function<void(const std::string& control, ControlEvent event)> onControlEvent;
  // Once, after the window was first shown (queued, so it is on screen first).
  std::function<void()> onFirstShow;
  // Once, after the job list was first drawn (queued, so the drawing is on
  // screen first): for work that the window's opening must not wait for.
  std::function<void()> onJobListPainted;
  std::function<void()> onActivate;
  // From closeEvent; the handler may ignore() the event to keep the window.
  // A close the window system asked for (close box, Alt+F4) is spontaneous.
  std::function<void(QCloseEvent& event)> onClose;
  // F1, with the help topic of the focused control or of the highlighted
  // menu item.
  std::function<void(int helpContext)> onHelpKey;

  explicit TFormMain(QWidget* parent = nullptr);
  ~TFormMain() override;

  // MainWindowView
  FormView& Form() override { return *form_; }
  GroupBox& GroupBoxType() override { return *groupBoxType_; }
  RadioGroup& RadioGroupUpDown() override { return *radioGroupUpDown_; }
  Label& LabelFtp() override { return *labelFtp_; }
  ComboBox& ComboBoxFtp() override { return *comboBoxFtp_; }
  Label& LabelJobName() override { return *labelJobName_; }
  ListBox& ListBoxJobName() override { return *listBoxJobName_; }
  Button& BitBtnSetup() override { return *bitBtnSetup_; }
  Label& LabelUserID() override { return *labelUserID_; }
  ComboBox& ComboBoxUserID() override { return *comboBoxUserID_; }
  Button& BitBtnEditScript() override { return *bitBtnEditScript_; }
  Button& BitBtnRun() override { return *bitBtnRun_; }
  Button& BitBtnCancel() override { return *bitBtnCancel_; }
  MenuItem& FileMenuSave() override { return *Menu("FileMenuSave"); }
  MenuItem& EditMenuUndo() override { return *Menu("EditMenuUndo"); }
  std::string FocusedControl() const override;
  void FocusControl(const std::string& name) override;
  void SetBusy(bool busy) override;

  // Any menu item by objectName, for the Edit and pop-up menu rules; null
  // when there is none.
  MenuItem* Menu(const std::string& name) override;
  QMenu* PopupMenu() const { return popup_; }

  // The inside of the window as laid out, below the menu bar.
  static constexpr int kClientWidth = 400;
  static constexpr int kClientHeight = 298;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls(QWidget* client);
  void BuildMenus();
  QAction* AddAction(QMenu* menu, const char* name, const char* caption, int help,
                     const char* shortcut = nullptr);
  void Command(const std::string& sender);
  void FocusJobList();
  void Report(const std::string& control, ControlEvent event);
  void Watch(QWidget* widget);
  std::string NamedOwner(const QObject* object) const;

  QMenu* popup_ = nullptr;
  bool shown_ = false;
  bool jobListPainted_ = false;

  std::unique_ptr<QtFormView> form_;
  std::unique_ptr<QtGroupBox> groupBoxType_;
  std::unique_ptr<QtRadioGroup> radioGroupUpDown_;
  std::unique_ptr<QtLabel> labelFtp_;
  std::unique_ptr<QtComboBox> comboBoxFtp_;
  std::unique_ptr<QtLabel> labelJobName_;
  std::unique_ptr<QtListBox> listBoxJobName_;
  std::unique_ptr<QtButton> bitBtnSetup_;
  std::unique_ptr<QtLabel> labelUserID_;
  std::unique_ptr<QtComboBox> comboBoxUserID_;
  std::unique_ptr<QtButton> bitBtnEditScript_;
  std::unique_ptr<QtButton> bitBtnRun_;
  std::unique_ptr<QtButton> bitBtnCancel_;
  std::map<std::string, std::unique_ptr<QtMenuItem>> menuItems_;
};

}  // namespace ostrel
