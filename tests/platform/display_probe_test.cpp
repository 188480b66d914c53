// Reaching a display with real sockets standing in for the servers: one that
// listens, one whose server has gone (its socket file left behind), none.
#include "platform/display_probe.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "support/temp_dir.h"

namespace ostrel {
namespace {

// A Unix socket at path, listening or (a crashed server's leftover) not.
int UnixSocketAt(const std::string& path, bool listening) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << path;
  if (listening) {
    EXPECT_EQ(listen(fd, 4), 0);
  }
  return fd;
}

// A listening TCP socket on 127.0.0.1 at the first free port from 6000 + 40;
// sets the display number it stands for.
int TcpDisplay(int& number) {
  for (number = 40; number < 100; ++number) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(6000 + number));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(fd, 4) == 0)
      return fd;
    close(fd);
  }
  return -1;
}

TEST(DisplayProbe, X11DisplaysThatAnswerAndThoseThatDoNot) {
  test::TempDir dir;
  const int live = UnixSocketAt(dir.File("X7"), true);
  const int stale = UnixSocketAt(dir.File("X8"), false);
  struct {
    std::string display;
    bool reachable;
  } cases[] = {
      {":7", true},     {":7.0", true},
      {"unix:7", true}, {dir.File("X7") + ":0", true},  // a socket path as host
      {":8", false},                                    // the socket file of a server that has gone
      {":9", false},                                    // no socket at all
      {"", false},      {":", false},
      {":x", false},    {"garbage", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(X11DisplayReachable(c.display, dir.path(), 1000), c.reachable) << c.display;
  close(live);
  close(stale);
}

TEST(DisplayProbe, X11DisplayOverTcpAnswersOnlyWhileListening) {
  int number = 0;
  const int tcp = TcpDisplay(number);
  ASSERT_GE(tcp, 0) << "no free port for a TCP display";
  const std::string display = "127.0.0.1:" + std::to_string(number) + ".0";
  EXPECT_TRUE(X11DisplayReachable(display, "/nonexistent/", 1000)) << display;
  close(tcp);
  EXPECT_FALSE(X11DisplayReachable(display, "/nonexistent/", 1000)) << display;
}

TEST(DisplayProbe, WaylandSocketUnderTheRuntimeDirectoryOrAbsolute) {
  test::TempDir dir;
  const int live = UnixSocketAt(dir.File("wayland-1"), true);
  const int stale = UnixSocketAt(dir.File("wayland-2"), false);
  struct {
    std::string name;
    std::string runtimeDir;
    bool reachable;
  } cases[] = {
      {"wayland-1", dir.path(), true},  {dir.File("wayland-1"), "", true},
      {"wayland-1", "", false},  // no runtime directory to look in
      {"wayland-2", dir.path(), false}, {"wayland-3", dir.path(), false},
      {"", dir.path(), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WaylandDisplayReachable(c.name, c.runtimeDir), c.reachable)
        << c.name << " in " << c.runtimeDir;
  close(live);
  close(stale);
}

}  // namespace
}  // namespace ostrel
