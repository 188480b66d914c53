// A new user's whole journey in the real windows, offscreen, with a real FTP
// server on 127.0.0.1 and the real FTP program: on a fresh store, add an FTP
// ID and an Upload job of two lines in Setup, then View script and Run. The
// file must arrive, and no copy of the password may be left behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "qt/app_controller.h"
#include "qt/edit_wiring.h"
#include "qt/form_ed.h"
#include "qt/form_main.h"
#include "qt/qt_controls.h"
#include "qt/qt_dialogs.h"
#include "qt/qt_grid.h"
#include "qt/qt_text.h"
#include "qt/setup_dialog.h"
#include "store/ini_file.h"
#include "support/fresh_dirs.h"
#include "support/local_ftp_server.h"
#include "support/memory_controls.h"
#include "support/temp_dir.h"
#include "ui/main/form_main_rules.h"
#include "ui/main/setup_opening.h"
#include "ui/setup/setup_rules.h"
#include "util/clock.h"
#include "when_modal.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

// Whether a file below root other than those named in keep holds text.
bool AnyFileHolds(const fs::path& root, const std::string& text,
                  const std::vector<std::string>& keep) {
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    if (std::find(keep.begin(), keep.end(), entry.path().string()) != keep.end()) continue;
    std::string content;
    test::TempDir::ReadFile(entry.path().string(), content);
    if (content.find(text) != std::string::npos) {
      ADD_FAILURE() << entry.path() << " holds the password";
      return true;
    }
  }
  return false;
}

void TypeInto(QWidget* w, const QString& text) {
  ASSERT_NE(nullptr, w);
  w->setFocus();
  QTest::keyClicks(w, text);
}

