#!/usr/bin/env bash
# ostrel-ftp with the real FTP clients against a real FTP server on 127.0.0.1:
# a script written the Windows way (CR LF, user name and password on the lines
# after "open") uploads and downloads files, with and without a terminal.
# Stand-in clients show what the adapter hands over, and the exit codes; then
# signals, and what a killed adapter leaves behind.
set -u
adapter=$(realpath "$1")
. "$(dirname "$0")/lib.sh"
crlf() { sed 's/$/\r/'; }  # a script as the Windows program writes it

# --- What the adapter hands to the client: a stand-in notes its arguments and
# every line it reads, and answers as a real client does (with -v): "open" is
# "Connected to", "user" is "230", "lcd" into a folder that cannot exist is an
# error on standard error. STANDIN_FAIL=open or =login makes it fail them.
mkdir -p "$work/bin"
for name in fakeftp tnftp-stand-in; do
  cat >"$work/bin/$name" <<STANDIN
#!/bin/sh
printf '%s\n' "\$@" >"$work/args"
: >"$work/input"
while IFS= read -r line; do
  printf '%s\n' "\$line" >>"$work/input"
  case "\$line:\${STANDIN_FAIL:-}" in
    "lcd /dev/null/"*) echo "ftp: Can't chdir \${line#lcd }: Not a directory" >&2 ;;
    open*:open) echo "ftp: connect: Connection refused" >&2 ;;
    open*) echo "Connected to h." ;;
    user*:login) printf '530 Login incorrect.\nLogin failed.\n' ;;
    user*) echo "230 Login successful." ;;
  esac
done
exit \${STANDIN_STATUS:-0}
STANDIN
  chmod +x "$work/bin/$name"
