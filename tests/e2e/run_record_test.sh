#!/bin/bash
# Every unattended run leaves one whole JSON line in runs.jsonl and its
# output beside it, with no password anywhere; "ostrel --history" lists the
# runs; twenty runs that end together leave twenty whole lines; a failed run
# raises one desktop notification when a session bus is there, and nothing
# changes when none is.
adapter=$(realpath "$1")
ostrel=$(realpath "$2")
. "$(dirname "$0")/lib.sh"
have_server || { echo "pyftpdlib is not installed"; exit 77; }
command -v tnftp >/dev/null || { echo "tnftp is not installed"; exit 77; }

secret=Zq7secret9
mkdir -p "$work/served" "$work/local" "$work/home"
printf 'report\n' >"$work/local/report.txt"
start_server "$work/served" demo "$secret" || exit 1
state="$work/home/.local/state/ostrel"

write_store() {  # write_store PASSWORD [OPTIONS]
  { printf '[Options]\nRunJob=%s\n%s\n' "$adapter" "${2:-}"
    printf '[Users]\ndemo=1\n[Addr]\nSite=127.0.0.1 %s\n' "$port"
    printf '[FtpUserID]\nSite=demo\n[Password]\nSite=%s\n' "$1"
    printf '[Scripts]\nSend|UpLoadSite=1\n[Send|UpLoadSite]\nlcd %s=1\nbinary=1\nput report.txt=1\n' \
      "$work/local"
  } >"$work/ostrel.ini"
}
record() {  # record N FIELD: the field of the Nth line of runs.jsonl, as JSON
  /usr/bin/python3 -c 'import json,sys; print(json.dumps(json.loads(open(sys.argv[1]).read().splitlines()[int(sys.argv[2])])[sys.argv[3]]))' \
    "$state/runs.jsonl" "$1" "$2"
}

write_store "$secret"
run_send tnftp
check "a clean run exits 0" [ $? -eq 0 ]
write_store Wr0ngPass77
run_send tnftp
check "a refused login exits 3" [ $? -eq 3 ]

check "two records" [ "$(wc -l <"$state/runs.jsonl")" -eq 2 ]
check "the clean run is ok" [ "$(record 0 outcome)" = '"ok"' ]
check "the clean run's exit status" [ "$(record 0 exit_status)" = 0 ]
check "the refused one failed with exit status 3" \
  [ "$(record 1 outcome)" = '"failed"' -a "$(record 1 exit_status)" = 3 ]
transfers0=$(record 0 transfers)
check "the clean run lists the file and its bytes" \
  grep -q '"file": "report.txt", "direction": "upload", "bytes": 7' <<<"$transfers0"
check "the refused one moved nothing" [ "$(record 1 transfers)" = '[]' ]
check "its reason names the login" grep -q login <<<"$(record 1 reason)"
check "the FTP ID, jobs and direction" \
  [ "$(record 0 ftp_id)" = '"Site"' -a "$(record 0 jobs)" = '["Send"]' -a "$(record 0 direction)" = '"upload"' ]
output0=$(record 0 output | tr -d '"')
check "the clean run's output is kept" [ -f "$output0" ]
check "it holds what the client said" grep -q "226" "$output0"
check "the output is private" [ "$(stat -c %a "$output0")" = 600 ]
check "the refused run's output says why" grep -qi "login" "$(record 1 output | tr -d '"')"
no_password() { ! grep -rqE "$secret|Wr0ngPass77" "$state"; }
check "no password under the state folder" no_password
check "the folder is private" [ "$(stat -c %a "$state")" = 700 ]
check "the log is private" [ "$(stat -c %a "$state/runs.jsonl")" = 600 ]

history=$(HOME="$work/home" XDG_STATE_HOME= "$ostrel" --history)
check "--history lists both runs" [ "$(grep -c '  Site  Send  ' <<<"$history")" -eq 2 ]
check "--history says which failed" grep -q '  failed  ' <<<"$history"
json=$(HOME="$work/home" XDG_STATE_HOME= "$ostrel" --history=1 --json)
check "--history --json prints the stored line" [ "$json" = "$(tail -1 "$state/runs.jsonl")" ]

# Twenty TestOnly runs at once: each record is one whole line.
write_store "$secret" TestOnly=1
pids=()
for i in $(seq 20); do
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_STATE_HOME= \
     OSTREL_LOG="$work/ostrel.log" "$ostrel" /R "/J=Send|UpLoadSite" </dev/null >/dev/null 2>&1) &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done
check "twenty more whole lines" [ "$(grep -c '"outcome":"test"' "$state/runs.jsonl")" -eq 20 ]
check "every line is a record" /usr/bin/python3 -c '
import json, sys
for line in open(sys.argv[1]): json.loads(line)["ftp_id"]' "$state/runs.jsonl"

# A failed unattended run with a notification service on a private bus.
write_store Wr0ngPass77
if command -v dbus-run-session >/dev/null && /usr/bin/python3 -c 'import dbus, gi' 2>/dev/null; then
  notes="$work/notes" ready="$work/ready"
  export adapter ostrel work notes ready
  dbus-run-session -- bash -c '
    . "$0"
    /usr/bin/python3 "$(dirname "$0")/notification_service.py" "$notes" "$ready" &
    svc=$!
    for _ in $(seq 300); do [ -e "$ready" ] && break; sleep 0.1; done
    run_send tnftp; echo $? >"$work/bus_status"
    kill $svc' "$(dirname "$0")/run_send.sh" 2>>"$work/bus.err"
  check "with a bus the run still exits 3" [ "$(cat "$work/bus_status")" = 3 ]
  check "exactly one notification" [ "$(wc -l <"$notes" 2>/dev/null)" = 1 ]
  check "critical, naming the job and the FTP ID" grep -q '^2|.*Send.*Site' "$notes"
  write_store Wr0ngPass77 NotifyOnFailure=0
  rm -f "$notes" "$ready"
  dbus-run-session -- bash -c '
    . "$0"
    /usr/bin/python3 "$(dirname "$0")/notification_service.py" "$notes" "$ready" &
    svc=$!
    for _ in $(seq 300); do [ -e "$ready" ] && break; sleep 0.1; done
    run_send tnftp
    kill $svc' "$(dirname "$0")/run_send.sh" 2>>"$work/bus.err"
  check "NotifyOnFailure=0 raises none" [ ! -s "$notes" ]
  write_store Wr0ngPass77
fi
(unset DBUS_SESSION_BUS_ADDRESS; XDG_RUNTIME_DIR=/nonexistent run_send tnftp)
check "without a bus the run exits 3 all the same" [ $? -eq 3 ]

finish
