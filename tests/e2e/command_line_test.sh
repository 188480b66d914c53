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

# An unknown argument is named as it was typed; a line break in a value is
# refused before it can become a script line of its own.
(cd "$work/cwd" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" OSTREL_LOG="$work/args.log" \
   "$ostrel" --bogus >/dev/null 2>"$work/err")
status=$?
check "--bogus ends with 2 (got $status)" test $status -eq 2
check "--bogus is named as typed" grep -qF 'Invalid parameter "--bogus" passed.' "$work/err"
# An FTP program that carries out the script's "!touch" lines, as a real
# client would; the sample job's own "!" lines are left alone.
cat >"$work/bang-ftp" <<'FTP'
#!/bin/sh
for a; do case $a in -s:*) script=${a#-s:} ;; esac; done
sed -n 's/^!\(touch .*\)$/\1/p' "$script" | sh
FTP
chmod +x "$work/bang-ftp"
for value in "/P=pw"$'\n'"!touch $work/injected" "/<Ext>=txt"$'\r'"!touch $work/injected"; do
  (cd "$work/cwd" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" \
     OSTREL_LOG="$work/args.log" "$ostrel" /R /X="$work/bang-ftp" "$value" >/dev/null 2>"$work/err")
  status=$?
  key=${value%%=*}
  check "a line break in $key ends with 2 (got $status)" test $status -eq 2
  check "a line break in $key is an invalid parameter" \
    grep -qF "Invalid parameter \"${key#/}\" passed." "$work/err"
  check "a line break in $key runs nothing" test ! -e "$work/injected"
done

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
