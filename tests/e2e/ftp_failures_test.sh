#!/usr/bin/env bash
# The FTP clients exit 0 whatever happened; ostrel-ftp reads their output and
# exits 1 when nothing (or not everything) moved, 4 when the server refused
# the login, and "ostrel /R" then exits 3.
# Each failure is made for real against FTP servers on 127.0.0.1: a refused
# connection, a wrong password, a missing remote file, a put into a folder the
# user may only read; a clean run still exits 0 and prints nothing on standard
# error. A password that is a local command ("!touch ...") never runs.
set -u
adapter=$(realpath "$1")
ostrel=$(realpath "$2")
. "$(dirname "$0")/lib.sh"
clients=()
for c in tnftp inetutils-ftp; do command -v "$c" >/dev/null && clients+=("$c"); done
if ! have_server || [ ${#clients[@]} -eq 0 ]; then
  echo "SKIPPED: python3-pyftpdlib or an FTP client is not installed"
  exit 77
fi

mkdir -p "$work/server" "$work/readonly"
start_server "$work/server" demo 'se cret' || exit 1
rw_port=$port
# A second server where the user may list and fetch but not store (no -w).
ro_port=$(free_port)
/usr/bin/python3 -m pyftpdlib -i 127.0.0.1 -p "$ro_port" -u reader -P pw -d "$work/readonly" \
  >"$work/readonly.log" 2>&1 &
ro_pid=$!
trap 'kill $ro_pid 2>/dev/null; cleanup' EXIT
port_open "$ro_port"
closed_port=$(free_port)  # nothing listens here
printf 'data from the server\n' >"$work/server/data.txt"

# What is wrong | port | user | password | remote file to get | exit status | stderr says
cases=(
  "refused connection|$closed_port|demo|!touch MARKER|data.txt|1|the connection failed"
  "wrong password|$rw_port|demo|!touch MARKER|data.txt|4|the login failed"
  "get of a missing file|$rw_port|demo|se cret|missing.txt|1|reported 1 failure"
  "put into a read-only folder|$ro_port|reader|pw||1|reported 1 failure"
  "nothing: a clean run|$rw_port|demo|se cret|data.txt|0|"
)
n=0
for client in "${clients[@]}"; do
  for row in "${cases[@]}"; do
    IFS='|' read -r what p user password remote expected says <<<"$row"
    n=$((n + 1))
    dir="$work/run-$n"
    mkdir -p "$dir"
    printf 'upload %s\n' "$n" >"$dir/up-$n.txt"
    # The Windows way: user and password on the lines after "open"; after the
    # login a local command and transfers that only the logged-in user may run.
    {
      printf '%s\n' "open 127.0.0.1 $p" "$user" "$password" "!touch AFTER" "put up-$n.txt"
      [ -n "$remote" ] && printf 'get %s\n' "$remote"
      printf 'quit\n'
    } | sed 's/$/\r/' >"$dir/job.spt"
    (cd "$dir" && OSTREL_FTP_CLIENT=$client timeout 60 setsid -w "$adapter" -s:job.spt \
       </dev/null >"$dir/out" 2>"$dir/err")
    status=$?
    tag="$client, $what"
    check "$tag: exits $expected (got $status)" test $status -eq "$expected"
    check "$tag: the password never runs" test ! -e "$dir/MARKER"
    if [ -n "$says" ]; then
      check "$tag: standard error says '$says'" grep -qF "$says" "$dir/err"
    else
      check "$tag: nothing on standard error" test ! -s "$dir/err"
    fi
    case $what in
      refused*|wrong*)
        check "$tag: nothing after the login ran" test ! -e "$dir/AFTER"
        check "$tag: nothing was put" test ! -e "$work/server/up-$n.txt" ;;
      *read-only*)
        check "$tag: the folder stays empty" test ! -e "$work/readonly/up-$n.txt" ;;
      nothing*)
        check "$tag: the upload arrived" cmp -s "$dir/up-$n.txt" "$work/server/up-$n.txt"
        check "$tag: the download arrived" cmp -s "$work/server/data.txt" "$dir/data.txt" ;;
    esac
  done
done

