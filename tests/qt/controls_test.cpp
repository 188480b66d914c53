// The control adapters over real widgets: what the rules rely on and plain
// Qt would do differently (case-insensitive sorting, selection left alone
// when adding, pick-only lists, own visibility flags, frame geometry).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

#include "qt/entry_mark_icon.h"
#include "qt/qt_controls.h"
#include "qt/qt_text.h"

namespace ostrel {
namespace {

std::vector<std::string> Items(const ComboBox& c) {
  std::vector<std::string> v;
  for (int i = 0; i < c.Count(); ++i) v.push_back(c.Item(i));
  return v;
}
std::vector<std::string> Items(const ListBox& l) {
  std::vector<std::string> v;
  for (int i = 0; i < l.Count(); ++i) v.push_back(l.Item(i));
  return v;
}

class ComboBoxTest : public ::testing::Test {
 protected:
  ComboBoxTest() {
    widget.setEditable(true);
    box = std::make_unique<QtComboBox>(&widget);
  }
  QComboBox widget;
  std::unique_ptr<QtComboBox> box;
};

TEST_F(ComboBoxTest, AddItemKeepsAsciiCaseInsensitiveOrderAndReportsWhere) {
  struct Case {
    const char* text;
    int at;
  };
  // "_" sorts before the letters once they are folded to lower case; bytes
  // above 127 are not letters and sort after them.
  const Case adds[] = {{"beta", 0}, {"Alpha", 0}, {"gamma", 2},       {"ALPHA", 1},
                       {"_x", 0},   {"Zulu", 5},  {"\xC3\xA9mile", 6}};
  for (const Case& c : adds) EXPECT_EQ(box->AddItem(c.text), c.at) << c.text;
  EXPECT_EQ(Items(*box), (std::vector<std::string>{"_x", "Alpha", "ALPHA", "beta", "gamma", "Zulu",
                                                   "\xC3\xA9mile"}));
}

TEST_F(ComboBoxTest, AddingLeavesSelectionAndTypedTextAlone) {
  // Qt selects the first entry put into an empty list; the rules add and
  // select in separate steps.
  box->SetText("typed");
  box->AddItem("Site");
  EXPECT_EQ(box->ItemIndex(), -1);
  EXPECT_EQ(box->Text(), "typed");

  box->SetItemIndex(0);
  box->AddItem("Another");  // sorts in front of the selected entry
  EXPECT_EQ(box->ItemIndex(), 1);
  EXPECT_EQ(box->Text(), "Site");
}

TEST_F(ComboBoxTest, IndexOfIgnoresAsciiCaseOnly) {
  for (const char* s : {"New FTP ID", "My Site", "\xC3\xA9t\xC3\xA9"}) box->AddItem(s);
  struct Case {
    const char* text;
    int expected;
  };
  const Case cases[] = {{"my site", 0},
                        {"MY SITE", 0},
                        {"new ftp id", 1},
                        {"My Site ", -1},
                        {"\xC3\x89T\xC3\x89", -1},  // É is not folded
                        {"", -1}};
  for (const Case& c : cases) EXPECT_EQ(box->IndexOf(c.text), c.expected) << c.text;
}

TEST_F(ComboBoxTest, SelectNoneAndDeleteSelectedKeepTheText) {
  for (const char* s : {"a", "b", "c"}) box->AddItem(s);
  box->SetItemIndex(1);
  EXPECT_EQ(box->Text(), "b");
  box->SetItemIndex(-1);
  EXPECT_EQ(box->ItemIndex(), -1);
  EXPECT_EQ(box->Text(), "b");

  box->SetItemIndex(1);
  box->DeleteItem(1);
  EXPECT_EQ(Items(*box), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(box->ItemIndex(), -1);
  EXPECT_EQ(box->Text(), "b");

  box->SetItemIndex(1);
  box->DeleteItem(0);  // another entry: the selection follows its entry
  EXPECT_EQ(box->ItemIndex(), 0);
  EXPECT_EQ(box->Text(), "c");
}

TEST_F(ComboBoxTest, ProgramChangesAreNotReportedAsUserChanges) {
  QSignalSpy changed(&widget, &QComboBox::currentTextChanged);
  box->AddItem("one");
  box->AddItem("two");
  box->SetText("x");
  box->SetItemIndex(1);
  box->DeleteItem(1);
  box->Clear();
  EXPECT_EQ(changed.count(), 0);

  QTest::keyClicks(widget.lineEdit(), "ab");
  EXPECT_EQ(changed.count(), 2);
}

TEST_F(ComboBoxTest, EnterAndCompletionNeverChangeTheList) {
  box->AddItem("Backup server");
  widget.show();
  widget.lineEdit()->setFocus();
  QTest::keyClicks(widget.lineEdit(), "Back");
  EXPECT_EQ(box->Text(), "Back");  // no inline completion
  QTest::keyClick(widget.lineEdit(), Qt::Key_Return);
  EXPECT_EQ(box->Count(), 1);
}

TEST_F(ComboBoxTest, PickOnlyKeepsTheSelectedEntryAndRefusesOtherText) {
  for (const char* s : {"anonymous", "guest", "jsmith"}) box->AddItem(s);
  box->SetItemIndex(-1);
  box->SetText("GUEST");  // typed in another case, not yet committed
  box->SetPickOnly(true);
  EXPECT_TRUE(box->PickOnly());
  EXPECT_FALSE(widget.isEditable());
  EXPECT_EQ(box->ItemIndex(), 1);
  EXPECT_EQ(box->Text(), "guest");

  box->SetText("nobody");
  EXPECT_EQ(box->Text(), "guest");
  box->SetText("JSMITH");
  EXPECT_EQ(box->Text(), "jsmith");

  box->SetPickOnly(false);
  EXPECT_TRUE(widget.isEditable());
  EXPECT_EQ(box->Text(), "jsmith");
  // The new edit field is set up as the first one was.
  EXPECT_EQ(widget.completer(), nullptr);
  EXPECT_EQ(widget.lineEdit()->contextMenuPolicy(), Qt::NoContextMenu);
}

class ListBoxTest : public ::testing::Test {
 protected:
  ListBoxTest() : list(&widget) {}
  QListView widget;
  QtListBox list;

  const QAbstractItemModel& Model() const { return *widget.model(); }
  bool Bold(int row) const {
    return Model().index(row, 0).data(Qt::FontRole).value<QFont>().bold();
  }
};

TEST_F(ListBoxTest, SortedAddInsertAtAndBoldEntries) {
  for (const char* s : {"web", "Backup", "logs"}) list.AddItem(s);
  EXPECT_EQ(list.AddItem("LOGS"), 2);
  list.InsertItem(0, "New Job");  // Add puts the new job first, out of order
  EXPECT_EQ(Items(list), (std::vector<std::string>{"New Job", "Backup", "logs", "LOGS", "web"}));
  for (int i = 0; i < Model().rowCount(); ++i) EXPECT_TRUE(Bold(i)) << i;
  list.DeleteItem(2);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"New Job", "Backup", "LOGS", "web"}));
  EXPECT_FALSE(list.Selected(99));
}

