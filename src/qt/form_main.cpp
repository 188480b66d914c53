#include "qt/form_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>
#include <iterator>

#include "qt/alt_key_guard.h"
#include "qt/help_key.h"
#include "qt/named_widget.h"
#include "qt/qt_text.h"
#include "ui/schedule/schedule_control.h"
#include "view/list_selection.h"

namespace ostrel {
namespace {

const char* const kHelp = kHelpContextProperty;

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int help,
                        QRect geometry) {
  auto* b = Named(new QPushButton(QString::fromUtf8(caption), parent), name, help);
  b->setGeometry(geometry);
  // Enter on a focused button presses it, as in a dialog.
  b->setAutoDefault(true);
  return b;
}

}  // namespace

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("FormMain"));
  setWindowTitle(QStringLiteral("Ostrel"));
  // A fixed dialog-like window: title, close and minimize, never maximize.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  setCentralWidget(client);
  BuildControls(client);
  BuildMenus();

  setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  form_ = std::make_unique<QtFormView>(this, size());
  GuardAltLetters();
  InstallHelpKey(this, [this](int context) {
    if (onHelpKey) onHelpKey(context);
  });
}

TFormMain::~TFormMain() = default;

void TFormMain::BuildControls(QWidget* client) {
  auto* group =
      Named(new QGroupBox(QStringLiteral("Type Upload/Download:"), client), "GroupBoxType");
  group->setGeometry(8, 6, 384, 214);

  auto* radio =
      Named(new RadioGroupWidget({QStringLiteral("&Upload"), QStringLiteral("&Download")}, group),
            "RadioGroupUpDown", 72);
  radio->setGeometry(8, 20, 368, 26);
  radio->SetItemIndex(0);

  auto* labelFtp = Named(new QLabel(QStringLiteral("Fr&om PC to:"), group), "LabelFtp");
  labelFtp->setGeometry(12, 54, 84, 24);
  auto* comboFtp = Named(new QComboBox(group), "ComboBoxFtp", 73);
  comboFtp->setEditable(true);
  comboFtp->setGeometry(100, 54, 272, 26);
  labelFtp->setBuddy(comboFtp);

  auto* labelJob = Named(new QLabel(QStringLiteral("&Job Name:"), group), "LabelJobName");
  labelJob->setGeometry(12, 84, 120, 20);
  auto* list = Named(new QListView(group), "ListBoxJobName", 74);
  list->setGeometry(12, 104, 270, 100);
  // The style marks a focused list only by a focus frame that the selected
  // entry hides; the list's own frame shows the focus instead, as edit
  // fields show theirs.
  list->setStyleSheet(
      QStringLiteral("QListView:focus { border: 1px solid palette(highlight); }"));
  labelJob->setBuddy(list);

  auto* setup = MakeButton(group, "BitBtnSetup", "&Setup", 76, QRect(290, 104, 82, 28));

  auto* editScript =
      MakeButton(client, "BitBtnEditScript", "&View script", 130, QRect(292, 228, 100, 28));

  auto* labelUser = Named(new QLabel(QStringLiteral("User &ID:"), client), "LabelUserID");
  labelUser->setGeometry(12, 264, 56, 26);
  auto* comboUser = Named(new QComboBox(client), "ComboBoxUserID", 75);
  comboUser->setEditable(true);
  comboUser->setGeometry(70, 264, 114, 26);
  labelUser->setBuddy(comboUser);

  auto* run = MakeButton(client, "BitBtnRun", "&Run", 78, QRect(200, 263, 90, 28));
  run->setDefault(true);
  auto* cancel = MakeButton(client, "BitBtnCancel", "Cancel", 79, QRect(302, 263, 90, 28));

  // Tab goes down the window as the controls sit, row by row; the direction
  // buttons are one stop (see RadioGroupWidget).
  QWidget* order[] = {radio->Button(0), radio->Button(1), comboFtp, list,  setup,
                      editScript,       comboUser,        run,      cancel};
  for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

  groupBoxType_ = std::make_unique<QtGroupBox>(group);
  radioGroupUpDown_ = std::make_unique<QtRadioGroup>(radio);
  labelFtp_ = std::make_unique<QtLabel>(labelFtp);
  comboBoxFtp_ = std::make_unique<QtComboBox>(comboFtp);
  labelJobName_ = std::make_unique<QtLabel>(labelJob);
  listBoxJobName_ = std::make_unique<QtListBox>(list);
  bitBtnSetup_ = std::make_unique<QtButton>(setup);
  labelUserID_ = std::make_unique<QtLabel>(labelUser);
  comboBoxUserID_ = std::make_unique<QtComboBox>(comboUser);
  bitBtnEditScript_ = std::make_unique<QtButton>(editScript);
  bitBtnRun_ = std::make_unique<QtButton>(run);
  bitBtnCancel_ = std::make_unique<QtButton>(cancel);

  connect(cancel, &QPushButton::clicked, this, [this] { Command("BitBtnCancel"); });
  for (QPushButton* b : {setup, editScript, run}) {
    const std::string name = FromQ(b->objectName());
    connect(b, &QPushButton::clicked, this, [this, b, name] {
      // A button lets go of its pressed look without asking for a repaint;
      // the command may open a question or wait for the FTP program, and the
      // button must not stay drawn pressed meanwhile and after.
      b->update();
      Command(name);
    });
  }
  connect(radio, &RadioGroupWidget::clicked, this,
          [this] { Report("RadioGroupUpDown", ControlEvent::Click); });
  for (QComboBox* box : {comboFtp, comboUser}) {
    const std::string name = FromQ(box->objectName());
    connect(box, &QComboBox::currentTextChanged, this,
            [this, name] { Report(name, ControlEvent::Change); });
    connect(box, &QComboBox::activated, this, [this, name] { Report(name, ControlEvent::Pick); });
    Watch(box);
    Watch(box->lineEdit());
  }
  // Only the user's changes: the rules fill and select the list themselves.
  connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (!listBoxJobName_->ProgramChanging()) Report("ListBoxJobName", ControlEvent::Click);
  });
  Watch(list);
  Watch(list->viewport());
}

