#!/usr/bin/env bash
# ostrel-ftp with the real FTP clients against a real FTP server on 127.0.0.1:
# a script written the Windows way (CR LF, user name and password on the lines
# after "open") uploads and downloads files, with and without a terminal.
# Stand-in clients then show what the adapter hands over, and the exit codes.
set -u
adapter=$(realpath "$1")
. "$(dirname "$0")/lib.sh"
crlf() { sed 's/$/\r/'; }  # a script as the Windows program writes it

# --- What the adapter hands to the client: a stand-in notes arguments and input.
mkdir -p "$work/bin"
for name in fakeftp tnftp-stand-in; do
  cat >"$work/bin/$name" <<STANDIN
#!/bin/sh
printf '%s\n' "\$@" >"$work/args"
cat >"$work/input"
exit \${STANDIN_STATUS:-0}
STANDIN
  chmod +x "$work/bin/$name"
done
run_stand_in() {  # run_stand_in CLIENT SCRIPT-TEXT ADAPTER-ARGS... (no terminal)
  local client=$1 text=$2; shift 2
  printf '%s' "$text" >"$work/in.spt"
  (cd "$work" && OSTREL_FTP_CLIENT="$work/bin/$client" setsid -w "$adapter" "$@" </dev/null \
     >/dev/null 2>&1)
}
# name | client | adapter options | script (\n between lines) | expected input | expected args
cases=(
  "auto-login answers become a user command and the password line|fakeftp|-s:in.spt|open h 21\nbob\nse cret\nget x\n! PAUSE \nquit|open h 21\nuser bob\nse cret\nget x\nquit|-v -n"
  "-n leaves the script's own login alone|fakeftp|-n -i -d -g -v -s:in.spt|open h\nuser bob pw\nls|open h\nuser bob pw\nls|-n -i -d -g"
  "a host on the command line is opened first|fakeftp|-s:in.spt h|bob\npw\nls|open h\nuser bob\npw\nls|-v -n"
  "a bare open reads the host from the next line|fakeftp|-s:in.spt|OPEN\nh 2121\nbob\npw\nbye|open h 2121\nuser bob\npw\nbye|-v -n"
  "an abbreviated open logs in too; a name with a blank stays one|fakeftp|-s:in.spt|o h\nJohn Smith\npw|open h\nuser \"John Smith\"\npw|-v -n"
  "an empty password line is still the answer|fakeftp|-s:in.spt|open h\nbob\n\nls|open h\nuser bob\n\nls|-v -n"
  "tnftp is told to be quiet with -V|tnftp-stand-in|-V -s:in.spt|quit|quit|-V -n"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name client opts script input args <<<"$row"
  opts=${opts/-V/-v}
  # shellcheck disable=SC2086
  run_stand_in "$client" "$(printf '%b' "$script" | crlf)" $opts
  check "$name: client input" diff <(printf '%b\n' "$input") "$work/input"
  check "$name: client arguments" diff <(printf '%b\n' "${args// /\\n}") "$work/args"
done

printf 'quit\r\n' >"$work/quit.spt"
STANDIN_STATUS=5 OSTREL_FTP_CLIENT="$work/bin/fakeftp" "$adapter" -s:"$work/quit.spt" </dev/null
check "the exit status is the client's" test $? -eq 5

# --- Exit 127 without a client, 2 on bad options or an unreadable script.
OSTREL_FTP_CLIENT=/nonexistent/ftp "$adapter" -s:"$work/quit.spt" 2>"$work/err" </dev/null
check "a missing OSTREL_FTP_CLIENT exits 127" test $? -eq 127
mkdir -p "$work/empty"
env -u OSTREL_FTP_CLIENT PATH="$work/empty" "$adapter" -s:"$work/quit.spt" 2>"$work/err" </dev/null
check "no client on PATH exits 127" test $? -eq 127
check "no client on PATH says so" grep -q "no FTP client found" "$work/err"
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
      timeout 60 setsid -w bash -c "$cmd" </dev/null >"$local_dir/out" 2>&1
    fi
    check "$tag: exits 0" test $? -eq 0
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
# The terminal's input stays open (an end of input would end the pause as well).
mkfifo "$work/keyboard"
sleep 20 >"$work/keyboard" &
keyboard=$!
timeout 20 script -qec "timeout 2 '$adapter' -s:'$work/pause.spt'" /dev/null \
  >"$work/pause.out" 2>&1 <"$work/keyboard"
kill $keyboard
check "pause waits: the line before ran" grep -q "^before" "$work/pause.out"
check "pause waits: the line after did not" bash -c "! grep -q '^after' '$work/pause.out'"
sleep 1
check "the client ended with the adapter" bash -c "! kill -0 $(cat "$work/client.pid") 2>/dev/null"
check "the client ran nothing more after the adapter ended" test ! -e "$work/after-ran"
(sleep 1; printf '\n'; exec sleep 20) >"$work/keyboard" &
keyboard=$!
timeout 20 script -qec "'$adapter' -s:'$work/pause.spt'" /dev/null >"$work/pause.out" 2>&1 \
  <"$work/keyboard"
kill $keyboard
check "after Enter the script goes on" grep -q "^after" "$work/pause.out"

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
