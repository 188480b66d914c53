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

# wait_until SECONDS COMMAND...: polls COMMAND until it succeeds, up to SECONDS.
wait_until() {
  local end=$((SECONDS + $1)); shift
  until "$@"; do [ $SECONDS -lt "$end" ] || return 1; sleep 0.05; done
}

have_server() { /usr/bin/python3 -c 'import pyftpdlib' 2>/dev/null; }

# A port on 127.0.0.1 that nothing listens on now.
free_port() {
  /usr/bin/python3 -c \
    'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# port_open PORT: waits up to half a minute for a server to listen on PORT
# (a busy machine may take that long to start python).
port_open() {
  for _ in $(seq 300); do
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

# write_send_store PORT OPTIONS JOB: writes $work/ostrel.ini with the FTP ID
# "Site" (127.0.0.1 PORT, user demo, password pw) and its Upload job "Send";
# OPTIONS and JOB are lines for [Options] (after RunJob=$adapter) and the job.
write_send_store() {
  { printf '[Options]\nRunJob=%s\n%s\n' "$adapter" "$2"
    printf '[Users]\ndemo=1\n[Addr]\nSite=127.0.0.1 %s\n' "$1"
    printf '[FtpUserID]\nSite=demo\n[Password]\nSite=pw\n'
    printf '[Scripts]\nSend|UpLoadSite=1\n[Send|UpLoadSite]\n%s\n' "$3"
  } >"$work/ostrel.ini"
}

# run_send [CLIENT [ARG...]]: runs "Send" as a scheduler would; see run_send.sh.
. "$(dirname "${BASH_SOURCE[0]}")/run_send.sh"

# write_sshd_config PORT HOST_KEY USER: $work/sshd_config for a private sshd
# that serves SFTP on 127.0.0.1:PORT to USER alone (with a password or a
# key), and the folder sshd insists on.
write_sshd_config() {
  cat >"$work/sshd_config" <<SSHD
Port $1
ListenAddress 127.0.0.1
HostKey $2
PidFile $work/sshd.pid
PasswordAuthentication yes
KbdInteractiveAuthentication no
UsePAM yes
AllowUsers $3
Subsystem sftp internal-sftp
SSHD
  mkdir -p /run/sshd
}

# make_sftp_user USER PASSWORD: a login for the private sshd whose home is
# $work/sftp-home (root only); made once, then pointed at this run's folder.
make_sftp_user() {
  chmod 711 "$work"
  mkdir -p "$work/sftp-home"
  getent passwd "$1" >/dev/null ||
    useradd --no-create-home --home-dir "$work/sftp-home" --shell /bin/sh "$1"
  usermod --home "$work/sftp-home" "$1" >/dev/null 2>&1
  chown "$1" "$work/sftp-home"
  printf '%s:%s\n' "$1" "$2" | chpasswd
}
