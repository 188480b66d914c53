// The Schedule dialog's rules through their one entry point, over a host
// whose calendar check, schedules and answers are scripted: what is shown as
// the person picks and types, when Schedule and Remove may be pressed, and
// what they hand to the host and show afterwards.
#include "ui/schedule/schedule_rules.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "ui/schedule/memory_schedule_view.h"

namespace ostrel {
namespace {

using C = ScheduleControl;
using E = ScheduleEvent;
using P = SchedulePattern;

// Expressions containing "bad" are refused; every other one elapses at the
// three times given, each marked with the expression it was asked for.
class FakeHost : public ScheduleHost {
 public:
  // Records each expression handed to CheckCalendar, in call order, whether or not it is refused.
  std::vector<std::string> checked;
  // Holds one pair per Schedule call, even when the write fails; tests read its size to tell
  // whether a write was attempted, for example after a No answer.
  std::vector<std::pair<ScheduleTarget, std::string>> written;
  // Holds the names passed to Unschedule, whether the removal succeeds or not.
  std::vector<std::string> removed;
  // Is what Schedules() returns. Schedule appends to it and Unschedule erases from it only on
  // success, so the list the dialog reloads follows the scripted outcomes.
  std::vector<ScheduleEntry> entries;
  // Is returned unchanged from every Schedule call; assigning {} makes it a failure, since ok then
  // defaults to false.
  ScheduleResult writeResult;
  // Is returned unchanged from every Unschedule call; assigning {} clears found and ok, and the
  // entry then stays listed.
  RemoveResult removeResult;
  // Holds the text of each Message call, so questions and error reports land here in the order
  // they were raised.
  std::vector<std::string> messages;
  // Is returned from every Message call, so it stands for the person's answer to any question;
  // with the default mrYes, a confirmation goes ahead.
  std::uint16_t answer = mrYes;
  // When set, Schedules() throws, to show that the exception's text reaches Message rather than
  // escaping Dispatch.
  bool throwOnList = false;

  // Sets the defaults to a write and a removal that both succeed, each with the text the dialog
  // should show afterwards.
  FakeHost() {
    writeResult.ok = true;
    writeResult.name = "ostrel-up-site";
    writeResult.text = "Wrote ostrel-up-site.timer and ostrel-up-site.service.";
    removeResult.found = removeResult.ok = true;
    removeResult.text = "Removed ostrel-old.";
  }

  // Calls with count 3 give three previews such as "Mon..Fri 06:30 #1", so a caption shows which
  // expression it came from. A refusal leaves nextElapses empty, because the loop runs only while
  // ok holds.
  CalendarCheck CheckCalendar(const std::string& expression, int count) override {
    checked.push_back(expression);
    CalendarCheck c;
    c.ok = expression.find("bad") == std::string::npos;
    // "daily" is written out as systemd writes it.
    if (c.ok) c.normalized = expression == "daily" ? "*-*-* 00:00:00" : expression;
    if (!c.ok) c.reason = "unknown word";
    for (int i = 0; c.ok && i < count; ++i)
      c.nextElapses.push_back(expression + " #" + std::to_string(i + 1));
    return c;
  }
  // Pairs each job with "|UpLoad" plus the FTP id, so "Up" on "Site" gives "Up|UpLoadSite", the
  // form that listed entries' jobs take; the store and the target's user complete what a listed
  // entry is compared against.
  ScheduleRequest RequestFor(const ScheduleTarget& target, const std::string& calendar) override {
    ScheduleRequest r;
    r.calendar = calendar;
    for (const std::string& job : target.jobs) r.jobs.push_back(job + "|UpLoad" + target.ftpId);
    r.userId = target.userId;
    r.store = "/s/ostrel.ini";
    return r;
  }
  // Appends an entry only on success, so a failed write leaves the list as it was.
  ScheduleResult Schedule(const ScheduleTarget& target, const std::string& calendar) override {
    written.emplace_back(target, calendar);
    // The entry takes Entry's fixed jobs rather than the target's, so the listed row shows
    // "Up|UpLoadSite" alone.
    if (writeResult.ok) entries.push_back(Entry(writeResult.name, calendar));
    return writeResult;
  }
  std::vector<ScheduleEntry> Schedules() override {
    if (throwOnList) throw std::runtime_error("Cannot read /x/systemd/user: Permission denied");
    return entries;
  }
  // Always records the name, but erases the entry only when the scripted removal succeeds.
  RemoveResult Unschedule(const std::string& name) override {
    removed.push_back(name);
    if (removeResult.ok) std::erase_if(entries, [&](const auto& e) { return e.name == name; });
    return removeResult;
  }
  // Ignores the kind, buttons and help context; only the text is kept and the scripted answer
  // returned.
  std::uint16_t Message(const std::string& text, MsgKind, unsigned, const std::string&) override {
    messages.push_back(text);
    return answer;
  }

