// Scheduling from the real main window: the selected job, File > Schedule…,
// an expression typed into the dialog, Schedule, and the two unit files in
// the user's unit folder; then Remove takes them away again. The unit
// folder and the runtime folder are scratch ones, so no user manager
// answers, as for a person in a container.
#include "qt/schedule_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

#include "qt/app_controller.h"
#include "qt/edit_wiring.h"
#include "qt/form_main.h"
#include "qt/qt_controls.h"
#include "qt/qt_text.h"
#include "qt/radio_group_widget.h"
#include "support/fresh_dirs.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "ui/main/form_main_rules.h"
#include "util/clock.h"
#include "when_modal.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // The old value is copied into old_ before setenv replaces it, since the string getenv points at
  // may change once the variable is set again; the third argument 1 makes setenv overwrite a value
  // that is already there.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  // Puts the variable back as it was: the saved value if there was one, otherwise unset, so a
  // variable that was absent before the test is absent afterwards rather than left set to the
  // test's value.
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept; every use in this file passes a string literal, which outlives the
  // object.
  const char* name_;
  // Empty means the variable was unset, which is not the same as being set to an empty value.
  std::optional<std::string> old_;
};

// Members are built in declaration order and destroyed in reverse. tmp exists before the ScopedEnv
// members use its paths, and the environment is put back only after the controller, the rules and
// the window are gone.
class ScheduleFromWindow : public ::testing::Test {
 protected:
  test::TempDir tmp;
  // Moves the user's config folder into tmp, so UnitDir() resolves to tmp/xdg/systemd/user/.
  ScopedEnv config{"XDG_CONFIG_HOME", tmp.File("xdg")};
  ScopedEnv runtime{"XDG_RUNTIME_DIR", tmp.File("run")};
  // The bus address names a socket path in the scratch runtime folder that no code here creates.
  ScopedEnv bus{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + tmp.File("run/no-bus")};
  test::ScriptedDialogs dialogs;
  QtScreen screen;
  SystemClock clock;
  TFormMain window;
  // These are made in SetUp, after the store has been written. Being declared after window, they
  // are destroyed before it.
  std::unique_ptr<FormMainRules> rules;
  std::unique_ptr<AppController> controller;

