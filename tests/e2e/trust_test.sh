#!/usr/bin/env bash
# Trusting a server per FTP ID, for real: an ftpes:// and an ftps:// server
# on a self-signed certificate made here (pyftpdlib), and an sshd with its
# own host key (root only). Unattended runs stop with exit 3, nothing sent and
# the trust command in the log; "ostrel --trust=FTPID --yes" trusts the
# server, after which the run goes through; a replaced certificate or host
# key stops the run again, with both fingerprints in the log.
set -u
adapter=$(realpath "$1")
ostrel=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

missing=()
for tool in lftp openssl script; do command -v $tool >/dev/null || missing+=("$tool"); done
/usr/bin/python3 -c 'import pyftpdlib, OpenSSL' 2>/dev/null || missing+=("python3-pyftpdlib/python3-openssl")
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: ${missing[*]} not installed (scripts/deps.sh installs them)"
  exit 77
fi

declare -A pid port
test_user=
stop_all() {
  for p in "${pid[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  [ -n "$test_user" ] && userdel "$test_user" 2>/dev/null
  cleanup
}
trap stop_all EXIT

password="Pw $RANDOM;\"q'\\$RANDOM"
printf '%s\n' "$password" >"$work/password"
chmod 600 "$work/password"

new_certificate() {  # new_certificate NAME: NAME.pem and NAME.key, for 127.0.0.1
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 \
    -addext subjectAltName=IP:127.0.0.1 -keyout "$work/$1.key" -out "$work/$1.pem" 2>/dev/null
}
sha256_of() { openssl x509 -in "$work/$1.pem" -noout -fingerprint -sha256 | cut -d= -f2; }

# start_ftp MODE CERT: (re)starts the MODE server on its port with that certificate.
start_ftp() {
  local mode=$1 cert=$2
  if [ -n "${pid[$mode]:-}" ]; then kill "${pid[$mode]}"; wait "${pid[$mode]}" 2>/dev/null; fi
  [ -n "${port[$mode]:-}" ] || port[$mode]=$(free_port)
  /usr/bin/python3 "$here/tls_ftp_server.py" "$mode" "${port[$mode]}" "$work/root" demo \
    "$work/password" "$work/$cert.pem" "$work/$cert.key" "$work/$mode.commands" \
    >>"$work/$mode.log" 2>&1 &
  pid[$mode]=$!
  port_open "${port[$mode]}" || { echo "the $mode server did not start:"; cat "$work/$mode.log"; exit 1; }
}

new_certificate first
new_certificate second
mkdir -p "$work/root" "$work/local" "$work/home/.ssh" "$work/tmp"
: >"$work/home/.ssh/known_hosts"
head -c 100000 /dev/urandom >"$work/local/payload.bin"
start_ftp explicit first
start_ftp implicit first

# --- SFTP: a private sshd and a user who logs in with the password.
have_sftp=
start_sshd() {  # start_sshd KEY: (re)starts sshd on its port with that host key
  if [ -n "${pid[sftp]:-}" ]; then kill "${pid[sftp]}"; wait "${pid[sftp]}" 2>/dev/null; fi
  sed -i "s|^HostKey .*|HostKey $work/$1|" "$work/sshd_config"
  /usr/sbin/sshd -D -e -f "$work/sshd_config" >>"$work/sshd.log" 2>&1 &
  pid[sftp]=$!
  port_open "${port[sftp]}" || { echo "sshd did not start:"; cat "$work/sshd.log"; exit 1; }
}
if [ "$(id -u)" -ne 0 ]; then
  echo "NOTE: the SFTP checks are skipped: they start an sshd and add a test user, which needs root"
elif ! command -v /usr/sbin/sshd >/dev/null || ! command -v ssh-keyscan >/dev/null; then
  echo "NOTE: the SFTP checks are skipped: openssh-server or openssh-client is not installed"
else
  test_user=ostrel-e2e-trust
  make_sftp_user $test_user "$password"
  ssh-keygen -q -t ed25519 -N '' -f "$work/host_key_1"
  ssh-keygen -q -t ed25519 -N '' -f "$work/host_key_2"
  port[sftp]=$(free_port)
  write_sshd_config "${port[sftp]}" "$work/host_key_1" $test_user
  start_sshd host_key_1
  have_sftp=1
fi

