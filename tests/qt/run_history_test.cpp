// The run history from the real main window: File > Run history… opens one
// window and brings it back to the front, and a failed run's message offers
// the history and opens it on that run. The FTP program is a stand-in that
// shows a few lines, as ostrel-ftp copies them, and fails.
#include <gtest/gtest.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "one_job_window.h"
#include "qt/edit_wiring.h"
#include "qt/form_main.h"
#include "qt/history_window.h"
#include "qt/qt_text.h"

namespace ostrel {
namespace {

class RunHistory : public test::OneJobWindow {
 protected:
  std::unique_ptr<HistoryWindowHost> history;

  void Start(int exitStatus) {
    Open("printf 'Connected to 127.0.0.1.\\n530 Login incorrect.\\n' > \"$OSTREL_RUN_OUTPUT\"\n"
         "exit " + std::to_string(exitStatus) + "\n",
         [this] {
           history = std::make_unique<HistoryWindowHost>(&window, nullptr);
           rules->SetHistory([this](const HistoryWindowRequest& r) { history->Show(r); });
           WireEditCommands(window, *rules);
         });
  }

  QAction* Action(const char* name) { return window.findChild<QAction*>(name); }
};

TEST_F(RunHistory, AFailedRunsMessageOffersTheHistoryOpenOnThatRun) {
  Start(1);
  // Two runs: the one that failed must be found among them, not just the newest.
  dialogs.answers = {mrNo, mrYes};
  Action("FileMenuRun")->trigger();
  Action("FileMenuRun")->trigger();

  ASSERT_EQ(2u, dialogs.shown.size());
  const MessageRequest& message = dialogs.shown[1];
  EXPECT_EQ(mbYes | mbNo, message.buttons);
  EXPECT_NE(std::string::npos, message.text.find("\r    530 Login incorrect.")) << message.text;
  EXPECT_NE(std::string::npos, message.text.find("Open the run history?")) << message.text;

  THistoryWindow* shown = history->Window();
  ASSERT_NE(nullptr, shown);
  QTRY_VERIFY(shown->isVisible());
  auto* list = shown->findChild<QTableWidget*>("ListRuns");
  auto* output = shown->findChild<QPlainTextEdit*>("MemoOutput");
  ASSERT_TRUE(list && output);
  ASSERT_EQ(2, list->rowCount());
  const auto selected = list->selectionModel()->selectedRows();
  ASSERT_EQ(1, selected.size());
  EXPECT_EQ(0, selected.first().row());
  EXPECT_EQ("failed", FromQ(list->item(0, 3)->text()));
  EXPECT_EQ("Local", FromQ(list->item(0, 1)->text()));
  const std::string text = FromQ(output->toPlainText());
  EXPECT_EQ(0u, text.rfind("Job \"Send\" on FTP ID \"Local\" failed", 0)) << text;
  EXPECT_NE(std::string::npos, text.find("530 Login incorrect.")) << text;
}

TEST_F(RunHistory, TheMenuOpensOneWindowAndBringsItBackWithTheNewRuns) {
  Start(0);
  Action("FileMenuHistory")->trigger();
  THistoryWindow* shown = history->Window();
  ASSERT_NE(nullptr, shown);
  QTRY_VERIFY(shown->isVisible());
  EXPECT_FALSE(shown->isModal()) << "the main window stays usable beside it";
  auto* list = shown->findChild<QTableWidget*>("ListRuns");
  EXPECT_EQ(0, list->rowCount());

  shown->close();
  Action("FileMenuRun")->trigger();
  Action("FileMenuHistory")->trigger();
  EXPECT_EQ(shown, history->Window()) << "one window";
  QTRY_VERIFY(shown->isVisible());
  ASSERT_EQ(1, list->rowCount()) << "read again: the run since is there";
  EXPECT_EQ("ok", FromQ(list->item(0, 3)->text()));
  EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace ostrel
