#include "qt/setup_dialog.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include "qt/alt_key_guard.h"
#include "qt/help_key.h"
#include "qt/key_map.h"
#include "qt/named_widget.h"
#include "qt/qt_text.h"
#include "ui/help/help_request.h"
#include "ui/setup/setup_focus.h"
#include "ui/setup/setup_rules.h"

namespace ostrel {

TTabbedNotebookDlg::TTabbedNotebookDlg(SetupRules& rules, QWidget* parent, HelpViewer* help,
                                       QMenu* popup)
    : QDialog(parent), rules_(rules), help_(help), popup_(popup) {
  Named(this, "TTabbedNotebookDlg", SetupHelpContext("HelpBtn"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);

  tabs_ = Named(new QTabWidget(this), "TabbedNotebook1");
  tabs_->setGeometry(4, 4, kClientWidth - 8, kClientHeight - 48);
  const std::pair<const char*, void (TTabbedNotebookDlg::*)(QWidget*)> pages[] = {
      {"Script Detail", &TTabbedNotebookDlg::BuildScriptDetail},
      {"Script Open/Close", &TTabbedNotebookDlg::BuildOpenClose},
      {"FTP  ID", &TTabbedNotebookDlg::BuildFtpId},
      {"Alias", &TTabbedNotebookDlg::BuildAlias},
      {"Options", &TTabbedNotebookDlg::BuildOptions},
  };
  for (const auto& [caption, build] : pages) {
    auto* page = new QWidget;
    (this->*build)(page);
    tabs_->addTab(page, QString::fromUtf8(caption));
  }
  BuildButtons();
  SetTabOrder();

  form_ = std::make_unique<QtFormView>(this, QSize(kClientWidth, kClientHeight));
  pages_ = std::make_unique<QtPageControl>(tabs_);
  Wire();
  GuardAltLetters();
  InstallHelpKey(this, [this](int context) {
    ShowHelpFor(rules_.HasEnv() && rules_.Help() ? rules_.Help() : help_, context);
  });
  rules_.Attach(*this);
}

TTabbedNotebookDlg::~TTabbedNotebookDlg() {
  // The widgets go before the adapters; nothing may report focus moves then.
  disconnect(qApp, nullptr, this, nullptr);
}

// Rules without a program behind them (the callers' own tests, the
// screenshots) answer only the frame's events; the pages need the program.
void TTabbedNotebookDlg::Run(const std::function<void()>& event) {
  if (rules_.HasEnv()) rules_.Handle(event);
}

void TTabbedNotebookDlg::RunFrame(const std::function<void()>& event) { rules_.Handle(event); }

void TTabbedNotebookDlg::Wire() {
  connect(tabs_, &QTabWidget::currentChanged, this,
          [this](int page) { RunFrame([&] { rules_.TabbedNotebook1Change(page); }); });
  connect(okBtn_->widget(), &QPushButton::clicked, this,
          [this] { RunFrame([&] { rules_.OKBtnClick(); }); });
  connect(cancelBtn_->widget(), &QPushButton::clicked, this,
          [this] { RunFrame([&] { rules_.CancelBtnClick(); }); });
  connect(helpBtn_, &QPushButton::clicked, this,
          [this] { RunFrame([&] { rules_.HelpBtnClick(); }); });

  connect(radioGroupSuUpDown_->widget(), &RadioGroupWidget::clicked, this,
          [this] { Run([&] { rules_.ScriptDetail().RadioGroupSuUpDownClick(); }); });

  // Combo boxes: typing and picking (the adapters' own changes are silent).
  struct ComboEvents {
    QComboBox* box;
    std::function<void()> change, pick;
  };
  ScriptDetailPage& detail = rules_.ScriptDetail();
  OptionsPage& options = rules_.Options();
  const ComboEvents combos[] = {
      {comboBoxSuFtp_->widget(), [&detail] { detail.ComboBoxSuFtpChange(); },
       [&detail] { detail.ComboBoxSuFtpPick(); }},
      {comboBoxJobName_->widget(), [&detail] { detail.ComboBoxJobNameChange(); },
       [&detail] { detail.ComboBoxJobNamePick(); }},
      {comboBoxRunJobParms_->widget(), [&options] { options.ComboBoxRunJobParmsChange(); },
       [&options] { options.ComboBoxRunJobParmsPick(); }},
  };
  for (const ComboEvents& c : combos) {
    connect(c.box, &QComboBox::currentTextChanged, this,
            [this, change = c.change] { Run(change); });
    connect(c.box, &QComboBox::activated, this, [this, pick = c.pick] { Run(pick); });
  }
  static_cast<DropDownComboBox*>(comboBoxJobName_->widget())->onDropDown = [this, &detail] {
    Run([&] { detail.ComboBoxJobNameDropDown(); });
  };
  QComboBox* suFtp = comboBoxSuFtp_->widget();
  suFtp->installEventFilter(this);
  if (suFtp->lineEdit()) suFtp->lineEdit()->installEventFilter(this);

  // Text the user changed: the Edit menu's Undo follows it.
  for (QuietMemo* memo : {memoFtpCommands_.get(), memoOpening_.get(), memoClosing_.get()}) {
    const std::string name = FromQ(memo->widget()->objectName());
    connect(memo->widget(), &QPlainTextEdit::textChanged, this,
            [this, name] { Run([&] { rules_.TextChanged(name); }); });
  }
  for (QtEditField* edit : {editRunJob_.get(), editUseINI_.get(), editRunTimeOut_.get(),
                            editConnectRetries_.get(), editConnectRetryDelay_.get()}) {
    const std::string name = FromQ(edit->widget()->objectName());
    connect(edit->widget(), &QLineEdit::textEdited, this,
            [this, name] { Run([&] { rules_.TextChanged(name); }); });
  }
  // The detail memo hears each key before it edits the text.
  memoFtpCommands_->widget()->installEventFilter(this);
  editRunJob_->widget()->installEventFilter(this);
  editUseINI_->widget()->installEventFilter(this);

  connect(checkBoxEmptyOpenClose_->widget(), &QCheckBox::clicked, this,
          [this] { Run([&] { rules_.OpenClose().CheckBoxEmptyOpenCloseClick(); }); });
  for (QtCheckBox* box :
       {checkBoxDeleteScript_.get(), checkBoxAutoExit_.get(), checkBoxReadOnly_.get(),
        checkBoxEditScript_.get(), checkBoxVerifySize_.get(), checkBoxUploadTempName_.get()}) {
    const std::string name = FromQ(box->widget()->objectName());
    connect(box->widget(), &QCheckBox::clicked, this,
            [this, name] { Run([&] { rules_.Options().CheckBoxClick(name); }); });
  }
  connect(bitBtnFile_->widget(), &QPushButton::clicked, this,
          [this] { Run([&] { rules_.Options().BitBtnFileClick(); }); });
  connect(bitBtnUseIni_->widget(), &QPushButton::clicked, this,
          [this] { Run([&] { rules_.Options().BitBtnUseIniClick(); }); });

  WireGrids();
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { FocusMoved(now); });
}

void TTabbedNotebookDlg::WireGrids() {
  GridWidget* tcp = stringGridTcp_->widget();
  FtpIdPage& ftpId = rules_.FtpId();
  tcp->onSetEditText = [this, &ftpId](int col, int row, const std::string& text) {
    Run([&] { ftpId.StringGridTcpSetEditText(col, row, text); });
  };
  tcp->onSelectCell = [this, &ftpId](int col, int row) {
    bool allowed = false;
    Run([&] { allowed = ftpId.StringGridTcpSelectCell(col, row); });
    return allowed;
  };

  GridWidget* alias = stringGridAlias_->widget();
  AliasPage& aliases = rules_.Alias();
  alias->onSetEditText = [this, &aliases](int col, int row, const std::string& text) {
    Run([&] { aliases.StringGridAliasSetEditText(col, row, text); });
  };
  alias->onSelectCell = [this, &aliases](int col, int row) {
    bool allowed = false;
    Run([&] { allowed = aliases.StringGridAliasSelectCell(col, row); });
    return allowed;
  };
  alias->onKeyDown = [this, &aliases](const KeyStroke& key) {
    bool consumed = false;
    Run([&] { consumed = aliases.StringGridAliasKeyDown(key); });
    return consumed;
  };
  alias->onKeyPress = [this, &aliases](char typed) {
    bool consumed = false;
    Run([&] { consumed = aliases.StringGridAliasKeyPress(typed); });
    return consumed;
  };
}

bool TTabbedNotebookDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched == memoFtpCommands_->widget()) {
    const auto* press = static_cast<QKeyEvent*>(event);
    // Tab moves the focus out of the memo and edits nothing.
    const bool tab = press->key() == Qt::Key_Tab || press->key() == Qt::Key_Backtab;
    const KeyStroke key = ToKeyStroke(*press);
    if (!tab) Run([&] { rules_.ScriptDetail().MemoFtpCommandsKeyDown(key); });
  } else if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == editRunJob_->widget())
      Run([&] { rules_.Options().EditRunJobDblClick(); });
    else if (watched == editUseINI_->widget())
      Run([&] { rules_.Options().EditUseINIDblClick(); });
    else if (ControlOf(qobject_cast<QWidget*>(watched)) == "ComboBoxSuFtp")
      Run([&] { rules_.ScriptDetail().ComboBoxSuFtpDblClick(); });
  }
  return QDialog::eventFilter(watched, event);
}

