#include "qt/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "qt/about_box.h"
#include "qt/combine_dialog.h"
#include "qt/form_ed.h"
#include "qt/form_main.h"
#include "qt/password_dlg.h"
#include "qt/qt_text.h"
#include "qt/setup_dialog.h"
#include "qt/trust_dialog.h"
#include "ui/help/help_request.h"
#include "ui/setup/setup_rules.h"
#include "ui/viewer/form_ed_rules.h"

namespace ostrel {
namespace {

QMessageBox::Icon IconFor(MsgKind kind) {
  switch (kind) {
    case MsgKind::Warning:
      return QMessageBox::Warning;
    case MsgKind::Error:
      return QMessageBox::Critical;
    case MsgKind::Information:
      return QMessageBox::Information;
    case MsgKind::Confirmation:
      return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

// Messages break lines with a bare CR; Qt breaks them at LF.
QString LineBreaks(const std::string& text) {
  QString q = ToQ(text);
  q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  q.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return q;
}

struct ButtonDef {
  unsigned bit;
  ModalResult result;
  const char* name;
  QMessageBox::ButtonRole role;
};

// In the order the classic dialog lays them out.
constexpr ButtonDef kButtons[] = {
    {mbYes, mrYes, "Yes", QMessageBox::YesRole},
    {mbNo, mrNo, "No", QMessageBox::NoRole},
    {mbOK, mrOk, "OK", QMessageBox::AcceptRole},
    {mbCancel, mrCancel, "Cancel", QMessageBox::RejectRole},
};

// How wide a box must be for the window manager to show its whole title:
// the title in a bold font (title bars often use one) plus room for the
// window menu and close buttons at either end.
int TitleWidth(const QWidget& box, const QString& title) {
  QFont font = box.font();
  font.setBold(true);
  constexpr int kTitleBarButtons = 96;
  return QFontMetrics(font).horizontalAdvance(title) + kTitleBarButtons;
}

// A run shows the busy pointer from its start to its end, and a question,
// the password dialog or the script viewer may come up in between: while
// such a window waits for the person, the pointer is the normal one.
class NormalPointer {
 public:
  NormalPointer() : busy_(QApplication::overrideCursor() != nullptr) {
    if (busy_) QApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~NormalPointer() {
    if (busy_) QApplication::restoreOverrideCursor();
  }
  NormalPointer(const NormalPointer&) = delete;
  NormalPointer& operator=(const NormalPointer&) = delete;

 private:
  bool busy_;
};

}  // namespace

QWidget* QtDialogs::Parent() const {
  return parent_ ? parent_.data() : QApplication::activeWindow();
}

std::uint16_t QtDialogs::ShowMessage(const MessageRequest& request) {
  QMessageBox box(Parent());
  box.setIcon(IconFor(request.kind));
  box.setWindowTitle(ToQ(request.caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(LineBreaks(request.text));
  box.setProperty("helpContext", request.helpContext);
  // A message box sizes itself to its text and refuses a minimum width; a
  // strut across its grid makes room for the title.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(TitleWidth(box, box.windowTitle()), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());

  const unsigned set =
      (request.buttons & (mbYes | mbNo | mbOK | mbCancel)) ? request.buttons : mbOK;
  std::vector<std::pair<QPushButton*, ModalResult>> made;
  for (const ButtonDef& def : kButtons) {
    if (!(set & def.bit)) continue;
    QString caption = QString::fromLatin1(def.name);
    if (def.bit == mbYes) caption = ToQ(request.yesCaption.empty() ? "&Yes" : request.yesCaption);
    if (def.bit == mbNo) caption = ToQ(request.noCaption.empty() ? "&No" : request.noCaption);
    QPushButton* button = box.addButton(caption, def.role);
    button->setObjectName(QString::fromLatin1(def.name));
    made.emplace_back(button, def.result);
  }
  auto find = [&made](ModalResult r) -> QPushButton* {
    for (const auto& [button, result] : made)
      if (result == r) return button;
    return nullptr;
  };
  QPushButton* def = find(mrOk) ? find(mrOk) : find(mrYes);
  box.setDefaultButton(def ? def : made.front().first);
  QPushButton* esc = find(mrCancel) ? find(mrCancel) : (find(mrNo) ? find(mrNo) : find(mrOk));
  if (esc) box.setEscapeButton(esc);

  const NormalPointer pointer;
  box.exec();
  const QAbstractButton* clicked = box.clickedButton();
  for (const auto& [button, result] : made)
    if (button == clicked) return result;
  for (const auto& [button, result] : made)
    if (button == esc) return result;
  return mrCancel;
}

TextAnswer QtDialogs::InputBox(const std::string& caption, const std::string& prompt,
                               const std::string& defaultText) {
  QInputDialog box(Parent());
  box.setObjectName(QStringLiteral("InputBox"));
  box.setWindowTitle(ToQ(caption));
  box.setLabelText(LineBreaks(prompt));
  box.setInputMode(QInputDialog::TextInput);
  box.setTextValue(ToQ(defaultText));
  box.setOkButtonText(QStringLiteral("OK"));
  box.setCancelButtonText(QStringLiteral("Cancel"));
  // The dialog's layout overrides a minimum width of its own; a wide edit
  // field makes room for the title instead.
  if (auto* edit = box.findChild<QLineEdit*>()) {
    const QMargins m = box.layout() ? box.layout()->contentsMargins() : QMargins();
    edit->setMinimumWidth(TitleWidth(box, box.windowTitle()) - m.left() - m.right());
  }
  const NormalPointer pointer;
  if (box.exec() != QDialog::Accepted) return {mrCancel, {}};
  return {mrOk, FromQ(box.textValue())};
}

TextAnswer QtDialogs::PasswordPrompt() {
  TPasswordDlg dialog(Parent());
  // The password is asked for the FTP ID chosen in the main window.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* main = qobject_cast<TFormMain*>(w)) dialog.SetFtpId(main->ComboBoxFtp().Text());
  // Modal to its own window only, so that the help window stays usable.
  dialog.setWindowModality(Qt::WindowModal);
  dialog.onHelpKey = [this](int context) { ShowHelpFor(help_, context); };
  const NormalPointer pointer;
  return dialog.Ask();
}

bool QtDialogs::AskTrust(const TrustQuestion& question) {
  TTrustDlg dialog(question, Parent());
  dialog.setWindowModality(Qt::WindowModal);
  dialog.onHelpKey = [this](int context) { ShowHelpFor(help_, context); };
  const NormalPointer pointer;
  return dialog.Ask();
}

ViewResult QtDialogs::ViewScript(const ViewScriptRequest& request) {
  ViewScriptRequest r = request;
  ViewerHooks& h = r.hooks;
  if (!h.helpContents)
    h.helpContents = [this] {
      if (help_) help_->ShowContents();
    };
  if (!h.helpIndex)
    h.helpIndex = [this] {
      if (help_) help_->ShowIndex();
    };
  if (!h.helpTopic)
    h.helpTopic = [this](int context) {
      if (help_) help_->ShowTopic(context);
    };
  if (!h.reportError)
    h.reportError = [this](const std::string& text, const std::string& title) {
      MessageRequest m;
      m.text = text;
      m.kind = MsgKind::Error;
      m.caption = title;
      ShowMessage(m);
    };

  TFormEd form(Parent());
  form.setWindowModality(Qt::WindowModal);
  QtScreen screen;
  FormEdRules rules(form, std::move(r), screen);
  form.onCommand = [&rules](const std::string& sender) { rules.Command(sender); };
  form.onEditMenuOpen = [&form, &rules] {
    rules.EditMenuClick([&form](const std::string& name) -> MenuItem* {
      return name.rfind("EditMenu", 0) == 0 ? form.Menu(name) : nullptr;
    });
  };
  form.onClose = [&rules] { rules.FormClose(); };
  form.onHelpKey = [&rules](int context) { rules.HelpTopic(context); };
  if (!rules.FormActivate()) return ViewResult::Cancel;
  // Only now: the rule needs the button span that activation measures.
  form.onResize = [&rules] { rules.FormResize(); };
  const NormalPointer pointer;
  form.exec();
  return rules.Result();
}

void QtDialogs::OpenSetupDialog(SetupRules& rules) {
  QMenu* popup = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* main = qobject_cast<TFormMain*>(w)) popup = main->PopupMenu();
  TTabbedNotebookDlg dialog(rules, Parent(), popup);
  const NormalPointer pointer;
  dialog.exec();
}

std::uint16_t QtDialogs::ShowCombine(CombineRules& rules) {
  TFormCombineFtp dialog(rules, Parent(), help_);
  const NormalPointer pointer;
  return dialog.Ask();
}

QString QtFileFilter(const std::string& filter) {
  QStringList parts = ToQ(filter).split(QLatin1Char('|'));
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    bool everything = false;
    for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QString pattern = p.trimmed();
      if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*")) everything = true;
      if (!patterns.contains(pattern)) patterns << pattern;
    }
    if (everything) continue;
    QStringList both = patterns;
    for (const QString& p : patterns) {
      for (const QString& other : {p.toUpper(), p.toLower()})
        if (!both.contains(other)) both << other;
    }
    entries << parts[i].trimmed() + QStringLiteral(" (") + both.join(QLatin1Char(' ')) +
                   QLatin1Char(')');
  }
  entries << QStringLiteral("All files (*)");
  return entries.join(QStringLiteral(";;"));
}

std::string QtDialogs::OpenFile(const std::string& title, const std::string& filter,
                                const std::string& dir, const std::string& name) {
  QString start = ToQ(dir);
  if (!name.empty()) {
    if (!start.isEmpty() && !start.endsWith(QLatin1Char('/'))) start += QLatin1Char('/');
    start += ToQ(name);
  }
  const NormalPointer pointer;
  return FromQ(QFileDialog::getOpenFileName(Parent(), ToQ(title), start, QtFileFilter(filter)));
}

void QtDialogs::ShowAbout() {
  TAboutBox box(Parent());
  const NormalPointer pointer;
  box.exec();
}

}  // namespace ostrel