# -v hides the server's replies as the Windows client does, but not the
# failed ones, and the failure still counts.
for client in "${clients[@]}"; do
  dir="$work/quiet-$client"
  mkdir -p "$dir"
  printf '%s\r\n' "open 127.0.0.1 $rw_port" demo 'se cret' 'get data.txt' 'get missing.txt' quit \
    >"$dir/job.spt"
  (cd "$dir" && OSTREL_FTP_CLIENT=$client timeout 60 setsid -w "$adapter" -v -s:job.spt \
     </dev/null >"$dir/out" 2>"$dir/err")
  check "$client -v: a failed get still exits 1 (got $?)" test $? -eq 1
  check "$client -v: the failed reply shows" grep -q "^550 " "$dir/out"
  check "$client -v: replies that went well do not" bash -c "! grep -qE '^(220|230|226) ' '$dir/out'"
  check "$client -v: the file came" cmp -s "$work/server/data.txt" "$dir/data.txt"
done

# --- The same through "ostrel /R", as a scheduler runs it: a client that
# failed is reported with exit status 3 and logged.
mkdir -p "$work/ostrel/home" "$work/ostrel/out" "$work/ostrel/in"
printf 'report\n' >"$work/ostrel/out/report.txt"
cat >"$work/ostrel/ostrel.ini" <<STORE
[Options]
RunJob=$adapter
[Users]
demo=1
[Addr]
Good=127.0.0.1 $rw_port
Wrong=127.0.0.1 $rw_port
Refused=127.0.0.1 $closed_port
Reader=127.0.0.1 $ro_port
[FtpUserID]
Good=demo
Wrong=demo
Refused=demo
Reader=reader
[Password]
Good=se cret
Wrong=!touch $work/ostrel/MARKER
Refused=!touch $work/ostrel/MARKER
Reader=pw
[Scripts]
Fetch|DownLoadGood=1
Missing|DownLoadGood=1
Fetch|DownLoadWrong=1
Fetch|DownLoadRefused=1
Send|UpLoadReader=1
[Fetch|DownLoadGood]
lcd $work/ostrel/in=1
get data.txt=1
[Missing|DownLoadGood]
lcd $work/ostrel/in=1
get missing.txt=1
[Fetch|DownLoadWrong]
lcd $work/ostrel/in=1
get data.txt=1
[Fetch|DownLoadRefused]
lcd $work/ostrel/in=1
get data.txt=1
[Send|UpLoadReader]
lcd $work/ostrel/out=1
put report.txt=1
[Alias]
ScriptFile=$work/ostrel/job.spt
STORE
# job | ostrel's exit status | the log says
jobs=(
  "Fetch|DownLoadRefused|3|The FTP program ended with exit status 1: a connection, transfer or command failed."
  "Fetch|DownLoadWrong|3|The FTP program ended with exit status 4: the server refused the login"
  "Missing|DownLoadGood|3|The FTP program ended with exit status 1: a connection, transfer or command failed."
  "Send|UpLoadReader|3|The FTP program ended with exit status 1: a connection, transfer or command failed."
  "Fetch|DownLoadGood|0|"
)
for row in "${jobs[@]}"; do
  IFS='|' read -r name direction expected logged <<<"$row"
  job="$name|$direction"
  rm -f "$work/ostrel/ostrel.log"
  (cd "$work/ostrel" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
     HOME="$work/ostrel/home" XDG_CONFIG_HOME= XDG_STATE_HOME= OSTREL_LOG="$work/ostrel/ostrel.log" \
     OSTREL_FTP_CLIENT=tnftp timeout 120 "$ostrel" /R "/J=$job" </dev/null \
     >"$work/ostrel/out.txt" 2>"$work/ostrel/err.txt")
  status=$?
  check "ostrel /R $job: exits $expected (got $status)" test $status -eq "$expected"
  if [ -n "$logged" ]; then
    check "ostrel /R $job: logged" grep -qsF "$logged" "$work/ostrel/ostrel.log"
  else
    check "ostrel /R $job: nothing on standard error" test ! -s "$work/ostrel/err.txt"
  fi
done
check "ostrel /R: the password never ran" test ! -e "$work/ostrel/MARKER"
check "ostrel /R: the clean job fetched its file" \
  cmp -s "$work/server/data.txt" "$work/ostrel/in/data.txt"

finish
