/*
 * Builds the Setup dialog's five pages and its button row, wraps the widgets in adapters, and
 * hands user input to SetupRules::Dispatch, tagged with the SetupControl found from the widget's
 * objectName. The constructor's order carries the design: the builders create the widgets and
 * adapters, SetTabOrder and Wire then read those adapters, and Attach comes last so the rules meet
 * a finished view. Signals cover clicks, edits and picks. Showing, closing, Enter, focus moves,
 * double clicks and keys in the detail memo reach the rules through overridden Qt handlers and an
 * event filter.
 */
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
#include "ui/setup/setup_control.h"
#include "ui/setup/setup_rules.h"

namespace ostrel {

TTabbedNotebookDlg::TTabbedNotebookDlg(SetupRules& rules, QWidget* parent, QMenu* popup)
    : QDialog(parent), rules_(rules), popup_(popup) {
  Named(this, "TTabbedNotebookDlg", SetupHelpContext("HelpBtn"));
  // CustomizeWindowHint drops the platform's default title-bar buttons, so only the title, the
  // system menu and the close box listed here appear.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // The pages' builders place every widget at fixed coordinates, so the client area must not
  // change size.
  setFixedSize(kClientWidth, kClientHeight);

  tabs_ = Named(new QTabWidget(this), "TabbedNotebook1");
  // This leaves a 4-pixel margin and keeps a 48-pixel strip at the bottom for the buttons. With
  // 399 high, the tabs end at y 355 and the buttons sit at y 363.
  tabs_->setGeometry(4, 4, kClientWidth - 8, kClientHeight - 48);
  // The table's order fixes each page's index, which is the value currentChanged later reports as
  // input.page: 0 is Script Detail and 4 is Options.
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
  // SetTabOrder links widgets from every page and from the button row, so it must run after all
  // the builders.
  BuildButtons();
  SetTabOrder();

  form_ = std::make_unique<QtFormView>(this, QSize(kClientWidth, kClientHeight));
  pages_ = std::make_unique<QtPageControl>(tabs_);
  // Wire dereferences the adapters that the builders made, so it cannot run earlier.
  Wire();
  GuardAltLetters();
  InstallHelpKey(this, [this](int context) { rules_.HelpKey(context); });
  // Attaching here only connects the view. The rules get their Show event later, from showEvent.
  rules_.Attach(*this);
}

TTabbedNotebookDlg::~TTabbedNotebookDlg() {
  // The widgets go before the adapters; nothing may report focus moves then.
  disconnect(qApp, nullptr, this, nullptr);
}

bool TTabbedNotebookDlg::Send(QObject* sender, const SetupInput& input) {
  // A non-widget sender casts to null. ControlOf then finds no named parent and returns None, so
  // the event still goes out, with no control.
  return rules_.Dispatch(ControlOf(qobject_cast<QWidget*>(sender)), input);
}

bool TTabbedNotebookDlg::Send(QObject* sender, SetupEvent event) {
  return Send(sender, SetupInput{event});
}

void TTabbedNotebookDlg::Wire() {
  // QtPageControl::SetActivePage blocks signals, so a page change sent from here comes from the
  // user and arrives as a Click.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int page) {
    SetupInput input{SetupEvent::Click};
    input.page = page;
    Send(tabs_, input);
  });
  // helpBtn_ has no adapter, but its clicks are sent like those of the wrapped buttons.
  for (QPushButton* button : {okBtn_->widget(), cancelBtn_->widget(), helpBtn_,
                              bitBtnFile_->widget(), bitBtnUseIni_->widget(),
                              bitBtnForgetPin_->widget()})
    connect(button, &QPushButton::clicked, this, [this, button] { Send(button, SetupEvent::Click); });
  connect(radioGroupSuUpDown_->widget(), &RadioGroupWidget::clicked, this,
          [this] { Send(radioGroupSuUpDown_->widget(), SetupEvent::Click); });
  // QCheckBox::clicked fires for the user's clicks but not for setChecked, so the adapters' own
  // changes send nothing here.
  for (QtCheckBox* box : {checkBoxEmptyOpenClose_.get(), checkBoxDeleteScript_.get(),
                          checkBoxAutoExit_.get(), checkBoxReadOnly_.get(),
                          checkBoxEditScript_.get(), checkBoxVerifySize_.get(),
                          checkBoxUploadTempName_.get(), checkBoxNotifyOnFailure_.get(),
                          checkBoxPasswordKeyring_.get()})
    connect(box->widget(), &QCheckBox::clicked, this,
            [this, w = box->widget()] { Send(w, SetupEvent::Click); });

  // Combo boxes: typing and picking (the adapters' own changes are silent).
  for (QtComboBox* combo : {comboBoxSuFtp_.get(), comboBoxJobName_.get(),
                            comboBoxRunJobParms_.get()}) {
    QComboBox* box = combo->widget();
    connect(box, &QComboBox::currentTextChanged, this,
            [this, box] { Send(box, SetupEvent::Change); });
    // A pick from the list changes the current text too, so it sends a Change as well as a Pick.
    connect(box, &QComboBox::activated, this, [this, box] { Send(box, SetupEvent::Pick); });
  }
  // The cast depends on BuildScriptDetail creating ComboBoxJobName as a DropDownComboBox. The hook
  // runs before the list opens, so the rules can fill it first.
  static_cast<DropDownComboBox*>(comboBoxJobName_->widget())->onDropDown = [this] {
    Send(comboBoxJobName_->widget(), SetupEvent::DropDown);
  };
  QComboBox* suFtp = comboBoxSuFtp_->widget();
  suFtp->installEventFilter(this);
  // An editable combo box's mouse events land on its inner line edit, so both parts are filtered
  // to catch double clicks.
  if (suFtp->lineEdit()) suFtp->lineEdit()->installEventFilter(this);

  // Text the user changed: the Edit menu's Undo follows it.
  for (QuietMemo* memo : {memoFtpCommands_.get(), memoOpening_.get(), memoClosing_.get()})
    connect(memo->widget(), &QPlainTextEdit::textChanged, this,
            [this, w = memo->widget()] { Send(w, SetupEvent::Change); });
  // textEdited fires only for the user's typing, not for the adapter's SetText.
  for (QtEditField* edit : {editRunJob_.get(), editUseINI_.get(), editRunTimeOut_.get(),
                            editConnectRetries_.get(), editConnectRetryDelay_.get()})
    connect(edit->widget(), &QLineEdit::textEdited, this,
            [this, w = edit->widget()] { Send(w, SetupEvent::Change); });
  // The detail memo hears each key before it edits the text.
  memoFtpCommands_->widget()->installEventFilter(this);
  // These filters exist for double clicks. eventFilter sends key presses only for the detail memo.
  editRunJob_->widget()->installEventFilter(this);
  editUseINI_->widget()->installEventFilter(this);

  WireGrids();
  // focusChanged reports moves anywhere in the application. FocusMoved keeps only those inside
  // this dialog.
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { FocusMoved(now); });
}