ids=(Explicit Implicit)
[ -n "$have_sftp" ] && ids+=(Sftp)
store="$work/store.ini"
{
  printf '[Options]\nRunJob=%s\n[Users]\ndemo=1\n' "$adapter"
  printf '[Addr]\nExplicit=ftpes://127.0.0.1:%s\nImplicit=ftps://127.0.0.1:%s\nPlain=127.0.0.1\n' \
    "${port[explicit]}" "${port[implicit]}"
  [ -n "$have_sftp" ] && printf 'Sftp=sftp://127.0.0.1:%s\n' "${port[sftp]}"
  printf '[FtpUserID]\nExplicit=demo\nImplicit=demo\nSftp=%s\n' "$test_user"
  printf '[Password]\nExplicit=<Password>\nImplicit=<Password>\nSftp=<Password>\n[Scripts]\n'
  for id in "${ids[@]}"; do printf 'Send|UpLoad%s=1\n' "$id"; done
  for id in "${ids[@]}"; do
    printf '[Send|UpLoad%s]\nlcd %s=1\nput payload.bin up-%s.bin=1\n' "$id" "$work/local" "$id"
  done
  printf '[Alias]\nScriptFile=%s/job.spt\n' "$work"
} >"$store"

# As cron starts them: no display, no terminal, a HOME of its own.
in_env() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u OSTREL_FTP_CLIENT \
    HOME="$work/home" TMPDIR="$work/tmp" XDG_CONFIG_HOME= XDG_STATE_HOME= \
    OSTREL_LOG="$work/ostrel.log" "$@"
}
run_job() {  # run_job ID: ostrel /R of the FTP ID's job; exit status in $status
  rm -f "$work/ostrel.log" "$work/root/up-$1.bin" "$work/sftp-home/up-$1.bin"
  (cd "$work" && in_env timeout 120 "$ostrel" /R "/I=$store" "/J=Send|UpLoad$1" \
     --password-file="$work/password" </dev/null >"$work/out.txt" 2>"$work/err.txt")
  status=$?
}
trust() {  # trust ARGUMENTS...: ostrel --trust..., exit status in $status
  (cd "$work" && in_env timeout 120 "$ostrel" "/I=$store" "$@" </dev/null \
     >"$work/trust.out" 2>"$work/trust.err")
  status=$?
}
arrived() {  # arrived ID
  local remote="$work/root"
  [ "$1" = Sftp ] && remote="$work/sftp-home"
  cmp -s "$work/local/payload.bin" "$remote/up-$1.bin"
}
passwords_sent() { cat "$work"/*.commands 2>/dev/null | grep -c '^PASS'; grep -c 'password for' "$work/sshd.log" 2>/dev/null; }
fingerprint_of() {  # fingerprint_of ID: what the server shows now
  case $1 in
    Sftp) ssh-keygen -lf "$work/$sftp_key.pub" | awk '{print $2}' ;;
    *) sha256_of "$cert" ;;
  esac
}
cert=first
sftp_key=host_key_1

# --- Unknown: exit 3, nothing sent, the fingerprint and the command in the log.
for id in "${ids[@]}"; do
  before=$(passwords_sent)
  run_job "$id"
  check "$id unknown: /R exits 3 (got $status)" test $status -eq 3
  check "$id unknown: nothing arrived" test ! -e "$work/root/up-$id.bin" -a ! -e "$work/sftp-home/up-$id.bin"
  check "$id unknown: no password reached the server" test "$(passwords_sent)" = "$before"
  check "$id unknown: the log has the fingerprint" grep -qF "SHA-256 fingerprint: $(fingerprint_of "$id")" "$work/ostrel.log"
  check "$id unknown: the log has the command that trusts it" \
    grep -qF "trust it with: ostrel --trust=$id /I=$store" "$work/ostrel.log"
done

# --- Bad requests and refusals trust nothing.
cp "$store" "$work/store.before"
# arguments | exit status | error output says
refusals=(
  "--trust=Nobody --yes|2|there is no FTP ID \"Nobody\""
  "--trust=Plain --yes|2|only ftpes://, ftps:// and sftp:// servers"
  "--trust=Explicit|1|there is no terminal to ask on"
  "--trust=|2|needs the name of an FTP ID"
)
for row in "${refusals[@]}"; do
  IFS='|' read -r args want says <<<"$row"
  # shellcheck disable=SC2086
  trust $args
  check "$args: exits $want (got $status)" test $status -eq "$want"
  check "$args: says '$says'" grep -qF "$says" "$work/trust.err"
done
check "the refusals left the store as it was" cmp -s "$store" "$work/store.before"
trust /I="$work/no-such-store.ini" --trust=Explicit --yes
check "a store that is not there: exits 2 (got $status)" test $status -eq 2

# --- At a terminal: "n" trusts nothing, "y" trusts.
at_terminal() {  # at_terminal ANSWER: ostrel --trust=Explicit on a terminal
  (cd "$work" && printf '%s\n' "$1" | in_env timeout 120 script -qec \
     "'$ostrel' '/I=$store' --trust=Explicit" /dev/null >"$work/trust.out" 2>&1)
  status=$?
}
at_terminal n
check "terminal, n: exits 1 (got $status)" test $status -eq 1
check "terminal, n: asked" grep -qF 'for FTP ID "Explicit"? [y/N]' "$work/trust.out"
check "terminal, n: nothing pinned" bash -c "! grep -q '^Explicit=' <(sed -n '/^\[Certificate pins\]/,/^\[/p' '$store')"
at_terminal y
check "terminal, y: exits 0 (got $status)" test $status -eq 0
check "terminal, y: pinned" grep -qx "Explicit=$(sha256_of first)" "$store"

# --- --yes trusts each, prints the fingerprint, and the run goes through.
for id in "${ids[@]}"; do
  trust "--trust=$id" --yes
  check "$id: --trust --yes exits 0 (got $status; $(cat "$work/trust.err"))" test $status -eq 0
  check "$id: --trust prints the SHA-256 fingerprint" grep -qF "$(fingerprint_of "$id")" "$work/trust.out"
  run_job "$id"
  check "$id trusted: /R exits 0 (got $status; $(tail -2 "$work/err.txt" | tr '\n' ' '))" test $status -eq 0
  check "$id trusted: the file arrived" arrived "$id"
done
if [ -n "$have_sftp" ]; then
  own="$work/home/.config/ostrel"
  check "Ostrel's known_hosts is 0600" test "$(stat -c %a "$own/known_hosts")" = 600
  check "its folder is 0700" test "$(stat -c %a "$own")" = 700
  check "~/.ssh/known_hosts is left alone" test ! -s "$work/home/.ssh/known_hosts"
fi

# --- Replaced: exit 3, "changed" with both fingerprints, no password sent.
old_cert=$(sha256_of first)
cert=second
start_ftp explicit second
start_ftp implicit second
if [ -n "$have_sftp" ]; then
  old_key=$(fingerprint_of Sftp)
  sftp_key=host_key_2
  start_sshd host_key_2
fi
for id in "${ids[@]}"; do
  old=$old_cert what="certificate"
  [ "$id" = Sftp ] && old=$old_key what="host key"
  before=$(passwords_sent)
  run_job "$id"
  check "$id changed: /R exits 3 (got $status)" test $status -eq 3
  check "$id changed: the log says so" grep -qF "The server's $what has changed" "$work/ostrel.log"
  check "$id changed: the log has the old fingerprint" grep -qF "Old SHA-256 fingerprint: $old" "$work/ostrel.log"
  check "$id changed: the log has the new fingerprint" \
    grep -qF "New SHA-256 fingerprint: $(fingerprint_of "$id")" "$work/ostrel.log"
  check "$id changed: no password reached the server" test "$(passwords_sent)" = "$before"
  check "$id changed: nothing arrived" test ! -e "$work/root/up-$id.bin" -a ! -e "$work/sftp-home/up-$id.bin"
done
# Trusting the new one replaces the old, which counts no more.
trust --trust=Explicit --yes
check "the changed certificate: --trust says it has changed" grep -qF "The server's certificate has changed." "$work/trust.out"
check "the new pin replaced the old" bash -c "grep -qx 'Explicit=$(sha256_of second)' '$store' && ! grep -qx 'Explicit=$old_cert' '$store'"
run_job Explicit
check "the new certificate trusted: /R exits 0 (got $status)" test $status -eq 0
if [ -n "$have_sftp" ]; then
  trust --trust=Sftp --yes
  check "the new host key trusted: exits 0" test $status -eq 0
  check "the old host key is gone from Ostrel's known_hosts" test "$(wc -l <"$own/known_hosts")" -eq 1
  run_job Sftp
  check "the new host key trusted: /R exits 0 (got $status)" test $status -eq 0
fi
finish