  // Builds a listed schedule with the one job "Up|UpLoadSite" on "Site". Store and user keep their
  // defaults, so the duplicate test sets both itself.
  static ScheduleEntry Entry(const std::string& name, const std::string& calendar) {
    ScheduleEntry e;
    e.name = name;
    e.calendar = calendar;
    e.jobs = {"Up|UpLoadSite"};
    e.ftpId = "Site";
    return e;
  }
};

// Each test gets a fresh host, help viewer and view; rules exists only after Open.
class ScheduleDialog : public ::testing::Test {
 public:  // the steps of a table call the helpers
  FakeHost host;
  MemHelpViewer help;
  MemScheduleView view;
  std::unique_ptr<ScheduleRules> rules;

  // Open may run again in one test, replacing rules over the same view and host. The Show dispatch
  // must be handled, or the test stops there.
  void Open(std::vector<std::string> jobs = {"Up", "Logs"}) {
    ScheduleTarget target;
    target.jobs = std::move(jobs);
    target.ftpId = "Site";
    target.userId = "demo";
    rules = std::make_unique<ScheduleRules>(target, host, &help);
    rules->Attach(view);
    ASSERT_TRUE(rules->Dispatch(C::None, E::Show));
  }
  // Each helper sets the control in the view first and then dispatches its event, because the
  // rules read the control's state when the event arrives. The radio index is the pattern's enum
  // value.
  void Pick(P pattern) {
    view.radioGroupPattern.SetItemIndex(static_cast<int>(pattern));
    rules->Dispatch(C::RadioGroupPattern, E::Click);
  }
  void TypeValue(const std::string& text) {
    view.editPatternValue.SetText(text);
    rules->Dispatch(C::EditPatternValue, E::Change);
  }
  void TypeCalendar(const std::string& text) {
    view.editCalendar.SetText(text);
    rules->Dispatch(C::EditCalendar, E::Change);
  }
  // Marks the row selected before the Select event, so the rules see which row was chosen.
  void SelectRow(int row) {
    view.listBoxSchedules.SetSelected(row, true);
    rules->Dispatch(C::ListBoxSchedules, E::Select);
  }
};

// The dialog opens on the weekdays pattern with its default 06:30, and shows the three previews
// from the fake check.
TEST_F(ScheduleDialog, OpensOnWeekdaysWithItsNextRunsAndTheJobsItSchedules) {
  host.entries = {FakeHost::Entry("ostrel-old", "daily")};
  Open();
  EXPECT_EQ("Up, Logs", view.labelJobs.caption);
  EXPECT_EQ("Site (upload)", view.labelFtpId.caption);
  EXPECT_EQ("demo", view.labelUserId.caption);
  EXPECT_EQ(static_cast<int>(P::WeekdaysAt), view.radioGroupPattern.index);
  EXPECT_EQ("06:30", view.editPatternValue.text);
  EXPECT_EQ("Mon..Fri 06:30", view.editCalendar.text);
  EXPECT_EQ("Next runs:\nMon..Fri 06:30 #1\nMon..Fri 06:30 #2\nMon..Fri 06:30 #3",
            view.labelNextRuns.caption);
  EXPECT_TRUE(view.bitBtnSchedule.enabled);
  ASSERT_EQ(1, view.listBoxSchedules.Count());
  // rfind with no start position finds the last occurrence, so 0 means the row begins with this
  // text and holds it nowhere later.
  EXPECT_EQ(0u, view.listBoxSchedules.Item(0).rfind("ostrel-old   daily   Up|UpLoadSite on Site"))
      << view.listBoxSchedules.Item(0);
  // Remove stays disabled until a row is selected.
  EXPECT_FALSE(view.bitBtnRemove.enabled) << "nothing selected to remove";
}

// What the person does, in order, and what the dialog shows after each step.
TEST_F(ScheduleDialog, PatternsValuesAndExpressionsAsThePersonTypes) {
  Open();
  const struct {
    const char* what;
    std::function<void(ScheduleDialog&)> step;
    const char* calendar;
    // Is compared as a prefix only, because the preview lines after it depend on the fake's
    // numbering.
    const char* nextRuns;  // the start of the label
    // valueEnabled turns false once a typed expression takes the place of a pattern; schedule is
    // expected on both the button and CanSchedule.
    bool valueEnabled, schedule;
  } steps[] = {
      {"a time that is not one", [](auto& t) { t.TypeValue("25:00"); }, "", "Give the time as",
       true, false},
      {"a good time again", [](auto& t) { t.TypeValue("07:15"); }, "Mon..Fri 07:15",
       "Next runs:\nMon..Fri 07:15 #1", true, true},
      {"every N minutes", [](auto& t) { t.Pick(P::EveryNMinutes); }, "*:0/15",
       "Next runs:\n*:0/15 #1", true, true},
      {"a step that does not divide the hour", [](auto& t) { t.TypeValue("45"); }, "",
       "Give the minutes between runs", true, false},
      {"every hour at", [](auto& t) { t.Pick(P::EveryHourAt); }, "*:00", "Next runs:\n*:00 #1",
       true, true},
      {"back to weekdays: the time typed before", [](auto& t) { t.Pick(P::WeekdaysAt); },
       "Mon..Fri 07:15", "Next runs:", true, true},
      {"typing an expression leaves the pattern", [](auto& t) { t.TypeCalendar("Sat bad"); },
       "Sat bad", "Not a calendar expression: unknown word", false, false},
      {"a good expression", [](auto& t) { t.TypeCalendar(" Sat 09:00 "); }, " Sat 09:00 ",
       "Next runs:\nSat 09:00 #1", false, true},
      {"an empty expression", [](auto& t) { t.TypeCalendar(""); }, "", "Type a calendar expression",
       false, false},
      {"every day at, from the expression", [](auto& t) { t.Pick(P::EveryDayAt); }, "*-*-* 06:30",
       "Next runs:", true, true},
  };
  // All steps act on one dialog in order, so each step starts from what the previous one left;
  // picking weekdays again brings back the "07:15" typed two patterns earlier.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.step(*this);
    EXPECT_EQ(s.calendar, view.editCalendar.text);
    // rfind with start 0 can match only at position 0, which makes this a starts-with test.
    EXPECT_EQ(0u, view.labelNextRuns.caption.rfind(s.nextRuns, 0)) << view.labelNextRuns.caption;
    EXPECT_EQ(s.valueEnabled, view.editPatternValue.enabled);
    EXPECT_EQ(s.schedule, view.bitBtnSchedule.enabled);
    EXPECT_EQ(s.schedule, rules->CanSchedule());
  }
  // After the empty expression, picking every day at fills in its default 06:30 and relabels the
  // value edit.
  EXPECT_EQ(static_cast<int>(P::EveryDayAt), view.radioGroupPattern.index);
  EXPECT_EQ("&At (HH:MM):", view.labelPatternValue.caption);
}

// Choosing the expression copies the pattern's expression into the calendar edit, then empties and
// disables the value edit. The value typed is kept, and returning to weekdays shows it again.
TEST_F(ScheduleDialog, ChoosingTheExpressionStartsFromThePatternsAndKeepsItsValue) {
  Open();
  TypeValue("08:00");
  Pick(P::Expression);
  EXPECT_EQ("Mon..Fri 08:00", view.editCalendar.text);
  EXPECT_EQ("Mon..Fri 08:00", rules->Expression());
  EXPECT_FALSE(view.editPatternValue.enabled);
  EXPECT_EQ("", view.editPatternValue.text);
  EXPECT_TRUE(view.bitBtnSchedule.enabled);
  Pick(P::WeekdaysAt);
  EXPECT_EQ("08:00", view.editPatternValue.text);
}

// With no jobs, the preview is still shown. A click on the disabled Schedule still writes nothing,
// so the rule is checked on the click and not only through the button's state.
TEST_F(ScheduleDialog, NoJobsNothingToSchedule) {
  Open({});
  EXPECT_EQ("Next runs:\nMon..Fri 06:30 #1\nMon..Fri 06:30 #2\nMon..Fri 06:30 #3",
            view.labelNextRuns.caption);
  EXPECT_FALSE(view.bitBtnSchedule.enabled);
  rules->Dispatch(C::BitBtnSchedule, E::Click);
  EXPECT_TRUE(host.written.empty());
}

// A successful schedule shows the host's text, raises no message, reloads the list and selects the
// new entry, so Remove becomes usable at once.
TEST_F(ScheduleDialog, ScheduleWritesTheTargetAndShowsWhatWasDone) {
  Open();
  TypeCalendar("Sun 03:00");
  ASSERT_TRUE(rules->Dispatch(C::BitBtnSchedule, E::Click));
  ASSERT_EQ(1u, host.written.size());
  const auto& [target, calendar] = host.written[0];
  EXPECT_EQ("Sun 03:00", calendar) << "the expression as checked, spaces trimmed";
  EXPECT_EQ((std::vector<std::string>{"Up", "Logs"}), target.jobs);
  EXPECT_EQ("Site", target.ftpId);
  EXPECT_EQ(host.writeResult.text, view.memoResult.text);
  EXPECT_TRUE(host.messages.empty());
  ASSERT_EQ(1, view.listBoxSchedules.Count());
  EXPECT_TRUE(view.listBoxSchedules.Selected(0)) << "the new schedule is selected";
  EXPECT_TRUE(view.bitBtnRemove.enabled);
}

// Two timers for the same runs start two transfers of the same files at
// once: Schedule asks first when one of the listed schedules is the same.
TEST_F(ScheduleDialog, TheSameRunsAScheduleMakesAlreadyAreAskedAbout) {
  // Builds an entry that matches the target in store and user; each case below changes one thing
  // from it.
  auto same = [](const char* name, const char* calendar, std::vector<std::string> jobs) {
    ScheduleEntry e = FakeHost::Entry(name, calendar);
    e.jobs = std::move(jobs);
    e.store = "/s/ostrel.ini";
    e.userId = "demo";
    return e;
  };
  // The jobs come in the form RequestFor makes, listed in the opposite order from the target's Up,
  // Logs.
  const std::vector<std::string> both = {"Logs|UpLoadSite", "Up|UpLoadSite"};
  ScheduleEntry otherStore = same("ostrel-elsewhere", "*-*-* 00:00:00", both);
  otherStore.store = "/t/ostrel.ini";
  ScheduleEntry otherUser = same("ostrel-as-ann", "*-*-* 00:00:00", both);
  otherUser.userId = "ann";
  // Has the same jobs, store and user, but its calendar is a crontab line and its scheduler is
  // Cron.
  ScheduleEntry cron = same("ostrel-cron", "0 0 * * *", both);
  cron.scheduler = Scheduler::Cron;
  const struct {
    const char* what;
    ScheduleEntry listed;
    bool asked;
  } cases[] = {
      {"the same, jobs in another order, the calendar written otherwise",
       same("ostrel-same", "*-*-* 00:00:00", both), true},
      {"one job fewer", same("ostrel-up", "daily", {"Up|UpLoadSite"}), false},
      {"another store", otherStore, false},
      {"another user", otherUser, false},
      {"other times", same("ostrel-weekly", "weekly", both), false},
      {"a crontab line, which a systemd timer does not repeat", cron, false},
  };
  // Each case reopens the dialog over one listed entry, with the records cleared. The first click
  // is answered No, so an asked case writes nothing and one not asked writes once without any
  // question.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host.entries = {c.listed};
    host.written.clear();
    host.messages.clear();
    Open();
    // The fake writes "daily" out as "*-*-* 00:00:00", which equals only ostrel-same's calendar
    // among the systemd entries listed with both jobs.
    TypeCalendar("daily");
    host.answer = mrNo;
    rules->Dispatch(C::BitBtnSchedule, E::Click);
    ASSERT_EQ(c.asked ? 1u : 0u, host.messages.size());
    EXPECT_EQ(c.asked ? 0u : 1u, host.written.size());
    if (!c.asked) continue;
    // The question names the listed schedule that makes the same runs.
    EXPECT_NE(std::string::npos, host.messages[0].find("\"ostrel-same\" already runs"))
        << host.messages[0];
    // Switching the answer to Yes on the same dialog lets the second click write.
    host.answer = mrYes;
    rules->Dispatch(C::BitBtnSchedule, E::Click);
    EXPECT_EQ(1u, host.written.size()) << "Yes schedules them again";
  }
}

