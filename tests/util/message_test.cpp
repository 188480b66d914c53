// The message helper: what a dialog is asked to show, and the exact bytes of
// the log file when messages go there instead.
#include "util/message.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <sstream>

#include "platform/log_file.h"
#include "support/fixed_clock.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"

namespace ostrel {
namespace {

// Tests the message helper in its two modes: given no log path it hands a MessageRequest to the
// scripted dialogs and returns their answer, and given a path it appends a stamped entry to that
// file, echoes some kinds to a stream and shows no dialog unless the write fails. Every test
// shares one helper built over the scripted dialogs, a fixed clock, the default log appender and
// the echo stream, plus a temporary directory for log files. The clock starts at 14:07:09 so
// expected stamps are known; tests move it with Set.
class MessageTest : public ::testing::Test {
 protected:
  // The C locale keeps the system error texts checked below, such as "Not a directory", in their
  // English wording.
  void SetUp() override { std::setlocale(LC_ALL, "C"); }

  test::ScriptedDialogs dialogs;
  // Year, month, day, hour, minute, second; entries are then stamped "03/05/24 14:07:09".
  test::FixedClock clock{2024, 3, 5, 14, 7, 9};
  // Stands for the error stream: tests read it with str() and empty it with str("").
  std::ostringstream echo;
  MessageHelper helper{dialogs, clock, DefaultLogAppender(), &echo};
  test::TempDir dir;
};

// --- Dialog mode ---

struct DialogCase {
  MsgKind kind;
  std::string title;
  std::string caption;
  std::string yes;
  std::string no;
};

TEST_F(MessageTest, DialogCaptionAndButtonLabelsFollowTheTitle) {
  // An empty title gives the kind's own caption; a title holding "add or change" in any letter
  // case swaps the buttons to Add and Change, while "Add user" or "Change" alone keeps &Yes and
  // &No.
  const DialogCase cases[] = {
      {MsgKind::Error, "", "Error", "&Yes", "&No"},
      {MsgKind::Warning, "", "Warning", "&Yes", "&No"},
      {MsgKind::Information, "", "Information", "&Yes", "&No"},
      {MsgKind::Confirmation, "", "Confirm", "&Yes", "&No"},
      {MsgKind::Error, "Run", "Run", "&Yes", "&No"},
      {MsgKind::Confirmation, "Add or change", "Add or change", "Add", "Change"},
      {MsgKind::Confirmation, "add OR Change ftp id", "add OR Change ftp id", "Add", "Change"},
      {MsgKind::Confirmation, "Add user", "Add user", "&Yes", "&No"},
      {MsgKind::Confirmation, "Change", "Change", "&Yes", "&No"},
  };
  for (const auto& c : cases) {
    // Cleared on each pass so that shown[0] is this case's request.
    dialogs.shown.clear();
    helper.Show("text", c.kind, mbYes | mbNo, 0, c.title, "");
    ASSERT_EQ(dialogs.shown.size(), 1u) << c.title;
    const MessageRequest& r = dialogs.shown[0];
    EXPECT_EQ(r.caption, c.caption) << "title \"" << c.title << "\"";
    EXPECT_EQ(r.yesCaption, c.yes) << "title \"" << c.title << "\"";
    EXPECT_EQ(r.noCaption, c.no) << "title \"" << c.title << "\"";
    EXPECT_EQ(r.kind, c.kind) << "title \"" << c.title << "\"";
  }
}

TEST_F(MessageTest, DialogGetsTheRequestAndItsAnswerIsReturned) {
  // Answers are handed out in order: the first Show gets mrNo, the second mrCancel.
  dialogs.answers = {mrNo, mrCancel};
  EXPECT_EQ(helper.Show("Delete it?\rReally", MsgKind::Confirmation, mbYes | mbNo | mbCancel, 1234,
                        "Delete", ""),
            mrNo);
  const MessageRequest& r = dialogs.shown.at(0);
  EXPECT_EQ(r.text, "Delete it?\rReally");
  EXPECT_EQ(r.buttons, unsigned(mbYes | mbNo | mbCancel));
  EXPECT_EQ(r.helpContext, 1234);

  EXPECT_EQ(helper.Show("x", MsgKind::Information, mbOK | mbCancel, 0, "", ""), mrCancel);
  EXPECT_TRUE(echo.str().empty()) << "dialog mode writes nothing to the error stream";
}

TEST_F(MessageTest, AddChangeLabelsAndTitleLastForOneDialogOnly) {
  helper.Show("q", MsgKind::Confirmation, mbYes | mbNo, 0, "Add or change", "");
  // An empty title right after the Add/Change one still gets the plain Confirm caption and labels.
  helper.Show("q", MsgKind::Confirmation, mbYes | mbNo, 0, "", "");
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[1].caption, "Confirm");
  EXPECT_EQ(dialogs.shown[1].yesCaption, "&Yes");
  EXPECT_EQ(dialogs.shown[1].noCaption, "&No");
}

// --- Log mode ---

TEST_F(MessageTest, StampLeavesOutTheTimeOnlyAtExactMidnight) {
  struct {
    int h, m, s;
    const char* expected;
  } cases[] = {
      {0, 0, 0, "03/05/24"},
      {0, 0, 1, "03/05/24 00:00:01"},
      {12, 0, 0, "03/05/24 12:00:00"},
      {23, 59, 59, "03/05/24 23:59:59"},
  };
  for (const auto& c : cases) {
    clock.Set(2024, 3, 5, c.h, c.m, c.s);
    EXPECT_EQ(MessageHelper::FormatStamp(clock.now), c.expected) << c.h << ":" << c.m << ":" << c.s;
  }
}

TEST_F(MessageTest, LogFileGetsHeaderOnceThenOneEntryPerMessage) {
  // Neither directory exists yet; Show must create both, with mode 0700 as checked at the end.
  const std::string log = dir.File("state/ostrel/ostrel.log");  // directories missing

  // Log mode returns mrNone whatever buttons are offered. A new file first gets a header line with
  // the stamp and the log path, then each entry: a newline, the stamp, five spaces, the title,
  // five spaces and the text.
  EXPECT_EQ(helper.Show("Line one\rLine two", MsgKind::Error, mbOK, 55, "Run", log), mrNone);
  const std::string header = "\n03/05/24 14:07:09     " + log + "\n\n";
  const std::string first = "\n03/05/24 14:07:09     Run     Line one\n  Line two\n";
  EXPECT_EQ(dir.Read("state/ostrel/ostrel.log"), header + first);

  // Exactly midnight, so this entry's stamp is the date alone.
  clock.Set(2024, 3, 6, 0, 0, 0);
  EXPECT_EQ(helper.Show("Second", MsgKind::Confirmation, mbYes | mbNo, 0, "Ask", log), mrNone);
  EXPECT_EQ(dir.Read("state/ostrel/ostrel.log"),
            header + first + "\n03/06/24     Ask     Second\n");

  EXPECT_TRUE(dialogs.shown.empty()) << "log mode shows no dialog";
  // Each echoed message is "title: text", with continuation lines indented as in the file.
  EXPECT_EQ(echo.str(), "Run: Line one\n  Line two\nAsk: Second\n");

  struct stat st {};
  ASSERT_EQ(stat(dir.File("state/ostrel").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(dir.File("state").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(MessageTest, ExistingLogFileIsAppendedToWithoutHeader) {
  // An existing file gets no header; with an empty title the title column leaves ten spaces
  // between stamp and text.
  dir.Write("old.log", "earlier\n");
  helper.Show("text", MsgKind::Information, mbOK, 0, "", dir.File("old.log"));
  EXPECT_EQ(dir.Read("old.log"), "earlier\n\n03/05/24 14:07:09          text\n");
}

TEST_F(MessageTest, LogEntryHasRealLineBreaksAndStaysOneBlock) {
  const struct {
    const char* text;
    const char* entry;
  } cases[] = {
      {"one\rtwo", "one\n  two"},
      {"one\r\rafter a blank", "one\n  \n  after a blank"},  // no empty line inside
      {"one\r\ntwo\nthree", "one\n  two\n  three"},
      {"no break", "no break"},
  };
  for (const auto& c : cases) {
    // The file exists but is empty on each pass, so no header precedes the entry.
    dir.Write("x.log", "");
    helper.Show(c.text, MsgKind::Error, mbOK, 0, "T", dir.File("x.log"));
    EXPECT_EQ(dir.Read("x.log"), std::string("\n03/05/24 14:07:09     T     ") + c.entry + "\n")
        << c.text;
  }
}

TEST_F(MessageTest, TextThatOpensWithItsTitleIsEchoedWithTheTitleOnce) {
  const std::string log = dir.File("x.log");
  // This text already opens with "No display:" and is echoed as it stands; the next only starts
  // with the title's letters and still gets the prefix.
  helper.Show("No display: only unattended runs", MsgKind::Error, mbOK, 0, "No display", log);
  helper.Show("No displays here", MsgKind::Error, mbOK, 0, "No display", log);
  EXPECT_EQ(echo.str(), "No display: only unattended runs\nNo display: No displays here\n");
  EXPECT_NE(dir.Read("x.log").find("No display     No display: only unattended runs\n"),
            std::string::npos)
      << "the log keeps the title as its own column";
}

// cron mails what a run writes to the error stream: a note such as the store
// in use belongs in the log only, while warnings, failures and questions
// that nobody can answer are written to both.
TEST_F(MessageTest, NotesGoToTheLogOnlyWarningsAndFailuresToTheErrorStreamToo) {
  const std::string log = dir.File("x.log");
  // An Information message with only OK is a note, so it goes to the log and not to the echo.
  helper.Show("Using store /srv/ostrel.ini", MsgKind::Information, mbOK, 0, "", log);
  EXPECT_EQ(echo.str(), "") << "a note is not echoed";
  EXPECT_NE(dir.Read("x.log").find("Using store /srv/ostrel.ini"), std::string::npos);

  helper.Show("careful", MsgKind::Warning, mbOK, 0, "Run", log);
  helper.Show("failed", MsgKind::Error, mbOK, 0, "Run", log);
  // Information offering Yes and No is a question, so unlike the note it is echoed.
  helper.Show("Reassign?", MsgKind::Information, mbYes | mbNo, 0, "Enter Executable", log);
  EXPECT_EQ(echo.str(), "Run: careful\nRun: failed\nEnter Executable: Reassign?\n");

  // A note the log cannot take is not lost: it goes to the error stream.
  echo.str("");
  // The path is a directory, so the log cannot take the note and the echo carries it with a
  // parenthesised reason.
  helper.Show("Using store x", MsgKind::Information, mbOK, 0, "", dir.path());
  EXPECT_EQ(echo.str().rfind("Using store x\n  (Not written to the message log: ", 0), 0u)
      << echo.str();
}

TEST_F(MessageTest, UnwritableLogNeverEndsTheProgramAndSaysSoOnce) {
  dir.Write("plain", "a file, not a directory");
  const struct {
    std::string log;
    const char* reason;
  } cases[] = {
      {dir.File("plain/ostrel.log"), "Not a directory"},  // the directory cannot be made
      {dir.path(), "Is a directory"},
      {"/dev/full", "No space left on device"},  // opens, but every write fails
  };
  for (const auto& c : cases) {
    // Skipped where /dev/full cannot be written.
    if (c.log == "/dev/full" && access("/dev/full", W_OK) != 0) continue;
    echo.str("");
    dialogs.shown.clear();
    // The note names the failing path and the system's reason for it.
    const std::string note =
        "Not written to the message log: File Input/Output error: " + c.log + ": " + c.reason;
    EXPECT_NO_THROW(helper.Show("lost?\rsecond", MsgKind::Error, mbOK, 0, "T", c.log)) << c.log;
    EXPECT_EQ(echo.str(), "T: lost?\n  second\n  (" + note + ")\n") << c.log;
    // The window, when there is one, still shows it.
    ASSERT_EQ(dialogs.shown.size(), 1u) << c.log;
    // The dialog gets the note after a blank line, made by the two \r.
    EXPECT_EQ(dialogs.shown[0].text, "lost?\rsecond\r\r" + note) << c.log;
    EXPECT_EQ(dialogs.shown[0].caption, "T") << c.log;
  }
  // The file that blocked the directory is left as it was.
  EXPECT_EQ(dir.Read("plain"), "a file, not a directory");
}

}  // namespace
}  // namespace ostrel