  void SetUp() override {
    // The runtime folder is created because XDG_RUNTIME_DIR names it, but nothing else makes it.
    fs::create_directories(tmp.File("run"));
    ProgramPaths paths = test::FreshProgramPaths(tmp);
    // Both job keys belong to UpLoadSite, and only Up has a section of lines. The password
    // "secret" is written here so the service check further down can prove it never reaches a unit
    // file.
    tmp.Write("prog/ostrel.ini",
              "[Addr]\nUpLoadSite=127.0.0.1 "
              "2121\n[FtpUserID]\nUpLoadSite=demo\n[Password]\nUpLoadSite=secret\n"
              "[Scripts]\nUp|UpLoadUpLoadSite=1\nDown|DownLoadUpLoadSite=0\n"
              "[Up|UpLoadUpLoadSite]\nput report.txt=1\n[Users]\ndemo=1\n");
    FormMainRules::Environment env;
    env.paths = paths;
    rules = std::make_unique<FormMainRules>(window, dialogs, clock, screen, env);
    // File > Schedule… reaches the dialog only through this hook. That is how the WhenModal
    // callbacks below find a TScheduleDialog parented to the window.
    rules->SetScheduleDialog([this](ScheduleRules& r) { ShowScheduleDialog(r, &window); });
    controller = std::make_unique<AppController>(window, *rules);
    WireEditCommands(window, *rules);
    rules->FormCreate({});
    window.show();
    // A failed ASSERT in SetUp ends the test before its body runs.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // The trailing slash lets a unit name and its extension be appended directly.
  std::string UnitDir() const { return tmp.File("xdg/systemd/user/"); }
  // A missing file leaves the stream failed, so the iterator range is empty and the result is "".
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(ScheduleFromWindow, SchedulesTheSelectedJobAndFindsItsUnitFiles) {
  auto* list = window.findChild<QListView*>("ListBoxJobName");
  ASSERT_NE(nullptr, list);
  QAction* menu = window.findChild<QAction*>("FileMenuSchedule");
  ASSERT_NE(nullptr, menu);
  ASSERT_EQ(1, list->model()->rowCount()) << "the upload jobs of UpLoadSite";
  // The job must be selected before the menu fires, so the dialog opens on Up.
  list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);

  std::string nextRuns, result, listed;
  bool refusedBad = false;
  // The callback drives the open dialog and copies what it sees into locals. The checks on those
  // locals run after menu->trigger() returns.
  test::WhenModal<TScheduleDialog>([&](TScheduleDialog& dialog) {
    EXPECT_EQ("Up", FromQ(dialog.findChild<QLabel*>("LabelJobs")->text()));
    EXPECT_EQ("UpLoadSite (upload)", FromQ(dialog.findChild<QLabel*>("LabelFtpId")->text()));
    auto* calendar = dialog.findChild<QLineEdit*>("EditCalendar");
    auto* schedule = dialog.findChild<QPushButton*>("BitBtnSchedule");
    calendar->setFocus();
    calendar->selectAll();
    // "25:00" has an hour out of range. Five Backspaces then remove exactly those five characters,
    // leaving "Mon..Fri ", and typing "06:30" makes "Mon..Fri 06:30".
    QTest::keyClicks(calendar, "Mon..Fri 25:00");
    refusedBad = !schedule->isEnabled();
    for (int i = 0; i < 5; ++i) QTest::keyClick(calendar, Qt::Key_Backspace);
    QTest::keyClicks(calendar, "06:30");
    EXPECT_TRUE(dialog.findChild<RadioGroupWidget*>("RadioGroupPattern")->Button(4)->isChecked())
        << "typing an expression chooses the expression";
    // The label is read before Schedule is pressed, while it shows the next runs of the expression
    // just typed.
    nextRuns = FromQ(dialog.findChild<QLabel*>("LabelNextRuns")->text());
    QTest::mouseClick(schedule, Qt::LeftButton);
    result = FromQ(dialog.findChild<QPlainTextEdit*>("MemoResult")->toPlainText());
    auto* schedules = dialog.findChild<QListView*>("ListBoxSchedules");
    // listed stays empty unless exactly one schedule is shown, in which case the prefix check on
    // it fails.
    if (schedules->model()->rowCount() == 1)
      listed = FromQ(schedules->model()->index(0, 0).data().toString());
    QTest::mouseClick(dialog.findChild<QPushButton*>("CloseBtn"), Qt::LeftButton);
  });
  menu->trigger();

  EXPECT_TRUE(refusedBad) << "Schedule is disabled while the expression is not one";
  // rfind(x, 0) == 0 is a starts-with test. With a count of four lines, the header is followed by
  // three runs.
  EXPECT_EQ(0u, nextRuns.rfind("Next runs:\n", 0)) << nextRuns;
  EXPECT_EQ(4, std::count(nextRuns.begin(), nextRuns.end(), '\n') + 1) << nextRuns;
  EXPECT_NE(std::string::npos, result.find("systemctl --user enable --now")) << result;
  EXPECT_NE(std::string::npos, result.find("loginctl enable-linger")) << result;

  // The timer's name is found in the folder rather than computed. Its stem is also the name of the
  // .service file and the start of the listed entry.
  std::vector<std::string> timers;
  for (const auto& e : fs::directory_iterator(UnitDir()))
    if (e.path().extension() == ".timer") timers.push_back(e.path().stem().string());
  ASSERT_EQ(1u, timers.size());
  const std::string name = timers[0];
  EXPECT_EQ(0u, listed.rfind(name + "   Mon..Fri 06:30   Up|UpLoadUpLoadSite on UpLoadSite", 0))
      << listed;
  const std::string timer = Read(UnitDir() + name + ".timer");
  const std::string service = Read(UnitDir() + name + ".service");
  EXPECT_NE(std::string::npos, timer.find("OnCalendar=Mon..Fri 06:30\n")) << timer;
  EXPECT_NE(std::string::npos, timer.find("Persistent=true\n")) << timer;
  // The store the window runs, the job and the user it shows, as an
  // unattended run of the program beside this one.
  const std::string exec = "ExecStart=\"" + tmp.File("prog/ostrel") +
                           "\" \"/R\" \"/I=" + tmp.File("prog/ostrel.ini") +
                           "\" \"/U=demo\" \"/J=Up|UpLoadUpLoadSite\"\n";
  EXPECT_NE(std::string::npos, service.find(exec)) << exec << service;
  EXPECT_EQ(std::string::npos, service.find("secret")) << "no password in the unit";
  EXPECT_TRUE(dialogs.shown.empty());

  // Remove, answered Yes, takes both files away.
  dialogs.answers = {mrYes};
  test::WhenModal<TScheduleDialog>([&](TScheduleDialog& dialog) {
    auto* schedules = dialog.findChild<QListView*>("ListBoxSchedules");
    auto* remove = dialog.findChild<QPushButton*>("BitBtnRemove");
    // Remove stays disabled until a schedule in the list has been clicked.
    EXPECT_FALSE(remove->isEnabled());
    QTest::mouseClick(schedules->viewport(), Qt::LeftButton, {},
                      schedules->visualRect(schedules->model()->index(0, 0)).center());
    EXPECT_TRUE(remove->isEnabled());
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(0, schedules->model()->rowCount());
    // reject() closes the dialog so menu->trigger() can return.
    dialog.reject();
  });
  menu->trigger();
  ASSERT_EQ(1u, dialogs.shown.size());
  EXPECT_NE(std::string::npos, dialogs.shown[0].text.find("Remove the schedule \"" + name))
      << dialogs.shown[0].text;
  EXPECT_FALSE(fs::exists(UnitDir() + name + ".timer"));
  EXPECT_FALSE(fs::exists(UnitDir() + name + ".service"));
}

TEST_F(ScheduleFromWindow, AJobNoLongerInTheStoreIsRefusedAndNothingIsWritten) {
  auto* list = window.findChild<QListView*>("ListBoxJobName");
  list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
  // Another program took the job out of the store since the window read it.
  rules->Jobs().Store().EraseKey("Scripts", "Up|UpLoadUpLoadSite");
  // "unset" tells apart a result that was never read from an empty one.
  std::string result = "unset";
  test::WhenModal<TScheduleDialog>([&](TScheduleDialog& dialog) {
    QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtnSchedule"), Qt::LeftButton);
    result = FromQ(dialog.findChild<QPlainTextEdit*>("MemoResult")->toPlainText());
    dialog.reject();
  });
  window.findChild<QAction*>("FileMenuSchedule")->trigger();
  ASSERT_EQ(1u, dialogs.shown.size());
  EXPECT_EQ(MsgKind::Error, dialogs.shown[0].kind);
  EXPECT_NE(std::string::npos, dialogs.shown[0].text.find("Job \"Up\" of FTP ID \"UpLoadSite\""))
      << dialogs.shown[0].text;
  EXPECT_EQ("", result) << "no result for what was not done";
  // The unit folder is not even created when scheduling is refused.
  EXPECT_FALSE(fs::exists(UnitDir()));
}

// A host with one schedule and every calendar accepted: the dialog as it
// stands for the keyboard.
class OneSchedule : public ScheduleHost {
 public:
  // Every expression is accepted with one next run, so the dialog's controls are enabled whatever
  // is typed.
  CalendarCheck CheckCalendar(const std::string&, int) override {
    CalendarCheck c;
    c.ok = true;
    c.nextElapses = {"Mon 2026-12-14 06:30:00 UTC"};
    return c;
  }
  ScheduleRequest RequestFor(const ScheduleTarget&, const std::string&) override { return {}; }
  ScheduleResult Schedule(const ScheduleTarget&, const std::string&) override { return {}; }
  std::vector<ScheduleEntry> Schedules() override {
    ScheduleEntry e;
    e.name = "ostrel-up-site";
    e.calendar = "daily";
    return {e};
  }
  RemoveResult Unschedule(const std::string&) override { return {}; }
  // Any question is answered No, so nothing this host lists can be removed.
  std::uint16_t Message(const std::string&, MsgKind, unsigned, const std::string&) override {
    return mrNo;
  }
};

class ScheduleKeyboard : public ::testing::Test {
 protected:
  OneSchedule host;
  ScheduleTarget target{{"Up"}, true, "Site", ""};
  ScheduleRules rules{target, host, nullptr};
  // The dialog holds rules, and rules refers to target and host, so all three are declared before
  // it.
  TScheduleDialog dialog{rules};

