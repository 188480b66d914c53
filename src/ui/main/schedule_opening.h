// The main window's Schedule command: the selected jobs of the FTP ID the
// window shows, scheduled against the store it runs, by the ostrel program
// installed beside this one.
#pragma once

#include "schedule/scheduler_tools.h"
#include "ui/main/form_main_rules.h"
#include "ui/schedule/schedule_host.h"

namespace ostrel {

// The main window as the Schedule dialog reaches it.
class MainScheduleHost : public ScheduleHost {
 public:
  MainScheduleHost(FormMainRules& main, SchedulerTools& tools) : main_(main), tools_(tools) {}

  CalendarCheck CheckCalendar(const std::string& expression, int count) override;
  ScheduleResult Schedule(const ScheduleTarget& target, const std::string& calendar) override;
  std::vector<ScheduleEntry> Schedules() override;
  RemoveResult Unschedule(const std::string& name) override;
  std::uint16_t Message(const std::string& text, MsgKind kind, unsigned buttons,
                        const std::string& title) override {
    return main_.Message(text, kind, buttons, 0, title);
  }

  ScheduleRequest RequestFor(const ScheduleTarget& target, const std::string& calendar) override;

 private:
  ScheduleContext Context();

  FormMainRules& main_;
  SchedulerTools& tools_;
};

// What File > Schedule… schedules: the jobs selected in the window's list,
// of the FTP ID and direction it shows, as the user ID it shows.
ScheduleTarget SelectedJobsTarget(MainWindowView& view);

}  // namespace ostrel
