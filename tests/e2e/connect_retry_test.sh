#!/bin/bash
# A connection that fails before anything was sent is tried again when the
# store asks for it (ConnectRetries, ConnectRetryDelay): a server that starts
# listening only after the run's first try is reached, one line per try.
# Without retries the run fails at once; a refused login is never retried.
adapter=$(realpath "$1")
ostrel=$(realpath "$2")
. "$(dirname "$0")/lib.sh"
have_server || { echo "pyftpdlib is not installed"; exit 77; }

clients=()
for c in tnftp inetutils-ftp; do command -v $c >/dev/null && clients+=($c); done
[ ${#clients[@]} -gt 0 ] || { echo "no plain FTP client installed"; exit 77; }

mkdir -p "$work/server" "$work/local" "$work/home"
printf 'data\n' >"$work/local/a.txt"

# wait_for TEXT FILE: polls FILE for TEXT for up to 30 seconds.
wait_for() {
  for _ in $(seq 300); do grep -qF "$1" "$2" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}

late_server() {  # late_server PORT: the server, started now, on PORT
  /usr/bin/python3 -m pyftpdlib -i 127.0.0.1 -p "$1" -u demo -P pw -d "$work/server" -w \
    >"$work/server.log" 2>&1 &
  server_pid=$!
}

stop_server() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  server_pid=
}

script() {  # script PORT PASSWORD
  printf 'open 127.0.0.1 %s\ndemo\n%s\nput a.txt\nbye\n' "$1" "$2" >"$work/job.spt"
}

for client in "${clients[@]}"; do
  # The server listens only once the first try has failed (the adapter says
  # so): a later try reaches it. Five retries give the server half a minute
  # to start, however busy the machine.
  rm -f "$work/server/"*
  p=$(free_port)
  script "$p" pw
  (cd "$work/local" && OSTREL_CONNECT_RETRIES=5 OSTREL_CONNECT_RETRY_DELAY=1 \
     OSTREL_FTP_CLIENT=$client timeout 90 "$adapter" -s:"$work/job.spt" </dev/null \
     >"$work/out.txt" 2>&1) &
  run=$!
  check "$client: the first try fails and says the next" wait_for "try 2 of 6 in 1 s" "$work/out.txt"
  late_server "$p"
  wait $run
  status=$?
  check "$client, late server, 5 retries: exits 0 (got $status)" test $status -eq 0
  check "$client, late server: the file arrived" cmp -s "$work/local/a.txt" "$work/server/a.txt"
  stop_server

  # No retries: the same run fails at once, with no second try.
  p=$(free_port)
  script "$p" pw
  (cd "$work/local" && OSTREL_FTP_CLIENT=$client timeout 60 "$adapter" -s:"$work/job.spt" \
     </dev/null >"$work/out.txt" 2>&1)
  status=$?
  check "$client, no server, no retries: exits 1 (got $status)" test $status -eq 1
  check "$client, no retries: no second try" bash -c "! grep -q 'try 2' '$work/out.txt'"

  # Retries but nobody ever listens: each try is a line, then the run fails.
  (cd "$work/local" && OSTREL_CONNECT_RETRIES=2 OSTREL_CONNECT_RETRY_DELAY=1 \
     OSTREL_FTP_CLIENT=$client timeout 60 "$adapter" -s:"$work/job.spt" </dev/null \
     >"$work/out.txt" 2>&1)
  status=$?
  check "$client, no server, 2 retries: exits 1 (got $status)" test $status -eq 1
  check "$client, 2 retries: a line per try, the wait doubling" \
    test "$(grep -c 'ostrel-ftp: the connection failed; try' "$work/out.txt")" -eq 2
  check "$client, 2 retries: the second wait is twice the first" grep -qF "try 3 of 3 in 2 s" \
    "$work/out.txt"

  # A refused login is tried once, whatever the retries.
  p=$(free_port)
  late_server "$p"
  port_open "$p"
  script "$p" wrong
  (cd "$work/local" && OSTREL_CONNECT_RETRIES=3 OSTREL_CONNECT_RETRY_DELAY=1 \
     OSTREL_FTP_CLIENT=$client timeout 60 "$adapter" -s:"$work/job.spt" </dev/null \
     >"$work/out.txt" 2>&1)
  status=$?
  stop_server
  check "$client, wrong password: exits 4 (got $status)" test $status -eq 4
  check "$client, wrong password: one login tried" \
    test "$(grep -c 'failed login' "$work/server.log")" -eq 1
done

# --- Through "ostrel /R", from the store's [Options].
run_job() {  # run_job PORT RETRIES [ARG...]: runs in the background, sets $run
  write_send_store "$1" "ConnectRetries=$2
ConnectRetryDelay=1" "lcd $work/local=1
put a.txt=1"
  shift 2
  rm -f "$work/ostrel.log"
  run_send tnftp "$@" &
  run=$!
}
if command -v tnftp >/dev/null; then
  rm -f "$work/server/"* "$work/ostrel.out"
  p=$(free_port)
  run_job "$p" 3
  check "ostrel /R ConnectRetries=3: the first try fails" wait_for "try 2 of 4" "$work/ostrel.out"
  late_server "$p"
  wait $run
  status=$?
  stop_server
  check "ostrel /R ConnectRetries=3, late server: exits 0 (got $status)" test $status -eq 0
  check "ostrel /R ConnectRetries=3: the file arrived" test -s "$work/server/a.txt"
  # Each try that failed is a line of its own in the log of the run that went well.
  check "ostrel /R ConnectRetries=3: the failed tries are logged, a line each" \
    test "$(grep -c '^ *ostrel-ftp: the connection failed; try [0-9] of 4 in' "$work/ostrel.log")" \
    -eq "$(grep -c 'ostrel-ftp: the connection failed; try' "$work/ostrel.out")"
  check "ostrel /R ConnectRetries=3: the first failed try is logged" \
    grep -qF "ostrel-ftp: the connection failed; try 2 of 4 in 1 s" "$work/ostrel.log"
  run_job "$(free_port)" 0
  wait $run
  status=$?
  check "ostrel /R without retries: exits 3 (got $status)" test $status -eq 3
  check "ostrel /R without retries: the reason is logged" \
    grep -qF "ostrel-ftp: " "$work/ostrel.log"

  # --retries stands for the store's value for one run, both ways.
  rm -f "$work/server/"* "$work/ostrel.out"
  p=$(free_port)
  run_job "$p" 0 --retries=2
  check "ostrel --retries=2 /R: the first try fails" wait_for "try 2 of 3" "$work/ostrel.out"
  late_server "$p"
  wait $run
  status=$?
  stop_server
  check "ostrel --retries=2 /R, stored 0, late server: exits 0 (got $status)" test $status -eq 0
  check "ostrel --retries=2 /R: the file arrived" test -s "$work/server/a.txt"
  run_job "$(free_port)" 3 --retries=0
  wait $run
  status=$?
  check "ostrel --retries=0 /R, stored 3: exits 3 (got $status)" test $status -eq 3
  check "ostrel --retries=0 /R: no second try" bash -c "! grep -q 'try 2' '$work/ostrel.out'"
  for bad in -1 x 2.5; do
    run_job "$(free_port)" 0 "--retries=$bad"
    wait $run
    status=$?
    check "ostrel --retries=$bad: exits 2 (got $status)" test $status -eq 2
    check "ostrel --retries=$bad: says why" grep -qF "ostrel: --retries=$bad: the number of retries" \
      "$work/ostrel.out"
  done
fi
finish
