#!/usr/bin/env bash
# Stored jobs run as a scheduler runs them: "ostrel /R /J=..." started on its
# own, without a display, on a store in a temporary folder, against a real
# FTP server on 127.0.0.1, through ostrel-ftp and the real client.
set -u
ostrel=$(realpath "$1")
adapter=$(realpath "$2")
. "$(dirname "$0")/lib.sh"
have_server || { echo "python3-pyftpdlib is not installed"; exit 1; }
command -v tnftp >/dev/null || { echo "tnftp is not installed"; exit 1; }

mkdir -p "$work/server"
start_server "$work/server" demo 'se cret' || exit 1

# new_case NAME [OPTION-LINES]: a folder with its own store, local files and log.
new_case() {
  case_dir="$work/$1"
  mkdir -p "$case_dir/out" "$case_dir/in" "$case_dir/home"
  printf 'report %s\n' "$1" >"$case_dir/out/report-$1.txt"
  cat >"$case_dir/ostrel.ini" <<STORE
[Options]
RunJob=$adapter
$2
[Users]
demo=1
[Addr]
Local=127.0.0.1 $port
[FtpUserID]
Local=demo
[Password]
Local=se cret
[Scripts]
Send|UpLoadLocal=1
Fetch|DownLoadLocal=1
Ask|DownLoadLocal=0
[Send|UpLoadLocal]
lcd $case_dir/out=1
put report-$1.txt=1
! echo local command ran > marker.txt=1
[Fetch|DownLoadLocal]
lcd $case_dir/in=1
get data.txt=1
[Ask|DownLoadLocal]
lcd $case_dir/in=1
get <:Which file?>=1
[Alias]
ScriptFile=$case_dir/job.spt
STORE
}

# run_ostrel ARGS...: as cron starts it; sets $status, output in out.txt and err.txt.
run_ostrel() {
  (cd "$case_dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$case_dir/home" \
     XDG_CONFIG_HOME= XDG_STATE_HOME= OSTREL_LOG="$case_dir/ostrel.log" \
     timeout 120 "$ostrel" "$@" </dev/null >"$case_dir/out.txt" 2>"$case_dir/err.txt")
  status=$?
}

log_has() { grep -qF -- "$1" "$case_dir/ostrel.log" 2>/dev/null; }

printf 'data from the server\n' >"$work/server/data.txt"

# An Upload job moves a file to the server and runs its local command.
new_case upload ""
run_ostrel /R "/J=Send|UpLoadLocal"
check "upload exits 0 (got $status)" test $status -eq 0
check "upload arrives whole" cmp -s "$case_dir/out/report-upload.txt" "$work/server/report-upload.txt"
check "the local command ran" grep -q "local command ran" "$case_dir/out/marker.txt"
check "the script is gone" test ! -e "$case_dir/job.spt"
check "the client's output is on standard output" grep -q "226" "$case_dir/out.txt"

# A Download job fetches one.
new_case download ""
run_ostrel /R "/J=Fetch|DownLoadLocal"
check "download exits 0 (got $status)" test $status -eq 0
check "download arrives whole" cmp -s "$work/server/data.txt" "$case_dir/in/data.txt"
check "the download script is gone" test ! -e "$case_dir/job.spt"

# A prompt alias cannot be answered by a scheduler.
new_case prompt ""
run_ostrel /R "/J=Ask|DownLoadLocal"
check "a prompt under /R exits 1 (got $status)" test $status -eq 1
check "a prompt under /R is logged as a run validation fault" log_has "Run validation"
check "a prompt under /R transfers nothing" test ! -e "$case_dir/in/data.txt"
check "a prompt under /R leaves no script" test ! -e "$case_dir/job.spt"

# /J naming no job is a rejected parameter.
new_case nojob ""
run_ostrel /R /J=Nothing
check "an unknown job exits 2 (got $status)" test $status -eq 2
check "an unknown job is logged" log_has "JobName not found."

# TestOnly builds the script and starts nothing.
new_case testonly $'TestOnly=1\nDeleteScript=0'
run_ostrel /R "/J=Send|UpLoadLocal"
check "TestOnly exits 0 (got $status)" test $status -eq 0
check "TestOnly builds the script" grep -qx "put report-testonly.txt" "$case_dir/job.spt"
check "TestOnly starts nothing" test ! -e "$work/server/report-testonly.txt"

# A client that fails is reported with status 3.
new_case clientfails ""
printf '#!/bin/sh\nexit 4\n' >"$case_dir/failing-ftp"
chmod +x "$case_dir/failing-ftp"
sed -i "s|^RunJob=.*|RunJob=$case_dir/failing-ftp|" "$case_dir/ostrel.ini"
run_ostrel /R "/J=Fetch|DownLoadLocal"
check "a failing client exits 3 (got $status)" test $status -eq 3
check "the client's status is logged" log_has "exit status 4"
check "the failed run's script is gone" test ! -e "$case_dir/job.spt"

finish
