// Run from the window against an FTP server over TLS whose certificate no CA
// vouches for, with the real FTP program: the trust dialog shows the
// server's facts before anything is sent; "Trust and run" pins the
// certificate for the FTP ID and the file arrives; Cancel sends nothing; a
// pin that no longer matches shows as a changed certificate.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "qt/app_controller.h"
#include "qt/edit_wiring.h"
#include "qt/form_main.h"
#include "qt/qt_controls.h"
#include "qt/qt_dialogs.h"
#include "qt/qt_text.h"
#include "qt/trust_dialog.h"
#include "store/ini_file.h"
#include "support/fresh_dirs.h"
#include "support/local_ftp_server.h"
#include "support/memory_controls.h"
#include "support/temp_dir.h"
#include "ui/main/form_main_rules.h"
#include "ui/main/setup_opening.h"
#include "util/clock.h"
#include "when_modal.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

// Runs command through the shell with popen and returns everything it printed, with trailing line
// breaks removed. If popen fails, the result is the empty string.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Counts the lines of file that equal line exactly. A missing file counts 0, because the first
// getline already fails.
int Count(const std::string& file, const std::string& line) {
  std::ifstream in(file);
  int n = 0;
  // The comparison gives a bool, which adds 1 or 0.
  for (std::string l; std::getline(in, l);) n += l == line;
  return n;
}

// How the trust dialog is answered: a click on its trust button, or Escape, which the test treats
// as Cancel.
enum class Answer { TrustByMouse, CancelByEscape };

// One scenario of the suite. arrives means the file must reach the server and the stored pin must
// end as the served certificate's fingerprint.
struct Case {
  const char* name;
  bool wrongPin;  // the store trusts another certificate already
  Answer answer;
  // Expected text of the dialog's label named Heading.
  const char* heading;
  bool arrives;
};

class TrustJourney : public ::testing::TestWithParam<Case> {};