QAction* TFormMain::AddAction(QMenu* menu, const char* name, const char* caption, int help,
                              const char* shortcut) {
  auto* action = Named(menu->addAction(QString::fromUtf8(caption)), name, help);
  if (shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
  const std::string id = name;
  connect(action, &QAction::triggered, this, [this, id] { Command(id); });
  menuItems_[id] = std::make_unique<QtMenuItem>(action);
  return action;
}

void TFormMain::BuildMenus() {
  auto addMenu = [this](QMenu* menu, const char* name, int help) {
    Named(menu, name, help);
    menu->menuAction()->setObjectName(menu->objectName());
    menu->menuAction()->setProperty(kHelp, help);
    const std::string id = name;
    connect(menu, &QMenu::aboutToShow, this, [this, id] {
      if (onMenuOpen) onMenuOpen(id);
    });
    return menu;
  };
  // Separators are items too: the menu rules show and hide them by name.
  auto separator = [this](QMenu* menu, const char* name) {
    QAction* line = menu->addSeparator();
    line->setObjectName(QString::fromLatin1(name));
    menuItems_[name] = std::make_unique<QtMenuItem>(line);
  };

  QMenu* file = addMenu(menuBar()->addMenu(QStringLiteral("&File")), "FileMenu", 51);
  AddAction(file, "FileMenuSetup", "&Setup...", 53);
  AddAction(file, "FileMenuRun", "&Run", 54, "Ctrl+R");
  AddAction(file, "FileMenuEditScript", "&View script", 129);
  AddAction(file, "FileMenuHistory", "Run &history…", 140);
  AddAction(file, "FileMenuSchedule", "Sch&edule…", kScheduleDialogHelp);
  separator(file, "FileMenuSep1");
  AddAction(file, "FileMenuExit", "E&xit", 56, "Ctrl+Q");
  // Kept for the save-only request; never offered to the user.
  QAction* save = AddAction(file, "FileMenuSave", "Save", 0);
  save->setEnabled(false);
  save->setVisible(false);

  QMenu* edit = addMenu(menuBar()->addMenu(QStringLiteral("&Edit")), "EditMenu", 57);
  AddAction(edit, "EditMenuUndo", "&Undo", 58);
  separator(edit, "EditMenuSep1");
  AddAction(edit, "EditMenuCut", "Cu&t", 59, "Ctrl+X");
  AddAction(edit, "EditMenuCopy", "&Copy", 60, "Ctrl+C");
  AddAction(edit, "EditMenuPaste", "&Paste", 61, "Ctrl+V");
  separator(edit, "EditMenuSep2");
  AddAction(edit, "EditMenuAdd", "&Add", 62)->setCheckable(true);
  AddAction(edit, "EditMenuChange", "C&hange", 63)->setCheckable(true);
  AddAction(edit, "EditMenuDelete", "&Delete...", 64, "Ctrl+D");
  separator(edit, "EditMenuSep3");
  AddAction(edit, "EditMenuSelectAll", "Select All", 65, "Ctrl+A");

  QMenu* help = addMenu(menuBar()->addMenu(QStringLiteral("&Help")), "HelpMenu", 66);
  AddAction(help, "HelpMenuContents", "&Contents", 67);
  AddAction(help, "HelpMenuIndex", "&Index", 68);
  separator(help, "HelpMenuSep1");
  AddAction(help, "HelpMenuAbout", "&About...", 69);

  popup_ = addMenu(new QMenu(this), "PopupMenu", 0);
  AddAction(popup_, "PopupMenuUndo", "&Undo", 121);
  separator(popup_, "PopupMenuSep1");
  AddAction(popup_, "PopupMenuCut", "Cu&t", 122);
  AddAction(popup_, "PopupMenuCopy", "&Copy", 123);
  AddAction(popup_, "PopupMenuPaste", "&Paste", 124);
  separator(popup_, "PopupMenuSep2");
  AddAction(popup_, "PopupMenuAdd", "&Add", 125)->setCheckable(true);
  AddAction(popup_, "PopupMenuChange", "C&hange", 126)->setCheckable(true);
  AddAction(popup_, "PopupMenuDelete", "&Delete...", 127);
  separator(popup_, "PopupMenuSep3");
  AddAction(popup_, "PopupMenuSelectAll", "Select All", 128);
  separator(popup_, "PopupMenuSep5");
  AddAction(popup_, "PopupMenuSchedule", "Sch&edule…", kSchedulePopupHelp);
  separator(popup_, "PopupMenuSep4");
  AddAction(popup_, "PopupMenuHelp", "Help", 68);
}

MenuItem* TFormMain::Menu(const std::string& name) {
  auto it = menuItems_.find(name);
  return it == menuItems_.end() ? nullptr : it->second.get();
}

void TFormMain::Command(const std::string& sender) {
  if (sender == "BitBtnCancel" || sender == "FileMenuExit") {
    if (onExit)
      onExit();
    else
      close();
    return;
  }
  if (onCommand) onCommand(sender);
}

std::string TFormMain::FocusedControl() const {
  for (const QObject* o = QApplication::focusWidget(); o && o != this; o = o->parent()) {
    const QString name = o->objectName();
    if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) return FromQ(name);
  }
  return {};
}

