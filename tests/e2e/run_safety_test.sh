#!/usr/bin/env bash
# What a run leaves behind and how long it may last, with ostrel started as a
# scheduler starts it against a real FTP server on 127.0.0.1, through
# ostrel-ftp and the real client: runs at the same time each run their own
# script, in the user's own script folder and never beside the program; a
# pinned script is not shared; a script that cannot be written whole is
# never run; SIGTERM, SIGINT, SIGHUP and SIGKILL leave no client, and no
# script once the next start is through; a run past its time-out is ended
# with status 3, and a time-out that is not a whole number of seconds keeps
# the run from starting. Nothing here orders events by sleeping: each step
# waits, up to a deadline, for what it needs to see.
set -u
built=$(realpath "$1")
adapter=$(realpath "$2")
gui=$(dirname "$built")/ostrel-gui
. "$(dirname "$0")/lib.sh"
have_server || { echo "python3-pyftpdlib is not installed"; exit 1; }
command -v tnftp >/dev/null || { echo "tnftp is not installed"; exit 1; }

# A program folder of our own that the user may write: the default script
# must still not land in it.
mkdir -p "$work/bin" "$work/server"
cp "$built" "$work/bin/ostrel"
ostrel="$work/bin/ostrel"
start_server "$work/server" demo 'se cret' || exit 1

# The local command of the Hang job sleeps for a length of its case's own
# ("sleep 41.1nn"), which marks that case's processes.
cases=100
hang_pids() { pgrep -f "sleep 41\.${1:-[1-9][0-9][0-9]}" || true; }
cleanup_hangs() { for p in $(hang_pids "${1:-}"); do kill -9 "$p" 2>/dev/null; done; }
trap 'cleanup_hangs; cleanup' EXIT

# new_case NAME [OPTION-LINES] [ALIAS-LINES]: its own store, files, log and
# script folder ($XDG_RUNTIME_DIR/ostrel); sets $hang_id for its Hang job.
new_case() {
  case_dir="$work/$1"
  cases=$((cases + 1)); hang_id=$cases
  mkdir -p "$case_dir/out" "$case_dir/home"
  runtime="$case_dir/runtime"
  scripts="$runtime/ostrel"
  printf 'one %s\n' "$1" >"$case_dir/out/one.txt"
  printf 'two %s\n' "$1" >"$case_dir/out/two.txt"
  cat >"$case_dir/ostrel.ini" <<STORE
[Options]
RunJob=$adapter
${2:-}
[Users]
demo=1
[Addr]
One=127.0.0.1 $port
Two=localhost $port
[FtpUserID]
One=demo
Two=demo
[Password]
One=se cret
Two=se cret
[Scripts]
Send|UpLoadOne=1
Send|UpLoadTwo=1
Hang|UpLoadOne=1
[Send|UpLoadOne]
lcd $case_dir/out=1
put one.txt $1-one.txt=1
[Send|UpLoadTwo]
lcd $case_dir/out=1
put two.txt $1-two.txt=1
[Hang|UpLoadOne]
lcd $case_dir/out=1
put one.txt $1-hang.txt=1
! sleep 41.$hang_id=1
[Alias]
${3:-}
STORE
}

# ostrel_env COMMAND...: runs COMMAND in this case's environment, without a display.
ostrel_env() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$case_dir/home" XDG_CONFIG_HOME= \
    XDG_STATE_HOME= XDG_RUNTIME_DIR="$runtime" OSTREL_LOG="$case_dir/ostrel.log" "$@"
}
run_ostrel() {
  (cd "$case_dir" && ostrel_env timeout 120 "$ostrel" "$@" </dev/null >"$case_dir/out.txt" \
     2>"$case_dir/err.txt")
  status=$?
}
# start_ostrel ARGS...: in the background, as its own process; sets $pid.
start_ostrel() {
  (cd "$case_dir" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
     HOME="$case_dir/home" XDG_CONFIG_HOME= XDG_STATE_HOME= XDG_RUNTIME_DIR="$runtime" \
     OSTREL_LOG="$case_dir/ostrel.log" "$ostrel" "$@" </dev/null >"$case_dir/out.txt" \
     2>"$case_dir/err.txt") &
  pid=$!
}
log_has() { grep -qF -- "$1" "$case_dir/ostrel.log" 2>/dev/null; }
# at_hang: the Hang job of this case has sent its file and its client runs
# the local command, which holds it until it is stopped.
hang_running() { [ -n "$(hang_pids "$hang_id")" ]; }
at_hang() {
  wait_until 20 hang_running ||
    { echo "the Hang job of $case_dir did not reach its local command"; return 1; }
}
# hang_or_ended PID: this case's local command runs, or ostrel PID has ended.
hang_or_ended() { [ -n "$(hang_pids "$hang_id")" ] || ! kill -0 "$1" 2>/dev/null; }
# gone_within SECONDS PID...: none of them is alive by then.
gone_within() {
  local limit=$1; shift
  for _ in $(seq $((limit * 10))); do
    local alive=0
    for p in "$@"; do [ -d "/proc/$p" ] && [ "$(awk '{print $3}' "/proc/$p/stat" 2>/dev/null)" != Z ] && alive=1; done
    [ $alive -eq 0 ] && return 0
    sleep 0.1
  done
  return 1
}
children_of() { pgrep -P "$1" || true; }
scripts_in() { find "$1" -maxdepth 1 \( -name '*.spt' -o -name '*.@NW' \) 2>/dev/null | wc -l; }
mode_of() { stat -c %a "$1"; }

