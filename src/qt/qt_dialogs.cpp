#include "qt/qt_dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "qt/qt_text.h"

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

struct ButtonSpec {
  unsigned bit;
  ModalResult result;
  const char* name;
  QMessageBox::ButtonRole role;
};

// In the order the classic dialog lays them out.
constexpr ButtonSpec kButtons[] = {
    {mbYes, mrYes, "Yes", QMessageBox::YesRole},
    {mbNo, mrNo, "No", QMessageBox::NoRole},
    {mbOK, mrOk, "OK", QMessageBox::AcceptRole},
    {mbCancel, mrCancel, "Cancel", QMessageBox::RejectRole},
};

}  // namespace

std::uint16_t QtDialogs::ShowMessage(const MessageRequest& request) {
  QMessageBox box(parent_ ? parent_.data() : QApplication::activeWindow());
  box.setIcon(IconFor(request.kind));
  box.setWindowTitle(ToQ(request.caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(LineBreaks(request.text));
  box.setProperty("helpContext", request.helpContext);

  const unsigned set =
      (request.buttons & (mbYes | mbNo | mbOK | mbCancel)) ? request.buttons : mbOK;
  std::vector<std::pair<QPushButton*, ModalResult>> made;
  for (const ButtonSpec& spec : kButtons) {
    if (!(set & spec.bit)) continue;
    QString caption = QString::fromLatin1(spec.name);
    if (spec.bit == mbYes) caption = ToQ(request.yesCaption.empty() ? "&Yes" : request.yesCaption);
    if (spec.bit == mbNo) caption = ToQ(request.noCaption.empty() ? "&No" : request.noCaption);
    QPushButton* button = box.addButton(caption, spec.role);
    button->setObjectName(QString::fromLatin1(spec.name));
    made.emplace_back(button, spec.result);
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

  box.exec();
  const QAbstractButton* clicked = box.clickedButton();
  for (const auto& [button, result] : made)
    if (button == clicked) return result;
  for (const auto& [button, result] : made)
    if (button == esc) return result;
  return mrCancel;
}

}  // namespace ostrel