// Starts the memo with earlier text, to show that a failed write does not replace it.
TEST_F(ScheduleDialog, AScheduleThatIsNotWrittenIsToldAsAnErrorAndNothingElseChanges) {
  Open();
  view.memoResult.SetText("Removed ostrel-old.");
  // The {} reset clears ok, so the write fails and the fake adds nothing to the list.
  host.writeResult = {};
  host.writeResult.exitStatus = 2;
  host.writeResult.error = "Cannot write /x/ostrel-up-site.timer: Read-only file system";
  rules->Dispatch(C::BitBtnSchedule, E::Click);
  ASSERT_EQ(1u, host.messages.size());
  // The host's error is shown as the message text exactly, with nothing added.
  EXPECT_EQ(host.writeResult.error, host.messages[0]);
  EXPECT_EQ("Removed ostrel-old.", view.memoResult.text) << "no result of a write that failed";
  EXPECT_EQ(0, view.listBoxSchedules.Count());
}

// Lists two schedules; the list may order them its own way, so the row is found by its text below.
TEST_F(ScheduleDialog, RemoveAsksFirstAndRemovesTheSelectedSchedule) {
  host.entries = {FakeHost::Entry("ostrel-b", "daily"), FakeHost::Entry("ostrel-a", "*:0/5")};
  Open();
  // The list shows them in its own order: the row chosen is found by its text.
  ASSERT_EQ(2, view.listBoxSchedules.Count());
  // Takes row 0 if it starts with "ostrel-b", otherwise row 1.
  const int rowOfB = view.listBoxSchedules.Item(0).rfind("ostrel-b", 0) == 0 ? 0 : 1;
  SelectRow(rowOfB);
  EXPECT_TRUE(view.bitBtnRemove.enabled);

  host.answer = mrNo;
  rules->Dispatch(C::BitBtnRemove, E::Click);
  ASSERT_EQ(1u, host.messages.size());
  // The confirmation names the schedule with its calendar and jobs.
  EXPECT_NE(std::string::npos, host.messages[0].find("\"ostrel-b\" (daily, Up|UpLoadSite)"))
      << host.messages[0];
  EXPECT_TRUE(host.removed.empty()) << "No keeps it";

  host.answer = mrYes;
  rules->Dispatch(C::BitBtnRemove, E::Click);
  EXPECT_EQ(std::vector<std::string>{"ostrel-b"}, host.removed);
  // Shows the host's removal text, reloads the list without ostrel-b and leaves nothing selected,
  // so Remove is disabled again.
  EXPECT_EQ("Removed ostrel-old.", view.memoResult.text);
  ASSERT_EQ(1, view.listBoxSchedules.Count());
  EXPECT_EQ(0u, view.listBoxSchedules.Item(0).rfind("ostrel-a", 0));
  EXPECT_FALSE(view.bitBtnRemove.enabled);
}

