/*
 * Decides, from environment lookups passed in as a function, whether a graphical display can be
 * reached and where messages are logged. It also builds the fixed help, parameter and version
 * texts. HasDisplay asks the probe only for the display kinds that Qt's platform setting allows,
 * and its answer then feeds InitialLogFile's choice of log path.
 */
#include "startup/run_environment.h"

#include "ostrel_version.h"
#include "platform/display_probe.h"
#include "util/strbox.h"

namespace ostrel {

namespace {
// A variable counts as set only when it is present and non-empty, so "DISPLAY=" with nothing after
// it is treated like no DISPLAY.
bool Set(const GetEnv& env, const char* name) {
  const char* v = env(name);
  return v && *v;
}
}  // namespace

DisplayProbe RealDisplayProbe(const GetEnv& env) {
  const char* runtime = env("XDG_RUNTIME_DIR");
  // The value is copied into a string that the Wayland lambda captures, so the probe does not look
  // the variable up again later.
  const std::string runtimeDir = runtime ? runtime : "";
  return {
      [](const std::string& display) { return X11DisplayReachable(display); },
      [runtimeDir](const std::string& name) { return WaylandDisplayReachable(name, runtimeDir); }};
}

bool HasDisplay(const GetEnv& env, const DisplayProbe& probe) {
  const char* set = env("QT_QPA_PLATFORM");
  const std::string platform = set ? set : "";
  if (platform == "offscreen") return false;
  // Qt's platform name may carry options after a colon ("xcb:...").
  const std::string kind = platform.substr(0, platform.find(':'));
  // An empty platform allows both kinds, "xcb:..." allows X11 only, and "wayland" allows Wayland
  // only. Any other name allows neither and so means no display.
  const bool x11 = kind.empty() || kind == "xcb";
  const bool wayland = kind.empty() || kind == "wayland";
  // Wayland is tried first, so when both variables are set, X11 is probed only if the Wayland
  // display does not answer.
  if (wayland && Set(env, "WAYLAND_DISPLAY") && probe.wayland(env("WAYLAND_DISPLAY"))) return true;
  return x11 && Set(env, "DISPLAY") && probe.x11(env("DISPLAY"));
}

std::string InitialLogFile(const GetEnv& env, bool hasDisplay, const std::string& stateDir) {
  // OSTREL_LOG wins even when a display exists, and an empty value counts as unset. The state path
  // is joined without a separator: stateDir "/s/ostrel/" gives "/s/ostrel/ostrel.log", so stateDir
  // must end in a slash.
  if (Set(env, "OSTREL_LOG")) return env("OSTREL_LOG");
  if (hasDisplay) return "";
  return stateDir + "ostrel.log";
}

// The list uses "\r" as its line separator; HelpText converts these to "\n" for terminal output.
std::string ValidParametersText() {
  return "Valid Start up parameters:\r /E  View script\r /R  Run immediate\r /J=Jobname\r "
         "/P=Password\r /U=User ID\r /I=UseIni\r /X=FTP Executable\r /<Alias name>=Replacement "
         "value\r Surround parm with double-quotes (\") if parm contains spaces";
}

std::string HelpText() {
  std::string list = ReplaceCount(ValidParametersText(), "\r", "\n", 999, 1);
  // The 4096-byte limit quoted below matches kMaxPasswordBytes in the password file reader, so a
  // change to one needs the same change to the other.
  return "Usage: ostrel [parameter ...]\n\n" + list +
         "\n\nParameters may begin with /, - or %.\n"
         "Without a display Ostrel runs only unattended jobs (/R) and writes its\n"
         "messages to $OSTREL_LOG (default ~/.local/state/ostrel/ostrel.log).\n\n"
         "  --help     show this text and exit\n"
         "  --version  show the version and exit\n"
         "  --password-file=FILE  the password, from the first line of FILE (at most\n"
         "             4096 bytes); FILE must be your own and readable by you only\n"
         "             (chmod 600). Use it instead of /P=, which every user of the\n"
         "             machine sees in the process list; not both\n"
         "  --set-password=FTPID  keep the password of FTPID (one line on standard\n"
         "             input) in the desktop keyring; the store (chosen as for /R)\n"
         "             then keeps only a mark that it is there\n"
         "  --timeout=SECONDS  end the FTP program of this run after SECONDS of its\n"
         "             work, whole seconds (0: no limit; overrides [Options]\n"
         "             RunTimeOut); exit status 3\n"
         "  --retries=N  try a connection that failed before anything was sent N\n"
         "             more times in this run (overrides [Options] ConnectRetries)\n"
         "  --history[=N]  print the last N runs (default 20), oldest first, from\n"
         "             ~/.local/state/ostrel/runs.jsonl; with --json as they are stored\n"
         "  --schedule=CALENDAR /J=JOB [/U=ID] [/I=STORE] [/<Alias>=value]\n"
         "             [--password-file=FILE] [--scheduler=systemd|cron]\n"
         "             run the job unattended at the times of a systemd calendar\n"
         "             expression (\"Mon..Fri 06:30\", \"daily\", \"*:0/15\") as a\n"
         "             user timer, or a crontab line with --scheduler=cron\n"
         "  --schedules  list Ostrel's schedules and how each last ran\n"
         "  --unschedule=NAME  stop and remove the schedule NAME\n\n"
         "  --trust=FTPID [--yes]  show the certificate or SSH host key of the FTP ID's\n"
         "             server (store chosen by /I= as for /R; nothing is sent but a\n"
         "             request for TLS) with its SHA-256 fingerprint, ask y/N, and trust\n"
         "             it for that FTP ID; --yes trusts without asking. Exit status 0\n"
         "             when trusted, 1 when not, 2 for an unknown FTP ID\n\n"
         "Exit status: 0 when all went well; 1 after a run, validation or store fault;\n"
         "2 when the parameters were rejected or a start needs a display it has not;\n"
         "3 when the FTP program failed (ostrel-ftp --help lists what counts: a refused\n"
         "connection, a failed login or transfer, a server certificate or SFTP host key\n"
         "that is not trusted; the log says which); 128+N when ended by signal N.\n";
}

// The text ends in a newline so that it can be written straight to the output stream.
std::string VersionText() { return std::string("Ostrel ") + OSTREL_VERSION + "\n"; }

}  // namespace ostrel