TEST_F(ListBoxTest, AssignPlacesEntriesAsAddingThemOneByOneWould) {
  // Equal names in other letter cases keep the order given.
  const std::vector<ListEntry> entries = {{"web", false},   {"Backup", true}, {"LOGS", false},
                                          {"logs", true},   {"_tmp", false},  {"backup", false},
                                          {"Zulu", true},   {"a", false},     {"\xC3\xA9t\xC3\xA9", true}};
  QListView oneByOne;
  QtListBox added(&oneByOne);
  for (const ListEntry& e : entries) added.SetSelected(added.AddItem(e.text), e.selected);

  list.AddItem("left over");
  list.Assign(entries);
  ASSERT_EQ(Items(list), Items(added));
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(list.Selected(i), added.Selected(i)) << list.Item(i);
    EXPECT_TRUE(Bold(i)) << list.Item(i);
  }
  // Drawing is held back only while the entries go in.
  EXPECT_TRUE(widget.updatesEnabled());
  list.Assign({});
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(ListBoxTest, UserSelectsSeveralEntriesWithControlAndShift) {
  for (const char* s : {"a", "b", "c", "d"}) list.AddItem(s);
  widget.resize(200, 200);
  widget.show();
  auto click = [this](int row, Qt::KeyboardModifiers mods) {
    QTest::mouseClick(widget.viewport(), Qt::LeftButton, mods,
                      widget.visualRect(Model().index(row, 0)).center());
  };
  click(0, Qt::NoModifier);
  click(2, Qt::ControlModifier);
  EXPECT_TRUE(list.Selected(0));
  EXPECT_FALSE(list.Selected(1));
  EXPECT_TRUE(list.Selected(2));
  click(3, Qt::ShiftModifier);
  EXPECT_TRUE(list.Selected(3));

  list.SetSelected(0, false);
  list.SetSelected(1, true);
  EXPECT_FALSE(list.Selected(0));
  EXPECT_TRUE(list.Selected(1));
}

