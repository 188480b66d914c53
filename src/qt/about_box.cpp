#include "qt/about_box.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "qt/qt_text.h"
#include "ui/about/about_text.h"

namespace ostrel {
namespace {

// Makes a label owned by parent, with text decoded as UTF-8 and name as its object name; its text
// can be selected but not edited.
QLabel* Line(const std::string& text, const char* name, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text.c_str()), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  const AboutText text = BuildAboutText();
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setProperty("helpContext", 69);

  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("ProgramIcon"));
  icon->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(48, 48));
  icon->setAlignment(Qt::AlignTop);

  QLabel* product = Line(text.product, "ProductName", this);
  QFont big = product->font();
  big.setBold(true);
  // Scales the inherited size, so a 10-point font becomes 14 points.
  big.setPointSizeF(big.pointSizeF() * 1.4);
  product->setFont(big);
  QLabel* version = Line(text.version, "Version", this);
  QLabel* copyright = Line(text.copyright, "Copyright", this);
  QLabel* comments =
      Line("FTP jobs kept in one file, run through a command-line FTP client.", "Comments", this);
  comments->setWordWrap(true);

  auto* texts = new QVBoxLayout;
  texts->addWidget(product);
  texts->addWidget(version);
  texts->addWidget(copyright);
  texts->addSpacing(6);
  texts->addWidget(comments);
  auto* top = new QHBoxLayout;
  top->addWidget(icon);
  top->addSpacing(8);
  top->addLayout(texts, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setText(QStringLiteral("OK"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addSpacing(8);
  all->addWidget(buttons);
  // The width stays at 330 and the height comes from the laid-out contents, so the user cannot
  // resize the box.
  setFixedSize(330, sizeHint().height());
}

}  // namespace ostrel