TEST_P(TrustJourney, RunShowsTheServerAndTheAnswerDecides) {
  const Case& c = GetParam();
  test::TempDir tmp;
  const ProgramPaths paths = test::FreshProgramPaths(tmp);
  // The FTP program goes beside the program as prog/ostrel-ftp, replacing any copy left from a
  // previous case.
  fs::copy_file(OSTREL_FTP_ADAPTER, tmp.File("prog/ostrel-ftp"),
                fs::copy_options::overwrite_existing);
  ASSERT_EQ(0, std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "
                            "/CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
                            tmp.File("key.pem") + " -out " + tmp.File("cert.pem") + " 2>/dev/null")
                               .c_str()));
  // openssl prints a label, then '=', then the hex pairs; cut keeps what follows the '='.
  const std::string fingerprint = Output("openssl x509 -noout -fingerprint -sha256 -in " +
                                         tmp.File("cert.pem") + " | cut -d= -f2");
  // A SHA-256 fingerprint is 32 bytes as two hex digits each, joined by 31 colons: 64 + 31 = 95.
  ASSERT_EQ(95u, fingerprint.size()) << fingerprint;
  const std::string password = "s3cret-Trust";
  tmp.Write("password", password + "\n");
  fs::create_directories(tmp.File("server"));
  fs::create_directories(tmp.File("data"));
  tmp.Write("data/report.txt", "quarterly figures\n");
  // The server uses explicit TLS and serves the server folder. It reads the password from the file
  // and records the commands it receives in commands, which the Count checks below read.
  test::LocalFtpServer server(
      {OSTREL_TLS_SERVER, "explicit", tmp.File("server"), "tester", tmp.File("password"),
       tmp.File("cert.pem"), tmp.File("key.pem"), tmp.File("commands")},
      tmp.File("server.log"));
  ASSERT_TRUE(server.Ok()) << server.Problem();
  // A pin of the same shape as the fingerprint, with its first byte replaced, standing for a
  // certificate trusted earlier.
  const std::string oldPin = "AB:" + fingerprint.substr(3);
  // One FTP ID, Site, reached by ftpes on the server's port, and one script, Send, whose two lines
  // change to the data folder and upload report.txt.
  std::string store = "[Options]\n[Users]\ntester=1\n[Addr]\nSite=ftpes://127.0.0.1:" +
                      std::to_string(server.Port()) +
                      "\n[FtpUserID]\nSite=tester\n[Password]\nSite=" + password +
                      "\n[Scripts]\nSend|UpLoadSite=1\n[Send|UpLoadSite]\nlcd " + tmp.File("data") +
                      "=1\nput report.txt=1\n";
  // Only the changed-certificate cases start with a stored pin for Site.
  if (c.wrongPin) store += "[Certificate pins]\nSite=" + oldPin + "\n";
  tmp.Write("prog/ostrel.ini", store);

  QtDialogs dialogs;
  QtScreen screen;
  SystemClock clock;
  test::MemHelpViewer help;
  TFormMain window;
  FormMainRules::Environment env;
  env.paths = paths;
  FormMainRules rules(window, dialogs, clock, screen, env);
  rules.SetHelp(&help);
  dialogs.SetHelpViewer(&help);
  InstallSetupDialog(rules, dialogs, &help);
  AppController controller(window, rules);
  WireEditCommands(window, rules);
  rules.FormCreate({});
  window.show();
  // Only exposure is awaited here; the dialog's own activation is awaited inside the handler.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The job is clicked only when it is not yet selected, so Send ends selected either way.
  auto* jobs = window.findChild<QListView*>("ListBoxJobName");
  const auto found = jobs->model()->match(jobs->model()->index(0, 0), Qt::DisplayRole,
                                          QStringLiteral("Send"), -1, Qt::MatchExactly);
  ASSERT_EQ(1, found.size());
  if (!jobs->selectionModel()->isSelected(found[0]))
    QTest::mouseClick(jobs->viewport(), Qt::LeftButton, {}, jobs->visualRect(found[0]).center());

  // Filled in by the dialog handler and checked once the run click has returned. passBeforeAnswer
  // stays -1 if the dialog never appears.
  int asked = 0;
  std::string heading, shownFingerprints;
  int passBeforeAnswer = -1;
  // Registered before the click, because the click runs the dialog modally and the handler's
  // polling timer fires inside that nested loop.
  test::WhenModal<TTrustDlg>([&](TTrustDlg& d) {
    ++asked;
    heading = FromQ(d.findChild<QLabel*>("Heading")->text());
    for (QLabel* l : d.findChildren<QLabel*>("Fingerprint"))
      shownFingerprints += FromQ(l->text().remove(QLatin1Char('\n'))) + "|";
    // Counts both forms of PASS while the dialog is still unanswered; any count above 0 means the
    // password left before the user decided.
    passBeforeAnswer =
        Count(tmp.File("commands"), "PASS encrypted") + Count(tmp.File("commands"), "PASS CLEAR");
    // Waiting for activation lets the click or Escape reach the dialog rather than the main
    // window.
    ASSERT_TRUE(QTest::qWaitFor([&d] { return QApplication::activeWindow() == &d; }));
    if (c.answer == Answer::TrustByMouse)
      QTest::mouseClick(d.findChild<QPushButton*>("TrustBtn"), Qt::LeftButton);
    else
      QTest::keyClick(&d, Qt::Key_Escape);
  });
  QTest::mouseClick(window.findChild<QPushButton*>("BitBtnRun"), Qt::LeftButton);

  EXPECT_EQ(1, asked) << "the trust dialog was shown once";
  EXPECT_EQ(c.heading, heading);
  EXPECT_EQ(0, passBeforeAnswer) << "no password went to the server before the answer";
  // Each fingerprint label's text has its line breaks removed and is joined with '|', so a
  // fingerprint wrapped over several lines still matches as one substring.
  EXPECT_NE(std::string::npos, shownFingerprints.find(fingerprint)) << shownFingerprints;
  if (c.wrongPin) {
    // A changed certificate must also show the pin it replaces.
    EXPECT_NE(std::string::npos, shownFingerprints.find(oldPin)) << shownFingerprints;
  }
  // The store is read again from disk to see what the answer wrote.
  const TIniFile after(tmp.File("prog/ostrel.ini"));
  const std::string pin = after.ReadString("Certificate pins", "Site", "");
  std::string arrived;
  const bool there = test::TempDir::ReadFile(tmp.File("server/report.txt"), arrived);
  // After trust, the login must not have used PASS CLEAR, which shows it went over the encrypted
  // channel.
  if (c.arrives) {
    EXPECT_EQ(fingerprint, pin);
    EXPECT_TRUE(there) << "server log: " << tmp.File("server.log");
    EXPECT_EQ("quarterly figures\n", arrived);
    EXPECT_EQ(0, Count(tmp.File("commands"), "PASS CLEAR"));
  } else {
    // A missing pin reads as "", so a cancelled unknown certificate leaves no pin and a cancelled
    // changed one keeps the old pin.
    EXPECT_EQ(c.wrongPin ? oldPin : "", pin) << "Cancel trusts nothing";
    EXPECT_FALSE(there);
    EXPECT_EQ(0, Count(tmp.File("commands"), "PASS encrypted") +
                     Count(tmp.File("commands"), "PASS CLEAR"));
  }
}

// Two starting stores times two answers make four cases; each Case's name becomes its test's name.
INSTANTIATE_TEST_SUITE_P(Answers, TrustJourney,
                         ::testing::Values(Case{"UnknownTrusted", false, Answer::TrustByMouse,
                                                "The server's certificate is not trusted", true},
                                           Case{"UnknownCancelled", false, Answer::CancelByEscape,
                                                "The server's certificate is not trusted", false},
                                           Case{"ChangedTrusted", true, Answer::TrustByMouse,
                                                "The server's certificate has changed", true},
                                           Case{"ChangedCancelled", true, Answer::CancelByEscape,
                                                "The server's certificate has changed", false}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace ostrel
