// Not checks: show the Setup dialog on each of its pages and the combine
// dialog with realistic content for screenshots, e.g.
//   DISPLAY=:95 build/tests/show_windows --gtest_filter='Show.SetupFtpId'
// Each stays up for OSTREL_SHOW_SECONDS (default 5) seconds. The dialogs run
// on rules without a program behind them, so the content is put straight
// into the controls.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <cstdlib>

#include "qt/combine_dialog.h"
#include "qt/qt_dialogs.h"
#include "qt/setup_dialog.h"
#include "ui/setup/setup_rules.h"
#include "view/memory_controls.h"
#include "when_modal.h"

namespace ostrel {
namespace {

int ShowMilliseconds() {
  const char* seconds = std::getenv("OSTREL_SHOW_SECONDS");
  return 1000 * (seconds ? std::atoi(seconds) : 5);
}

void FillGrid(Grid& grid, const std::vector<std::vector<const char*>>& rows) {
  grid.SetRowCount(static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      grid.SetCell(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
}

void Fill(SetupView& v) {
  v.Form().SetCaption("Ostrel Setup");
  v.RadioGroupSuUpDown().SetItemIndex(0);
  v.LabelFtp().SetCaption("Fr&om PC to:");
  for (const char* ftp : {"My site", "Backup server", "Mirror"}) v.ComboBoxSuFtp().AddItem(ftp);
  v.ComboBoxSuFtp().SetItemIndex(v.ComboBoxSuFtp().IndexOf("My site"));
  for (const char* job : {"Backup", "Web pages", "Logs"}) v.ComboBoxJobName().AddItem(job);
  v.ComboBoxJobName().SetItemIndex(v.ComboBoxJobName().IndexOf("Web pages"));
  v.MemoFtpCommands().SetText(
      "lcd /home/me/site\ncd /var/www/html\nprompt\nmput *.html\nmput *.css\n"
      "lcd /home/me/site/img\ncd img\nmput *.png");
  v.MemoOpening().SetText("open <Addr>\n<UserID>\n<Password>\nbinary\nhash");
  v.MemoClosing().SetText("bye");
  FillGrid(v.StringGridTcp(), {{"FTP ID", "FTP address", "Ftp UserID", "Password"},
                               {"Backup server", "backup.example.net", "store", "b4ckup!"},
                               {"Mirror", "mirror.example.org", "anonymous", "me@example.org"},
                               {"My site", "ftp.example.com", "webmaster", "s3cret"},
                               {"", "", "", ""}});
  FillGrid(v.StringGridAlias(), {{"Alias:", "Replacement value:"},
                                 {"Addr", "System-assigned from Ftp ID page"},
                                 {"Password", "System-assigned from Ftp ID page"},
                                 {"UserID", "System-assigned from Main form"},
                                 {"MyPath", "/home/me/tmp/"},
                                 {"ScriptFile", "/home/me/.local/state/ostrel/ostrel.spt"},
                                 {"", ""}});
  v.StringGridAlias().SetCurrent(0, 4);  // the built-in rows cannot be chosen
  v.EditRunJob().SetText("/usr/bin/tnftp");
  for (const char* p : {"", "-n -v", "-n -v -p"}) v.ComboBoxRunJobParms().AddItem(p);
  v.ComboBoxRunJobParms().SetItemIndex(v.ComboBoxRunJobParms().IndexOf("-n -v"));
  v.EditUseINI().SetText("/home/me/.config/ostrel/ostrel.ini");
  v.CheckBoxDeleteScript().SetChecked(true);
  v.CheckBoxAutoExit().SetChecked(true);
  v.CheckBoxEditScript().SetEnabled(false);
  v.EditRunTimeOut().SetText("600");
}

void ShowSetup(int page, const char* focus) {
  const int ms = ShowMilliseconds();
  SetupRules rules("0,0");
  test::WhenModal<TTabbedNotebookDlg>(
      [ms](TTabbedNotebookDlg& d) { QTimer::singleShot(ms, &d, [&d] { d.reject(); }); });
  TTabbedNotebookDlg dialog(rules);
  Fill(dialog);
  dialog.TabbedNotebook1().SetActivePage(page);
  dialog.move(40, 40);
  QTimer::singleShot(0, &dialog, [&dialog, focus] {
    dialog.FocusControl(focus);
    if (std::string(focus) == "EditRunJob") dialog.BitBtnFile().SetEnabled(true);
  });
  dialog.exec();
}

TEST(Show, SetupScriptDetail) { ShowSetup(pgScriptDetail, "MemoFtpCommands"); }
TEST(Show, SetupOpenClose) { ShowSetup(pgOpenClose, "MemoOpening"); }
TEST(Show, SetupFtpId) { ShowSetup(pgFtpId, "StringGridTcp"); }
TEST(Show, SetupAlias) { ShowSetup(pgAlias, "StringGridAlias"); }
TEST(Show, SetupOptions) { ShowSetup(pgOptions, "EditRunJob"); }

TEST(Show, CombineDialog) {
  MemGrid grid;
  grid.cols = 4;
  grid.cells = {{"FTP ID", "FTP address", "Ftp UserID", "Password"},
                {"My site", "ftp.example.com", "webmaster", "s3cret"},
                {"My site", "files.eu-west.example.com", "admin", "s3cret"},
                {"", "", "", ""}};
  TGridEntryVal entry;
  entry.row = 1;
  entry.rowKey = "Old site";
  entry.pendingRow = 2;
  CombineRules rules(grid, entry, "Ostrel Setup");
  auto& c = rules.Choices();
  if (c[0].title.empty()) {
    // What the rules offer for this rename once they fill their choices.
    c[0] = {"FTP Address:", {"ftp.example.com", "files.eu-west.example.com"}, true, 1};
    c[1] = {"FTP UserID:", {"webmaster", "admin"}, true, 1};
    c[2] = {"Password:", {"s3cret", "s3cret"}, false, 1};
  }
  const int ms = ShowMilliseconds();
  test::WhenModal<TFormCombineFtp>([ms](TFormCombineFtp& d) {
    // The texts the rules give this rename, until they give them.
    const std::pair<const char*, const char*> lines[] = {
        {"LabelMessage",
         "You have changed the FTP ID of \"Old site\" to \"My site\", which already exists."},
        {"LabelOk",
         "\"OK\":          Combine the scripts using the Original or Changed row values you "
         "select, or"},
        {"LabelCancel", "\"Cancel\":  Ignore change and restore FTP ID with  \"Old site\""},
    };
    for (const auto& [name, text] : lines)
      if (auto* label = d.findChild<QLabel*>(name); label && label->text().isEmpty())
        label->setText(QString::fromUtf8(text));
    if (d.windowTitle().isEmpty())
      d.setWindowTitle(QStringLiteral("Ostrel: Combine FTP scripts into \"My site\""));
    d.move(40, 40);
    QTimer::singleShot(ms, &d, [&d] { d.reject(); });
  });
  QtDialogs dialogs;
  dialogs.ShowCombine(rules);
}

}  // namespace
}  // namespace ostrel
