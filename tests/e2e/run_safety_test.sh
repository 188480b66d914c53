#!/usr/bin/env bash
# What a run leaves behind and how long it may last, with ostrel started as a
# scheduler starts it against a real FTP server on 127.0.0.1, through
# ostrel-ftp and the real client: runs at the same time each run their own
# script; a pinned script is not shared; a script that cannot be written
# whole is never run; SIGTERM, SIGINT, SIGHUP and SIGKILL leave neither a
# script nor a client; a run past its time-out is ended with status 3.
set -u
built=$(realpath "$1")
adapter=$(realpath "$2")
. "$(dirname "$0")/lib.sh"
have_server || { echo "python3-pyftpdlib is not installed"; exit 1; }
command -v tnftp >/dev/null || { echo "tnftp is not installed"; exit 1; }

# A program folder of our own, so that the default script lands in it.
mkdir -p "$work/bin" "$work/server"
cp "$built" "$work/bin/ostrel"
ostrel="$work/bin/ostrel"
start_server "$work/server" demo 'se cret' || exit 1

# Local commands that sleep for these odd lengths mark this test's processes.
hang='sleep 41.7'
hang_pids() { pgrep -f "$hang" || true; }
cleanup_hangs() { for p in $(hang_pids); do kill -9 "$p" 2>/dev/null; done; }
trap 'cleanup_hangs; cleanup' EXIT

# new_case NAME [OPTION-LINES] [ALIAS-LINES]: its own store, files and log.
new_case() {
  case_dir="$work/$1"
  mkdir -p "$case_dir/out" "$case_dir/home"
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
! $hang=1
[Alias]
${3:-}
STORE
}

# ostrel_env COMMAND...: runs COMMAND in this case's environment, without a display.
ostrel_env() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$case_dir/home" XDG_CONFIG_HOME= \
    XDG_STATE_HOME= OSTREL_LOG="$case_dir/ostrel.log" "$@"
}
run_ostrel() {
  (cd "$case_dir" && ostrel_env timeout 120 "$ostrel" "$@" </dev/null >"$case_dir/out.txt" \
     2>"$case_dir/err.txt")
  status=$?
}
# start_ostrel ARGS...: in the background, as its own process; sets $pid.
start_ostrel() {
  (cd "$case_dir" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
     HOME="$case_dir/home" XDG_CONFIG_HOME= XDG_STATE_HOME= OSTREL_LOG="$case_dir/ostrel.log" \
     "$ostrel" "$@" </dev/null >"$case_dir/out.txt" 2>"$case_dir/err.txt") &
  pid=$!
}
log_has() { grep -qF -- "$1" "$case_dir/ostrel.log" 2>/dev/null; }
# wait_for FILE: up to 20 s.
wait_for() { for _ in $(seq 200); do [ -e "$1" ] && return 0; sleep 0.1; done; return 1; }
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
scripts_in() { find "$1" -maxdepth 1 \( -name '*.spt' -o -name '*.@NW' \) | wc -l; }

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
check "the pairs leave no script behind" test "$(scripts_in "$work/bin")" -eq 0
check "the pairs leave no run record behind" test -z "$(find "$work/bin" -name '*.lock')"

# A pinned script is the first run's while it lasts: the second is refused.
new_case pinned "" "ScriptFile=$work/pinned/job.spt"
start_ostrel /R "/J=Hang|UpLoadOne"
first=$pid
wait_for "$work/server/pinned-hang.txt"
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

# Stop signals: the client and its whole session end, the script goes, and
# ostrel exits with 128 + the signal.
for sig in TERM INT HUP; do
  for kind in pinned own; do
    name="stop-$sig-$kind"
    [ $kind = pinned ] && alias_line="ScriptFile=$work/$name/job.spt" || alias_line=
    new_case "$name" "" "$alias_line"
    start_ostrel /R "/J=Hang|UpLoadOne"
    wait_for "$work/server/$name-hang.txt"
    sleep 0.5
    adapter_pid=$(children_of "$pid")
    hangs=$(hang_pids)
    before=$(scripts_in "$work/bin")
    kill -"$sig" "$pid"
    wait "$pid"; status=$?
    code=$((128 + $(kill -l "$sig")))
    check "SIG$sig ($kind script) exits $code (got $status)" test $status -eq $code
    check "SIG$sig ($kind script) ends the adapter, client and local command" \
      gone_within 3 $adapter_pid $hangs
    check "SIG$sig ($kind script) leaves no script" \
      test "$(scripts_in "$case_dir")" -eq 0 -a "$(scripts_in "$work/bin")" -eq 0
    [ $kind = own ] && check "SIG$sig: the run's own script was beside the default (found $before)" \
      test "$before" -eq 1
  done
done

# SIGKILL cannot be caught: the FTP program goes with ostrel, and the next
# run wipes the script that was left.
for kind in pinned own; do
  name="kill-$kind"
  [ $kind = pinned ] && alias_line="ScriptFile=$work/$name/job.spt" || alias_line=
  new_case "$name" "" "$alias_line"
  start_ostrel /R "/J=Hang|UpLoadOne"
  wait_for "$work/server/$name-hang.txt"
  sleep 0.5
  adapter_pid=$(children_of "$pid")
  kill -KILL "$pid"; wait "$pid" 2>/dev/null
  check "SIGKILL ($kind script): the FTP program does not outlive ostrel" gone_within 2 $adapter_pid
  [ $kind = pinned ] && left="$case_dir/job.spt" || left=$(find "$work/bin" -name 'ostrel-*.spt')
  check "SIGKILL ($kind script) leaves the script for the next run" test -n "$left" -a -e "$left"
  cleanup_hangs
  run_ostrel /R "/J=Send|UpLoadTwo"
  check "the next run ($kind script) exits 0 (got $status)" test $status -eq 0
  check "the next run ($kind script) wiped what the killed run left" test ! -e "$left"
  check "no script is left ($kind script)" \
    test "$(scripts_in "$case_dir")" -eq 0 -a "$(scripts_in "$work/bin")" -eq 0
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
  wait_for "$work/server/$name-hang.txt"
  sleep 0.5
  adapter_pid=$(children_of "$pid")
  hangs=$(hang_pids)
  wait "$pid"; status=$?
  took=$(($(date +%s) - started))
  check "a run past its time-out ($how) exits 3 (got $status)" test $status -eq 3
  check "a run past its time-out ($how) ends within 6 s (took $took)" test $took -le 6
  check "the time-out ($how) is logged" log_has "did not end within 2 seconds"
  check "the time-out ($how) ends the client" gone_within 3 $adapter_pid $hangs
  check "the time-out ($how) wipes the script" test ! -e "$case_dir/job.spt"
done
new_case timeout-bad ""
run_ostrel --timeout=soon /R "/J=Send|UpLoadOne"
check "a bad --timeout exits 2 (got $status)" test $status -eq 2
check "a bad --timeout says why" grep -q "whole number of seconds" "$case_dir/err.txt"

# A time-out that is not reached changes nothing.
new_case timeout-unused "RunTimeOut=60"
run_ostrel /R "/J=Send|UpLoadOne"
check "a run within its time-out exits 0 (got $status)" test $status -eq 0

finish