void TFormMain::FocusControl(const std::string& name) {
  if (auto* w = findChild<QWidget*>(ToQ(name))) w->setFocus(Qt::OtherFocusReason);
}

void TFormMain::SetBusy(bool busy) {
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void TFormMain::Report(const std::string& control, ControlEvent event) {
  if (onControlEvent) onControlEvent(control, event);
}

void TFormMain::Watch(QWidget* widget) {
  if (widget) widget->installEventFilter(this);
}

// The named control a widget belongs to: a combo box's edit field and the
// job list's viewport report as the combo box and the list.
std::string TFormMain::NamedOwner(const QObject* object) const {
  for (const QObject* o = object; o && o != this; o = o->parent()) {
    const QString name = o->objectName();
    if (name == QLatin1String("ComboBoxFtp") || name == QLatin1String("ComboBoxUserID") ||
        name == QLatin1String("ListBoxJobName"))
      return FromQ(name);
  }
  return {};
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
    return QMainWindow::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::ChildAdded: {
      // A combo box made editable again gets a new edit field. It is still
      // being constructed here, so its class cannot be asked yet; the drop-
      // down window, also a child, is skipped below as a window.
      auto* added = static_cast<QChildEvent*>(event)->child();
      if (added->isWidgetType()) added->installEventFilter(this);
      break;
    }
    case QEvent::Paint:
      if (!jobListPainted_ && watched == listBoxJobName_->widget()->viewport()) {
        jobListPainted_ = true;
        QTimer::singleShot(0, this, [this] {
          if (onJobListPainted) onJobListPainted();
        });
      }
      break;
    case QEvent::MouseButtonDblClick: {
      const std::string owner = NamedOwner(watched);
      if (!owner.empty()) Report(owner, ControlEvent::DblClick);
      break;
    }
    case QEvent::FocusOut: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Opening a drop-down list or switching to another window does not
      // leave the control.
      if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) break;
      const std::string owner = NamedOwner(watched);
      if (owner.empty() || NamedOwner(QApplication::focusWidget()) == owner) break;
      Report(owner, ControlEvent::Exit);
      break;
    }
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TFormMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FocusJobList();
  // Queued: the first-paint work may open modal windows, which must not
  // start inside show().
  QTimer::singleShot(0, this, [this] {
    if (onFirstShow) onFirstShow();
  });
}

void TFormMain::closeEvent(QCloseEvent* event) {
  event->accept();
  if (onClose) onClose(*event);
}

bool TFormMain::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && onActivate) onActivate();
  return QMainWindow::event(event);
}

// The user starts by picking jobs, so the keyboard starts there, with the
// focus drawn as if Tab had put it there: a first Space or arrow key then
// works on the list, not on the direction.
void TFormMain::FocusJobList() {
  QListView* list = listBoxJobName_->widget();
  setAttribute(Qt::WA_KeyboardFocusChange);
  // The focus frame is drawn on the current item; choosing one must not
  // change which jobs are selected.
  if (!list->currentIndex().isValid() && listBoxJobName_->Count() > 0) {
    const int first = std::max(FirstSelected(*listBoxJobName_), 0);
    list->selectionModel()->setCurrentIndex(list->model()->index(first, 0),
                                            QItemSelectionModel::NoUpdate);
  }
  list->setFocus(Qt::TabFocusReason);
}

// As in a dialog: Enter that no control took presses the default button,
// and Escape presses Cancel.
void TFormMain::keyPressEvent(QKeyEvent* event) {
  const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
  QPushButton* target = nullptr;
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
    target = bitBtnRun_->widget();
  else if (plain && event->key() == Qt::Key_Escape)
    target = bitBtnCancel_->widget();
  if (target && target->isVisible() && target->isEnabled()) {
    target->click();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void TFormMain::contextMenuEvent(QContextMenuEvent* event) { popup_->exec(event->globalPos()); }

}  // namespace ostrel