// A failed removal keeps the entry listed, so the same row can be selected again in every case.
TEST_F(ScheduleDialog, ARemovalThatFailsSaysWhy) {
  host.entries = {FakeHost::Entry("ostrel-a", "daily")};
  Open();
  SelectRow(0);
  const struct {
    bool found;
    const char* error;
    const char* told;
  } cases[] = {
      {true, "Cannot remove /x/ostrel-a.timer: Permission denied",
       "Cannot remove /x/ostrel-a.timer: Permission denied"},
      {false, "", "The schedule \"ostrel-a\" is no longer there."},
  };
  for (const auto& c : cases) {
    host.messages.clear();
    // The {} reset leaves ok false, so the fake keeps the entry; found then decides which failure
    // is told.
    host.removeResult = {};
    host.removeResult.found = c.found;
    host.removeResult.error = c.error;
    SelectRow(0);
    rules->Dispatch(C::BitBtnRemove, E::Click);
    // The first message is the confirmation, answered Yes by default; the second is the failure.
    ASSERT_EQ(2u, host.messages.size());
    EXPECT_EQ(c.told, host.messages[1]);
    EXPECT_EQ("", view.memoResult.text);
  }
}

// Builds one row per case: name, calendar, and jobs "on" the FTP id, then "next …" when a next run
// is known, and a bracketed note when the store or a job is missing. lastStarted does not appear
// in the text.
TEST_F(ScheduleDialog, ListRowsSayWhatIsWrongAndMarkTheLastRun) {
  ScheduleEntry gone = FakeHost::Entry("ostrel-gone", "daily");
  gone.storeMissing = true;
  gone.lastOutcome = "failed";
  gone.lastStarted = "2026-12-13 06:30:02";
  ScheduleEntry moved = FakeHost::Entry("ostrel-moved", "daily");
  moved.jobsMissing = true;
  moved.nextRun = "Mon 2026-12-14 06:30:00 UTC";
  moved.lastOutcome = "ok";
  ScheduleEntry fresh = FakeHost::Entry("ostrel-new", "daily");
  host.entries = {gone, moved, fresh};
  Open();
  const struct {
    const char* name;
    const char* text;
    // Comes from lastOutcome: "failed" gives Failed, "ok" gives Ok, and none gives NeverRun.
    EntryMark mark;
  } rows[] = {
      {"ostrel-gone", "ostrel-gone   daily   Up|UpLoadSite on Site   (its store is gone)",
       EntryMark::Failed},
      {"ostrel-moved",
       "ostrel-moved   daily   Up|UpLoadSite on Site   next Mon 2026-12-14 06:30:00 UTC   "
       "(a job is no longer in its store)",
       EntryMark::Ok},
      {"ostrel-new", "ostrel-new   daily   Up|UpLoadSite on Site", EntryMark::NeverRun},
  };
  ASSERT_EQ(3, view.listBoxSchedules.Count());
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    int at = -1;
    // Searches by name, since the list's order is its own.
    for (int i = 0; i < 3; ++i)
      if (view.listBoxSchedules.Item(i).rfind(r.name, 0) == 0) at = i;
    ASSERT_GE(at, 0);
    EXPECT_EQ(r.text, view.listBoxSchedules.Item(at));
    EXPECT_EQ(r.mark, view.listBoxSchedules.Mark(at));
  }
}

