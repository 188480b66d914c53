/*
 * Sends one notification by calling Notify on the user's session bus and reports any failure as
 * text. The message is built argument by argument in the signature order Notify expects, and the
 * first failing step skips the rest. Once the bus is open, every path reaches the same cleanup,
 * which releases the error, the reply, the call and the bus.
 */
#include "platform/desktop_notice.h"

#include <systemd/sd-bus.h>

#include <cstdint>
#include <cstring>

namespace ostrel {

namespace {

// A service that is slow to answer must not hold up the end of the run.
constexpr std::uint64_t kCallTimeoutUsec = 2'000'000;

std::string ErrnoText(const char* what, int negErrno) {
  return std::string(what) + ": " + std::strerror(-negErrno);
}

}  // namespace

std::string SendDesktopNotice(const DesktopNotice& notice) {
  sd_bus* bus = nullptr;
  // Returns before anything else is allocated, so nothing needs releasing here.
  if (int r = sd_bus_open_user(&bus); r < 0) return ErrnoText("no session bus", r);
  sd_bus_message* call = nullptr;
  sd_bus_message* reply = nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  std::string failure;
  int r = sd_bus_message_new_method_call(bus, &call, "org.freedesktop.Notifications",
                                         "/org/freedesktop/Notifications",
                                         "org.freedesktop.Notifications", "Notify");
  // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout
  if (r >= 0)
    r = sd_bus_message_append(call, "susss", "Ostrel", 0u, "ostrel", notice.summary.c_str(),
                              notice.body.c_str());
  // An empty actions array: the notification offers no buttons.
  if (r >= 0) r = sd_bus_message_append(call, "as", 0);
  // The urgency hint as a byte: 2 for a critical notice, 1 otherwise.
  if (r >= 0)
    r = sd_bus_message_append(call, "a{sv}", 1, "urgency", "y",
                              static_cast<std::uint8_t>(notice.critical ? 2 : 1));
  // An expiry of -1 leaves the display time to the notification server.
  if (r >= 0) r = sd_bus_message_append(call, "i", -1);
  if (r < 0) {
    failure = ErrnoText("cannot build the notification", r);
  } else if (r = sd_bus_call(bus, call, kCallTimeoutUsec, &error, &reply); r < 0) {
    failure = std::string("the notification service did not take it: ") +
              (error.message ? error.message : std::strerror(-r));
  }
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  sd_bus_message_unref(call);
  sd_bus_flush_close_unref(bus);
  return failure;
}

}  // namespace ostrel