// Switching the FTP ID on a large store refills the list: one reset of its
// model with the selection chosen in one step, never a row or a selection
// change per entry, and nothing the window would take for the user's click.
TEST_F(ListBoxTest, AssignIsOneResetAndOneSelectionWhateverTheLength) {
  std::vector<ListEntry> entries;
  for (int i = 0; i < 5000; ++i) entries.emplace_back("Job " + std::to_string(i), i % 3 != 0);
  list.AddItem("left over");
  QSignalSpy resets(&Model(), &QAbstractItemModel::modelReset);
  QSignalSpy inserted(&Model(), &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&Model(), &QAbstractItemModel::rowsRemoved);
  QSignalSpy chosen(widget.selectionModel(), &QItemSelectionModel::selectionChanged);
  bool userChangeSeen = false;
  QObject::connect(widget.selectionModel(), &QItemSelectionModel::selectionChanged, &widget,
                   [&] { userChangeSeen |= !list.ProgramChanging(); });

  list.Assign(entries);
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(inserted.count(), 0);
  EXPECT_EQ(removed.count(), 0);
  EXPECT_EQ(chosen.count(), 1);
  EXPECT_FALSE(userChangeSeen);
  ASSERT_EQ(list.Count(), 5000);
  int selected = 0;
  for (int i = 0; i < list.Count(); ++i) selected += list.Selected(i) ? 1 : 0;
  EXPECT_EQ(selected, 3333);
  EXPECT_EQ(list.Item(0), "Job 0");
  EXPECT_FALSE(list.Selected(0));
  EXPECT_TRUE(list.Selected(1));

  list.SetSelected(0, true);
  list.DeleteItem(1);
  EXPECT_FALSE(userChangeSeen) << "the program's own changes are not the user's";
}

// The mark before an entry: none until given, then the icon of its kind,
// with the entry's tip; the text and the selection stay as they were.
TEST_F(ListBoxTest, MarksShowTheirIconAndTipAndKeepTheEntry) {
  list.Assign({{"ok job", false, EntryMark::Ok, "Last run: ok"},
               {"plain", true},
               {"failed job", false, EntryMark::Failed, "Login refused"}});
  auto icon = [this](int row) { return Model().index(row, 0).data(Qt::DecorationRole); };
  auto tip = [this](int row) { return FromQ(Model().index(row, 0).data(Qt::ToolTipRole).toString()); };
  ASSERT_EQ(Items(list), (std::vector<std::string>{"failed job", "ok job", "plain"}));
  EXPECT_EQ(list.Mark(0), EntryMark::Failed);
  EXPECT_EQ(tip(0), "Login refused");
  EXPECT_EQ(list.Mark(2), EntryMark::None);
  EXPECT_FALSE(icon(2).isValid()) << "a plain entry asks for no icon";

  QSignalSpy changed(&Model(), &QAbstractItemModel::dataChanged);
  list.SetMark(2, EntryMark::NeverRun, "Not run yet");
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(list.Mark(2), EntryMark::NeverRun);
  EXPECT_EQ(tip(2), "Not run yet");
  EXPECT_EQ(list.Item(2), "plain");
  EXPECT_TRUE(list.Selected(2));

  // Each kind has an icon of its own that draws something.
  const EntryMark kinds[] = {EntryMark::Ok, EntryMark::Failed, EntryMark::NeverRun};
  std::vector<QImage> drawn;
  for (EntryMark kind : kinds) {
    const QImage image = EntryMarkIcon(kind).pixmap(16, 16).toImage();
    ASSERT_FALSE(image.isNull());
    bool painted = false;
    for (int y = 0; y < image.height() && !painted; ++y)
      for (int x = 0; x < image.width() && !painted; ++x) painted = qAlpha(image.pixel(x, y)) > 0;
    EXPECT_TRUE(painted) << static_cast<int>(kind);
    for (const QImage& other : drawn) EXPECT_NE(image, other) << static_cast<int>(kind);
    drawn.push_back(image);
  }
  EXPECT_EQ(icon(0).value<QIcon>().cacheKey(), EntryMarkIcon(EntryMark::Failed).cacheKey());
}