done
# The lines the stand-in read, without the adapter's own waits for an answer.
script_lines() { grep -v '^lcd /dev/null/ostrel-ftp-sync-' "$work/input"; }
run_stand_in() {  # run_stand_in CLIENT SCRIPT-TEXT ADAPTER-ARGS... (no terminal); sets $status
  local client=$1 text=$2; shift 2
  printf '%s' "$text" >"$work/in.spt"
  # The stand-ins answer nothing, so no size after a transfer: the size
  # check has checks of its own against real servers.
  (cd "$work" && OSTREL_VERIFY_SIZE=0 OSTREL_FTP_CLIENT="$work/bin/$client" timeout 20 \
     setsid -w "$adapter" "$@" \
     </dev/null >/dev/null 2>&1)
  status=$?
}
# name | client | adapter options | script (\n between lines) | expected input | expected args
cases=(
  "auto-login answers become one user command|fakeftp|-s:in.spt|open h 21\nbob\nse cret\nget x\n! PAUSE \nquit|open h 21\nuser bob se\\ cret\nget x\nbye|-v -n -i"
  "-n leaves the script's own login alone|fakeftp|-n -i -d -g -v -s:in.spt|open h\nuser bob pw\nls . names|open h\nuser bob pw\nls . names|-v -n -i -d -g"
  "-n: a user line without password takes the next line|fakeftp|-n -s:in.spt|open h\nUSER bob\n!pw \"x\"\npwd|open h\nuser bob !pw\\ \\\"x\\\"\npwd|-v -n -i"
  "a host on the command line is opened first|fakeftp|-s:in.spt h|bob\npw\npwd|open h\nuser bob pw\npwd|-v -n -i"
  "a bare open reads the host from the next line|fakeftp|-s:in.spt|OPEN\nh 2121\nbob\npw\nbye|open h 2121\nuser bob pw\nbye|-v -n -i"
  "an abbreviated open logs in too; a name with a blank stays one|fakeftp|-s:in.spt|o h\nJohn Smith\npw|open h\nuser John\\ Smith pw|-v -n -i"
  "an empty password is the answer to the client's prompt|fakeftp|-s:in.spt|open h\nbob\n\npwd|open h\nuser bob\n\npwd|-v -n -i"
  "a password beginning with ! stays an argument|fakeftp|-s:in.spt|open h\nbob\n!touch x\npwd|open h\nuser bob !touch\\ x\npwd|-v -n -i"
  "tnftp is told to show replies even with -v|tnftp-stand-in|-v -s:in.spt|quit|bye|-v -n -i"
  "an ftp:// address becomes host and port|fakeftp|-s:in.spt|open FTP://h:2121/\nbob\npw\nbye|open h 2121\nuser bob pw\nbye|-v -n -i"
  "an ftp:// host on the command line too|fakeftp|-s:in.spt ftp://h|bob\npw\nbye|open h\nuser bob pw\nbye|-v -n -i"
  "abbreviations and Windows names get the clients' own|fakeftp|-s:in.spt|op h\nbob\npw\nLIT SITE X\nremotehelp\nlcd\nprompt\nverbose\nget a -|open h\nuser bob pw\nquote SITE X\nrhelp\nlpwd\nget a ./-|-v -n -i"
  "a local command cannot read the script|fakeftp|-s:in.spt|open h\nbob\npw\n!cat|open h\nuser bob pw\n!exec </dev/null; cat|-v -n -i"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name client opts script input args <<<"$row"
  # shellcheck disable=SC2086
  run_stand_in "$client" "$(printf '%b' "$script" | crlf)" $opts
  check "$name: exits 0 (got $status)" test $status -eq 0
  check "$name: client input" diff <(printf '%b\n' "$input") <(script_lines)
  check "$name: client arguments" diff <(printf '%b\n' "${args// /\\n}") "$work/args"
done

# A failed open or login ends the script there: nothing after it reaches the
# client, and the adapter exits 1 (4 for a login the server refused) although
# the client exits 0.
# what fails | script | lines the client gets | exit status
stop_cases=(
  "open|open h\nbob\npw\n!touch x\nput y\nquit|open h|1"
  "login|open h\nbob\npw\n!touch x\nput y\nquit|open h\nuser bob pw|4"
  "login|open h\nbob\n\n!touch x\nquit|open h\nuser bob\n|4"
)
for row in "${stop_cases[@]}"; do
  IFS='|' read -r fail script input expected <<<"$row"
  STANDIN_FAIL=$fail run_stand_in fakeftp "$(printf '%b' "$script" | crlf)" -s:in.spt
  check "a failed $fail exits $expected (got $status)" test $status -eq "$expected"
  check "after a failed $fail the client gets nothing more" \
    diff <(printf '%b\n' "$input") <(script_lines)
done

# A script that cannot run as a whole is refused before the client starts:
# exit 2, and the message names the line without repeating what it holds.
# script | the message says
refused_cases=(
  "open h\nbob\npw\ngett report.bin\nquit|line 4: unknown command \"gett\""
  "open h\nbob\npw\nre report.bin|line 4: ambiguous command \"re\""
  "open h\nbob\npw\nget|line 4: get: too few arguments"
  "open h\nbob\npw\n!|line 4: \"!\" alone"
  "open h 70000\nbob\npw|line 1: open: \"70000\" is not a port number (1 to 65535)"
  "open ftp://h:0\nbob\npw|line 1: open: \"ftp://h:0\": the port must be a number from 1 to 65535"
  "open ftpes://bob:SeCrEt@h\nbob\npw|line 1: open: an address holds no user or password"
  "open bob:SeCrEt@h\nbob\npw|line 1: open: an address holds no user or password"
)
for row in "${refused_cases[@]}"; do
  IFS='|' read -r script says <<<"$row"
  rm -f "$work/args"
  printf '%b' "$script" | crlf >"$work/in.spt"
  (cd "$work" && OSTREL_FTP_CLIENT="$work/bin/fakeftp" timeout 20 "$adapter" -s:in.spt \
     </dev/null >"$work/out" 2>"$work/err")
  status=$?
  check "refused '${script%%\\n*}...': exits 2 (got $status)" test $status -eq 2
  check "refused: says '$says'" grep -qF "$says" "$work/err"
  check "refused: the client never started" test ! -e "$work/args"
  check "refused: no password or address credentials shown" bash -c "! grep -q SeCrEt '$work/out' '$work/err'"
done

# The client's output passes through unchanged and in full, with no deadlock
# when it writes a lot to both streams before it reads anything.
cat >"$work/bin/noisy" <<'NOISY'
#!/bin/sh
i=0
while [ $i -lt 20000 ]; do
  echo "out line $i with some text to make it longer"
  echo "err line $i with some text to make it longer" >&2
  i=$((i + 1))
done
printf 'no line end'
# Then a client's answers to the adapter's marks after each command.
while IFS= read -r line; do
  case "$line" in "lcd /dev/null/"*) echo "noisy: Can't chdir ${line#lcd }" >&2 ;; esac
done
NOISY
chmod +x "$work/bin/noisy"
printf 'pwd\r\nquit\r\n' >"$work/noisy.spt"
OSTREL_FTP_CLIENT="$work/bin/noisy" timeout 60 "$adapter" -s:"$work/noisy.spt" </dev/null \
  >"$work/noisy.out" 2>"$work/noisy.err"
