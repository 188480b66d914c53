// Not a check: shows the main window with sample content for a screenshot.
//   xvfb-run -s "-screen 0 1024x768x24" build/tests/show_windows
//     --gtest_filter='Show.MainWindow'
// keeps the window up for OSTREL_SHOW_SECONDS (default 5) seconds.
#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>

#include "qt/form_main.h"

namespace ostrel {

TEST(Show, MainWindow) {
  TFormMain form;
  form.ComboBoxFtp().AddItem("My site");
  form.ComboBoxFtp().AddItem("Backup server");
  form.ComboBoxFtp().SetItemIndex(form.ComboBoxFtp().IndexOf("My site"));
  for (const char* job : {"Backup", "Web pages", "Logs", "New Job"})
    form.ListBoxJobName().AddItem(job);
  form.ListBoxJobName().SetSelected(0, true);
  form.ListBoxJobName().SetSelected(2, true);
  for (const char* user : {"", "anonymous", "guest", "jsmith"}) form.ComboBoxUserID().AddItem(user);
  form.ComboBoxUserID().SetItemIndex(form.ComboBoxUserID().IndexOf("jsmith"));
  form.Form().SetBounds({40, 40, 0, 0});
  form.show();
  const char* seconds = std::getenv("OSTREL_SHOW_SECONDS");
  QTest::qWait(1000 * (seconds ? std::atoi(seconds) : 5));
}

}  // namespace ostrel