# Two runs of one store, started together, each on another job and address:
# each client must run its own script.
new_case pairs ""
pairs=40 good=0
for n in $(seq $pairs); do
  rm -f "$work/server/pairs-one.txt" "$work/server/pairs-two.txt"
  (cd "$case_dir" && ostrel_env "$ostrel" /R "/I=$case_dir/ostrel.ini" "/J=Send|UpLoadOne" \
     </dev/null >"$case_dir/a.txt" 2>&1; echo $? >"$case_dir/a.status") &
  a=$!
  (cd "$case_dir" && ostrel_env "$ostrel" /R "/I=$case_dir/ostrel.ini" "/J=Send|UpLoadTwo" \
     </dev/null >"$case_dir/b.txt" 2>&1; echo $? >"$case_dir/b.status") &
  wait $a $!
  if [ "$(cat "$case_dir/a.status")" = 0 ] && [ "$(cat "$case_dir/b.status")" = 0 ] &&
     cmp -s "$case_dir/out/one.txt" "$work/server/pairs-one.txt" &&
     cmp -s "$case_dir/out/two.txt" "$work/server/pairs-two.txt"; then
    good=$((good + 1))
  else
    echo "pair $n: statuses $(cat "$case_dir/a.status") $(cat "$case_dir/b.status")"
    ls "$work/server"
  fi
done
echo "tight pairs: $good of $pairs ran each its own script"
check "every run of $pairs tight pairs ran its own script ($good did)" test $good -eq $pairs
check "the pairs leave no script behind" test "$(scripts_in "$scripts")" -eq 0
check "the pairs leave no run record behind" test -z "$(find "$runtime" -name '*.lock')"
check "the pairs wrote nothing beside the program" test "$(ls "$work/bin")" = ostrel
check "the user's script folder is theirs only (mode $(mode_of "$scripts"))" \
  test "$(mode_of "$scripts")" = 700
check "the store names the script without a folder" \
  grep -qx "ScriptFile=ostrel.spt" "$case_dir/ostrel.ini"

# A pinned script is the first run's while it lasts: the second is refused.
new_case pinned "" "ScriptFile=$work/pinned/job.spt"
start_ostrel /R "/J=Hang|UpLoadOne"
first=$pid
at_hang
run_ostrel /R "/J=Send|UpLoadTwo"
check "a second run on a pinned script exits 1 (got $status)" test $status -eq 1
check "the refusal says why" log_has "is in use by another run (process $first)"
check "the refused run sent nothing" test ! -e "$work/server/pinned-two.txt"
check "the first run's script is its own" grep -qx "put one.txt pinned-hang.txt" "$case_dir/job.spt"
kill -TERM "$first"; wait "$first"

# A script that cannot be written whole is never run (files past 2 KiB
# cannot be written, as on a full disk; the store is smaller).
long=$(printf 'x%.0s' $(seq 150))
new_case full "" "ScriptFile=$work/full/job.spt
Long=$long"
for i in $(seq 20); do sed -i "/^put two.txt/i ls <Long>$i=1" "$case_dir/ostrel.ini"; done
(trap '' XFSZ; ulimit -f 2; cd "$case_dir" && ostrel_env "$ostrel" /R "/J=Send|UpLoadTwo" \
   </dev/null >"$case_dir/out.txt" 2>"$case_dir/err.txt")
status=$?
check "a script that could not be written exits 1 (got $status)" test $status -eq 1
check "the write error is logged" log_has "File Input/Output error"
check "no client ran the partial script" test ! -e "$work/server/full-two.txt"
check "the partial script is wiped" test ! -e "$case_dir/job.spt"