status=$?
# What a client prints on standard error is its report of a failure.
check "a client that writes a lot: ends, exit 1 for its errors (got $status)" test $status -eq 1
check "a client that writes a lot: standard output whole" \
  cmp -s "$work/noisy.out" <(sh -c 'i=0; while [ $i -lt 20000 ]; do
    echo "out line $i with some text to make it longer"; i=$((i + 1)); done; printf "no line end"')
check "a client that writes a lot: standard error whole, without the marks" \
  cmp -s <(grep -v '^ostrel-ftp: ' "$work/noisy.err") <(sh -c 'i=0; while [ $i -lt 20000 ]; do
    echo "err line $i with some text to make it longer"; i=$((i + 1)); done')

printf 'quit\r\n' >"$work/quit.spt"
STANDIN_STATUS=5 OSTREL_FTP_CLIENT="$work/bin/fakeftp" "$adapter" -s:"$work/quit.spt" </dev/null
check "the exit status is the client's" test $? -eq 5

# lftp has been seen to wait for ever after a local file it cannot write,
# instead of ending at the failure: a stand-in does so, and is ended.
mkdir -p "$work/lftp-bin"
cat >"$work/lftp-bin/lftp" <<'STANDIN'
#!/bin/sh
while IFS= read -r line; do
  case "$line" in
    "echo "*) echo "${line#echo }" ;;
    get*) echo "get: x: /missing/x: No such file or directory" >&2; exec sleep 60 ;;
  esac
done
STANDIN
chmod +x "$work/lftp-bin/lftp"
printf 'get x\r\nquit\r\n' >"$work/stuck.spt"
started=$SECONDS
OSTREL_FTP_CLIENT="$work/lftp-bin/lftp" timeout 60 "$adapter" -s:"$work/stuck.spt" </dev/null \
  >/dev/null 2>"$work/stuck.err"
status=$?
check "lftp stuck after a local file error: exits 1 (got $status)" test $status -eq 1
check "lftp stuck after a local file error: ended long before its own 60 s ($((SECONDS - started)) s)" \
  test $((SECONDS - started)) -lt 40
check "lftp stuck after a local file error: says so" grep -q "did not end" "$work/stuck.err"

# --- Exit 127 without a client, 2 on bad options or an unreadable script.
OSTREL_FTP_CLIENT=/nonexistent/ftp "$adapter" -s:"$work/quit.spt" 2>"$work/err" </dev/null
check "a missing OSTREL_FTP_CLIENT exits 127" test $? -eq 127
mkdir -p "$work/empty"
env -u OSTREL_FTP_CLIENT PATH="$work/empty" "$adapter" -s:"$work/quit.spt" 2>"$work/err" </dev/null
check "no client on PATH exits 127" test $? -eq 127
check "no client on PATH says so" grep -q "no FTP client found" "$work/err"
# As Ostrel runs it: both streams into one pipe, and the message still comes.
env -u OSTREL_FTP_CLIENT PATH="$work/empty" "$adapter" -s:"$work/quit.spt" </dev/null 2>&1 | cat \
  >"$work/piped"
check "no client, output piped: exits 127" test "${PIPESTATUS[0]}" -eq 127
check "no client, output piped: the message comes" grep -q "no FTP client found" "$work/piped"

"$adapter" --help >"$work/help" 2>&1 </dev/null
check "--help exits 0" test $? -eq 0
for text in "usage: ostrel-ftp" "Not connected." "400 to 599" "Login failed." "Connected to"; do
  check "--help names '$text'" grep -qF -- "$text" "$work/help"
done
bad_usages=("-x -s:$work/quit.spt" "-s:" "" "-s:$work/quit.spt h1 h2" "-w:4096 -s:$work/quit.spt"
            "-s:$work/missing.spt" "-s:$work/empty")
for usage in "${bad_usages[@]}"; do
  # shellcheck disable=SC2086
  OSTREL_FTP_CLIENT="$work/bin/fakeftp" "$adapter" $usage 2>/dev/null </dev/null
  check "'ostrel-ftp $usage' exits 2" test $? -eq 2
done