void TTabbedNotebookDlg::WireGrids() {
  for (QtGrid* grid : {stringGridTcp_.get(), stringGridAlias_.get()}) {
    GridWidget* w = grid->widget();
    // The cell text goes to the rules. The rules' answer is dropped.
    w->onSetEditText = [this, w](int col, int row, const std::string& text) {
      SetupInput input{SetupEvent::EditText};
      input.col = col;
      input.row = row;
      input.text = text;
      Send(w, input);
    };
    // Unlike the text callback, this one returns the rules' answer to the grid.
    w->onSelectCell = [this, w](int col, int row) {
      SetupInput input{SetupEvent::SelectCell};
      input.col = col;
      input.row = row;
      return Send(w, input);
    };
  }
  GridWidget* alias = stringGridAlias_->widget();
  // Only the alias grid passes its keys to the rules. The FTP ID grid has no key callbacks.
  alias->onKeyDown = [this, alias](const KeyStroke& key) {
    SetupInput input{SetupEvent::KeyDown};
    input.key = key;
    return Send(alias, input);
  };
  alias->onKeyPress = [this, alias](char typed) {
    SetupInput input{SetupEvent::KeyPress};
    input.typed = typed;
    return Send(alias, input);
  };
}

bool TTabbedNotebookDlg::eventFilter(QObject* watched, QEvent* event) {
  // The key is sent before the memo handles it. The filter never consumes the event, so the memo
  // still edits the text either way.
  if (event->type() == QEvent::KeyPress && watched == memoFtpCommands_->widget()) {
    SetupInput input{SetupEvent::KeyDown};
    input.key = ToKeyStroke(*static_cast<QKeyEvent*>(event));
    Send(watched, input);
  } else if (event->type() == QEvent::MouseButtonDblClick) {
    Send(watched, SetupEvent::DblClick);
  }
  return QDialog::eventFilter(watched, event);
}

