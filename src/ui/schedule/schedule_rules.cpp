/*
 * Keeps the Schedule dialog's state and drives its view. Dispatch maps each control event to a
 * step, and the steps end in Enable so the buttons follow the state. Choosing a pattern or typing
 * its value rebuilds expression_ through ExpressionOf, while typing in the calendar field switches
 * to Expression and takes the text as it is. Preview has the host check the expression and sets
 * accepted_, which CanSchedule needs. FillList reloads listed_ and rows_ together, and Attach must
 * come before any event because the steps write through view_.
 */
#include "ui/schedule/schedule_rules.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "ui/help/help_request.h"
#include "util/strbox.h"
#include "view/list_selection.h"

namespace ostrel {

namespace {

std::string Joined(const std::vector<std::string>& parts, const char* between) {
  std::string out;
  // The separator goes only between parts: {"a","b"} with ", " gives "a, b", and an empty vector
  // gives "".
  for (const std::string& p : parts) out += (out.empty() ? "" : between) + p;
  return out;
}

constexpr const char* kTitle = "Schedule";

}  // namespace

std::string ScheduleRowText(const ScheduleEntry& e) {
  // Name "nightly", calendar "Mon..Fri 06:30", jobs Report and Backup and FTP ID "srv" give
  // "nightly   Mon..Fri 06:30   Report, Backup on srv".
  std::string text = e.name + "   " + e.calendar + "   " + Joined(e.jobs, ", ");
  if (!e.ftpId.empty()) text += " on " + e.ftpId;
  if (!e.nextRun.empty()) text += "   next " + e.nextRun;
  // A missing store is told ahead of missing jobs, and only one of the two notes is added.
  if (e.storeMissing)
    text += "   (its store is gone)";
  else if (e.jobsMissing)
    text += "   (a job is no longer in its store)";
  return text;
}

std::string NextRunsText(const CalendarCheck& check) {
  if (!check.ok) return "Not a calendar expression: " + check.reason;
  // The check passed but named no elapses, so no time is still to come.
  if (check.nextElapses.empty()) return "It would not run: no time it names is still to come.";
  return "Next runs:\n" + Joined(check.nextElapses, "\n");
}

ScheduleRules::ScheduleRules(ScheduleTarget target, ScheduleHost& host, HelpViewer* help)
    : target_(std::move(target)), host_(host), help_(help) {
  // Each pattern starts with its default value. The cast relies on the enum's values running from
  // 0 to kSchedulePatternCount - 1 in order.
  for (int i = 0; i < kSchedulePatternCount; ++i)
    values_[i] = SchedulePatternDefaultValue(static_cast<SchedulePattern>(i));
}

bool ScheduleRules::CanSchedule() const {
  // Every Preview resets accepted_, so this follows the last expression that was checked.
  return !target_.jobs.empty() && !target_.ftpId.empty() && accepted_ && !expression_.empty();
}

bool ScheduleRules::Dispatch(ScheduleControl control, ScheduleEvent event) {
  // Without an attached view nothing is done, and the event counts as not handled.
  if (!view_) return false;
  using C = ScheduleControl;
  using E = ScheduleEvent;
  // A file or program error that escapes a step is told, not lost; the
  // dialog stays as it was before the step.
  try {
    // Show is taken whatever control comes with it.
    if (event == E::Show) {
      Show();
    } else if (control == C::RadioGroupPattern && event == E::Click) {
      PatternChosen();
    } else if (control == C::EditPatternValue && event == E::Change) {
      ValueTyped();
    } else if (control == C::EditCalendar && event == E::Change) {
      ExpressionTyped();
    } else if (control == C::ListBoxSchedules && event == E::Select) {
      // A new selection only changes whether Remove is enabled.
      Enable();
    } else if (control == C::BitBtnSchedule && event == E::Click) {
      ScheduleClicked();
    } else if (control == C::BitBtnRemove && event == E::Click) {
      RemoveClicked();
    } else if (control == C::CloseBtn && event == E::Click) {
      view_->Close();
    } else if (control == C::HelpBtn && event == E::Click) {
      HelpKey(kScheduleDialogHelp);
    } else {
      return false;
    }
  } catch (const std::exception& e) {
    // Only std::exception is caught, and the event still counts as handled.
    host_.Message(e.what(), MsgKind::Error, mbOK, kTitle);
  }
  return true;
}

void ScheduleRules::HelpKey(int helpContext) { ShowHelpFor(help_, helpContext); }

void ScheduleRules::Show() {
  view_->LabelJobs().SetCaption(Joined(target_.jobs, ", "));
  view_->LabelFtpId().SetCaption(target_.ftpId + (target_.upload ? " (upload)" : " (download)"));
  view_->LabelUserId().SetCaption(target_.userId.empty() ? "the store's current user ID"
                                                         : target_.userId);
  view_->MemoResult().SetText("");
  // The radio group and the fields are set from the rules' state, so a second Show brings back the
  // last pattern and its value.
  view_->RadioGroupPattern().SetItemIndex(static_cast<int>(pattern_));
  view_->EditPatternValue().SetText(values_[static_cast<int>(pattern_)]);
  FollowPattern();
  // The list comes up with no schedule selected.
  FillList("");
}

void ScheduleRules::PatternChosen() {
  const int index = view_->RadioGroupPattern().ItemIndex();
  // An index outside the patterns, such as -1 for no choice, leaves everything as it was.
  if (index < 0 || index >= kSchedulePatternCount) return;
  pattern_ = static_cast<SchedulePattern>(index);
  if (pattern_ == SchedulePattern::Expression) {
    // The expression shown so far is where the person's own starts from.
    view_->EditPatternValue().SetText("");
    ExpressionTyped();
    return;
  }
  // The value kept for this pattern comes back, so what the person typed earlier is not lost.
  view_->EditPatternValue().SetText(values_[index]);
  FollowPattern();
}

void ScheduleRules::ValueTyped() {
  // In Expression the value field is disabled and empty, so a Change from it is not stored as a
  // pattern value.
  if (pattern_ == SchedulePattern::Expression) return;
  values_[static_cast<int>(pattern_)] = view_->EditPatternValue().Text();
  FollowPattern();
}

void ScheduleRules::ExpressionTyped() {
  // Typing an expression of one's own leaves the pattern behind; its value
  // is kept for when the person picks it again.
  if (pattern_ != SchedulePattern::Expression) {
    // pattern_ is set before the value field is cleared. If clearing the field reports a Change,
    // ValueTyped then sees Expression and returns.
    pattern_ = SchedulePattern::Expression;
    view_->RadioGroupPattern().SetItemIndex(static_cast<int>(pattern_));
    view_->EditPatternValue().SetText("");
  }
  // Spaces around the text are trimmed. An empty field leaves expression_ empty, and Preview
  // answers that with a hint.
  expression_ = Trim(view_->EditCalendar().Text());
  Preview("");
}

void ScheduleRules::FollowPattern() {
  // A refused value gives an empty expression plus the problem. The calendar field is cleared and
  // the label says why.
  const PatternExpression made = ExpressionOf(pattern_, values_[static_cast<int>(pattern_)]);
  expression_ = made.expression;
  view_->EditCalendar().SetText(expression_);
  Preview(made.problem);
}

void ScheduleRules::Preview(const std::string& problem) {
  // Cleared first, so a problem, an empty expression or a refused check each leave Schedule
  // disabled.
  accepted_ = false;
  if (!problem.empty()) {
    view_->LabelNextRuns().SetCaption(problem);
  } else if (expression_.empty()) {
    view_->LabelNextRuns().SetCaption(
        "Type a calendar expression, such as Mon..Fri 06:30, daily or *:0/15.");
  } else {
    // Asks for kScheduleNextRuns (3) elapses to show in the label.
    const CalendarCheck check = host_.CheckCalendar(expression_, kScheduleNextRuns);
    accepted_ = check.ok;
    view_->LabelNextRuns().SetCaption(NextRunsText(check));
  }
  Enable();
}

void ScheduleRules::Enable() {
  const bool ownExpression = pattern_ == SchedulePattern::Expression;
  view_->EditPatternValue().SetEnabled(!ownExpression);
  view_->LabelPatternValue().SetCaption(SchedulePatternValueCaption(pattern_));
  view_->BitBtnSchedule().SetEnabled(CanSchedule());
  // Remove needs a selected row that maps back to a listed schedule.
  view_->BitBtnRemove().SetEnabled(SelectedEntry() != nullptr);
}

void ScheduleRules::FillList(const std::string& select) {
  // listed_ and rows_ are rebuilt together, so row i is the text of listed_[i]; SelectedEntry
  // relies on this.
  listed_ = host_.Schedules();
  rows_.clear();
  std::vector<ListEntry> entries;
  for (const ScheduleEntry& e : listed_) {
    rows_.push_back(ScheduleRowText(e));
    // The mark is the last run's, as on the main window's job list.
    EntryMark mark = EntryMark::NeverRun;
    std::string tip = "Not run yet";
    if (!e.lastOutcome.empty()) {
      // Any outcome other than "ok" marks the row as failed.
      mark = e.lastOutcome == "ok" ? EntryMark::Ok : EntryMark::Failed;
      tip = "Last run " + e.lastStarted + ": " + e.lastOutcome;
    }
    // select is the name of a schedule just written, and an empty name selects nothing.
    entries.emplace_back(rows_.back(), !select.empty() && e.name == select, mark, tip);
  }
  view_->ListBoxSchedules().Assign(entries);
  Enable();
}

const ScheduleEntry* ScheduleRules::SameSchedule() const {
  // Compares against what Schedule would write, so the host decides the jobs, store, user and
  // scheduler being matched.
  const ScheduleRequest request = host_.RequestFor(target_, expression_);
  std::vector<std::string> jobs = request.jobs;
  // Both job lists are sorted, so their order does not count.
  std::sort(jobs.begin(), jobs.end());
  std::string normalized;
  for (const ScheduleEntry& e : listed_) {
    std::vector<std::string> theirs = e.jobs;
    std::sort(theirs.begin(), theirs.end());
    if (theirs != jobs || e.store != request.store || e.userId != request.userId ||
        e.scheduler != request.scheduler)
      continue;
    if (e.calendar == expression_) return &e;
    // The same times however they are written: "Mon..Fri 6:30" is "Mon-Fri 06:30",
    // and a crontab line holds cron's fields.
    if (normalized.empty()) normalized = host_.CheckCalendar(expression_, 1).normalized;
    // normalized is fetched once, on the first candidate that matches on jobs, store, user and
    // scheduler. If the check yields none, the remaining candidates are skipped and only an exact
    // text match counts.
    if (normalized.empty()) continue;
    // A cron entry stores cron's fields, so the new expression is converted to fields instead of
    // normalizing the stored text.
    if (e.scheduler == Scheduler::Cron) {
      std::string reason;
      const std::optional<std::string> fields = CronFields(normalized, reason);
      if (fields && *fields == e.calendar) return &e;
    } else if (host_.CheckCalendar(e.calendar, 1).normalized == normalized) {
      return &e;
    }
  }
  return nullptr;
}

const ScheduleEntry* ScheduleRules::SelectedEntry() const {
  const ListBox& list = view_->ListBoxSchedules();
  const int at = FirstSelected(list);
  if (at < 0) return nullptr;
  // The list keeps its own order: the row is found by its text.
  const std::string text = list.Item(at);
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i] == text) return &listed_[i];
  return nullptr;
}

