#include "qt/trust_dialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "qt/alt_key_guard.h"
#include "qt/help_key.h"
#include "qt/qt_text.h"

namespace ostrel {
namespace {

QLabel* Text(const std::string& text, QWidget* parent, const char* name) {
  auto* label = new QLabel(ToQ(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

TTrustDlg::TTrustDlg(const TrustQuestion& q, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TrustDlg"));
  setWindowTitle(ToQ(q.caption));
  setProperty("helpContext", kTrustDialogHelp);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);

  auto* layout = new QVBoxLayout(this);
  QLabel* heading = Text(q.heading, this, "Heading");
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  layout->addWidget(heading);
  layout->addWidget(Text("Why: " + q.reason + ".", this, "Reason"));

  auto* facts = new QFormLayout;
  facts->setLabelAlignment(Qt::AlignLeft);
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  for (const auto& [label, value] : q.facts) {
    QLabel* shown = Text(value, this, "Fact");
    // Fingerprints are compared character by character with what the
    // server's administrator reads out: a fixed font keeps them apart.
    if (label.find("SHA-256") != std::string::npos) {
      shown->setFont(fixed);
      shown->setObjectName(QStringLiteral("Fingerprint"));
      // Two rows of 16 bytes, each read out in one go; never broken at a
      // place of the window's choosing.
      shown->setWordWrap(false);
      if (value.size() == 95) shown->setText(ToQ(value.substr(0, 48) + "\n" + value.substr(48)));
    }
    facts->addRow(ToQ(label + ":"), shown);
  }
  layout->addLayout(facts);
  layout->addWidget(Text(std::string("Compare the SHA-256 fingerprint with the one the server's "
                                     "administrator gives you. \"Trust and run\" trusts this ") +
                             (q.hostKey ? "host key" : "certificate") + " for FTP ID \"" + q.ftpId +
                             "\" from now on, and runs the jobs again; Cancel ends the "
                             "run with nothing sent.",
                         this, "Advice"));

  auto* buttons = new QDialogButtonBox(this);
  auto* trust = buttons->addButton(QStringLiteral("&Trust and run"), QDialogButtonBox::AcceptRole);
  trust->setObjectName(QStringLiteral("TrustBtn"));
  trust->setProperty("helpContext", kTrustAndRunHelp);
  auto* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  cancel->setProperty("helpContext", kTrustCancelHelp);
  // Enter alone must not trust a server: Cancel is the default.
  trust->setAutoDefault(false);
  cancel->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  GuardAltLetters();
  InstallHelpKey(this, [this](int context) {
    if (onHelpKey) onHelpKey(context);
  });
  setMinimumWidth(600);
  cancel->setFocus();
}

bool TTrustDlg::Ask() {
  // As tall as the wrapped text needs at the width it has, centred on the
  // screen like the password dialog.
  adjustSize();
  if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    move(frame.topLeft());
  }
  return exec() == QDialog::Accepted;
}

}  // namespace ostrel