# Where the default script goes: $XDG_RUNTIME_DIR/ostrel, else
# ~/.local/state/ostrel, made for the user alone; never the program's
# folder, which this user may write.
for where in runtime state; do
  new_case "folder-$where"
  [ $where = state ] && runtime=
  start_ostrel /R "/J=Hang|UpLoadOne"
  at_hang
  [ $where = runtime ] && folder="$case_dir/runtime/ostrel" || folder="$case_dir/home/.local/state/ostrel"
  check "the run's script is in the $where folder" test "$(scripts_in "$folder")" -eq 1
  check "the $where folder is the user's alone (mode $(mode_of "$folder"))" \
    test "$(mode_of "$folder")" = 700
  check "no script beside the program ($where)" test "$(ls "$work/bin")" = ostrel
  kill -TERM "$pid"; wait "$pid"
done

# Stop signals, one row each: the signal, and whether ostrel can catch it.
# A caught one ends the client and its whole session and wipes the script.
# SIGKILL cannot be caught: the FTP program goes with ostrel, and the script
# left behind is wiped by the next start, whatever that start then does
# (here a run of a job that does not exist). ostrel exits with 128 + the
# signal either way.
signals=(
  "TERM|caught"
  "INT|caught"
  "HUP|caught"
  "KILL|uncatchable"
)
for row in "${signals[@]}"; do
  IFS='|' read -r sig how <<<"$row"
  for kind in pinned own; do
    name="stop-$sig-$kind"
    [ $kind = pinned ] && alias_line="ScriptFile=$work/$name/job.spt" || alias_line=
    new_case "$name" "" "$alias_line"
    start_ostrel /R "/J=Hang|UpLoadOne"
    at_hang
    adapter_pid=$(children_of "$pid")
    hangs=$(hang_pids "$hang_id")
    before=$(scripts_in "$scripts")
    kill -"$sig" "$pid"
    wait "$pid" 2>/dev/null; status=$?
    code=$((128 + $(kill -l "$sig")))
    check "SIG$sig ($kind script) exits $code (got $status)" test $status -eq $code
    [ $kind = own ] && check "SIG$sig: the run's own script was in the user's folder (found $before)" \
      test "$before" -eq 1
    if [ $how = uncatchable ]; then
      check "SIG$sig ($kind script): the FTP program does not outlive ostrel" \
        gone_within 20 $adapter_pid
      [ $kind = pinned ] && left="$case_dir/job.spt" || left=$(find "$scripts" -name 'ostrel-*.spt')
      check "SIG$sig ($kind script) leaves the script for the next start" test -n "$left" -a -e "$left"
      cleanup_hangs "$hang_id"
      run_ostrel /R "/J=NoSuchJob"
      check "the next start after SIG$sig ($kind script), a run of no job, is refused (got $status)" \
        test $status -eq 2
      check "the next start after SIG$sig ($kind script) wiped what the killed run left" \
        test ! -e "$left"
    else
      check "SIG$sig ($kind script) ends the adapter, client and local command" \
        gone_within 20 $adapter_pid $hangs
    fi
    check "SIG$sig ($kind script) leaves no script" \
      test "$(scripts_in "$case_dir")" -eq 0 -a "$(scripts_in "$scripts")" -eq 0
  done
done

# Every start wipes what killed runs left, whatever it then does: one that
# is refused for want of a display, one with a parameter it rejects, and
# the window (offscreen), which waits for the person and is ended here once
# the script is gone. Even a start refused before it reads the store (a bad
# --timeout) wipes the user's own script folder.
for how in no-display bad-parameter window bad-timeout; do
  for kind in pinned own; do
    [ $how = bad-timeout ] && [ $kind = pinned ] && continue
    name="start-$how-$kind"
    [ $kind = pinned ] && alias_line="ScriptFile=$work/$name/job.spt" || alias_line=
    new_case "$name" "" "$alias_line"
    start_ostrel /R "/J=Hang|UpLoadOne"
    at_hang
    kill -KILL "$pid"; wait "$pid" 2>/dev/null
    cleanup_hangs "$hang_id"
    [ $kind = pinned ] && left="$case_dir/job.spt" || left=$(find "$scripts" -name 'ostrel-*.spt')
    check "$how ($kind): the killed run left its script" test -n "$left" -a -e "$left"
    case $how in
      no-display)
        run_ostrel
        check "a start without a display exits 2 (got $status)" test $status -eq 2 ;;
      bad-parameter)
        run_ostrel /Q
        check "a start with a rejected parameter exits 2 (got $status)" test $status -eq 2 ;;
      bad-timeout)
        run_ostrel --timeout=abc /R "/J=Send|UpLoadOne"
        check "a start with a bad --timeout exits 2 (got $status)" test $status -eq 2 ;;
      window)
        (cd "$case_dir" && exec env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
           HOME="$case_dir/home" XDG_CONFIG_HOME= XDG_STATE_HOME= XDG_RUNTIME_DIR="$runtime" \
           "$gui" "/I=$case_dir/ostrel.ini" </dev/null >"$case_dir/out.txt" 2>&1) &
        window=$!
        wait_until 20 test ! -e "$left"
        kill -TERM "$window"; wait "$window" 2>/dev/null ;;
    esac
    check "$how ($kind): the start wiped what the killed run left" test ! -e "$left"
  done
