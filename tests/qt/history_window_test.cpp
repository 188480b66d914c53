// The run history window over real widgets: the list, the "All FTP IDs"
// filter, and the output of the run selected with the mouse or the keyboard.
#include "qt/history_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

#include "qt/qt_text.h"
#include "support/temp_dir.h"

namespace ostrel {
namespace {

// Builds one run that moved report.pdf (2048 bytes) for the job "Report", with the same start and
// end time. Only the FTP ID "Site" gets Ok and any other ID gets Failed, so the outcome column
// differs by ID.
RunRecord RunOf(const std::string& ftpId, const std::string& started, const std::string& output) {
  RunRecord r;
  r.started = started;
  r.ended = started;
  r.ftpId = ftpId;
  r.jobs = {"Report"};
  r.outcome = ftpId == "Site" ? RecordOutcome::Ok : RecordOutcome::Failed;
  r.transfers = {{"report.pdf", "upload", 2048, 0.2}};
  r.output = output;
  return r;
}

TEST(HistoryWindow, ListsFiltersAndShowsTheSelectedRunsOutput) {
  test::TempDir dir;
  dir.Write("old.out", "old run output\n");
  dir.Write("new.out", "new run output\n");
  dir.Write("other.out", "other site output\n");
  // There are three runs, two under "Site" and one under "Other". With "Site" as the current FTP
  // ID the list starts with only the two "Site" runs, newest first.
  HistoryRules rules({RunOf("Site", "2026-12-13T06:30:00+00:00", dir.File("old.out")),
                      RunOf("Other", "2026-12-13T07:00:00+00:00", dir.File("other.out")),
                      RunOf("Site", "2026-12-13T08:00:00+00:00", dir.File("new.out"))},
                     "Site");
  THistoryWindow window(rules);
  window.show();
  auto* list = window.findChild<QTableWidget*>("ListRuns");
  auto* all = window.findChild<QCheckBox*>("CheckBoxAllFtpIds");
  auto* output = window.findChild<QPlainTextEdit*>("MemoOutput");
  ASSERT_TRUE(list && all && output);

  // Row 0 is the 08:00 run. Its start time shows with a space in place of 'T' and no offset, its
  // outcome reads "ok", and its 2048 bytes read "2,048" with a thousands separator.
  ASSERT_EQ(list->rowCount(), 2);
  EXPECT_EQ(FromQ(list->item(0, 0)->text()), "2026-12-13 08:00:00");
  EXPECT_EQ(FromQ(list->item(0, 3)->text()), "ok");
  EXPECT_EQ(FromQ(list->item(0, 5)->text()), "2,048");
  EXPECT_EQ(FromQ(output->toPlainText()), "new run output\n") << "the newest run is selected";

  list->setFocus();
  // Down moves the selection from the newest row to the 06:30 run. QTRY_COMPARE polls because the
  // output follows the selection only once the event loop has run.
  QTest::keyClick(list, Qt::Key_Down);
  QTRY_COMPARE(output->toPlainText(), QStringLiteral("old run output\n"));

  // Checking "All FTP IDs" lists all three runs newest first. That puts the 07:00 "Other" run in
  // row 1, and column 1 holds its FTP ID.
  QTest::mouseClick(all, Qt::LeftButton);
  QTRY_COMPARE(list->rowCount(), 3);
  EXPECT_EQ(FromQ(list->item(1, 1)->text()), "Other");
  // The click goes to the centre of row 1's first cell in viewport coordinates, since the table
  // takes mouse events on its viewport.
  const QRect second = list->visualItemRect(list->item(1, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
  QTRY_COMPARE(output->toPlainText(), QStringLiteral("other site output\n"));

  // Unchecking brings back the filter on the current FTP ID, so the "Other" run leaves the list.
  QTest::mouseClick(all, Qt::LeftButton);
  QTRY_COMPARE(list->rowCount(), 2);
}

// With no records the list is empty and the output area holds a message rather than nothing.
TEST(HistoryWindow, AnEmptyHistorySaysSo) {
  HistoryRules rules({}, "Site");
  THistoryWindow window(rules);
  auto* output = window.findChild<QPlainTextEdit*>("MemoOutput");
  ASSERT_TRUE(output);
  EXPECT_EQ(FromQ(output->toPlainText()), "No runs recorded yet.");
  EXPECT_EQ(window.findChild<QTableWidget*>("ListRuns")->rowCount(), 0);
}

}  // namespace
}  // namespace ostrel
