// The widgets of the Setup dialog's five pages, laid out at fixed places as
// the dialog was designed. Labels carry the mnemonics and point at the
// control they name, so that every control is reachable from the keyboard.
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "qt/named_widget.h"
#include "qt/setup_dialog.h"
#include "ui/setup/setup_focus.h"

namespace ostrel {
namespace {

// Names the widget, sets the help topic that matches its name, and places it. It returns the same
// typed pointer, so calls can be nested.
template <class W>
W* Place(W* widget, const char* name, QRect geometry) {
  Named(widget, name, SetupHelpContext(name));
  widget->setGeometry(geometry);
  return widget;
}

// The label itself stays unnamed, so ControlOf climbs past it. The buddy lets the label's mnemonic
// move the focus to its control.
QLabel* Caption(QWidget* parent, const char* text, QRect geometry, QWidget* buddy = nullptr) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setGeometry(geometry);
  if (buddy) label->setBuddy(buddy);
  return label;
}

// Detail lines and commands are read line by line: no wrapping, both scroll bars.
QPlainTextEdit* MemoWidget(QWidget* parent) {
  auto* memo = new QPlainTextEdit(parent);
  // Without wrapping, long lines scroll sideways. The scroll bars stay on even when the text fits.
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab leaves the memo, as in the other fields of a dialog.
  memo->setTabChangesFocus(true);
  // The dialog offers the main window's pop-up edit menu instead.
  memo->setContextMenuPolicy(Qt::NoContextMenu);
  return memo;
}

// NoInsert means pressing Enter does not add the typed text to the drop-down list.
QComboBox* EditableCombo(QComboBox* box) {
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  return box;
}

QLineEdit* EditWidget(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  // Like the memos, the edits give up Qt's own menu so that the dialog's popup can appear.
  edit->setContextMenuPolicy(Qt::NoContextMenu);
  return edit;
}

}  // namespace

void TTabbedNotebookDlg::BuildScriptDetail(QWidget* page) {
  auto* type = new QGroupBox(QStringLiteral("Type Upload/Download:"), page);
  type->setGeometry(8, 6, 280, 52);
  // The radio group's geometry is relative to its group box, not to the page.
  auto* radio =
      Place(new RadioGroupWidget({QStringLiteral("&Upload"), QStringLiteral("&Download")}, type),
            "RadioGroupSuUpDown", QRect(8, 20, 264, 26));

  // The combo is built before its caption, because the caption takes it as a buddy.
  auto* ftp = Place(EditableCombo(new QComboBox(page)), "ComboBoxSuFtp", QRect(112, 70, 300, 26));
  // Unlike the other captions, this label is named, since SetupView reaches it as LabelFtp.
  auto* labelFtp = Named(Caption(page, "Fr&om PC to:", QRect(12, 70, 96, 26), ftp), "LabelFtp");
  // This must be a DropDownComboBox, because Wire sets its onDropDown hook through a cast.
  auto* job =
      Place(EditableCombo(new DropDownComboBox(page)), "ComboBoxJobName", QRect(112, 102, 300, 26));
  Caption(page, "&Job Name:", QRect(12, 102, 96, 26), job);

  auto* commands = new QGroupBox(QStringLiteral("FTP &Commands:"), page);
  commands->setGeometry(8, 136, 598, 176);
  // The memo's place is relative to the commands group box. It fills the box minus an 8-pixel
  // margin on each side.
  auto* memo = Place(MemoWidget(commands), "MemoFtpCommands", QRect(8, 22, 582, 146));

  // Wire and SetTabOrder read these adapters, so every builder must fill its own before the
  // constructor goes on.
  radioGroupSuUpDown_ = std::make_unique<QtRadioGroup>(radio);
  labelFtp_ = std::make_unique<QtLabel>(labelFtp);
  comboBoxSuFtp_ = std::make_unique<QtComboBox>(ftp);
  comboBoxJobName_ = std::make_unique<QtComboBox>(job);
  memoFtpCommands_ = std::make_unique<QuietMemo>(memo);
}

