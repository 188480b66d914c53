#!/bin/bash
# A transfer the server kept only half of fails the run: ostrel-ftp asks the
# server for each file's size after a binary transfer (tnftp, inetutils-ftp
# and lftp alike) and "ostrel /R" exits 3, the sizes in the output it passes on. A whole
# transfer and an ASCII one still succeed; VerifySize=0 turns the check off.
adapter=$(realpath "$1")
ostrel=$(realpath "$2")
. "$(dirname "$0")/lib.sh"
have_server || { echo "pyftpdlib is not installed"; exit 77; }

clients=()
for c in tnftp inetutils-ftp lftp; do command -v $c >/dev/null && clients+=($c); done
[ ${#clients[@]} -gt 0 ] || { echo "no FTP client installed"; exit 77; }

mkdir -p "$work/short" "$work/whole" "$work/local" "$work/home"
head -c 3000 /dev/urandom >"$work/local/a.bin"
head -c 1000 /dev/urandom >"$work/local/b.bin"
printf 'line\nline\n' >"$work/local/t.txt"

short_port=$(free_port)
/usr/bin/python3 "$(dirname "$0")/faulty_ftp_server.py" half "$short_port" "$work/short" demo pw \
  >"$work/short.log" 2>&1 &
short_pid=$!
nosize_port=$(free_port)
/usr/bin/python3 "$(dirname "$0")/faulty_ftp_server.py" no-size "$nosize_port" "$work/whole" demo \
  pw >"$work/nosize.log" 2>&1 &
nosize_pid=$!
trap 'kill $short_pid $nosize_pid 2>/dev/null; cleanup' EXIT
port_open "$short_port" || { echo "the short server did not start"; cat "$work/short.log"; exit 1; }
port_open "$nosize_port" || { echo "the server without SIZE did not start"; exit 1; }
start_server "$work/whole" demo pw || exit 1

# --- The adapter itself: every file of put and mput is checked, on each client.
# script | server | exit | what the output must say ("" nothing)
cases=(
  "binary;put a.bin|$short_port|1|a.bin: 1500 bytes on the server, 3000 bytes here"
  "binary;mput *.bin|$short_port|1|b.bin: 500 bytes on the server, 1000 bytes here"
  "binary;put a.bin;get a.bin copy.got|$port|0|"
  "ascii;put t.txt|$short_port|0|"
  "binary;put a.bin;put b.bin|$nosize_port|0|the server does not tell file sizes (SIZE)"
)
for client in "${clients[@]}"; do
  for row in "${cases[@]}"; do
    IFS='|' read -r commands server expected said <<<"$row"
    # lftp asks for a listing of the file, not SIZE.
    [ $client = lftp ] && [ "$server" = "$nosize_port" ] && said=""
    { printf 'open 127.0.0.1 %s\ndemo\npw\n' "$server"
      tr ';' '\n' <<<"$commands"; printf 'bye\n'; } >"$work/job.spt"
    (cd "$work/local" && OSTREL_FTP_CLIENT=$client timeout 60 "$adapter" -s:"$work/job.spt" \
       </dev/null >"$work/out.txt" 2>&1)
    status=$?
    check "$client, $commands on :$server: exits $expected (got $status)" test $status -eq "$expected"
    [ -n "$said" ] && check "$client, $commands: says \"$said\" once" \
      test "$(grep -cF "$said" "$work/out.txt")" -eq 1
    [ "$expected" -eq 1 ] || check "$client, $commands: no size complaint" \
      bash -c "! grep -q 'bytes on the server' '$work/out.txt'"
  done
  # mput names each file: both were checked.
  (cd "$work/local" && printf 'open 127.0.0.1 %s\ndemo\npw\nbinary\nmput *.bin\nbye\n' \
     "$short_port" >"$work/job.spt" && OSTREL_FTP_CLIENT=$client timeout 60 "$adapter" \
     -s:"$work/job.spt" </dev/null >"$work/out.txt" 2>&1)
  check "$client: mput checks every file" test "$(grep -c 'bytes on the server' "$work/out.txt")" -eq 2
  # With the check off the loss goes unseen, as before.
  (cd "$work/local" && printf 'open 127.0.0.1 %s\ndemo\npw\nbinary\nput a.bin\nbye\n' \
     "$short_port" >"$work/job.spt" && OSTREL_VERIFY_SIZE=0 OSTREL_FTP_CLIENT=$client \
     timeout 60 "$adapter" -s:"$work/job.spt" </dev/null >"$work/out.txt" 2>&1)
  status=$?
  check "$client: OSTREL_VERIFY_SIZE=0 checks nothing (got $status)" test $status -eq 0
done

# Every client tells each file it moved, with its bytes and time: tnftp
# names the files on a line of its own, the adapter names them on
# inetutils-ftp's line and makes lftp's from its transfer log.
# client | what the output must hold for "put a.bin", then for "get a.bin c.bin"
rows=(
  "tnftp|^local: a.bin remote: a.bin$|^local: c.bin remote: a.bin$"
  "inetutils-ftp|^a.bin -> a.bin: 3000 bytes sent in [0-9.e+-]+ seconds|^a.bin -> c.bin: 3000 bytes received in [0-9.e+-]+ seconds"
  "lftp|a.bin -> /a.bin: 3000 bytes in [0-9.]+ s|/a.bin -> .*c.bin: 3000 bytes in [0-9.]+ s"
)
for row in "${rows[@]}"; do
  IFS='|' read -r client put_line get_line <<<"$row"
  command -v "$client" >/dev/null || continue
  rm -f "$work/local/c.bin"
  (cd "$work/local" && printf 'open 127.0.0.1 %s\ndemo\npw\nbinary\nput a.bin\nget a.bin c.bin\nbye\n' \
     "$port" >"$work/job.spt" && OSTREL_FTP_CLIENT=$client timeout 60 "$adapter" \
     -s:"$work/job.spt" </dev/null >"$work/out.txt" 2>&1)
  check "$client: a line for the file put" grep -qE "$put_line" "$work/out.txt"
  check "$client: a line for the file got" grep -qE "$get_line" "$work/out.txt"
done

# --- Through "ostrel /R": exit 3 and the sizes in the log, with the plain
# client and with UseLftp=1; a whole transfer exits 0.
run_job() {  # run_job UseLftp VerifySize ADDR_PORT: sets $status
  write_send_store "$3" "UseLftp=$1
VerifySize=$2" "lcd $work/local=1
binary=1
put a.bin=1"
  rm -f "$work/ostrel.log"
  run_send
  status=$?
}
for lftp in 0 1; do
  [ $lftp = 1 ] && ! command -v lftp >/dev/null && continue
  run_job $lftp 1 "$short_port"
  check "ostrel /R UseLftp=$lftp, half kept: exits 3 (got $status)" test $status -eq 3
  check "ostrel /R UseLftp=$lftp, half kept: the sizes in the output" \
    grep -qsF "a.bin: 1500 bytes on the server, 3000 bytes here" "$work/ostrel.out"
  check "ostrel /R UseLftp=$lftp, half kept: the failure is logged" \
    grep -qsF "The FTP program ended with exit status 1" "$work/ostrel.log"
  check "ostrel /R UseLftp=$lftp, half kept: the sizes in the log" \
    grep -qsF "a.bin: 1500 bytes on the server, 3000 bytes here" "$work/ostrel.log"
  run_job $lftp 1 "$port"
  check "ostrel /R UseLftp=$lftp, whole: exits 0 (got $status)" test $status -eq 0
  run_job $lftp 0 "$short_port"
  check "ostrel /R UseLftp=$lftp, VerifySize=0: exits 0 (got $status)" test $status -eq 0
done
finish
