#!/usr/bin/env bash
# The FTP clients exit 0 whatever happened; ostrel-ftp reads their output and
# exits 1 when nothing (or not everything) moved, 4 when the server refused
# the login, and "ostrel /R" then exits 3.
# Each failure is made for real against FTP servers on 127.0.0.1: a refused
# connection, a wrong password, a missing remote file, a put into a folder the
# user may only read; a clean run still exits 0 and prints nothing on standard
# error. A password that is a local command ("!touch ...") never runs.
# Then the failures the clients report as success, with tnftp, inetutils-ftp
# and lftp: a failed lcd, a download into a missing or read-only folder or
# onto a full disk (root only: a small tmpfs), a put of a folder, a refused
# listing for mget, a misspelled command, a refused "quote"; listed names and
# replies to the clients' own commands that are no failure; values that
# begin with "-" (never lftp's options) or "|" (a command only when the job
# itself holds it; from outside the store refused by ostrel).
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
mounts=()
stop_all() {
  kill $ro_pid 2>/dev/null
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null; done
  cleanup
}
trap stop_all EXIT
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

# --- Failures the clients report as success, with each client. lftp runs
# plain FTP too when named.
all_clients=("${clients[@]}")
command -v lftp >/dev/null && all_clients+=(lftp)
head -c 300000 /dev/urandom >"$work/server/big.bin"
printf 'listed\n' >"$work/server/550 x"
mkdir -p "$work/server/tree"
printf 'a\n' >"$work/server/a.txt"
printf 's\n' >"$work/server/tree/s.txt"
# A local folder nobody may write to (root may write anywhere, but not to a
# read-only file system), and a full disk: 64 KiB for a 300 KB download.
mkdir -p "$work/ro" "$work/full"
full_disk=
if [ "$(id -u)" -eq 0 ]; then
  mount -t tmpfs -o ro,size=64k tmpfs "$work/ro" && mounts+=("$work/ro")
  mount -t tmpfs -o size=64k tmpfs "$work/full" && mounts+=("$work/full") && full_disk=1
else
  chmod 555 "$work/ro"
  echo "NOTE: the full-disk cases are skipped: a 64 KiB tmpfs needs root"
fi

# run_case CLIENT TAG SCRIPT-LINES [OPTIONS]: the lines after the login, then
# quit; sets $status and $dir (the run's own folder, its current one).
run_case() {
  local client=$1 tag=$2 lines=$3 options=${4:-}
  dir="$work/case-$client-$tag"
  mkdir -p "$dir/folder"
  printf 'open 127.0.0.1 %s\r\ndemo\r\nse cret\r\n%b\r\nquit\r\n' "$rw_port" "$lines" \
    >"$dir/job.spt"
  local start=$SECONDS
  # shellcheck disable=SC2086
  (cd "$dir" && OSTREL_FTP_CLIENT=$client timeout 60 "$adapter" $options -s:job.spt \
     </dev/null >"$dir/out" 2>"$dir/err")
  status=$?
  took=$((SECONDS - start))
}

# tag | lines after the login | exit status
failure_cases=(
  "lcd-missing|lcd $work/missing\\nget data.txt\\n!touch AFTER|1"
  "get-missing-folder|get data.txt $work/missing/dir/x|1"
  "get-read-only|get data.txt $work/ro/x|1"
  "put-folder|put folder|1"
  "mget-refused-listing|mget nodir/*|1"
  "misspelled|gett data.txt|2"
  "ambiguous|re data.txt|2"
  "quote-refused|quote SITE CHMOD 777 nofile|1"
)
[ -n "$full_disk" ] && failure_cases+=("full-disk|lcd $work/full\\nget big.bin|1")
for client in "${all_clients[@]}"; do
  for row in "${failure_cases[@]}"; do
    IFS='|' read -r tag lines expected <<<"$row"
    rm -f "$work/full/"* 2>/dev/null
    run_case "$client" "$tag" "$lines"
    check "$client, $tag: exits $expected (got $status in ${took}s; $(tail -1 "$dir/err"))" \
      test $status -eq "$expected"
    # lftp once waited for ever after a full disk or a folder it could not
    # write into.
    check "$client, $tag: ends at once (${took}s)" test $took -lt 30
    case $tag in
      lcd-missing)
        check "$client, $tag: nothing after it ran" test ! -e "$dir/AFTER"
        check "$client, $tag: nothing landed in the current folder" test ! -e "$dir/data.txt" ;;
      misspelled|ambiguous)
        check "$client, $tag: the message names the line" grep -q "line 4: " "$dir/err" ;;
    esac
  done
  # No failure: a listed name that looks like a refusal, and with -d the
  # replies to SIZE (refused in ASCII mode) that the client sends on its own.
  for row in "listing|ls\\ndir\\nls . names.txt|" "ascii-get|ascii\\nget data.txt|-d"; do
    IFS='|' read -r tag lines options <<<"$row"
    run_case "$client" "$tag" "$lines" "$options"
    check "$client, $tag: exits 0 (got $status; $(tail -1 "$dir/err"))" test $status -eq 0
  done
  check "$client, listing: the listing showed" grep -q "550 x" "$work/case-$client-listing/out"
  check "$client, listing: the listing to a file has the name" \
    grep -q "550 x" "$work/case-$client-listing/names.txt"
  # Values that begin with "-" are names: "mget -E a.txt" (lftp: delete each
  # source after the transfer), "mdelete -r tree" (lftp: the whole tree),
  # "mput -E c.txt" (lftp: delete the local file).
  run_case "$client" dash-mget 'mget -E a.txt'
  check "$client, mget -E: the server's a.txt stays" test -e "$work/server/a.txt"
  run_case "$client" dash-mdelete 'mdelete -r tree'
  check "$client, mdelete -r: the server's tree stays" test -e "$work/server/tree/s.txt"
  mkdir -p "$work/case-$client-dash-mput"
  printf 'c\n' >"$work/case-$client-dash-mput/c.txt"
  run_case "$client" dash-mput 'mput -E c.txt'
  check "$client, mput -E: the local c.txt stays" test -e "$dir/c.txt"
  rm -f "$work/server/c.txt"
  # A "|" the job holds is the user's: the plain clients pipe the download
  # into the command; lftp writes a file of that name and runs nothing.
  run_case "$client" pipe 'get data.txt "|cat >piped.txt"'
  if [ "$client" = lftp ]; then
    check "$client, own pipe: nothing ran" test ! -e "$dir/piped.txt"
  else
    check "$client, own pipe: the job's command ran" cmp -s "$dir/piped.txt" "$work/server/data.txt"
  fi
