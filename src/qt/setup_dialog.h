// The Setup dialog over real widgets: five tabbed pages, OK, Cancel and
// Help. It holds no rules: every event goes to the Dispatch of the
// SetupRules it was made for, named by the control it came from, and the
// rules reach the controls through the SetupView it implements. Every
// control carries its control name as objectName and its help topic as the
// "helpContext" property.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>

#include "qt/qt_controls.h"
#include "qt/qt_grid.h"
#include "qt/setup_controls.h"
#include "ui/setup/setup_control.h"
#include "ui/setup/setup_view.h"

namespace ostrel {

class SetupRules;

// A combo box that says when its list is about to drop down.
class DropDownComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> onDropDown;
  void showPopup() override {
    if (onDropDown) onDropDown();
    QComboBox::showPopup();
  }
};

class TTabbedNotebookDlg : public QDialog, public SetupView {
  Q_OBJECT
 public:
  // Attaches itself to rules. popup: the main window's pop-up edit menu,
  // shown on a right click (may be null).
  TTabbedNotebookDlg(SetupRules& rules, QWidget* parent = nullptr, QMenu* popup = nullptr);
  ~TTabbedNotebookDlg() override;

  static constexpr int kClientWidth = 632;
  static constexpr int kClientHeight = 399;

  // SetupView
  FormView& Form() override { return *form_; }
  PageControl& TabbedNotebook1() override { return *pages_; }
  Button& OKBtn() override { return *okBtn_; }
  Button& CancelBtn() override { return *cancelBtn_; }
  RadioGroup& RadioGroupSuUpDown() override { return *radioGroupSuUpDown_; }
  Label& LabelFtp() override { return *labelFtp_; }
  ComboBox& ComboBoxSuFtp() override { return *comboBoxSuFtp_; }
  ComboBox& ComboBoxJobName() override { return *comboBoxJobName_; }
  Memo& MemoFtpCommands() override { return *memoFtpCommands_; }
  Memo& MemoOpening() override { return *memoOpening_; }
  Memo& MemoClosing() override { return *memoClosing_; }
  CheckBox& CheckBoxEmptyOpenClose() override { return *checkBoxEmptyOpenClose_; }
  Grid& StringGridTcp() override { return *stringGridTcp_; }
  Label& LabelTrustedPin() override { return *labelTrustedPin_; }
  Button& BitBtnForgetPin() override { return *bitBtnForgetPin_; }
  Grid& StringGridAlias() override { return *stringGridAlias_; }
  EditField& EditRunJob() override { return *editRunJob_; }
  Button& BitBtnFile() override { return *bitBtnFile_; }
  ComboBox& ComboBoxRunJobParms() override { return *comboBoxRunJobParms_; }
  EditField& EditUseINI() override { return *editUseINI_; }
  Button& BitBtnUseIni() override { return *bitBtnUseIni_; }
  CheckBox& CheckBoxDeleteScript() override { return *checkBoxDeleteScript_; }
  CheckBox& CheckBoxAutoExit() override { return *checkBoxAutoExit_; }
  CheckBox& CheckBoxReadOnly() override { return *checkBoxReadOnly_; }
  CheckBox& CheckBoxEditScript() override { return *checkBoxEditScript_; }
  EditField& EditRunTimeOut() override { return *editRunTimeOut_; }
  CheckBox& CheckBoxVerifySize() override { return *checkBoxVerifySize_; }
  CheckBox& CheckBoxUploadTempName() override { return *checkBoxUploadTempName_; }
  CheckBox& CheckBoxNotifyOnFailure() override { return *checkBoxNotifyOnFailure_; }
  CheckBox& CheckBoxPasswordKeyring() override { return *checkBoxPasswordKeyring_; }
  EditField& EditConnectRetries() override { return *editConnectRetries_; }
  EditField& EditConnectRetryDelay() override { return *editConnectRetryDelay_; }
  std::string FocusedControl() const override;
  void FocusControl(const std::string& name) override;
  bool IsActiveWindow() const override;
  bool Covered() const override;
  bool Shown() const override;

  // Every close (OK, Cancel, the close box, Escape, Form().Close()) ends
  // here, and the rules' close handler decides once per attempt.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The pages' widgets, one builder each (setup_pages.cpp).
  void BuildScriptDetail(QWidget* page);
  void BuildOpenClose(QWidget* page);
  void BuildFtpId(QWidget* page);
  void BuildAlias(QWidget* page);
  void BuildOptions(QWidget* page);
  void BuildButtons();
  void SetTabOrder();
  void Wire();
  void WireGrids();
  // The control a widget belongs to (None for none of the dialog's).
  SetupControl ControlOf(const QWidget* widget) const;
  void FocusMoved(QWidget* now);
  // Hands an event of the sender's control to the rules; their answer.
  bool Send(QObject* sender, const SetupInput& input);
  bool Send(QObject* sender, SetupEvent event);

  SetupRules& rules_;
  QPointer<QMenu> popup_;
  bool shown_ = false;

  QTabWidget* tabs_ = nullptr;
  QPushButton* helpBtn_ = nullptr;
  std::unique_ptr<QtFormView> form_;
  std::unique_ptr<QtPageControl> pages_;
  std::unique_ptr<QtButton> okBtn_, cancelBtn_;
  std::unique_ptr<QtRadioGroup> radioGroupSuUpDown_;
  std::unique_ptr<QtLabel> labelFtp_;
  std::unique_ptr<QtComboBox> comboBoxSuFtp_, comboBoxJobName_, comboBoxRunJobParms_;
  std::unique_ptr<QuietMemo> memoFtpCommands_, memoOpening_, memoClosing_;
  std::unique_ptr<QtCheckBox> checkBoxEmptyOpenClose_, checkBoxDeleteScript_, checkBoxAutoExit_,
      checkBoxReadOnly_, checkBoxEditScript_, checkBoxVerifySize_, checkBoxUploadTempName_,
      checkBoxNotifyOnFailure_, checkBoxPasswordKeyring_;
  std::unique_ptr<QtGrid> stringGridTcp_, stringGridAlias_;
  // A matter of the view alone: the store and the rules see the passwords as they are.
  QCheckBox* checkBoxShowPasswords_ = nullptr;
  std::unique_ptr<QtEditField> editRunJob_, editUseINI_, editRunTimeOut_, editConnectRetries_,
      editConnectRetryDelay_;
  std::unique_ptr<QtButton> bitBtnFile_, bitBtnUseIni_;
  std::unique_ptr<QtLabel> labelTrustedPin_;
  std::unique_ptr<QtButton> bitBtnForgetPin_;
};

}  // namespace ostrel