TEST(UserJourney, SetupAnFtpIdAndAJobThenViewAndRunIt) {
  test::TempDir tmp;
  ProgramPaths paths = test::FreshProgramPaths(tmp);
  // The real FTP program next to the program, as an installed Ostrel has it.
  fs::copy_file(OSTREL_FTP_ADAPTER, tmp.File("prog/ostrel-ftp"),
                fs::copy_options::overwrite_existing);
  fs::create_directories(tmp.File("server"));
  fs::create_directories(tmp.File("data"));
  const std::string report = "quarterly figures\n";
  std::ofstream(tmp.File("data/report.txt")) << report;
  const std::string password = "s3cret-Journey";
  test::LocalFtpServer server(tmp.File("server"), "tester", password, tmp.File("server.log"));
  ASSERT_TRUE(server.Ok()) << server.Problem();

  QtDialogs dialogs;
  QtScreen screen;
  SystemClock clock;
  test::MemHelpViewer help;
  TFormMain window;
  FormMainRules::Environment env;
  env.paths = paths;
  FormMainRules rules(window, dialogs, clock, screen, env);
  rules.SetHelp(&help);
  InstallSetupDialog(rules, dialogs, &help);
  AppController controller(window, rules);
  WireEditCommands(window, rules);
  rules.FormCreate({});
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  bool setupShown = false;
  test::WhenModal<TTabbedNotebookDlg>([&](TTabbedNotebookDlg& d) {
    setupShown = true;
    // The focus is in the dialog once the window system has activated it.
    ASSERT_TRUE(QTest::qWaitFor([&d] { return QApplication::activeWindow() == &d; }));
    auto* tabs = d.findChild<QTabWidget*>("TabbedNotebook1");
    QTabBar* bar = tabs->tabBar();
    // The FTP  ID page: a new row for the local server.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(pgFtpId).center());
    auto* grid = d.findChild<GridWidget*>("StringGridTcp");
    const QRect blank = grid->visualRect(grid->model()->index(grid->rowCount() - 1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, blank.center());
    for (const QString& cell : {QStringLiteral("Local"),
                                QStringLiteral("127.0.0.1 %1").arg(server.Port()),
                                QStringLiteral("tester"), QString::fromStdString(password)}) {
      QTest::keyClicks(grid->Editor(), cell);
      QTest::keyClick(grid->Editor(), Qt::Key_Tab);
    }
    // Script Detail: an Upload job of two lines for it. The last Tab left
    // the grid on its blank row, so the FTP ID is picked from the list.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(pgScriptDetail).center());
    auto* site = d.findChild<QComboBox*>("ComboBoxSuFtp");
    ASSERT_GE(site->findText(QStringLiteral("Local")), 0) << "the new FTP ID is listed";
    site->lineEdit()->selectAll();
    TypeInto(site->lineEdit(), QStringLiteral("Local"));
    EXPECT_EQ("Local", FromQ(site->currentText()));
    QRadioButton* upload = nullptr;
    for (auto* b : d.findChildren<QRadioButton*>())
      if (b->text() == QStringLiteral("&Upload")) upload = b;
    ASSERT_NE(nullptr, upload);
    QTest::mouseClick(upload, Qt::LeftButton);
    auto* job = d.findChild<QComboBox*>("ComboBoxJobName");
    job->lineEdit()->selectAll();
    TypeInto(job->lineEdit(), QStringLiteral("Send report"));
    // Tab goes on to the commands, as a person typing would go.
    QTest::keyClick(job->lineEdit(), Qt::Key_Tab);
    auto* memo = d.findChild<QPlainTextEdit*>("MemoFtpCommands");
    ASSERT_EQ(memo, QApplication::focusWidget()) << "Tab reaches the commands";
    QTest::keyClicks(memo, QString::fromStdString("lcd " + tmp.File("data")));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("put report.txt"));
    QTest::mouseClick(d.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    QTimer::singleShot(0, &d, [&d] {
      if (d.isVisible()) d.reject();
    });
  });
  QTest::mouseClick(window.findChild<QPushButton*>("BitBtnSetup"), Qt::LeftButton);
  ASSERT_TRUE(setupShown);

  // The main window now shows the new job; select it, View script, Run.
  auto* ftp = window.findChild<QComboBox*>("ComboBoxFtp");
  EXPECT_EQ("Local", FromQ(ftp->currentText()));
  auto* jobs = window.findChild<QListView*>("ListBoxJobName");
  const auto found = jobs->model()->match(jobs->model()->index(0, 0), Qt::DisplayRole,
                                          QStringLiteral("Send report"), -1, Qt::MatchExactly);
  ASSERT_EQ(1, found.size());
  if (!jobs->selectionModel()->isSelected(found[0]))
    QTest::mouseClick(jobs->viewport(), Qt::LeftButton, {}, jobs->visualRect(found[0]).center());

  std::string shown;
  bool viewerShown = false;
  test::WhenModal<TFormEd>([&](TFormEd& viewer) {
    viewerShown = true;
    shown = FromQ(viewer.findChild<QPlainTextEdit*>("MemoEditor")->toPlainText());
    viewer.findChild<QPushButton*>("BitBtnRun")->click();
  });
  QTest::mouseClick(window.findChild<QPushButton*>("BitBtnEditScript"), Qt::LeftButton);
  ASSERT_TRUE(viewerShown);
  EXPECT_NE(std::string::npos, shown.find("put report.txt")) << shown;
  EXPECT_EQ(std::string::npos, shown.find(password)) << "the viewer shows no password";

  std::string arrived;
  EXPECT_TRUE(test::TempDir::ReadFile(tmp.File("server/report.txt"), arrived))
      << "nothing arrived; server log: " << tmp.File("server.log");
  EXPECT_EQ(report, arrived);
  TIniFile store(tmp.File("prog/ostrel.ini"));
  EXPECT_EQ(password, store.ReadString("Password", "Local", ""));
  // The store holds the password (and the server's log may name it); no
  // script or other file may.
  EXPECT_FALSE(
      AnyFileHolds(tmp.path(), password, {tmp.File("prog/ostrel.ini"), tmp.File("server.log")}));
}

}  // namespace
}  // namespace ostrel