void ScheduleRules::ScheduleClicked() {
  // Enter reaches here with the button disabled as well.
  if (!CanSchedule()) return;
  // A second timer for the same runs starts two transfers of the same files
  // at once, which overwrite each other: asked, not done unasked.
  if (const ScheduleEntry* same = SameSchedule()) {
    // Only Yes goes on. No, or closing the box, writes nothing.
    if (host_.Message("The schedule \"" + same->name + "\" already runs " +
                          Joined(same->jobs, ", ") + " at \"" + same->calendar +
                          "\".\rSchedule the same runs a second time?",
                      MsgKind::Confirmation, mbYes | mbNo, kTitle) != mrYes)
      return;
  }
  const ScheduleResult result = host_.Schedule(target_, expression_);
  if (!result.ok) {
    // The reason reads as the tail of a command line's "ostrel: ..."; here
    // it stands alone as a sentence.
    std::string why = result.error.empty() ? result.text : result.error;
    // error is preferred, and text is used when error is empty. Only a lowercase ASCII first
    // letter is raised: "cannot write" becomes "Cannot write".
    if (!why.empty() && why[0] >= 'a' && why[0] <= 'z')
      why[0] = static_cast<char>(why[0] - 'a' + 'A');
    host_.Message(why, MsgKind::Error, mbOK, kTitle);
    return;
  }
  // The host's own account of what it wrote is shown in the result memo.
  view_->MemoResult().SetText(result.text);
  // The list is reloaded with the new schedule, named by result.name, selected.
  FillList(result.name);
}

void ScheduleRules::RemoveClicked() {
  const ScheduleEntry* entry = SelectedEntry();
  if (!entry) return;
  // The name is copied because entry points into listed_, which FillList replaces.
  const std::string name = entry->name;
  if (host_.Message("Remove the schedule \"" + name + "\" (" + entry->calendar + ", " +
                        Joined(entry->jobs, ", ") +
                        ")?\rIts files are deleted and it runs no more.",
                    MsgKind::Confirmation, mbYes | mbNo, "Remove schedule") != mrYes)
    return;
  const RemoveResult result = host_.Unschedule(name);
  if (!result.ok) {
    // found false means the schedule went away after the list was filled. That case gets its own
    // sentence instead of the host's error.
    const std::string why =
        result.found ? result.error : "The schedule \"" + name + "\" is no longer there.";
    host_.Message(why, MsgKind::Error, mbOK, "Remove schedule");
  } else {
    view_->MemoResult().SetText(result.text);
  }
  // The list is reloaded whether or not the removal worked, so it shows what is there now.
  FillList("");
}

}  // namespace ostrel