// ---- Focus ----

std::string TTabbedNotebookDlg::ControlOf(const QWidget* widget) const {
  for (const QObject* o = widget; o && o != this; o = o->parent()) {
    const QString name = o->objectName();
    if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) return FromQ(name);
  }
  return {};
}

std::string TTabbedNotebookDlg::FocusedControl() const {
  const QWidget* focus = QApplication::focusWidget();
  return focus && focus->window() == this ? ControlOf(focus) : std::string();
}

void TTabbedNotebookDlg::FocusControl(const std::string& name) {
  if (name == "StringGridTcp" || name == "StringGridAlias") {
    (name == "StringGridTcp" ? stringGridTcp_ : stringGridAlias_)->widget()->OpenEditor();
    return;
  }
  QWidget* target = findChild<QWidget*>(ToQ(name));
  if (auto* radio = qobject_cast<RadioGroupWidget*>(target))
    target = radio->Button(std::max(0, radio->ItemIndex()));
  if (target) target->setFocus(Qt::TabFocusReason);
}

// Another window taking the keyboard (a message box, a drop-down list) does
// not leave the control; coming back to the same control enters nothing.
void TTabbedNotebookDlg::FocusMoved(QWidget* now) {
  if (!now || now->window() != this) return;
  const std::string control = ControlOf(now);
  if (control == focused_) return;
  const std::string left = focused_;
  focused_ = control;
  if (!left.empty()) Run([&] { Exit(left, control); });
  // The exit may have sent the focus elsewhere; that move entered it already.
  if (focused_ != control || control.empty()) return;
  Run([&] { Enter(control); });
}

