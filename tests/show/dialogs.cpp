// The script viewer, the password dialog, the help window and the About box,
// each up for show::Milliseconds().
#include <QTest>
#include <QTimer>

#include "qt/about_box.h"
#include "qt/form_ed.h"
#include "qt/help_window.h"
#include "qt/password_dlg.h"
#include "qt/qt_dialogs.h"
#include "store/ini_file.h"
#include "store/session.h"
#include "support/temp_dir.h"
#include "ui/viewer/view_script.h"
#include "show.h"
#include "when_modal.h"

namespace ostrel::show {
namespace {

// Registers for the next modal W to appear, then rejects it after the show time. The timer is
// parented to w, so it is dropped if w goes away first.
template <class W>
void CloseLater() {
  const int ms = Milliseconds();
  test::WhenModal<W>([ms](W& w) { QTimer::singleShot(ms, &w, [&w] { w.reject(); }); });
}

}  // namespace

// The viewer is given a sample script and a store holding the EditForm placement, then shown until
// CloseLater rejects it.
void ScriptViewer() {
  test::TempDir dir;
  dir.Write("ostrel.spt",
            "open ftp.example.com\nwebmaster\n<Password>\nbinary\nlcd /home/me/site\n"
            "cd /var/www/html\nmput *.html\nmput *.css\nlcd /home/me/site/img\ncd img\n"
            "mput *.png\nput report.txt report-260305.txt\n! pause\nquit\n");
  Session state;
  state.store = std::make_unique<TIniFile>(dir.File("ostrel.ini"));
  state.store->WriteString("Options", "EditForm", "40,40,420,560,0");
  ViewScriptRequest r;
  r.scriptFile = dir.File("ostrel.spt");
  r.mainCaption = "Ostrel";
  r.store = state.store.get();
  r.state = &state;
  CloseLater<TFormEd>();
  QtDialogs dialogs;
  dialogs.ViewScript(r);
}

void PasswordDialog() {
  const int ms = Milliseconds();
  // Types into the line edit named "Password" so the dialog shows typed text before it is
  // rejected.
  test::WhenModal<TPasswordDlg>([ms](TPasswordDlg& d) {
    QTest::keyClicks(d.findChild<QLineEdit*>("Password"), QStringLiteral("s3cret"));
    QTimer::singleShot(ms, &d, [&d] { d.reject(); });
  });
  QtDialogs dialogs;
  dialogs.PasswordPrompt();
}

void AboutBox() {
  CloseLater<TAboutBox>();
  QtDialogs dialogs;
  dialogs.ShowAbout();
}

void Help() {
  // The help window is not modal, so the show time is waited out with qWait instead of a close
  // timer.
  HelpWindow help;
  help.move(40, 40);
  help.ShowTopic(113);
  QTest::qWait(Milliseconds());
}

}  // namespace ostrel::show