done
rm -f "$work/server/550 x"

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
PipePut|UpLoadGood=1
PipeGet|DownLoadGood=1
PipeLs|DownLoadGood=1
PipeDir|DownLoadGood=1
Bang|DownLoadGood=1
Sleep|DownLoadGood=1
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
[PipePut|UpLoadGood]
lcd $work/ostrel/out=1
put <F>=1
[PipeGet|DownLoadGood]
lcd $work/ostrel/in=1
get data.txt <F>=1
[PipeLs|DownLoadGood]
lcd $work/ostrel/in=1
ls . <F>=1
[PipeDir|DownLoadGood]
lcd $work/ostrel/in=1
dir . <F>=1
[Bang|DownLoadGood]
lcd $work/ostrel/in=1
<F>=1
[Sleep|DownLoadGood]
!echo \$\$ >$work/ostrel/sleep.pid; exec sleep 37=1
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

# A start-up value that would start a local file name with "|" (a command the
# plain clients pipe through) or the line with "!" is refused, naming the
# alias, whichever client would run the job; nothing runs.
for client in "${all_clients[@]}"; do
  for row in "PipePut|UpLoadGood||touch\${IFS}$work/ostrel/PIPED" \
             "PipeGet|DownLoadGood||touch\${IFS}$work/ostrel/PIPED" \
             "PipeLs|DownLoadGood||touch\${IFS}$work/ostrel/PIPED" \
             "PipeDir|DownLoadGood|x |touch $work/ostrel/PIPED" \
             "Bang|DownLoadGood|!touch $work/ostrel/PIPED"; do
    IFS='|' read -r name direction value <<<"$row"
    value=${row#"$name|$direction|"}
    rm -f "$work/ostrel/ostrel.log" "$work/ostrel/PIPED"
    (cd "$work/ostrel" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
       HOME="$work/ostrel/home" XDG_CONFIG_HOME= XDG_STATE_HOME= OSTREL_LOG="$work/ostrel/ostrel.log" \
       OSTREL_FTP_CLIENT=$client timeout 120 "$ostrel" /R "/J=$name|$direction" "/<F>=$value" \
       </dev/null >"$work/ostrel/out.txt" 2>"$work/ostrel/err.txt")
    status=$?
    tag="ostrel /R $name with <F>=$value ($client)"
    check "$tag: exits 1 (got $status)" test $status -eq 1
    check "$tag: nothing ran" test ! -e "$work/ostrel/PIPED"
    check "$tag: the log names the alias" grep -qF "alias <F>" "$work/ostrel/ostrel.log"
  done
done

# A run stopped by its time-out ends what it started: lftp puts a local
# command into a process group of its own.
ended() { ! kill -0 "$1" 2>/dev/null; }
gone() { wait_until 20 ended "$1"; }  # gone PID: waits up to twenty seconds for PID to end
# The limit leaves the connection and login room on a busy machine, and
# ends the run long before the sleep would.
limit=5
for client in "${all_clients[@]}"; do
  rm -f "$work/ostrel/sleep.pid"
  (cd "$work/ostrel" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
     HOME="$work/ostrel/home" XDG_CONFIG_HOME= XDG_STATE_HOME= OSTREL_LOG="$work/ostrel/ostrel.log" \
     OSTREL_FTP_CLIENT=$client timeout 120 "$ostrel" --timeout=$limit /R "/J=Sleep|DownLoadGood" \
     </dev/null >"$work/ostrel/out.txt" 2>"$work/ostrel/err.txt")
  status=$?
  sleep_pid=$(cat "$work/ostrel/sleep.pid" 2>/dev/null || echo 0)
  check "ostrel --timeout=$limit with !sleep ($client): exits 3 (got $status)" test $status -eq 3
  check "ostrel --timeout=$limit with !sleep ($client): the sleep started" test "$sleep_pid" -gt 0
  check "ostrel --timeout=$limit with !sleep ($client): the sleep ended with the run" gone "$sleep_pid"
  [ "$sleep_pid" -gt 0 ] && kill "$sleep_pid" 2>/dev/null
done
check "ostrel /R: the clean job fetched its file" \
  cmp -s "$work/server/data.txt" "$work/ostrel/in/data.txt"

finish