void TTabbedNotebookDlg::Enter(const std::string& control) {
  rules_.ControlEnter(control);
  if (control == "StringGridTcp") rules_.FtpId().StringGridTcpEnter();
  if (control == "StringGridAlias") rules_.Alias().StringGridAliasEnter();
}

void TTabbedNotebookDlg::Exit(const std::string& control, const std::string& next) {
  if (control == "StringGridTcp") rules_.FtpId().StringGridTcpExit(next);
  if (control == "StringGridAlias") rules_.Alias().StringGridAliasExit(next);
  if (control == "MemoFtpCommands") rules_.ScriptDetail().MemoFtpCommandsExit(next);
  if (control == "EditUseINI") rules_.Options().EditUseINIExit(next);
  if (control == "EditRunTimeOut" || control == "EditConnectRetries" ||
      control == "EditConnectRetryDelay")
    rules_.Options().EditNumberExit(control, next);
  if (control == "ComboBoxSuFtp") rules_.ScriptDetail().ComboBoxSuFtpExit();
  if (control == "ComboBoxJobName") rules_.ScriptDetail().ComboBoxJobNameExit();
  if (control == "ComboBoxRunJobParms") rules_.Options().ComboBoxRunJobParmsExit();
  rules_.ControlExit(control);
}

// The window system activates the dialog only after it is shown, yet the
// pages load before that and some of their loading (the detail lines) is
// for the active dialog only. While it comes up it counts as active, unless
// a window opened over it has taken its place.
bool TTabbedNotebookDlg::Active() const {
  if (isActiveWindow()) return true;
  const QWidget* modal = QApplication::activeModalWidget();
  return loading_ && (modal == nullptr || modal == this);
}

// ---- Showing and closing ----

// The pages load as the focus first enters the page control, which is as
// the dialog shows: before anything is painted.
void TTabbedNotebookDlg::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    loading_ = true;
    RunFrame([&] { rules_.TabbedNotebook1Enter(); });
    loading_ = false;
  }
  QDialog::showEvent(event);
}

void TTabbedNotebookDlg::done(int result) {
  if (deciding_) return;
  bool close = true;
  deciding_ = true;
  RunFrame([&] { close = rules_.FormClose(); });
  deciding_ = false;
  if (close) QDialog::done(result);
}

// Enter that no control took presses OK, but only after the focus has left
// the control, so that what was typed there is committed first.
void TTabbedNotebookDlg::keyPressEvent(QKeyEvent* event) {
  const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
  QPushButton* ok = okBtn_->widget();
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    auto* focusButton = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (focusButton && focusButton->window() == this) {
      focusButton->click();
      return;
    }
    if (ok->isEnabled() && ok->isVisible()) {
      ok->setFocus(Qt::OtherFocusReason);
      if (isVisible() && QApplication::focusWidget() == ok) ok->click();
    }
    return;
  }
  QDialog::keyPressEvent(event);
}

void TTabbedNotebookDlg::contextMenuEvent(QContextMenuEvent* event) {
  if (popup_) popup_->exec(event->globalPos());
}

}  // namespace ostrel
