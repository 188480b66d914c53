// The real main window marks each job with how it last ran, from the run
// records kept in the user's state folder: an icon of its own for a failed
// run, and a tooltip over the job that gives the reason.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QListView>
#include <QTest>
#include <QToolTip>

#include "qt/entry_mark_icon.h"
#include "qt/qt_text.h"
#include "record/run_journal.h"
#include "started_program.h"

namespace ostrel {
namespace {

// Each test writes its run records into the state folder under tmp before it starts the program,
// so the window finds them when it reads the records.
class JobListMarks : public test::StartedProgram {
 protected:
  // Keeps one upload record of the job under "Site A". The test expects Keep to return an empty
  // string; any other text fails the test and shows that text.
  void KeepRun(const std::string& job, RecordOutcome outcome, const std::string& reason) {
    RunRecord r;
    r.started = "2026-12-12T06:30:00+00:00";
    r.ended = r.started;
    r.ftpId = "Site A";
    r.direction = "upload";
    r.jobs = {job};
    r.outcome = outcome;
    r.reason = reason;
    ASSERT_EQ("", RunJournal(tmp.File("state/")).Keep(r, {}));
  }
  QListView* JobList() { return window.findChild<QListView*>("ListBoxJobName"); }
  // Finds the first row whose display text equals job exactly. value(0) gives an invalid index
  // when no row matches.
  QModelIndex Row(const char* job) {
    const auto found = JobList()->model()->match(JobList()->model()->index(0, 0), Qt::DisplayRole,
                                                 QString::fromLatin1(job), 1, Qt::MatchExactly);
    return found.value(0);
  }
  // The icon's cacheKey tells which icon a row carries, so rows are compared with EntryMarkIcon by
  // key rather than by pixels. A row with no icon yet gives 0, and the wait in the test relies on
  // that.
  qint64 IconOf(const char* job) {
    return Row(job).data(Qt::DecorationRole).value<QIcon>().cacheKey();
  }
  // Hides any tooltip and waits for it to go first, so a tip left over from another row is not
  // read as this row's. It then sends a ToolTip help event at the row's centre to the viewport, as
  // hovering would. An empty result means no tip appeared.
  std::string TipOver(const char* job) {
    QWidget* viewport = JobList()->viewport();
    const QPoint at = JobList()->visualRect(Row(job)).center();
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return "(the last tooltip stays)";
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &help);
    return QToolTip::isVisible() ? FromQ(QToolTip::text()) : std::string();
  }
};

TEST_F(JobListMarks, AFailedJobShowsTheFailedIconAndItsReason) {
  KeepRun("Nightly", RecordOutcome::Failed, "530 Login incorrect.");
  KeepRun("Weekly", RecordOutcome::Ok, "");
  // The store holds three jobs under Site A: Nightly has a failed record, Weekly has an ok one,
  // and Fresh has none.
  StartOn(
      "[Addr]\nSite A=a.example.org\n[FtpUserID]\nSite A=alice\n"
      "[Scripts]\nNightly|UpLoadSite A=2\nWeekly|UpLoadSite A=0\nFresh|UpLoadSite A=0\n"
      "[Nightly|UpLoadSite A]\nput n=1\n[Weekly|UpLoadSite A]\nput w=1\n"
      "[Fresh|UpLoadSite A]\nput f=1\n");
  ASSERT_TRUE(Row("Nightly").isValid());
  // The records are read after the first paint.
  ASSERT_TRUE(QTest::qWaitFor([&] { return IconOf("Nightly") != 0; }));

  // Each job must carry its own mark's icon and none of the other two, which also proves the three
  // marks have distinct icons.
  const struct {
    const char* job;
    EntryMark mark;
  } rows[] = {{"Nightly", EntryMark::Failed}, {"Weekly", EntryMark::Ok}, {"Fresh", EntryMark::NeverRun}};
  for (const auto& row : rows) {
    EXPECT_EQ(IconOf(row.job), EntryMarkIcon(row.mark).cacheKey()) << row.job;
    for (const auto& other : rows) {
      if (other.mark != row.mark) {
        EXPECT_NE(IconOf(row.job), EntryMarkIcon(other.mark).cacheKey()) << row.job;
      }
    }
  }
  // The failed job's tip names the failure and the reason kept in its record. Weekly's tip must
  // not carry Nightly's reason, and a job with no record says it has not run.
  const std::string tip = TipOver("Nightly");
  EXPECT_NE(std::string::npos, tip.find("failed")) << tip;
  EXPECT_NE(std::string::npos, tip.find("530 Login incorrect.")) << tip;
  EXPECT_EQ(std::string::npos, TipOver("Weekly").find("Login")) << TipOver("Weekly");
  EXPECT_EQ("Not run yet", TipOver("Fresh"));
}

}  // namespace
}  // namespace ostrel
