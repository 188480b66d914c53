# A display that accepts connections but is no X server: enough for ostrel
# to hand over to the window's program, which then cannot open it. Sourced
# after lib.sh; start_fake_display sets $fake_display and $server_pid (the
# listener stops with the script).
start_fake_display() {
  local n
  n=$(/usr/bin/python3 -c '
import socket
for n in range(50, 100):
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", 6000 + n)); print(n); break
    except OSError:
        pass
    finally:
        s.close()')
  /usr/bin/python3 -c '
import socket, sys
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", 6000 + int(sys.argv[1]))); s.listen(8)
while True:
    c, _ = s.accept(); c.close()' "$n" &
  server_pid=$!
  for _ in $(seq 300); do  # up to half a minute on a busy machine
    (exec 3<>"/dev/tcp/127.0.0.1/$((6000 + n))") 2>/dev/null && break
    sleep 0.1
  done
  fake_display="127.0.0.1:$n"
}

stop_fake_display() {
  kill "$server_pid" 2>/dev/null
  wait "$server_pid" 2>/dev/null
  server_pid=
}
