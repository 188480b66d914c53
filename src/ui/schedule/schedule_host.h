// What the Schedule dialog needs from the window that opens it: the jobs it
// schedules, and the schedules themselves (check a calendar, write one, list
// and remove them) as the window's store and program paths make them. The
// main window implements this; the dialog's rules know nothing else of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "schedule/calendar.h"
#include "schedule/schedule_list.h"
#include "schedule/schedule_request.h"
#include "util/dialogs.h"

namespace ostrel {

// The selected jobs of the FTP ID the main window shows.
struct ScheduleTarget {
  std::vector<std::string> jobs;  // job names, "Report"
  bool upload = true;             // the direction the window shows
  std::string ftpId;
  std::string userId;  // "" runs as the store's current user
};

class ScheduleHost {
 public:
  virtual ~ScheduleHost() = default;

  // The calendar's next count elapses, or why it is refused.
  virtual CalendarCheck CheckCalendar(const std::string& expression, int count) = 0;
  // The schedule Schedule would write for target with calendar.
  virtual ScheduleRequest RequestFor(const ScheduleTarget& target, const std::string& calendar) = 0;
  // Writes target's schedule with calendar and hands it to the scheduler.
  virtual ScheduleResult Schedule(const ScheduleTarget& target, const std::string& calendar) = 0;
  // Ostrel's schedules as they are now, with their last runs.
  virtual std::vector<ScheduleEntry> Schedules() = 0;
  // Stops and removes the named schedule.
  virtual RemoveResult Unschedule(const std::string& name) = 0;
  // The message helper, logged with the program's log file.
  virtual std::uint16_t Message(const std::string& text, MsgKind kind, unsigned buttons,
                                const std::string& title) = 0;
};

}  // namespace ostrel
