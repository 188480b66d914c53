// The password dialog as a person meets it, and what each way out answers.
#include "qt/password_dlg.h"

#include <gtest/gtest.h>

#include <QInputDialog>
#include <QLabel>
#include <QTest>

#include "qt/form_main.h"
#include "qt/qt_dialogs.h"
#include "qt/qt_text.h"
#include "when_modal.h"

namespace ostrel {
namespace {

using test::WhenModal;

// Finds a push button by object name; the result is null when there is none.
QPushButton* ButtonOf(QWidget& w, const char* name) {
  return w.findChild<QPushButton*>(QString::fromLatin1(name));
}

// Checks the dialog against fixed values: the title, a 233×93 size, masked echo, and OK as the
// default button. Help context 110 sits on the dialog and its field, 111 on OK and 112 on Cancel.
TEST(PasswordDialog, LooksAsDesigned) {
  TPasswordDlg dlg;
  EXPECT_EQ(FromQ(dlg.windowTitle()), "Password Dialog");
  EXPECT_EQ(dlg.size(), QSize(233, 93));
  EXPECT_EQ(dlg.property("helpContext").toInt(), 110);
  auto* label = dlg.findChild<QLabel*>("Label1");
  ASSERT_TRUE(label);
  EXPECT_EQ(FromQ(label->text()), "Enter remote password:");
  auto* edit = dlg.findChild<QLineEdit*>("Password");
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(edit->property("helpContext").toInt(), 110);
  ASSERT_TRUE(ButtonOf(dlg, "OKBtn"));
  EXPECT_EQ(FromQ(ButtonOf(dlg, "OKBtn")->text()), "OK");
  EXPECT_TRUE(ButtonOf(dlg, "OKBtn")->isDefault());
  EXPECT_EQ(ButtonOf(dlg, "OKBtn")->property("helpContext").toInt(), 111);
  EXPECT_EQ(FromQ(ButtonOf(dlg, "CancelBtn")->text()), "Cancel");
  EXPECT_EQ(ButtonOf(dlg, "CancelBtn")->property("helpContext").toInt(), 112);
}

// OK and Enter return whatever was typed, an empty string included, with mrOk. Cancel and Escape
// return mrCancel with empty text even after typing.
TEST(PasswordDialog, EachWayOutAnswers) {
  struct Case {
    const char* name;
    const char* typed;
    std::function<void(TPasswordDlg&)> leave;
    std::uint16_t result;
    const char* text;
  } cases[] = {
      {"empty, OK", "",
       [](TPasswordDlg& d) { QTest::mouseClick(ButtonOf(d, "OKBtn"), Qt::LeftButton); }, mrOk, ""},
      {"typed, Enter", "s3cret pw",
       [](TPasswordDlg& d) {
         QTest::keyClick(d.findChild<QLineEdit*>("Password"), Qt::Key_Return);
       },
       mrOk, "s3cret pw"},
      {"typed, Cancel", "s3cret",
       [](TPasswordDlg& d) { QTest::mouseClick(ButtonOf(d, "CancelBtn"), Qt::LeftButton); },
       mrCancel, ""},
      {"typed, Escape", "s3cret", [](TPasswordDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); },
       mrCancel, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string typed = c.typed;
    // The callback is set up before PasswordPrompt, because the prompt does not return until its
    // dialog closes. It types the text first and then leaves the way the case names.
    auto leave = c.leave;
    WhenModal<TPasswordDlg>([typed, leave](TPasswordDlg& d) {
      QTest::keyClicks(d.findChild<QLineEdit*>("Password"), ToQ(typed));
      leave(d);
    });
    QtDialogs dialogs;
    TextAnswer a = dialogs.PasswordPrompt();
    EXPECT_EQ(a.result, c.result);
    EXPECT_EQ(a.text, c.text);
  }
}

// With an FTP ID in the main window's combo box, the dialog adds a line naming it. The tooltip
// holds the full "FTP ID: <id>", and the shown text differs from it only for the long ID. The
// dialog grows by kFtpIdLineHeight, and the password field's top moves from 26 to 26 plus that
// height.
TEST(PasswordDialog, NamesTheFtpIdOfTheMainWindow) {
  // Long IDs are shortened to the dialog's width; the rest of the dialog
  // moves down and stays whole. The password never shows.
  const std::pair<const char*, bool> ids[] = {
      {"My site", false}, {"A rather long FTP ID for the backup server in the cellar", true}};
  for (const auto& [id, shortened] : ids) {
    SCOPED_TRACE(id);
    TFormMain main;
    main.ComboBoxFtp().SetText(id);
    main.show();
    std::string shown, tip;
    QRect field;
    QSize size;
    WhenModal<TPasswordDlg>([&](TPasswordDlg& d) {
      auto* line = d.findChild<QLabel*>("FtpIdLabel");
      // The label is read only when it exists and is visible. Otherwise shown and tip stay empty,
      // and the checks after the prompt fail.
      if (line && line->isVisible()) {
        shown = FromQ(line->text());
        tip = FromQ(line->toolTip());
        EXPECT_LE(line->sizeHint().width(), line->width());
      }
      field = d.findChild<QLineEdit*>("Password")->geometry();
      size = d.size();
      QTest::keyClicks(d.findChild<QLineEdit*>("Password"), "pw");
      d.accept();
    });
    QtDialogs dialogs;
    EXPECT_EQ(dialogs.PasswordPrompt().text, "pw");
    EXPECT_EQ(tip, std::string("FTP ID: ") + id);
    // Ten characters cover "FTP ID: " and the first two of the ID, so shortening must keep the
    // start of the text.
    EXPECT_EQ(shown.substr(0, 10), tip.substr(0, 10));
    EXPECT_EQ(shown != tip, shortened) << shown;
    EXPECT_EQ(shown.find("pw"), std::string::npos);
    EXPECT_EQ(size, QSize(TPasswordDlg::kClientWidth,
                          TPasswordDlg::kClientHeight + TPasswordDlg::kFtpIdLineHeight));
    // The field must end inside the grown dialog, so moving it down cuts nothing off.
    EXPECT_LE(field.bottom(), size.height());
    EXPECT_EQ(field.top(), 26 + TPasswordDlg::kFtpIdLineHeight);
  }
}

// InputBox hands its caption, prompt and default text to a QInputDialog and returns the edited
// text with mrOk. A rejected dialog returns mrCancel.
TEST(InputBox, ShowsThePromptAndReturnsTheText) {
  WhenModal<QInputDialog>([](QInputDialog& d) {
    EXPECT_EQ(FromQ(d.windowTitle()), "Alias value");
    EXPECT_EQ(FromQ(d.labelText()), "File to fetch");
    EXPECT_EQ(FromQ(d.textValue()), "a.txt");
    d.setTextValue(QStringLiteral("b.txt"));
    d.accept();
  });
  QtDialogs dialogs;
  TextAnswer a = dialogs.InputBox("Alias value", "File to fetch", "a.txt");
  EXPECT_EQ(a.result, mrOk);
  EXPECT_EQ(a.text, "b.txt");

  WhenModal<QInputDialog>([](QInputDialog& d) { d.reject(); });
  EXPECT_EQ(dialogs.InputBox("c", "p", "x").result, mrCancel);
}

}  // namespace
}  // namespace ostrel