// ---- Focus ----

// The widgets carry their controls' names; the inner parts of a control
// (a combo box's edit field, a grid's cell editor) belong to the nearest
// named parent.
SetupControl TTabbedNotebookDlg::ControlOf(const QWidget* widget) const {
  // The walk climbs from the widget towards the dialog and skips names Qt gives its internal
  // parts. For example, an unnamed line edit inside ComboBoxSuFtp resolves to ComboBoxSuFtp.
  for (const QObject* o = widget; o && o != this; o = o->parent()) {
    const QString name = o->objectName();
    if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
      return SetupControlNamed(FromQ(name));
  }
  return SetupControl::None;
}

std::string TTabbedNotebookDlg::FocusedControl() const {
  const QWidget* focus = QApplication::focusWidget();
  // The result is empty when nothing has focus or when the focus is in another window.
  return focus && focus->window() == this ? SetupControlName(ControlOf(focus)) : std::string();
}

void TTabbedNotebookDlg::FocusControl(const std::string& name) {
  // For the grids, focus means opening the cell editor rather than focusing the grid itself.
  if (name == "StringGridTcp" || name == "StringGridAlias") {
    (name == "StringGridTcp" ? stringGridTcp_ : stringGridAlias_)->widget()->OpenEditor();
    return;
  }
  QWidget* target = findChild<QWidget*>(ToQ(name));
  if (auto* radio = qobject_cast<RadioGroupWidget*>(target))
    target = radio->Button(std::max(0, radio->ItemIndex()));
  // A name with no matching child leaves the focus where it is.
  if (target) target->setFocus(Qt::TabFocusReason);
}

// Only moves inside the dialog count: another window taking the keyboard
// (a message box, a drop-down list) does not leave the control.
void TTabbedNotebookDlg::FocusMoved(QWidget* now) {
  if (now && now->window() == this) rules_.Dispatch(ControlOf(now), SetupEvent::Focus);
}

bool TTabbedNotebookDlg::IsActiveWindow() const { return isActiveWindow(); }

bool TTabbedNotebookDlg::Covered() const {
  // With no modal widget, or with this dialog as the modal one, the dialog is not covered.
  const QWidget* modal = QApplication::activeModalWidget();
  return modal != nullptr && modal != this;
}

bool TTabbedNotebookDlg::Shown() const { return isVisible(); }

// ---- Showing and closing ----

// The pages load as the focus first enters the page control, which is as
// the dialog shows: before anything is painted.
void TTabbedNotebookDlg::showEvent(QShowEvent* event) {
  // The flag means Show is sent once, on the first show only, even if the dialog is hidden and
  // shown again.
  if (!shown_) {
    shown_ = true;
    rules_.Dispatch(SetupControl::None, SetupEvent::Show);
  }
  QDialog::showEvent(event);
}

void TTabbedNotebookDlg::done(int result) {
  // When the rules answer false, the dialog stays open and the result is dropped.
  if (rules_.Dispatch(SetupControl::None, SetupEvent::Close)) QDialog::done(result);
}

// Enter that no control took goes to the rules with the focused control.
void TTabbedNotebookDlg::keyPressEvent(QKeyEvent* event) {
  // Only the keypad flag is allowed. Enter on the keypad counts as plain, while Ctrl+Return does
  // not.
  const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    const QWidget* focus = QApplication::focusWidget();
    rules_.Dispatch(focus && focus->window() == this ? ControlOf(focus) : SetupControl::None,
                    SetupEvent::EnterKey);
    // Returning here keeps QDialog's own Enter handling from pressing the default button. The
    // rules decide instead.
    return;
  }
  QDialog::keyPressEvent(event);
}

void TTabbedNotebookDlg::contextMenuEvent(QContextMenuEvent* event) {
  // popup_ is a QPointer, so a menu that is null or already deleted shows nothing.
  if (popup_) popup_->exec(event->globalPos());
}

}  // namespace ostrel
