// A desktop notification through the session bus
// (org.freedesktop.Notifications), for the person who was not watching when
// an unattended run failed. Without a session bus (cron, a container) or
// without a notification service, nothing is shown and nothing waits long:
// the call is bounded and its failure is only returned.
#pragma once

#include <string>

namespace ostrel {

struct DesktopNotice {
  std::string summary;
  std::string body;
  bool critical = true;
};

// Sends notice; returns "" or why it was not shown.
std::string SendDesktopNotice(const DesktopNotice& notice);

}  // namespace ostrel
