#include "ui/main/schedule_opening.h"

#include <ctime>

#include "platform/paths.h"
#include "record/run_journal.h"
#include "ui/schedule/schedule_rules.h"
#include "util/strbox.h"

namespace ostrel {

ScheduleTarget SelectedJobsTarget(MainWindowView& view) {
  ScheduleTarget target;
  ListBox& list = view.ListBoxJobName();
  for (int i = 0; i < list.Count(); ++i)
    if (list.Selected(i)) target.jobs.push_back(list.Item(i));
  target.upload = view.RadioGroupUpDown().ItemIndex() != 1;
  target.ftpId = Trim(view.ComboBoxFtp().Text());
  target.userId = Trim(view.ComboBoxUserID().Text());
  return target;
}

namespace {

// The unit runs from the user's home folder, not from where this window was
// started: a store named relative to here is named in full.
std::string InFull(const std::string& path, const std::string& currentDir) {
  if (path.empty() || path[0] == '/') return path;
  return WithSlash(currentDir) + path;
}

}  // namespace

ScheduleContext MainScheduleHost::Context() {
  return ScheduleContext{UserUnitDir(), tools_, main_.Writer(), std::time(nullptr)};
}

CalendarCheck MainScheduleHost::CheckCalendar(const std::string& expression, int count) {
  return ostrel::CheckCalendar(expression, count, tools_, std::time(nullptr));
}

ScheduleRequest MainScheduleHost::RequestFor(const ScheduleTarget& target,
                                             const std::string& calendar) {
  ScheduleRequest request;
  request.calendar = calendar;
  const std::string direction = target.upload ? "UpLoad" : "DownLoad";
  for (const std::string& job : target.jobs)
    request.jobs.push_back(job + "|" + direction + target.ftpId);
  request.userId = target.userId;
  request.store = InFull(main_.Jobs().Store().FileName(), main_.Paths().currentDir);
  // The scheduled run needs no display: the program without windows, which
  // is installed beside this one.
  request.program = WithSlash(main_.State().programDir) + "ostrel";
  request.scheduler = DefaultScheduler(tools_);
  return request;
}

ScheduleResult MainScheduleHost::Schedule(const ScheduleTarget& target,
                                          const std::string& calendar) {
  // A job that is not in the store would fail at every run, unseen until
  // the history is read: refused here, with nothing written.
  const TIniFile& store = main_.Jobs().Store();
  const std::string direction = target.upload ? "UpLoad" : "DownLoad";
  for (const std::string& job : target.jobs) {
    if (!store.KeyExists("Scripts", job + "|" + direction + target.ftpId)) {
      ScheduleResult refused;
      refused.exitStatus = 2;
      refused.error = "Job \"" + job + "\" of FTP ID \"" + target.ftpId +
                      "\" is not in the store " + store.FileName() + ": nothing was scheduled.";
      return refused;
    }
  }
  ScheduleContext context = Context();
  return WriteSchedule(RequestFor(target, calendar), context);
}

std::vector<ScheduleEntry> MainScheduleHost::Schedules() {
  ScheduleContext context = Context();
  std::vector<RunRecord> records;
  if (const RunJournal* journal = main_.Journal(); journal && journal->Enabled())
    records = journal->Records();
  return ListSchedules(context, records);
}

RemoveResult MainScheduleHost::Unschedule(const std::string& name) {
  ScheduleContext context = Context();
  return RemoveSchedule(name, context);
}

void FormMainRules::OpenSchedule() {
  if (!editServices_.schedule) return;
  const ScheduleTarget target = SelectedJobsTarget(view_);
  // The menu item is disabled then; a shortcut may still get here.
  if (target.jobs.empty()) return;
  SystemSchedulerTools systemTools;
  MainScheduleHost host(*this, env_.schedulerTools ? *env_.schedulerTools : systemTools);
  ScheduleRules rules(target, host, editServices_.help);
  editServices_.schedule(rules);
}

}  // namespace ostrel
