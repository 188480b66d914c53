/*
 * Shows the help pages in a text browser with Contents, Index and Back buttons, and turns help
 * contexts into pages through the topic map read from the help folder when the window is built.
 * Open resolves a page name, with an optional "#fragment", to a local file URL and then brings the
 * window forward. StayBeside and eventFilter work as a pair. When a modal dialog is up, the window
 * is reparented into it, and the dialog is watched for Hide. When the dialog hides, the window
 * becomes top-level again.
 */
#include "qt/help_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdlib>

#include "platform/file_writer.h"
#include "qt/qt_text.h"
#include "ui/help/help_map.h"

namespace ostrel {

std::string HelpDirectory() {
  // An unset variable becomes an empty candidate. It is listed before the installed path, so a set
  // variable takes precedence.
  const char* env = std::getenv("OSTREL_HELP_DIR");
  const std::string programDir = FromQ(QCoreApplication::applicationDirPath());
  return FindHelpDirectory({env ? env : "", programDir + "/../share/ostrel/help/"});
}

HelpWindow::HelpWindow(const std::string& dir, QWidget* parent)
    : QWidget(parent, Qt::Window), dir_(dir.empty() ? HelpDirectory() : dir) {
  // The trailing slash lets Open append page names directly and lets CurrentPage strip the folder
  // as a prefix. For example, "/opt/help" becomes "/opt/help/".
  if (!dir_.empty() && dir_.back() != '/') dir_ += '/';
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("Ostrel Help"));

  auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
  contents->setObjectName(QStringLiteral("ButtonContents"));
  auto* index = new QPushButton(QStringLiteral("&Index"), this);
  index->setObjectName(QStringLiteral("ButtonIndex"));
  auto* back = new QPushButton(QStringLiteral("&Back"), this);
  back->setObjectName(QStringLiteral("ButtonBack"));
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("HelpText"));
  // Links to outside sites open in the desktop browser, while links between help pages stay in
  // this browser and its history.
  browser_->setOpenExternalLinks(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(contents);
  buttons->addWidget(index);
  buttons->addWidget(back);
  buttons->addStretch(1);
  auto* all = new QVBoxLayout(this);
  all->addLayout(buttons);
  all->addWidget(browser_, 1);
  resize(640, 560);

  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

  connect(contents, &QPushButton::clicked, this, [this] { ShowContents(); });
  connect(index, &QPushButton::clicked, this, [this] { ShowIndex(); });
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  // Back is enabled only while the browser has an earlier page. It starts disabled because nothing
  // has been shown yet.
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  back->setEnabled(false);

  std::string map;
  // If there is no folder or no readable map, topics_ stays empty and every ShowTopic opens the
  // contents.
  if (!dir_.empty() && ReadWholeFile(dir_ + kHelpMapFile, map)) topics_ = ParseHelpMap(map);
}

void HelpWindow::Open(const std::string& page) {
  if (dir_.empty()) {
    browser_->setPlainText(
        QStringLiteral("The help pages were not found. Set OSTREL_HELP_DIR to their folder."));
  } else {
    // "viewer.html#viewer" gives the file "viewer.html" and the fragment "viewer". Without a '#',
    // substr(0, npos) is the whole name.
    const auto hash = page.find('#');
    QUrl url = QUrl::fromLocalFile(ToQ(dir_ + page.substr(0, hash)));
    if (hash != std::string::npos) url.setFragment(ToQ(page.substr(hash + 1)));
    browser_->setSource(url);
  }
  // This runs before show(), so the window appears already parented to the modal dialog that would
  // otherwise block it. When no dialog is up, it goes back to being its own window.
  StayBeside(QApplication::activeModalWidget());
  show();
  raise();
  activateWindow();
}

// A modal dialog blocks every window that is not its own. The help window
// therefore becomes a window of the dialog (which also keeps it above the
// dialog) while the dialog is shown, and a window of its own again as the
// dialog goes, before the dialog is freed with its children.
void HelpWindow::StayBeside(QWidget* modal) {
  // The window never becomes a child of itself or of a dialog that lives inside it.
  if (modal == this || (modal && modal->window() == this)) return;
  if (modal == beside_ && (modal == nullptr || parentWidget() == modal)) return;
  if (beside_) beside_->removeEventFilter(this);
  // setParent hides the widget and loses its place. The position is saved here and restored only
  // if the window was on screen.
  const QPoint at = pos();
  const bool placed = isVisible();
  setParent(modal, windowFlags() | Qt::Window);
  beside_ = modal;
  if (modal) modal->installEventFilter(this);
  if (placed) move(at);
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
  // The window detaches as soon as the dialog hides, before the dialog can be deleted together
  // with its children. isVisible is read before StayBeside's setParent hides the window.
  if (watched == beside_ && event->type() == QEvent::Hide) {
    const bool open = isVisible();
    StayBeside(nullptr);
    if (open) show();
  }
  return QWidget::eventFilter(watched, event);
}

void HelpWindow::ShowContents() { Open(kHelpContentsPage); }
void HelpWindow::ShowIndex() { Open(kHelpIndexPage); }

void HelpWindow::ShowTopic(int helpContext) {
  auto it = topics_.find(helpContext);
  Open(it == topics_.end() ? kHelpContentsPage : it->second);
}

std::string HelpWindow::CurrentPage() const {
  const QUrl url = browser_->source();
  std::string page = FromQ(url.toLocalFile());
  // Pages outside the help folder keep their full path.
  if (page.compare(0, dir_.size(), dir_) == 0) page.erase(0, dir_.size());
  if (url.hasFragment()) page += "#" + FromQ(url.fragment());
  return page;
}

}  // namespace ostrel