void TTabbedNotebookDlg::BuildOpenClose(QWidget* page) {
  // Each memo is placed before its caption, so the caption can name it as a buddy.
  auto* opening = Place(MemoWidget(page), "MemoOpening", QRect(8, 26, 598, 118));
  Caption(page, "&Opening FTP commands:", QRect(10, 6, 300, 20), opening);
  auto* closing = Place(MemoWidget(page), "MemoClosing", QRect(8, 170, 598, 110));
  Caption(page, "&Closing FTP commands:", QRect(10, 150, 300, 20), closing);
  auto* empty = Place(new QCheckBox(QStringLiteral("&Allow empty Open/Close commands"), page),
                      "CheckBoxEmptyOpenClose", QRect(10, 286, 400, 24));

  memoOpening_ = std::make_unique<QuietMemo>(opening);
  memoClosing_ = std::make_unique<QuietMemo>(closing);
  checkBoxEmptyOpenClose_ = std::make_unique<QtCheckBox>(empty);
}

void TTabbedNotebookDlg::BuildFtpId(QWidget* page) {
  auto* grid =
      Place(new GridWidget({143, 164, 99, 84}, page), "StringGridTcp", QRect(8, 8, 598, 218));
  // The adapter is made before the masking and the check box, which work on the same grid.
  stringGridTcp_ = std::make_unique<QtGrid>(grid);
  // Passwords show as bullets, so that nobody reads them over a shoulder or
  // on a shared screen; the box shows them for the moment they are checked.
  grid->SetMaskedColumn(3);
  checkBoxShowPasswords_ = Place(new QCheckBox(QStringLiteral("&Show passwords"), page),
                                 "CheckBoxShowPasswords", QRect(10, 230, 300, 24));
  // The box talks to the grid directly. It has no adapter and sends nothing to the rules, and
  // clearing it masks the column again.
  connect(checkBoxShowPasswords_, &QCheckBox::toggled, grid, &GridWidget::ShowMaskedText);

  // What the current row's FTP ID trusts: selectable, so that a fingerprint
  // can be copied and compared with the server's.
  auto* pin = Named(Caption(page, "", QRect(8, 260, 498, 48)), "LabelTrustedPin");
  pin->setWordWrap(true);
  pin->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  pin->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* forget = Place(new QPushButton(QStringLiteral("&Forget"), page), "BitBtnForgetPin",
                       QRect(514, 260, 92, 28));
  labelTrustedPin_ = std::make_unique<QtLabel>(pin);
  bitBtnForgetPin_ = std::make_unique<QtButton>(forget);
}

void TTabbedNotebookDlg::BuildAlias(QWidget* page) {
  // Quoted lines are the examples. The loop below indents them, and the doubled spaces are kept as
  // written.
  static const char* const kLines[] = {
      "Optional: Use this form to enter an Alias and its  replacement value.  Example:",
      "-  Enter Alias=MyPath and Replacement value=/home/me/reports/ into form below",
      "-  Use alias in Script Detail. Alias must be surrounded by \"<\" and \">\" brackets, "
      "such as",
      "\"get /pub/lib/myfile.txt  <MyPath>myfile.txt\"",
      "-  The FTP script created when \"Run\" is clicked will be translated to",
      "\"get /pub/lib/myfile.txt  /home/me/reports/myfile.txt\"",
  };
  int y = 4;
  for (const char* line : kLines) {
    // The examples are indented under the line that introduces them.
    const int x = line[0] == '"' ? 40 : 10;
    auto* label = Caption(page, line, QRect(x, y, 606 - x, 18));
    // Plain text stops the "<" and ">" in the examples from being read as markup.
    label->setTextFormat(Qt::PlainText);
    // The six lines take y from 4 to 112.
    y += 18;
  }
  auto* grid =
      Place(new GridWidget({141, 350}, page), "StringGridAlias", QRect(8, y + 6, 598, 302 - y));
  stringGridAlias_ = std::make_unique<QtGrid>(grid);
}