# --- The real clients and a real server.
clients=()
for c in tnftp ftp inetutils-ftp; do command -v "$c" >/dev/null && clients+=("$c"); done
if ! have_server || [ ${#clients[@]} -eq 0 ]; then
  echo "SKIPPED the real transfers: python3-pyftpdlib or an FTP client is not installed"
  echo "$passes passed, $failures failed"
  [ $failures -eq 0 ] && exit 77 || exit 1
fi

mkdir -p "$work/server"
password='pa ss"word'
start_server "$work/server" user "$password" || exit 1

head -c 70000 /dev/urandom >"$work/server/down.bin"
printf 'line\r\nbare cr\r and \0 nul\n' >>"$work/server/down.bin"
for client in "${clients[@]}"; do
  for where in no-terminal terminal; do
    tag="$client-$where"
    local_dir="$work/local-$tag"
    mkdir -p "$local_dir"
    { head -c 50000 /dev/urandom; printf '%s\r\n' "$tag"; } >"$local_dir/up.bin"
    printf '%s\n' "open 127.0.0.1 $port" user "$password" binary "put up.bin up-$tag.bin" \
      "get down.bin" "! pause" quit | crlf >"$local_dir/job.spt"
    cmd="cd '$local_dir' && OSTREL_FTP_CLIENT=$client '$adapter' -s:job.spt"
    if [ $where = terminal ]; then
      printf '\n' | timeout 60 script -qec "$cmd" /dev/null >"$local_dir/out" 2>&1
    else
      timeout 60 setsid -w bash -c "$cmd" </dev/null >"$local_dir/out" 2>"$local_dir/err"
    fi
    check "$tag: exits 0" test $? -eq 0
    # cron mails whatever a job prints on standard error: a clean run prints
    # nothing there, not even the client's password prompt.
    [ $where = no-terminal ] && check "$tag: nothing on standard error" test ! -s "$local_dir/err"
    check "$tag: logged in" grep -q "230 Login successful" "$local_dir/out"
    check "$tag: upload arrived whole" cmp -s "$local_dir/up.bin" "$work/server/up-$tag.bin"
    check "$tag: download arrived whole" cmp -s "$work/server/down.bin" "$local_dir/down.bin"
    if [ $where = terminal ]; then
      check "$tag: pause asked for Enter" grep -q "Press Enter to continue" "$local_dir/out"
    else
      check "$tag: no pause without a terminal" bash -c "! grep -q 'Press Enter' '$local_dir/out'"
    fi
    check "$tag: the password never shows" bash -c "! grep -qF '$password' '$local_dir/out'"
  done
done

# --- A pause holds the script until Enter, and a stopped adapter takes the client along.
printf '%s\n' "!echo before; echo \$PPID >'$work/client.pid'" '! Pause' "!echo after; touch '$work/after-ran'" quit | crlf >"$work/pause.spt"
# The terminal's input stays open (an end of input would end the pause as
# well); the adapter is stopped once the pause has asked for Enter.
mkfifo "$work/keyboard"
timeout 60 script -qec "echo \$\$ >'$work/adapter.pid'; exec '$adapter' -s:'$work/pause.spt'" \
  /dev/null >"$work/pause.out" 2>&1 <"$work/keyboard" &
runner=$!
exec 7>"$work/keyboard"  # opens once the terminal reads the other end
check "pause waits: it asked for Enter" wait_until 30 grep -q "Press Enter" "$work/pause.out"
kill -TERM "$(cat "$work/adapter.pid")"
wait $runner
exec 7>&-
check "pause waits: the line before ran" grep -q "^before" "$work/pause.out"
check "pause waits: the line after did not" bash -c "! grep -q '^after' '$work/pause.out'"
ended() { ! kill -0 "$1" 2>/dev/null; }
gone() { wait_until 20 ended "$1"; }  # gone PID: waits up to twenty seconds for PID to end
check "the client ended with the adapter" gone "$(cat "$work/client.pid")"
check "the client ran nothing more after the adapter ended" test ! -e "$work/after-ran"
# Enter comes once the pause has asked for it.
rm -f "$work/pause.out"
timeout 20 script -qec "'$adapter' -s:'$work/pause.spt'" /dev/null >"$work/pause.out" 2>&1 \
  <"$work/keyboard" &
runner=$!
exec 7>"$work/keyboard"  # opens once the terminal reads the other end
wait_until 30 grep -q "Press Enter" "$work/pause.out"
printf '\n' >&7
wait $runner
exec 7>&-
check "after Enter the script goes on" grep -q "^after" "$work/pause.out"


# --- Signals: the adapter exits 128 + the signal and the client goes with it,
# also when the adapter is killed outright and cannot pass anything on.
printf '%s\r\n' "!echo \$\$ >'$work/sleep.pid'; echo \$PPID >'$work/client.pid'; exec sleep 30" \
  quit >"$work/long.spt"
# What the client runs ends too: lftp puts each "!" command into a process
# group of its own, which a signal to the client's group would miss.
signal_clients=(default)
command -v lftp >/dev/null && signal_clients+=(lftp)
for client in "${signal_clients[@]}"; do
  for sig in TERM HUP INT KILL; do
    rm -f "$work/client.pid" "$work/sleep.pid"
    if [ $client = lftp ]; then
      OSTREL_FTP_CLIENT=lftp "$adapter" -s:"$work/long.spt" </dev/null >/dev/null 2>&1 &
    else
      "$adapter" -s:"$work/long.spt" </dev/null >/dev/null 2>&1 &
    fi
    adapter_pid=$!
    wait_until 30 test -s "$work/sleep.pid"
    client_pid=$(cat "$work/client.pid" 2>/dev/null || echo 0)
    sleep_pid=$(cat "$work/sleep.pid" 2>/dev/null || echo 0)
    check "$client, SIG$sig: the client started its command" test "$sleep_pid" -gt 0
    kill -s "$sig" $adapter_pid
    wait $adapter_pid 2>/dev/null
    status=$?
    check "$client, SIG$sig: the adapter exits 128 + $(kill -l "$sig") (got $status)" \
      test $status -eq $((128 + $(kill -l "$sig")))
    check "$client, SIG$sig: the client ended with the adapter" gone "$client_pid"
    check "$client, SIG$sig: the client's command ended with the adapter" gone "$sleep_pid"
    kill "$sleep_pid" 2>/dev/null
  done
done

# A local command that reads its standard input gets nothing of the script,
# and the script goes on after it.
printf '%s\r\n' "!cat" "!touch '$work/after-cat'" quit >"$work/cat.spt"
timeout 20 "$adapter" -s:"$work/cat.spt" </dev/null >"$work/cat.out" 2>&1
check "a local command that reads its input: exits 0 (got $?)" test $? -eq 0
check "a local command that reads its input: the next line ran" test -e "$work/after-cat"
check "a local command that reads its input: it read nothing" test ! -s "$work/cat.out"

# A run that ends by itself leaves alone what a local command started to
# outlast it (a viewer that xdg-open opened).
printf '%s\r\n' "!sleep 30 >/dev/null 2>&1 & echo \$! >'$work/bg.pid'" quit >"$work/bg.spt"
timeout 20 "$adapter" -s:"$work/bg.spt" </dev/null >/dev/null 2>&1
check "a run that ended by itself: exits 0 (got $?)" test $? -eq 0
bg_pid=$(cat "$work/bg.pid" 2>/dev/null || echo 0)
check "a run that ended by itself: its background command goes on" kill -0 "$bg_pid"
kill "$bg_pid" 2>/dev/null

# --- The adapter holds the password: it is not dumpable, so that another
# process of the same user cannot read its memory (nor a core file have it).
# Seen from another user's process: /proc/PID of a process that is not
# dumpable belongs to root.
# The adapter runs as nobody from a copy in this test's own folder: the build
# tree may sit where nobody cannot enter. It must have started (its local
# command ran) before its /proc files are looked at, and it is ended after.
if [ "$(id -u)" -eq 0 ] && command -v runuser >/dev/null && id nobody >/dev/null 2>&1; then
  chmod 711 "$work"
  mkdir -m 755 "$work/shared"
  mkdir -m 777 "$work/shared/run"
  cp "$adapter" "$work/shared/ostrel-ftp"
  chmod 755 "$work/shared/ostrel-ftp"
  printf '%s\r\n' "!touch '$work/shared/run/started'; exec sleep 30" quit >"$work/shared/sleep.spt"
  chmod 644 "$work/shared/sleep.spt"
  if ! runuser -u nobody -- test -x "$work/shared/ostrel-ftp"; then
    echo "SKIPPED the dumpable check: nobody cannot reach $work (its TMPDIR is private)"
  else
    owner=$(runuser -u nobody -- sh -c "
      '$work/shared/ostrel-ftp' -s:'$work/shared/sleep.spt' </dev/null >/dev/null \
        2>'$work/shared/run/err' &
      pid=\$!
      i=0
      while [ ! -e '$work/shared/run/started' ] && [ \$i -lt 200 ] && kill -0 \$pid 2>/dev/null; do
        sleep 0.05; i=\$((i + 1))
      done
      [ -e '$work/shared/run/started' ] && stat -c %U /proc/\$pid/environ
      kill \$pid 2>/dev/null
      wait \$pid")
    check "the adapter ran as nobody ($(cat "$work/shared/run/err" 2>/dev/null))" \
      test -e "$work/shared/run/started"
    check "the adapter is not dumpable (its /proc files belong to '$owner')" test "$owner" = root
  fi
else
  echo "SKIPPED the dumpable check: it needs root, runuser and the user nobody"
fi

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
