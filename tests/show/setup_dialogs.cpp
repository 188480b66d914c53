// The Setup dialog on one of its pages and the combine dialog, with
// realistic content, each up for show::Milliseconds(). The Setup dialog is
// opened by a started program; the combine dialog runs on its rules over a
// grid in memory.
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "qt/combine_dialog.h"
#include "qt/form_main.h"
#include "qt/qt_dialogs.h"
#include "qt/setup_dialog.h"
#include "support/fresh_dirs.h"
#include "support/temp_dir.h"
#include "ui/main/form_main_rules.h"
#include "ui/main/setup_opening.h"
#include "ui/setup/setup_rules.h"
#include "util/clock.h"
#include "show.h"
#include "view/memory_controls.h"
#include "when_modal.h"

namespace ostrel::show {

// A started program on a store with three sites, their jobs, opening and
// closing commands and an alias; the dialog loads it as it does for a person.
void Setup(const char* pageMemory) {
  test::TempDir tmp;
  const ProgramPaths paths = test::FreshProgramPaths(tmp);
  std::ofstream(tmp.File("prog/ostrel.ini"))
      << "[Addr]\nMy site=ftp.example.com\nBackup server=backup.example.net\n"
         "Mirror=mirror.example.org\n"
         "[FtpUserID]\nMy site=webmaster\nBackup server=store\nMirror=anonymous\n"
         "[Password]\nMy site=s3cret\nBackup server=b4ckup!\nMirror=me@example.org\n"
         "[Scripts]\nWeb pages|UpLoadMy site=2\nImages|UpLoadMy site=1\n"
         "Nightly|UpLoadBackup server=1\n"
         "[Web pages|UpLoadMy site]\nlcd /home/me/site=1\ncd /var/www/html=1\nprompt=1\n"
         "mput *.html=1\nmput *.css=1\n"
         "[Images|UpLoadMy site]\nlcd /home/me/site/img=1\nmput *.png=1\n"
         "[Nightly|UpLoadBackup server]\nput backup.tar.gz=1\n"
         "[ScriptConstants]\nOpen0=open <Addr>\nOpen1=<UserID>\nOpen2=<Password>\n"
         "Open3=binary\nOpen4=hash\nClose0=bye\n"
         "[Alias]\nMyPath=/home/me/tmp/\n"
         "[Parms]\n-n -v=1\n-n -v -p=0\n"
         "[Options]\nRunJob=/usr/bin/tnftp\nDeleteScript=1\nAutoExit=0\n"
         "[Certificate pins]\nMy site=3F:A9:0C:5E:71:D2:48:B6:9A:E0:13:7C:C4:58:2B:F1:"
         "6D:0E:A7:93:5C:21:BE:48:F0:6A:D9:17:8C:E3:42:B5\n";
  FormMainRules::Environment env;
  env.paths = paths;
  QtDialogs dialogs;
  QtScreen screen;
  SystemClock clock;
  TFormMain window;
  FormMainRules rules(window, dialogs, clock, screen, env);
  InstallSetupDialog(rules, dialogs, nullptr);
  rules.FormCreate({});
  rules.Jobs().Store().WriteString("Options", "SetUpPage", pageMemory);
  rules.Jobs().Store().WriteString("Options", "SetupForm", "40,40,0,0,0");
  const int ms = Milliseconds();
  test::WhenModal<TTabbedNotebookDlg>(
      [ms](TTabbedNotebookDlg& d) { QTimer::singleShot(ms, &d, [&d] { d.reject(); }); });
  rules.Handle([&] { rules.OpenSetupDialog(); });
}

void CombineDialog() {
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
  const int ms = Milliseconds();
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

}  // namespace ostrel::show