void TTabbedNotebookDlg::BuildOptions(QWidget* page) {
  auto* program = new QGroupBox(QStringLiteral("FTP program command line and parameters:"), page);
  program->setGeometry(8, 6, 598, 96);
  auto* runJob = Place(EditWidget(program), "EditRunJob", QRect(120, 26, 370, 26));
  Caption(program, "FTP &Executable:", QRect(10, 26, 108, 26), runJob);
  auto* file = Place(new QPushButton(QStringLiteral("&Browse..."), program), "BitBtnFile",
                     QRect(498, 25, 90, 28));
  auto* parms =
      Place(EditableCombo(new QComboBox(program)), "ComboBoxRunJobParms", QRect(120, 60, 370, 26));
  Caption(program, "&Parameters:", QRect(10, 60, 108, 26), parms);

  auto* useIni = Place(EditWidget(page), "EditUseINI", QRect(128, 112, 370, 26));
  Caption(page, "&Use .INI file:", QRect(18, 112, 108, 26), useIni);
  // Each Browse button answers its own letter: one letter for both would
  // only move the focus between them.
  auto* iniFile = Place(new QPushButton(QStringLiteral("Bro&wse..."), page), "BitBtnUseIni",
                        QRect(506, 111, 90, 28));
  for (QPushButton* b : {file, iniFile}) b->setEnabled(false);

  // Each check box shares x 18 and width 300, with rows 26 pixels apart: 148, 174, 200, 226, 252
  // and 278.
  auto box = [page](const char* name, const char* text, int y) {
    return Place(new QCheckBox(QString::fromUtf8(text), page), name, QRect(18, y, 300, 24));
  };
  auto* deleteScript = box("CheckBoxDeleteScript", "&Delete Script after running FTP", 148);
  auto* autoExit = box("CheckBoxAutoExit", "E&xit automatically after running FTP", 174);
  auto* readOnly = box("CheckBoxReadOnly", "&Read Only: Do not allow access to Setup form", 200);
  auto* editScript = box("CheckBoxEditScript", "Enable &View script button", 226);
  auto* notifyOnFailure =
      box("CheckBoxNotifyOnFailure", "Notify when an unattended run &fails", 252);
  auto* passwordKeyring =
      box("CheckBoxPasswordKeyring", "Keep passwords in the desktop ke&yring", 278);

  // What keeps a run from hanging or losing a file, side by side.
  auto* run = new QGroupBox(QStringLiteral("Each run:"), page);
  run->setGeometry(326, 142, 280, 172);
  // Each edit sits at x 196 in the Each run box, with its caption in the 184 pixels to its left.
  // The edit is returned for its adapter.
  auto number = [run](const char* name, const char* caption, int y) {
    auto* edit = Place(EditWidget(run), name, QRect(196, y, 72, 26));
    Caption(run, caption, QRect(10, y, 184, 26), edit);
    return edit;
  };
  auto* timeOut = number("EditRunTimeOut", "Run &time-out (seconds):", 22);
  auto* retries = number("EditConnectRetries", "Connection retr&ies:", 52);
  auto* delay = number("EditConnectRetryDelay", "Retry de&lay (seconds):", 82);
  // These boxes sit below the three number fields, at 114 and 140 inside the group.
  auto runBox = [run](const char* name, const char* text, int y) {
    return Place(new QCheckBox(QString::fromUtf8(text), run), name, QRect(10, y, 262, 24));
  };
  auto* verifySize = runBox("CheckBoxVerifySize", "Check each file's si&ze", 114);
  auto* uploadTempName = runBox("CheckBoxUploadTempName", "Upload under a temporary &name", 140);

  // The adapters of this page are made only after all its widgets exist and are placed.
  editRunJob_ = std::make_unique<QtEditField>(runJob);
  bitBtnFile_ = std::make_unique<QtButton>(file);
  comboBoxRunJobParms_ = std::make_unique<QtComboBox>(parms);
  editUseINI_ = std::make_unique<QtEditField>(useIni);
  bitBtnUseIni_ = std::make_unique<QtButton>(iniFile);
  checkBoxDeleteScript_ = std::make_unique<QtCheckBox>(deleteScript);
  checkBoxAutoExit_ = std::make_unique<QtCheckBox>(autoExit);
  checkBoxReadOnly_ = std::make_unique<QtCheckBox>(readOnly);
  checkBoxEditScript_ = std::make_unique<QtCheckBox>(editScript);
  editRunTimeOut_ = std::make_unique<QtEditField>(timeOut);
  editConnectRetries_ = std::make_unique<QtEditField>(retries);
  editConnectRetryDelay_ = std::make_unique<QtEditField>(delay);
  checkBoxVerifySize_ = std::make_unique<QtCheckBox>(verifySize);
  checkBoxUploadTempName_ = std::make_unique<QtCheckBox>(uploadTempName);
  checkBoxNotifyOnFailure_ = std::make_unique<QtCheckBox>(notifyOnFailure);
  checkBoxPasswordKeyring_ = std::make_unique<QtCheckBox>(passwordKeyring);
}

