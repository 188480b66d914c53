# Shared by the whole-program checks: a tally of checks, and a real FTP
# server on 127.0.0.1 that stops with the script.
work=$(mktemp -d)
server_pid=
failures=0
passes=0
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

check() {  # check NAME COMMAND...
  local name=$1; shift
  if "$@"; then passes=$((passes + 1)); else echo "FAILED: $name"; failures=$((failures + 1)); fi
}

finish() {  # prints the tally the test runner reads, and exits with the result
  echo "$passes passed, $failures failed"
  [ $failures -eq 0 ]
  exit
}

have_server() { /usr/bin/python3 -c 'import pyftpdlib' 2>/dev/null; }

# A port on 127.0.0.1 that nothing listens on now.
free_port() {
  /usr/bin/python3 -c \
    'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# port_open PORT: waits up to ten seconds for a server to listen on PORT.
port_open() {
  for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# start_server DIR USER PASSWORD: serves DIR (writable) and sets $port.
start_server() {
  port=$(free_port)
  /usr/bin/python3 -m pyftpdlib -i 127.0.0.1 -p "$port" -u "$2" -P "$3" -d "$1" -w \
    >"$work/server.log" 2>&1 &
  server_pid=$!
  port_open "$port" && return 0
  echo "the FTP server did not start"; cat "$work/server.log"
  return 1
}
