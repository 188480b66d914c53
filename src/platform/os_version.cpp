/*
 * Appends the kernel release from uname to "NT", or gives bare "NT" when uname fails.
 */
#include "platform/os_version.h"

#include <sys/utsname.h>

namespace ostrel {

std::string OsVersionText() {
  utsname info{};
  if (::uname(&info) != 0) return "NT";
  return std::string("NT ") + info.release;
}

}  // namespace ostrel
