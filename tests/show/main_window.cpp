// The main window with sample content, up for show::Milliseconds().
#include <QTest>

#include "qt/form_main.h"
#include "show.h"

namespace ostrel::show {

// The form is a local, so it is destroyed when this function returns, once the wait below is over.
void MainWindow() {
  TFormMain form;
  form.ComboBoxFtp().AddItem("My site");
  form.ComboBoxFtp().AddItem("Backup server");
  // The selection is found by the item's text through IndexOf, so it follows "My site" rather than
  // a fixed position.
  form.ComboBoxFtp().SetItemIndex(form.ComboBoxFtp().IndexOf("My site"));
  for (const char* job : {"Backup", "Web pages", "Logs", "New Job"})
    form.ListBoxJobName().AddItem(job);
  form.ListBoxJobName().SetSelected(0, true);
  form.ListBoxJobName().SetSelected(2, true);
  for (const char* user : {"", "anonymous", "guest", "jsmith"}) form.ComboBoxUserID().AddItem(user);
  form.ComboBoxUserID().SetItemIndex(form.ComboBoxUserID().IndexOf("jsmith"));
  // The corner at 40,40 matches the place the Setup and combine dialogs are put for their
  // screenshots.
  form.Form().SetBounds({40, 40, 0, 0});
  form.show();
  // qWait keeps handling events while it waits, so the window paints and stays up for the whole
  // time.
  QTest::qWait(Milliseconds());
}

}  // namespace ostrel::show
