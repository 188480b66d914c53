/*
 * Builds the fixed-size password dialog, whose OK and Cancel buttons accept or reject it. SetFtpId
 * can add a line above the prompt: it shifts every other child down and grows the window, or
 * reverses this when the ID becomes empty. showEvent centres the window and focuses the field each
 * time it is shown. Ask runs it modally and turns the outcome into an answer.
 */
#include "qt/password_dlg.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "qt/alt_key_guard.h"
#include "qt/help_key.h"
#include "qt/qt_text.h"
#include "ui/viewer/password_rules.h"

namespace ostrel {

TPasswordDlg::TPasswordDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PasswordDlg"));
  setWindowTitle(QString::fromLatin1(kPasswordDialogCaption));
  setProperty("helpContext", 110);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);

  // Sits where the prompt sits and starts hidden; when shown, the prompt and everything else move
  // down beneath it.
  ftpId_ = new QLabel(this);
  ftpId_->setObjectName(QStringLiteral("FtpIdLabel"));
  ftpId_->setGeometry(8, 6, 217, 18);
  ftpId_->setTextFormat(Qt::PlainText);
  ftpId_->hide();

  auto* label = new QLabel(QString::fromLatin1(kPasswordDialogPrompt), this);
  label->setObjectName(QStringLiteral("Label1"));
  label->setGeometry(8, 6, 217, 18);

  password_ = new QLineEdit(this);
  password_->setObjectName(QStringLiteral("Password"));
  password_->setProperty("helpContext", 110);
  password_->setEchoMode(QLineEdit::Password);
  password_->setGeometry(8, 26, 217, 26);
  label->setBuddy(password_);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKBtn"));
  ok->setProperty("helpContext", 111);
  ok->setGeometry(36, 60, 75, 27);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  cancel->setProperty("helpContext", 112);
  cancel->setGeometry(122, 60, 75, 27);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  GuardAltLetters();
  // The key's help context reaches onHelpKey only while a handler is set.
  InstallHelpKey(this, [this](int context) {
    if (onHelpKey) onHelpKey(context);
  });
  setFixedSize(kClientWidth, kClientHeight);
}

void TPasswordDlg::SetFtpId(const std::string& ftpId) {
  // Read before setVisible, so children shift only when visibility changes. A second non-empty ID
  // after a first moves nothing. The first one moves children down 20 and grows the height from 93
  // to 113.
  const bool shown = !ftpId_->isHidden();
  const QString full = QStringLiteral("FTP ID: ") + ToQ(ftpId);
  // Cut to the label's 217-pixel width; the tooltip keeps the whole text.
  ftpId_->setText(ftpId_->fontMetrics().elidedText(full, Qt::ElideRight, ftpId_->width()));
  ftpId_->setToolTip(full);
  const bool show = !ftpId.empty();
  ftpId_->setVisible(show);
  if (show == shown) return;
  // The rest of the dialog moves down to make room for the line, or back up.
  const int shift = show ? kFtpIdLineHeight : -kFtpIdLineHeight;
  // Child windows are skipped, as is the ID line itself.
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w != ftpId_ && !w->isWindow()) w->move(w->x(), w->y() + shift);
  setFixedSize(kClientWidth, height() + shift);
}

void TPasswordDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // screen() can be null before the window is placed, hence the primary screen.
  if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    move(frame.topLeft());
  }
  password_->setFocus();
}

TextAnswer TPasswordDlg::Ask() {
  const bool ok = exec() == QDialog::Accepted;
  // The field is read whether or not OK was pressed; ok tells PasswordAnswer which case applies.
  return PasswordAnswer(ok, FromQ(password_->text()));
}

}  // namespace ostrel
