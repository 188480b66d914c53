/*
 * Builds the script viewer window: a menu bar above a client area holding the memo and the Run,
 * Cancel and Help buttons. Each widget is wrapped in a Qt adapter (QtMemo, QtButton, QtMenuItem,
 * QtFormView), which the FormEdView accessors hand to the rules. Every button and menu action
 * passes its objectName to onCommand. resizeEvent places the client area below the menu bar, and
 * done calls onClose once before the dialog ends.
 */
#include "qt/form_ed.h"

#include <QFontDatabase>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>

#include "qt/alt_key_guard.h"
#include "qt/help_key.h"
#include "qt/named_widget.h"
#include "qt/qt_text.h"

namespace ostrel {
namespace {

// The property name under which menu title actions carry their help topic.
const char* const kHelp = kHelpContextProperty;

}  // namespace

TFormEd::TFormEd(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormEd"));
  setProperty(kHelp, kHelpContext);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  // Unlike the fixed main window, this window is resizable and shows a size grip.
  setSizeGripEnabled(true);

  menuBar_ = new QMenuBar(this);
  menuBar_->setObjectName(QStringLiteral("MainMenu"));
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("ClientArea"));

  auto* memo = Named(new QPlainTextEdit(client_), "MemoEditor");
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setFrameShape(QFrame::NoFrame);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // FTP commands line up and blanks show: a fixed-pitch font.
  memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // At the designed size the memo is 585 by 368, ending above the buttons, which start at y 382
  // (468 − 86).
  memo->setGeometry(0, 0, kDesignedWidth - 8, kDesignedHeight - 100);

  auto button = [this](const char* name, const char* caption, int help, int left) {
    auto* b = Named(new QPushButton(QString::fromUtf8(caption), client_), name, help);
    b->setGeometry(left, kDesignedHeight - 86, 100, 28);
    // The name is copied into the lambda and handed to onCommand. When no hook is set, a click
    // does nothing.
    connect(b, &QPushButton::clicked, this, [this, id = std::string(name)] {
      if (onCommand) onCommand(id);
    });
    return b;
  };
  // The buttons are 100 wide with 12 pixels between them, at x 240, 352 and 464, so Help ends at
  // 564.
  QPushButton* run = button("BitBtnRun", "&Run", 78, 240);
  run->setDefault(true);
  QPushButton* cancel = button("BitBtnCancel", "Cancel", 116, 352);
  QPushButton* help = button("BitBtnHelp", "Help", kHelpContext, 464);
  setTabOrder(memo, run);
  setTabOrder(run, cancel);
  setTabOrder(cancel, help);

  // The adapters wrap widgets that already exist. Their accessors dereference them without
  // checking, so they must be made here, in the constructor.
  memo_ = std::make_unique<QtMemo>(memo);
  run_ = std::make_unique<QtButton>(run);
  cancel_ = std::make_unique<QtButton>(cancel);
  help_ = std::make_unique<QtButton>(help);
  BuildMenus();
  GuardAltLetters();
  // F1 goes to onHelpKey, so the rules decide which topic to show.
  InstallHelpKey(this, [this](int context) {
    if (onHelpKey) onHelpKey(context);
  });

  resize(kDesignedWidth, kDesignedHeight);
  // form_ is given the designed size directly rather than reading the widget's current size.
  form_ = std::make_unique<QtFormView>(this, QSize(kDesignedWidth, kDesignedHeight));
}

TFormEd::~TFormEd() = default;

QAction* TFormEd::AddAction(QMenu* menu, const char* name, const char* caption, int help,
                            const char* shortcut) {
  auto* action = Named(menu->addAction(QString::fromUtf8(caption)), name, help);
  if (shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
  connect(action, &QAction::triggered, this, [this, id = std::string(name)] {
    if (onCommand) onCommand(id);
  });
  // Keyed by name; a second action with the same name would replace the earlier adapter.
  menuItems_[name] = std::make_unique<QtMenuItem>(action);
  return action;
}

void TFormEd::BuildMenus() {
  auto addMenu = [this](const char* caption, const char* name, int help) {
    QMenu* menu = Named(menuBar_->addMenu(QString::fromUtf8(caption)), name, help);
    // The menu's title entry in the bar gets the same name and help topic as the menu itself.
    menu->menuAction()->setObjectName(menu->objectName());
    menu->menuAction()->setProperty(kHelp, help);
    return menu;
  };
  QMenu* file = addMenu("&File", "FileMenu", 51);
  AddAction(file, "FileMenuSave", "&Save", kHelpContext);
  AddAction(file, "FileMenuRun", "&Run", 54);
  file->addSeparator();
  AddAction(file, "FileMenuExit", "E&xit", 56);

  QMenu* edit = addMenu("&Edit", "EditMenu", 57);
  // Only the Edit menu reports that it is opening, and it does so before it shows.
  connect(edit, &QMenu::aboutToShow, this, [this] {
    if (onEditMenuOpen) onEditMenuOpen();
  });
  AddAction(edit, "EditMenuUndo", "&Undo", 58);
  edit->addSeparator();
  AddAction(edit, "EditMenuCut", "Cu&t", 59, "Ctrl+X");
  AddAction(edit, "EditMenuCopy", "&Copy", 60, "Ctrl+C");
  AddAction(edit, "EditMenuPaste", "&Paste", 61, "Ctrl+V");
  edit->addSeparator();
  AddAction(edit, "EditMenuDelete", "&Delete...", 64, "Ctrl+D");
  AddAction(edit, "EditMenuSelectAll", "Select All", 65, "Ctrl+A");

  QMenu* help = addMenu("&Help", "HelpMenu", 66);
  AddAction(help, "HelpMenuContents", "&Contents", 67);
  AddAction(help, "HelpMenuIndex", "&Index", 68);
  help->addSeparator();
  AddAction(help, "HelpMenuAbout", "&About...", 69);
}

MenuItem* TFormEd::Menu(const std::string& name) {
  auto it = menuItems_.find(name);
  // HelpMenuAbout dereferences this result, so it depends on BuildMenus having added that item.
  return it == menuItems_.end() ? nullptr : it->second.get();
}

void TFormEd::SetRunCaption(const std::string& caption) { run_->widget()->setText(ToQ(caption)); }

void TFormEd::MoveCaretToStart() {
  QPlainTextEdit* memo = memo_->widget();
  QTextCursor c = memo->textCursor();
  c.movePosition(QTextCursor::Start);
  memo->setTextCursor(c);
  memo->ensureCursorVisible();
  // Also scrolls back to the left edge, since the memo never wraps lines.
  memo->horizontalScrollBar()->setValue(0);
}

// The menu bar sits above the controls; the rules lay out the area below it.
void TFormEd::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // For example, with a 24-pixel bar on a 593×468 window, the client area sits at y 24 and is
  // 593×444.
  const int bar = menuBar_->sizeHint().height();
  menuBar_->setGeometry(0, 0, width(), bar);
  client_->setGeometry(0, bar, width(), height() - bar);
  // Called after the client area is placed, so the rules lay out against the new size.
  if (onResize) onResize();
}

// Accept, reject, Escape and the close box all end here.
void TFormEd::done(int result) {
  // done can run more than once on the way out; closing_ limits onClose to the first call, while
  // QDialog::done still runs every time.
  if (!closing_) {
    closing_ = true;
    if (onClose) onClose();
  }
  QDialog::done(result);
}

}  // namespace ostrel