// The throw is turned on after Open, so it comes from the listing done around the Schedule click.
// Dispatch still reports the event as handled, and the exception's text reaches Message unchanged.
TEST_F(ScheduleDialog, AnErrorFromTheHostIsToldNotLost) {
  Open();
  host.throwOnList = true;
  EXPECT_TRUE(rules->Dispatch(C::BitBtnSchedule, E::Click));
  ASSERT_EQ(1u, host.messages.size());
  EXPECT_EQ("Cannot read /x/systemd/user: Permission denied", host.messages[0]);
}

// Help and help keys show their topics. Events that no control takes return false and do nothing,
// and only the Close button closes the view.
TEST_F(ScheduleDialog, CloseHelpAndEventsNoControlTakes) {
  Open();
  EXPECT_TRUE(rules->Dispatch(C::HelpBtn, E::Click));
  EXPECT_EQ(std::vector<std::string>{"topic 170"}, help.shown);
  rules->HelpKey(ScheduleHelpContext("EditCalendar"));
  EXPECT_EQ("topic 173", help.shown.back());
  // A Change on a button and a Click on no control both return false.
  EXPECT_FALSE(rules->Dispatch(C::BitBtnSchedule, E::Change));
  EXPECT_FALSE(rules->Dispatch(C::None, E::Click));
  EXPECT_FALSE(view.closed);
  EXPECT_TRUE(rules->Dispatch(C::CloseBtn, E::Click));
  EXPECT_TRUE(view.closed);
  EXPECT_TRUE(host.written.empty()) << "closing writes nothing";
}

// Each control's name maps back to the same control; an unknown name such as "OKBtn" gives None.
TEST(ScheduleControls, EachNameFindsItsControl) {
  for (C c : {C::RadioGroupPattern, C::EditPatternValue, C::EditCalendar, C::ListBoxSchedules,
              C::BitBtnRemove, C::BitBtnSchedule, C::CloseBtn, C::HelpBtn})
    EXPECT_EQ(c, ScheduleControlNamed(ScheduleControlName(c))) << ScheduleControlName(c);
  EXPECT_EQ(C::None, ScheduleControlNamed("OKBtn"));
}

}  // namespace
}  // namespace ostrel