done

# A hung client is ended once the run's time is up: by the store's option,
# or by --timeout for one run.
for how in option flag; do
  name="timeout-$how"
  [ $how = option ] && option_line="RunTimeOut=2" || option_line=
  new_case "$name" "$option_line" "ScriptFile=$work/$name/job.spt"
  [ $how = option ] && args=() || args=(--timeout=2)
  started=$(date +%s)
  start_ostrel "${args[@]}" /R "/J=Hang|UpLoadOne"
  # The time-out may end the run before the local command shows: either will do.
  wait_until 20 hang_or_ended "$pid"
  adapter_pid=$(children_of "$pid")
  hangs=$(hang_pids "$hang_id")
  wait "$pid"; status=$?
  took=$(($(date +%s) - started))
  check "a run past its time-out ($how) exits 3 (got $status)" test $status -eq 3
  # Well before the local command's own 41 s, however busy the machine.
  check "a run past its time-out ($how) ends long before its work would (took $took s)" \
    test $took -lt 30
  check "the time-out ($how) is logged" log_has "did not end within 2 seconds"
  check "the time-out ($how) ends the client" gone_within 20 $adapter_pid $hangs
  check "the time-out ($how) wipes the script" test ! -e "$case_dir/job.spt"
done

# A time-out that is no whole number of seconds would mean no limit at all:
# --timeout refuses it (exit 2), and a stored one keeps the run from
# starting (exit 1, said in the log), with nothing sent.
for bad in 2s 2.5 -1 abc; do
  new_case "timeout-bad-$bad" "RunTimeOut=$bad"
  run_ostrel /R "/J=Send|UpLoadOne"
  check "a stored RunTimeOut=$bad exits 1 (got $status)" test $status -eq 1
  check "a stored RunTimeOut=$bad is reported" log_has "\"$bad\" ([Options] RunTimeOut) is not a whole number of seconds"
  check "a stored RunTimeOut=$bad sends nothing" test ! -e "$work/server/timeout-bad-$bad-one.txt"
  check "a stored RunTimeOut=$bad leaves no script" test "$(scripts_in "$scripts")" -eq 0
  sed -i "/^RunTimeOut=/d" "$case_dir/ostrel.ini"
  run_ostrel "--timeout=$bad" /R "/J=Send|UpLoadOne"
  check "--timeout=$bad exits 2 (got $status)" test $status -eq 2
  check "--timeout=$bad says why" grep -q "whole number of seconds" "$case_dir/err.txt"
  check "--timeout=$bad sends nothing" test ! -e "$work/server/timeout-bad-$bad-one.txt"
done
# The flag stands for the stored value for one run.
new_case timeout-flag-wins "RunTimeOut=2s"
run_ostrel --timeout=60 /R "/J=Send|UpLoadOne"
check "--timeout replaces a bad stored value for its run (got $status)" test $status -eq 0

# A time-out that is not reached changes nothing.
new_case timeout-unused "RunTimeOut=60"
run_ostrel /R "/J=Send|UpLoadOne"
check "a run within its time-out exits 0 (got $status)" test $status -eq 0
check "a run within its time-out sent its file" test -e "$work/server/timeout-unused-one.txt"

# /I= naming a FIFO is refused before it is opened: the start does not hang.
new_case fifo ""
mkfifo "$case_dir/store.fifo"
run_ostrel /R "/I=$case_dir/store.fifo" "/J=Send|UpLoadOne"
check "/I= naming a FIFO exits 1 at once (got $status)" test $status -eq 1
check "/I= naming a FIFO says why" log_has "store.fifo is not a regular file"

finish