TEST(RadioGroup, IndexNoneAndUserClicks) {
  RadioGroupWidget widget({QStringLiteral("&Upload"), QStringLiteral("&Download")});
  QtRadioGroup group(&widget);
  QSignalSpy clicked(&widget, &RadioGroupWidget::clicked);
  EXPECT_EQ(group.ItemIndex(), -1);
  group.SetItemIndex(1);
  EXPECT_EQ(group.ItemIndex(), 1);
  group.SetItemIndex(-1);  // an exclusive group would keep its last button
  EXPECT_EQ(group.ItemIndex(), -1);
  EXPECT_EQ(clicked.count(), 0);

  QTest::mouseClick(widget.Button(0), Qt::LeftButton);
  EXPECT_EQ(group.ItemIndex(), 0);
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(clicked.at(0).at(0).toInt(), 0);
}

TEST(Control, EnabledAndVisibleAreTheControlsOwnFlags) {
  QWidget window;  // never shown
  auto* child = new QPushButton(QStringLiteral("&Setup"), &window);
  QtButton button(child);
  EXPECT_TRUE(button.Visible());
  button.SetVisible(false);
  EXPECT_FALSE(button.Visible());
  button.SetVisible(true);
  EXPECT_TRUE(button.Visible());

  window.setEnabled(false);
  EXPECT_TRUE(button.Enabled());
  button.SetEnabled(false);
  window.setEnabled(true);
  EXPECT_FALSE(button.Enabled());
  EXPECT_EQ(button.Caption(), "&Setup");

  button.SetBounds({5, 6, 70, 25});
  EXPECT_EQ(button.Bounds(), (Rect{5, 6, 70, 25}));
}

TEST(MenuItem, CheckingMakesTheItemCheckable) {
  QAction action(QStringLiteral("&Add"));
  QtMenuItem item(&action);
  item.SetChecked(true);
  EXPECT_TRUE(item.Checked());
  item.SetChecked(false);
  EXPECT_FALSE(item.Checked());
  item.SetVisible(false);
  EXPECT_FALSE(item.Visible());
}

TEST(FormView, ResizableWindowFollowsBoundsAndOffersMaximize) {
  QWidget window;
  QtFormView form(&window, QSize(300, 200));
  EXPECT_TRUE(form.Resizable());
  EXPECT_TRUE(form.HasMaximizeButton());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  form.SetBounds({30, 40, 320, 240});
  EXPECT_EQ(form.Bounds(), (Rect{30, 40, 320, 240}));
  // Bounds and the designed size both count the frame.
  const int frame = window.frameGeometry().width() - window.width();
  EXPECT_EQ(form.DesignedBounds().width, 300 + frame);
  form.SetCaption("Ostrel [Read only]");
  EXPECT_EQ(FromQ(window.windowTitle()), "Ostrel [Read only]");
}

TEST(FormView, PlacementAppliedBeforeShowKeepsTheFrameSize) {
  // Placements are applied while a window is created, before the window
  // system frames it; the size saved from a framed window must come back
  // unchanged, not grown by the frame on every start.
  QWidget mainWindow;
  mainWindow.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));

  QWidget window;
  QtFormView form(&window, QSize(300, 200));
  form.SetBounds({50, 60, 320, 240});
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(form.Bounds(), (Rect{50, 60, 320, 240}));
  EXPECT_EQ(window.frameGeometry().size(), QSize(320, 240));
}

TEST(FormView, OpeningAndClosingAgainStoresTheSamePlacement) {
  // A window manager may frame a dialog unlike the main window (a resize
  // handle), so the frame assumed before the first show can be wrong. The
  // placement read back on closing must still be the one it opened with,
  // each time a new window of the kind is opened.
  struct Case {
    const char* name;
    bool mainFramed;
    bool dialogFramed;
  } cases[] = {
      {"DialogFramedLessThanMain", true, false},
      {"DialogFramedMoreThanMain", false, true},
      {"DialogFramedAsMain", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget mainWindow(nullptr, c.mainFramed ? Qt::Window : Qt::FramelessWindowHint);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    Rect saved{50, 60, 320, 240};
    for (int open = 0; open < 3; ++open) {
      QWidget dialog(nullptr, c.dialogFramed ? Qt::Window : Qt::FramelessWindowHint);
      dialog.setObjectName(QString::fromLatin1(c.name));
      QtFormView form(&dialog, QSize(300, 200));
      form.SetBounds(saved);
      dialog.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      EXPECT_EQ(form.Bounds(), saved) << "open " << open;
      saved = form.Bounds();
    }
  }
}

TEST(Screen, IsThePrimaryScreensAvailableArea) {
  QtScreen screen;
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_GT(screen.Width(), 0);
  EXPECT_EQ(screen.Width(), area.width());
  EXPECT_EQ(screen.Height(), area.height());
}

}  // namespace
}  // namespace ostrel