void TTabbedNotebookDlg::BuildButtons() {
  // The buttons are 84 wide, on one row 36 pixels above the bottom edge.
  auto button = [this](const char* name, const char* caption, int x) {
    return Place(new QPushButton(QString::fromUtf8(caption), this), name,
                 QRect(x, kClientHeight - 36, 84, 28));
  };
  // With width 632, the buttons start at x 348, 440 and 532. That leaves 8 pixels between them,
  // and Help ends 16 pixels from the right edge.
  QPushButton* ok = button("OKBtn", "OK", kClientWidth - 284);
  QPushButton* cancel = button("CancelBtn", "Cancel", kClientWidth - 192);
  // Help keeps a bare pointer instead of an adapter, since SetupView has no accessor for it. Wire
  // still sends its clicks.
  helpBtn_ = button("HelpBtn", "&Help", kClientWidth - 100);
  ok->setDefault(true);
  okBtn_ = std::make_unique<QtButton>(ok);
  cancelBtn_ = std::make_unique<QtButton>(cancel);
}

// Tab goes down each page as the controls sit, then to the buttons.
void TTabbedNotebookDlg::SetTabOrder() {
  // The tab bar comes first. On Options, the left column of check boxes comes before the Each run
  // group on the right. The show-passwords box has no adapter, so it goes into the chain as a bare
  // widget.
  QWidget* order[] = {
      tabs_->tabBar(),
      radioGroupSuUpDown_->widget()->Button(0),
      radioGroupSuUpDown_->widget()->Button(1),
      comboBoxSuFtp_->widget(),
      comboBoxJobName_->widget(),
      memoFtpCommands_->widget(),
      memoOpening_->widget(),
      memoClosing_->widget(),
      checkBoxEmptyOpenClose_->widget(),
      stringGridTcp_->widget(),
      checkBoxShowPasswords_,
      bitBtnForgetPin_->widget(),
      stringGridAlias_->widget(),
      editRunJob_->widget(),
      bitBtnFile_->widget(),
      comboBoxRunJobParms_->widget(),
      editUseINI_->widget(),
      bitBtnUseIni_->widget(),
      checkBoxDeleteScript_->widget(),
      checkBoxAutoExit_->widget(),
      checkBoxReadOnly_->widget(),
      checkBoxEditScript_->widget(),
      checkBoxNotifyOnFailure_->widget(),
      checkBoxPasswordKeyring_->widget(),
      editRunTimeOut_->widget(),
      editConnectRetries_->widget(),
      editConnectRetryDelay_->widget(),
      checkBoxVerifySize_->widget(),
      checkBoxUploadTempName_->widget(),
      okBtn_->widget(),
      cancelBtn_->widget(),
      helpBtn_,
  };
  // The condition i + 1 < size links each pair of neighbours without going past the end: the 32
  // widgets get 31 links.
  for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

}  // namespace ostrel
