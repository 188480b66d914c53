#!/usr/bin/env bash
# Starts without a usable display, as cron, a systemd timer or an ssh session
# makes them: a dead DISPLAY, /E with nobody there, a log or a store that
# cannot be written, and a normal user of a read-only install.
#   unattended_start_test.sh OSTREL BUILD_DIR CMAKE
set -u
ostrel=$(realpath "$1")
build=$2
cmake=$3
gui=$(dirname "$ostrel")/ostrel-gui
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/fake_display.sh"

# Runs ostrel in $work/cwd (a store there) with a fresh home; sets $status,
# and leaves standard error in $work/err and the default log in $log.
mkdir -p "$work/cwd"
: >"$work/cwd/ostrel.ini"
log="$work/home/.local/state/ostrel/ostrel.log"
run() {  # run [VAR=value ...] -- ARGS...
  local vars=()
  while [ "$1" != -- ]; do vars+=("$1"); shift; done
  shift
  rm -rf "$work/home"
  mkdir -p "$work/home"
  (cd "$work/cwd" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" \
     XDG_CONFIG_HOME= XDG_STATE_HOME= OSTREL_LOG= "${vars[@]}" "$ostrel" "$@" \
     >"$work/out" 2>"$work/err" </dev/null)
  status=$?
}
no_display="No display: only unattended runs (/R) can run without a display."
said_once() { [ "$(grep -c "$1" "$work/err")" -eq 1 ] && ! grep -q "No display: No display" "$work/err"; }

# A display that is gone is no display: the run goes on (the FTP program here
# is /bin/true), and a start that needs a person is refused as without one.
run DISPLAY=:999 -- /R /X=/bin/true
check "dead DISPLAY: /R runs and ends with 0 (got $status)" test $status -eq 0
check "an unattended run writes no window placement" \
  bash -c "! grep -q '^MainForm=' '$work/cwd/ostrel.ini'"
run DISPLAY=:999 --
check "dead DISPLAY: no /R ends with 2 (got $status)" test $status -eq 2
check "dead DISPLAY: the no-display message is logged" grep -qF "$no_display" "$log"
# The window's program started directly on a dead display hands over too.
(cd "$work/cwd" && env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:999 HOME="$work/home" \
   "$gui" /R /X=/bin/true >/dev/null 2>&1 </dev/null)
status=$?
check "dead DISPLAY: ostrel-gui /R runs without a window (got $status)" test $status -eq 0

# A display that accepts the connection but is no X server: the toolkit
# gives up, and that must not abort the run either.
start_fake_display
run DISPLAY="$fake_display" -- /R /X=/bin/true
check "refused display: /R runs and ends with 0 (got $status)" test $status -eq 0
run DISPLAY="$fake_display" --
check "refused display: no /R ends with 2 (got $status)" test $status -eq 2
check "refused display: the no-display message is logged" grep -qF "$no_display" "$log"
stop_fake_display

# The log reads cleanly in a terminal: real line breaks, continuation lines
# indented under their entry.
run -- /R /J=NoSuchJob
check "a rejected job ends with 2 (got $status)" test $status -eq 2
check "the log holds no carriage return" bash -c "! grep -q $'\r' '$log'"
check "the log indents the entry's further lines" \
  grep -qxF "  JobName not found." "$log"

# /E expects a person to view the script; without one it is refused loudly.
for args in "/E" "/E /R" "/R /E"; do
  run -- $args
  check "$args without a display ends with 2 (got $status)" test $status -eq 2
  check "$args: the no-display message is logged" grep -qF "$no_display" "$log"
  check "$args: standard error says it once" said_once "$no_display"
done

# A log that cannot be written never ends the program.
mkdir -p "$work/logdir"
for bad in /dev/full "$work/logdir"; do
  [ "$bad" = /dev/full ] && [ ! -w /dev/full ] && continue
  run OSTREL_LOG="$bad" --
  check "log $bad: ends with 2, not an abort (got $status)" test $status -eq 2
  check "log $bad: standard error has the message once" said_once "$no_display"
  check "log $bad: standard error says the log was not written" \
    grep -qF "Not written to the message log: File Input/Output error: $bad" "$work/err"
done

# A store that cannot be read is the reported failure, not the display.
run -- /R /I=/proc/self/mem
check "unreadable store ends with 1 (got $status)" test $status -eq 1
check "unreadable store: file and reason are reported" \
  grep -qF "File Input/Output error: /proc/self/mem: Input/output error" "$work/err"
check "unreadable store: no display message" bash -c "! grep -q 'No display' '$work/err'"

# A normal user and an install nobody may write to: the store goes to the
# user's own config folder, which is made private on first use.
if ! command -v setpriv >/dev/null || [ "$(id -u)" -ne 0 ]; then
  echo "setpriv as root is needed for the read-only install checks"
  [ $failures -eq 0 ] && { echo "$passes passed, $failures failed (install checks skipped)"; exit 77; }
  finish
fi
chmod 755 "$work"  # mktemp made it 0700: nobody could not reach anything below
"$cmake" --install "$build" --prefix "$work/prefix" >/dev/null || { echo "install failed"; exit 1; }
chmod -R a-w "$work/prefix"
as_nobody() {  # as_nobody HOME DIR ARGS...: sets $status
  local home=$1 dir=$2; shift 2
  (cd "$dir" && setpriv --reuid=nobody --regid=nogroup --clear-groups \
     env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$home" XDG_CONFIG_HOME= \
     XDG_STATE_HOME= OSTREL_LOG= "$work/prefix/bin/ostrel" "$@" >"$work/out" 2>"$work/err" </dev/null)
  status=$?
}
mkdir -p "$work/nobody"
chown nobody "$work/nobody"
as_nobody "$work/nobody" "$work/nobody" /R /J=x
config="$work/nobody/.config/ostrel"
check "read-only install: a missing job ends with 2 (got $status)" test $status -eq 2
check "read-only install: the job is what is reported" grep -qF "JobName not found." "$work/err"
check "read-only install: no store or display complaint" \
  bash -c "! grep -qE 'Unable to write|No display' '$work/err'"
check "read-only install: the config folder is 0700" test "$(stat -c %a "$config")" = 700
check "read-only install: the store is in it" grep -qF "[Users]" "$config/ostrel.ini"
check "read-only install: the store is 0600" test "$(stat -c %a "$config/ostrel.ini")" = 600
as_nobody "$work/nobody" "$work/nobody" /R /X=/bin/true
check "read-only install: a run ends with 0 (got $status)" test $status -eq 0

# Passwords stay out of core dumps and away from the user's other processes:
# both programs are non-dumpable, which makes their /proc files root's. The
# FTP program here records the owner of the nearest ostrel process's memory.
cat >"$work/probe.sh" <<'PROBE'
#!/bin/sh
p=$PPID
while [ "$p" -gt 1 ]; do
  case "$(cat /proc/$p/comm)" in
    ostrel|ostrel-gui) stat -c %U "/proc/$p/mem" >"$(dirname "$0")/owner"; exit 0 ;;
  esac
  p=$(awk '/^PPid/ {print $2}' "/proc/$p/status")
done
PROBE
chmod 755 "$work/probe.sh"
chown nobody "$work"
as_nobody "$work/nobody" "$work/nobody" /R /X="$work/probe.sh"
check "ostrel is not dumpable" test "$(cat "$work/owner" 2>/dev/null)" = root
rm -f "$work/owner"
# The window's program, offscreen, with the FTP program run directly.
(cd "$work/nobody" && timeout 60 setpriv --reuid=nobody --regid=nogroup --clear-groups \
   env QT_QPA_PLATFORM=offscreen OSTREL_TERMINAL=env XDG_RUNTIME_DIR= HOME="$work/nobody" \
   OSTREL_LOG= "$work/prefix/bin/ostrel-gui" /R /X="$work/probe.sh" >/dev/null 2>&1 </dev/null)
check "ostrel-gui is not dumpable" test "$(cat "$work/owner" 2>/dev/null)" = root

# A store in a folder the user may read but not write: the failure itself,
# with the reason, and status 1.
mkdir -p "$work/shared"
: >"$work/shared/ostrel.ini"
chmod 755 "$work/shared"
chmod 644 "$work/shared/ostrel.ini"
as_nobody "$work/nobody" "$work/shared" /R /X=/bin/true
check "read-only store folder ends with 1 (got $status)" test $status -eq 1
check "read-only store folder: file and reason are reported" \
  grep -qF "Unable to write to $work/shared/ostrel.ini" "$work/err"
check "read-only store folder: the reason is the system's" grep -qF "Permission denied" "$work/err"
check "read-only store folder: no display message" bash -c "! grep -q 'No display' '$work/err'"

finish
