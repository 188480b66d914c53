// Plain socket connections to the display server; nothing is sent, so a
// server that is there sees a client come and go.
#include "platform/display_probe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

namespace ostrel {
namespace {

// Connects a fresh Unix socket to path; a leading '@' names an abstract
// socket (the name without it, after a zero byte).
bool UnixAccepts(const std::string& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.data(), path.size());
  if (path[0] == '@') addr.sun_path[0] = '\0';
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), length) == 0;
  ::close(fd);
  return ok;
}

// A remote display may sit behind a host that never answers: the connection
// is made without blocking and waited for at most timeoutMs.
bool TcpAccepts(const std::string& host, int port, int timeoutMs) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
  bool ok = false;
  for (addrinfo* a = found; a && !ok; a = a->ai_next) {
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) continue;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
      ok = true;
    } else if (errno == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      int err = 0;
      socklen_t len = sizeof err;
      ok = ::poll(&p, 1, timeoutMs) == 1 &&
           ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
    }
    ::close(fd);
  }
  ::freeaddrinfo(found);
  return ok;
}

}  // namespace

bool X11DisplayReachable(const std::string& display, const std::string& x11Dir, int timeoutMs) {
  const std::size_t colon = display.rfind(':');
  if (colon == std::string::npos) return false;
  const std::string host = display.substr(0, colon);
  std::string number = display.substr(colon + 1);
  number = number.substr(0, number.find('.'));
  if (number.empty() || number.size() > 5 ||
      number.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const int n = std::stoi(number);
  // A full socket path as host is how some systems hand out displays.
  if (!host.empty() && host[0] == '/') return UnixAccepts(host);
  if (host.empty() || host == "unix" || host == "localhost/unix") {
    const std::string socket = x11Dir + "X" + number;
    return UnixAccepts("@" + socket) || UnixAccepts(socket);
  }
  return TcpAccepts(host, 6000 + n, timeoutMs);
}

bool WaylandDisplayReachable(const std::string& name, const std::string& runtimeDir) {
  if (name.empty()) return false;
  if (name[0] == '/') return UnixAccepts(name);
  if (runtimeDir.empty()) return false;
  return UnixAccepts(runtimeDir + (runtimeDir.back() == '/' ? "" : "/") + name);
}

}  // namespace ostrel
