#!/usr/bin/env bash
# The program as a shell or a scheduler starts it: --version, --help, and a
# start without a display, which fills the store and refuses to wait for a
# person that is not there.
set -u
ostrel=$(realpath "$1")
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/fake_display.sh"

out=$("$ostrel" --version); status=$?
check "--version exits 0" test $status -eq 0
check "--version names the program" grep -q '^Ostrel [0-9]' <<<"$out"

out=$("$ostrel" --help); status=$?
check "--help exits 0" test $status -eq 0
check "--help lists /R" grep -q '/R  Run immediate' <<<"$out"

mkdir -p "$work/cwd" "$work/home"
: >"$work/cwd/ostrel.ini"
(cd "$work/cwd" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" \
   XDG_CONFIG_HOME= XDG_STATE_HOME= OSTREL_LOG= "$ostrel" >"$work/out" 2>"$work/err")
status=$?
store="$work/cwd/ostrel.ini"
log="$work/home/.local/state/ostrel/ostrel.log"
check "no display ends with status 2 (got $status)" test $status -eq 2
for line in "[Users]" "New User ID=1" "anonymous=0" "guest=0" \
            "-s:<ScriptFile>=1" "AutoExit=0" "DeleteScript=1" "AllowEmptyOpenClose=0" \
            "Open0=open <Addr>" "Open1=<UserID>" "Open2=<Password>" "Close0=! pause" \
            "Close1=quit" "ScriptFile=" "RunJob="; do
  check "store holds '$line'" grep -qF -- "$line" "$store"
done
check "the store does not name itself (UseIni)" bash -c "! grep -q '^UseIni=' '$store'"
check "log holds the no-display entry" \
  grep -qF "No display: only unattended runs (/R) can run without a display." "$log"
check "standard error holds the no-display entry" \
  grep -qF "No display: only unattended runs (/R) can run without a display." "$work/err"

# With a display the window's program next to ostrel takes over; without it,
# a clear message and status 2 rather than a hang.
mkdir -p "$work/alone"
cp "$ostrel" "$work/alone/ostrel"
start_fake_display
(cd "$work/alone" && env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$fake_display" \
   HOME="$work/home" ./ostrel >"$work/alone/out" 2>"$work/alone/err")
status=$?
stop_fake_display
check "ostrel without ostrel-gui ends with status 2 (got $status)" test $status -eq 2
check "ostrel without ostrel-gui says so" grep -qF "cannot start $work/alone/ostrel-gui" "$work/alone/err"

finish