  void SetUp() override {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Keyboard tests need the dialog active. QTRY_VERIFY polls until the window system makes it
    // so.
    dialog.activateWindow();
    QTRY_VERIFY(dialog.isActiveWindow());
  }
  static std::string Focused() {
    QWidget* w = QApplication::focusWidget();
    // A pattern's button stands for the group.
    if (w && qobject_cast<RadioGroupWidget*>(w->parentWidget())) w = w->parentWidget();
    return w ? FromQ(w->objectName()) : "";
  }
};

// The walk starts inside the pattern group. The list ends on that group again, which shows that
// Tab wraps round to the start.
TEST_F(ScheduleKeyboard, TabGoesDownTheDialogAsItReads) {
  dialog.findChild<RadioGroupWidget*>("RadioGroupPattern")->Button(1)->setFocus();
  // Remove is skipped while no schedule is selected; the result is read
  // and copied, so it is a stop.
  const std::vector<std::string> order = {
      "EditPatternValue", "EditCalendar", "ListBoxSchedules", "MemoResult",
      "BitBtnSchedule",   "CloseBtn",     "HelpBtn",          "RadioGroupPattern"};
  for (const std::string& next : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(next, Focused());
  }
}

TEST_F(ScheduleKeyboard, EachAltLetterLeadsToOneControlWhateverThePattern) {
  auto* patterns = dialog.findChild<RadioGroupWidget*>("RadioGroupPattern");
  // For each pattern, every button text and every label with a buddy is scanned again. A repeated
  // letter makes emplace fail, and the message names both texts.
  for (int p = 0; p < kSchedulePatternCount; ++p) {
    SCOPED_TRACE(p);
    QTest::mouseClick(patterns->Button(p), Qt::LeftButton);
    std::map<QKeySequence, std::string> letters;
    auto note = [&](const QString& text, const QObject* who) {
      // Text without a marked letter gives an empty sequence and is skipped.
      const QKeySequence letter = QKeySequence::mnemonic(text);
      if (letter.isEmpty()) return;
      const auto [it, fresh] = letters.emplace(letter, FromQ(text));
      EXPECT_TRUE(fresh) << FromQ(text) << " shares its letter with " << it->second << " ("
                         << FromQ(who->objectName()) << ")";
    };
    for (const QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) note(b->text(), b);
    for (const QLabel* l : dialog.findChildren<QLabel*>())
      if (l->buddy()) note(l->text(), l);
    // A floor of twelve guards against a scan that quietly found nothing and so could find no
    // clash.
    EXPECT_GE(letters.size(), 12u) << "the letters were found";
  }
  // The letters lead somewhere: Alt+C to the calendar field.
  QTest::keyClick(&dialog, Qt::Key_C, Qt::AltModifier);
  EXPECT_EQ("EditCalendar", Focused());
}

}  // namespace
}  // namespace ostrel
