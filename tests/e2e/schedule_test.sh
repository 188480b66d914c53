#!/bin/bash
# ostrel --schedule writes a systemd user timer and service that systemd
# accepts, with no password in them; its ExecStart, unquoted as systemd
# unquotes it and run by hand, uploads the job's file to a real FTP server;
# --schedules lists it, --unschedule removes it, a bad calendar writes
# nothing. This machine has no user manager, the case most servers are in.
adapter=$(realpath "$1")
ostrel=$(realpath "$2")
. "$(dirname "$0")/lib.sh"
words=$(dirname "$(realpath "$0")")/systemd_exec_words.py
have_server || { echo "pyftpdlib is not installed"; exit 77; }

secret=Sch3dSecret41
# A store whose path holds what systemd and the shell would expand or split.
storedir="$work/my stores %h \$HOME \"q\" it's"
mkdir -p "$work/served" "$work/local" "$work/home" "$work/config" "$storedir"
printf 'weekday report\n' >"$work/local/report.txt"
start_server "$work/served" demo "$secret" || exit 1
store="$storedir/ostrel.ini"
{ printf '[Options]\nRunJob=%s\n' "$adapter"
  printf '[Users]\ndemo=1\n[Addr]\nSite=127.0.0.1 %s\n' "$port"
  printf '[FtpUserID]\nSite=demo\n[Password]\nSite=%s\n' "$secret"
  printf '[Scripts]\nUp|UpLoadSite=1\n[Up|UpLoadSite]\nlcd %s=1\nbinary=1\nput report.txt=1\n' \
    "$work/local"
} >"$store"

units="$work/config/systemd/user"
sched() {  # runs ostrel as a person would, with the scratch config folder
  (cd "$storedir" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" \
     XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME= "$ostrel" "$@")
}

# No /I=: the store is chosen as for /R, here the ostrel.ini of the current folder.
out=$(sched --schedule='Mon..Fri 06:30' '/J=Up|UpLoadSite' 2>&1)
check "--schedule exits 0" [ $? -eq 0 ]
timer="$units/ostrel-up-site.timer"
service="$units/ostrel-up-site.service"
check "the timer is written" [ -f "$timer" ]
check "the service is written" [ -f "$service" ]
check "the timer has the calendar" grep -qx 'OnCalendar=Mon..Fri 06:30' "$timer"
check "the timer catches up on missed runs" grep -qx 'Persistent=true' "$timer"
check "without a user manager it says what to run" \
  grep -q 'systemctl --user enable --now ostrel-up-site.timer' <<<"$out"
check "and how to run while logged out" grep -q 'loginctl enable-linger' <<<"$out"
check "no password in either unit" bash -c "! grep -q '$secret' '$timer' '$service'"
if command -v systemd-analyze >/dev/null; then
  verify=$(systemd-analyze verify "$timer" "$service" 2>&1)
  check "systemd-analyze verify accepts both" [ $? -eq 0 -a -z "$verify" ]
  [ -z "$verify" ] || echo "$verify"
fi

mapfile -t argv < <(/usr/bin/python3 "$words" "$service" | /usr/bin/python3 -c \
  'import json,sys; [print(json.loads(l)) for l in sys.stdin]')
check "ExecStart runs this ostrel" [ "${argv[0]}" = "$ostrel" ]
check "with /R" [ "${argv[1]}" = "/R" ]
check "with the store's absolute path" [ "${argv[2]}" = "/I=$store" ]
check "and the job" [ "${argv[3]}" = "/J=Up|UpLoadSite" ]

# Run as systemd would run it: the words as unquoted, a bare environment.
(cd / && env -i HOME="$work/home" PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 \
   timeout 120 "${argv[@]}" </dev/null >"$work/run.out" 2>&1)
status=$?
check "the scheduled command exits 0" [ $status -eq 0 ]
check "and uploads the file" cmp -s "$work/local/report.txt" "$work/served/report.txt"
[ $status -eq 0 ] || { cat "$work/run.out"; cat "$work/home/.local/state/ostrel/ostrel.log" 2>/dev/null; }

list=$(sched --schedules)
check "--schedules lists it" grep -q '^ostrel-up-site ' <<<"$list"
check "with its calendar" grep -q 'calendar: Mon..Fri 06:30' <<<"$list"
check "and its store" grep -qF "store:    $store" <<<"$list"
check "and the run just made" grep -q 'last run: ok' <<<"$list"

before=$(ls -A "$units")
out=$(sched --schedule='Mon..Fry 06:30' '/J=Up|UpLoadSite' 2>&1)
check "a bad calendar exits 2" [ $? -eq 2 ]
check "saying why" grep -q 'Mon..Fry' <<<"$out"
check "and writes nothing" [ "$(ls -A "$units")" = "$before" ]
out=$(sched --schedule=daily '/J=Up|UpLoadSite' "/P=$secret" 2>&1)
check "/P= is refused with exit 2" [ $? -eq 2 ]
check "pointing at --password-file" grep -q -- '--password-file' <<<"$out"
check "and writes nothing either" [ "$(ls -A "$units")" = "$before" ]

sched --unschedule=nothing-here >/dev/null 2>&1
check "an unknown name exits 2" [ $? -eq 2 ]
sched --unschedule=ostrel-up-site >/dev/null
check "--unschedule exits 0" [ $? -eq 0 ]
check "and removes both files" [ ! -e "$timer" -a ! -e "$service" ]
check "the list is empty again" grep -qx 'No schedules.' <<<"$(sched --schedules)"
finish
