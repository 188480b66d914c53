#!/usr/bin/env bash
# Encrypted transfers for real, through "ostrel /R" as a scheduler starts it:
# FTP with explicit TLS (ftpes://) and implicit TLS (ftps://) against
# pyftpdlib's TLS handler on a self-signed certificate made here, and SFTP
# against an sshd started here on a high port with its own host key (root
# only: it needs a user with a password). Files go up and come down byte for
# byte; a wrong password, an untrusted certificate and an unknown host key
# each end with exit status 3 and a log entry that names the reason; the
# server never sees PASS in clear text over ftpes://; and while a transfer
# runs no command line or environment of ostrel, ostrel-ftp, lftp or ssh
# holds the password, which comes from --password-file.
set -u
adapter=$(realpath "$1")
ostrel=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

missing=()
for tool in lftp openssl; do command -v $tool >/dev/null || missing+=("$tool"); done
/usr/bin/python3 -c 'import pyftpdlib, OpenSSL' 2>/dev/null || missing+=("python3-pyftpdlib/python3-openssl")
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: ${missing[*]} not installed (scripts/deps.sh installs them)"
  exit 77
fi

servers=()
test_user=
stop_all() {
  for p in "${servers[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  [ -n "$test_user" ] && userdel "$test_user" 2>/dev/null
  cleanup
}
trap stop_all EXIT

wait_port() {  # wait_port PORT LOG
  port_open "$1" && return 0
  echo "a server on port $1 did not start:"; cat "$2"
  exit 1
}

# A password with what lftp's parser and a shell would take apart.
password="Pw $RANDOM;\"q'\\$RANDOM#"
printf '%s\n' "$password" >"$work/password"
chmod 600 "$work/password"

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 \
  -addext subjectAltName=IP:127.0.0.1 -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
fingerprint=$(openssl x509 -in "$work/cert.pem" -noout -fingerprint -sha1 | cut -d= -f2)

mkdir -p "$work/root"
head -c 300000 /dev/urandom >"$work/payload.bin"
head -c 200000 /dev/urandom >"$work/root/served.bin"
declare -A port
for mode in explicit implicit plain; do
  port[$mode]=$(free_port)
  /usr/bin/python3 "$here/tls_ftp_server.py" $mode "${port[$mode]}" "$work/root" demo \
    "$work/password" "$work/cert.pem" "$work/key.pem" "$work/$mode.commands" >"$work/$mode.log" 2>&1 &
  servers+=($!)
  wait_port "${port[$mode]}" "$work/$mode.log"
done
# A server that also speaks TLS 1.3, with which most uploads end early while
# the client sees success.
mkdir -p "$work/root13"
port[tls13]=$(free_port)
TLS_ALLOW_13=1 /usr/bin/python3 "$here/tls_ftp_server.py" explicit "${port[tls13]}" "$work/root13" \
  demo "$work/password" "$work/cert.pem" "$work/key.pem" "$work/tls13.commands" >"$work/tls13.log" 2>&1 &
servers+=($!)
wait_port "${port[tls13]}" "$work/tls13.log"

# --- SFTP: a private sshd and a user who logs in with the password.
have_sftp=
if [ "$(id -u)" -ne 0 ]; then
  echo "NOTE: the SFTP checks are skipped: they start an sshd and add a test user, which needs root"
elif ! command -v /usr/sbin/sshd >/dev/null || ! command -v ssh-keyscan >/dev/null; then
  echo "NOTE: the SFTP checks are skipped: openssh-server or openssh-client is not installed"
else
  test_user=ostrel-e2e-sftp
  make_sftp_user $test_user "$password"
  cp "$work/root/served.bin" "$work/sftp-home/served.bin"
  ssh-keygen -q -t ed25519 -N '' -f "$work/ssh_host_key"
  port[sftp]=$(free_port)
  write_sshd_config "${port[sftp]}" "$work/ssh_host_key" $test_user
  /usr/sbin/sshd -D -e -f "$work/sshd_config" >"$work/sshd.log" 2>&1 &
  servers+=($!)
  wait_port "${port[sftp]}" "$work/sshd.log"
  have_sftp=1
fi

# One store per way of trusting the certificate; every FTP ID has a job that
# puts payload.bin as up.bin and gets served.bin back.
write_store() {  # write_store FILE OPTIONS-LINES
  local file=$1 id
  {
    printf '[Options]\nRunJob=%s\n%s\n[Users]\ndemo=1\n' "$adapter" "$2"
    printf '[Addr]\nExplicit=ftpes://127.0.0.1:%s\nImplicit=ftps://127.0.0.1:%s\n' \
      "${port[explicit]}" "${port[implicit]}"
    printf 'Wrong=ftpes://127.0.0.1:%s\nPlain=ftp://127.0.0.1:%s\n' \
      "${port[explicit]}" "${port[plain]}"
    [ -n "$have_sftp" ] && printf 'Sftp=sftp://127.0.0.1:%s\n' "${port[sftp]}"
    printf 'Tls13=ftpes://127.0.0.1:%s\n' "${port[tls13]}"
    printf '[FtpUserID]\nExplicit=demo\nImplicit=demo\nWrong=demo\nPlain=demo\nSftp=%s\n' \
      "$test_user"
    printf 'Tls13=demo\n'
    # The password comes from --password-file; Wrong has a stored one.
    printf '[Password]\nExplicit=<Password>\nImplicit=<Password>\nPlain=<Password>\n'
    printf 'Sftp=<Password>\nTls13=<Password>\nWrong=not the password\n[Scripts]\n'
    printf 'Ten|UpLoadTls13=1\n'
    for id in Explicit Implicit Wrong Plain Sftp; do printf 'Both|UpLoad%s=1\n' $id; done
    for id in Explicit Implicit Wrong Plain Sftp; do
      printf '[Both|UpLoad%s]\nlcd %s=1\nput payload.bin up-%s.bin=1\nget served.bin got-%s.bin=1\npwd=1\n' \
        $id "$work/local" $id $id
    done
    printf '[Slow|UpLoadSftp]\nlcd %s=1\nput payload.bin slow.bin=1\n!%s=1\n' "$work/local" \
      "$work/wait-for-scan"
    printf '[Slow|UpLoadExplicit]\nlcd %s=1\nput payload.bin slow.bin=1\n!%s=1\n' "$work/local" \
      "$work/wait-for-scan"
    printf '[Ten|UpLoadTls13]\nlcd %s=1\n' "$work/local"
    for id in $(seq 10); do printf 'put payload.bin ten-%s.bin=1\n' $id; done
    printf '[Alias]\nScriptFile=%s/job.spt\n' "$work"
  } >"$file"
}
mkdir -p "$work/local" "$work/home/.ssh" "$work/tmp"
# The local command of the Slow jobs: it holds the transfer's programs up
# until the scan of the processes has met each of them (a minute at most).
cat >"$work/wait-for-scan" <<WAIT
#!/bin/sh
i=0
while [ ! -e '$work/scan/seen-all' ] && [ \$i -lt 1200 ]; do sleep 0.05; i=\$((i + 1)); done
WAIT
chmod 755 "$work/wait-for-scan"
cp "$work/payload.bin" "$work/local/"
write_store "$work/ca.ini" "TlsCaFile=$work/cert.pem"
write_store "$work/fingerprint.ini" "TlsFingerprint=$fingerprint"
write_store "$work/system.ini" ""
sed -i 's/^\[Scripts\]$/[Scripts]\nSlow|UpLoadSftp=1\nSlow|UpLoadExplicit=1/' "$work/ca.ini"
[ -n "$have_sftp" ] && ssh-keyscan -p "${port[sftp]}" 127.0.0.1 2>/dev/null >"$work/known_hosts"

# run_ostrel STORE JOB KNOWN_HOSTS [more arguments]: ostrel /R as cron starts it.
run_ostrel() {
  local store=$1 job=$2 known=$3
  shift 3
  rm -f "$work/ostrel.log"
  if [ -n "$known" ]; then cp "$known" "$work/home/.ssh/known_hosts"; else : >"$work/home/.ssh/known_hosts"; fi
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u OSTREL_FTP_CLIENT \
     HOME="$work/home" TMPDIR="$work/tmp" XDG_CONFIG_HOME= XDG_STATE_HOME= \
     OSTREL_LOG="$work/ostrel.log" timeout 120 "$ostrel" /R "/I=$store" "/J=$job" "$@" \
     </dev/null >"$work/out.txt" 2>"$work/err.txt")
}

# --- Up and down, byte for byte, with each way of trusting the server.
# store | FTP ID | what it shows
good=(
  "ca.ini|Explicit|explicit TLS, CA file"
  "ca.ini|Implicit|implicit TLS, CA file"
  "fingerprint.ini|Explicit|explicit TLS, SHA-1 fingerprint"
  "ca.ini|Plain|ftp:// with the plain client"
)
[ -n "$have_sftp" ] && good+=("ca.ini|Sftp|SFTP, known host key")
for row in "${good[@]}"; do
  IFS='|' read -r store id what <<<"$row"
  rm -f "$work/local/got-$id.bin" "$work/root/up-$id.bin" "$work/sftp-home/up-$id.bin"
  run_ostrel "$work/$store" "Both|UpLoad$id" "$work/known_hosts" --password-file="$work/password"
  status=$?
  check "$what: exits 0 (got $status; $(tail -3 "$work/err.txt" | tr '\n' ' '))" test $status -eq 0
  remote="$work/root"
  [ "$id" = Sftp ] && remote="$work/sftp-home"
  check "$what: the upload arrived byte for byte" cmp -s "$work/payload.bin" "$remote/up-$id.bin"
  check "$what: the download arrived byte for byte" \
    cmp -s "$remote/served.bin" "$work/local/got-$id.bin"
  check "$what: the password is not shown" bash -c "! grep -qF -f '$work/password' '$work/out.txt' '$work/err.txt'"
  if [ "$id" != Plain ]; then
    # lftp's pwd shows the session's URL, with the password URL-encoded in it.
    user=demo
    [ "$id" = Sftp ] && user=$test_user
    check "$what: pwd shows the URL without the password" grep -qF "://$user@127.0.0.1:" "$work/out.txt"
    check "$what: no URL with a password" bash -c "! grep -qF '://$user:' '$work/out.txt' '$work/err.txt'"
  fi
done
check "the CA bundles made for lftp are gone" test -z "$(ls -A "$work/tmp")"

# --- A server that offers TLS 1.3: ten uploads, each whole.
run_ostrel "$work/ca.ini" "Ten|UpLoadTls13" "" --password-file="$work/password"
status=$?
check "TLS 1.3 offered: exits 0 (got $status; $(tail -3 "$work/err.txt" | tr '\n' ' '))" test $status -eq 0
whole=0
for id in $(seq 10); do cmp -s "$work/payload.bin" "$work/root13/ten-$id.bin" && whole=$((whole + 1)); done
check "TLS 1.3 offered: all ten uploads arrived byte for byte (whole: $whole)" test $whole -eq 10

# --- Refusals: exit status 3 and a log entry that says why.
# store | job | known_hosts | password file argument | the log says | standard error says
# (Wrong logs in with its stored password.)
refusals=(
  "ca.ini|Both|UpLoadWrong|||exit status 4: the server refused the login|refused the login"
  "system.ini|Both|UpLoadExplicit||--password-file=$work/password|exit status 5: the server's certificate is not trusted|the certificate of 127.0.0.1:${port[explicit]} is not trusted"
  "system.ini|Both|UpLoadImplicit||--password-file=$work/password|exit status 5: the server's certificate is not trusted|trust it with: ostrel --trust=Implicit"
)
[ -n "$have_sftp" ] && refusals+=(
  "ca.ini|Both|UpLoadSftp||--password-file=$work/password|exit status 6: the SFTP server's host key is not known|trust it with: ostrel --trust=Sftp"
)
for row in "${refusals[@]}"; do
  IFS='|' read -r store name dir known extra logged says <<<"$row"
  job="$name|$dir"
  before=$(cat "$work"/*.commands | grep -c '^PASS' || true)
  rm -f "$work"/root/up-*.bin "$work"/sftp-home/up-*.bin
  run_ostrel "$work/$store" "$job" "$known" ${extra:+"$extra"}
  status=$?
  check "$store $job: exits 3 (got $status)" test $status -eq 3
  check "$store $job: the log says '$logged'" grep -qF "$logged" "$work/ostrel.log"
  check "$store $job: standard error says '$says'" grep -qF "$says" "$work/err.txt"
  check "$store $job: nothing was put" test ! -e "$work/root/up-${dir#UpLoad}.bin" -a ! -e "$work/sftp-home/up-Sftp.bin"
  check "$store $job: the password is not shown" bash -c "! grep -qF -f '$work/password' '$work/out.txt' '$work/err.txt' '$work/ostrel.log'"
  if [[ $logged == *"exit status 5"* ]]; then
    after=$(cat "$work"/*.commands | grep -c '^PASS' || true)
    check "$store $job: no password was sent to the untrusted server" test "$before" -eq "$after"
  fi
done

# --- The plain server sees PASS in clear from ftp://, never from ftpes://.
check "ftp://: the server saw the password in clear (the check can see it)" \
  grep -qx 'PASS CLEAR' "$work/plain.commands"
check "ftpes://: the server got the password" grep -qx 'PASS encrypted' "$work/explicit.commands"
check "ftpes://: never in clear" bash -c "! grep -q '^PASS CLEAR' '$work/explicit.commands'"
check "ftpes://: the login came after AUTH" \
  bash -c "grep -n '' '$work/explicit.commands' | grep -m1 -E ':(AUTH|USER)' | grep -q AUTH"

# --- A line lftp cannot run stops the run before anything is sent.
lines_before=$(wc -l <"$work/explicit.commands")
printf '%s\r\n' "open ftpes://127.0.0.1:${port[explicit]}" demo "$password" "put payload.bin x.bin" \
  "glob" "get served.bin" quit >"$work/local/untranslatable.spt"
(cd "$work/local" && OSTREL_TLS_CA_FILE="$work/cert.pem" timeout 60 "$adapter" -s:untranslatable.spt \
   </dev/null >"$work/out.txt" 2>"$work/err.txt")
status=$?
check "untranslatable line: exits 2 (got $status)" test $status -eq 2
check "untranslatable line: the message names it" grep -qF 'line 5: glob: this command cannot be run' "$work/err.txt"
check "untranslatable line: nothing reached the server" \
  test "$(wc -l <"$work/explicit.commands")" -eq "$lines_before"

# --- "op" is "open" whichever client runs the script: the script is read once.
rm -f "$work/root/op.bin"
printf '%s\r\n' "op ftps://127.0.0.1:${port[implicit]}" demo "$password" "put payload.bin op.bin" quit \
  >"$work/local/op.spt"
(cd "$work/local" && OSTREL_TLS_CA_FILE="$work/cert.pem" timeout 60 "$adapter" -s:op.spt \
   </dev/null >"$work/out.txt" 2>"$work/err.txt")
status=$?
check "op ftps://: exits 0 (got $status; $(tail -1 "$work/err.txt"))" test $status -eq 0
check "op ftps://: the file arrived" cmp -s "$work/payload.bin" "$work/root/op.bin"

# --- ftpes:// to a server that offers no TLS: said so, not taken for a
# refused login, and no password sent.
before=$(grep -c '^PASS' "$work/plain.commands" || true)
printf '%s\r\n' "open ftpes://127.0.0.1:${port[plain]}" demo "$password" "put payload.bin notls.bin" quit \
  >"$work/local/notls.spt"
(cd "$work/local" && timeout 60 "$adapter" -s:notls.spt </dev/null >"$work/out.txt" 2>"$work/err.txt")
status=$?
check "ftpes:// without TLS: exits 1 (got $status)" test $status -eq 1
check "ftpes:// without TLS: says the server offers no TLS" \
  grep -qF "127.0.0.1:${port[plain]} offers no TLS" "$work/err.txt"
check "ftpes:// without TLS: not a refused login" bash -c "! grep -q 'refused the login' '$work/err.txt'"
check "ftpes:// without TLS: no password sent" \
  test "$(grep -c '^PASS' "$work/plain.commands" || true)" -eq "$before"

# --- An encrypted address that does not parse never reaches a plain client,
# and its credentials are not repeated.
printf '%s\r\n' "open ftpes://bob:SeCrEt@127.0.0.1:${port[explicit]}" demo "$password" quit \
  >"$work/local/creds.spt"
(cd "$work/local" && OSTREL_FTP_CLIENT=tnftp timeout 60 "$adapter" -s:creds.spt </dev/null \
   >"$work/out.txt" 2>"$work/err.txt")
status=$?
check "credentials in an address: exits 2 (got $status)" test $status -eq 2
check "credentials in an address: not repeated" bash -c "! grep -q SeCrEt '$work/out.txt' '$work/err.txt'"
check "credentials in an address: no client ran" bash -c "! grep -qi lookup '$work/err.txt'"

# --- At a terminal too, an unknown host key stops the run at once with its
# fingerprint and the command that trusts it: ostrel-ftp asks nothing (that
# is "ostrel --trust"'s and the window's part), so it cannot wait for an
# answer nobody gives.
if [ -n "$have_sftp" ] && command -v script >/dev/null; then
  printf '%s\r\n' "open sftp://127.0.0.1:${port[sftp]}" "$test_user" "$password" \
    "put payload.bin asked.bin" quit >"$work/local/asked.spt"
  : >"$work/home/.ssh/known_hosts"
  rm -f "$work/sftp-home/asked.bin"
  (cd "$work/local" && HOME="$work/home" XDG_CONFIG_HOME= OSTREL_TRUST_COMMAND="ostrel --trust=Sftp" \
     timeout 60 script -qec "'$adapter' -s:asked.spt" /dev/null </dev/null >"$work/tty.txt" 2>&1)
  status=$?
  check "terminal: exits 6 (got $status)" test $status -eq 6
  check "terminal: the key's fingerprint was shown" grep -q "SHA-256 fingerprint: SHA256:" "$work/tty.txt"
  check "terminal: the command that trusts it was shown" grep -qF "trust it with: ostrel --trust=Sftp" "$work/tty.txt"
  check "terminal: known_hosts stays empty" test ! -s "$work/home/.ssh/known_hosts"
  check "terminal: nothing was put" test ! -e "$work/sftp-home/asked.bin"
fi

# --- No password in any command line or environment while a transfer runs.
slow=(Explicit)
[ -n "$have_sftp" ] && slow+=(Sftp)
for id in "${slow[@]}"; do
  programs=(ostrel ostrel-ftp lftp)
  [ "$id" = Sftp ] && programs+=(ssh)
  rm -rf "$work/scan"
  mkdir "$work/scan"
  /usr/bin/python3 "$here/proc_scan.py" "$work/password" "$work/scan" "${programs[@]}" \
    >"$work/scan.txt" &
  scanner=$!
  run_ostrel "$work/ca.ini" "Slow|UpLoad$id" "$work/known_hosts" --password-file="$work/password"
  status=$?
  : >"$work/scan/stop"
  wait $scanner
  check "$id, slow job: exits 0 (got $status)" test $status -eq 0
  for p in "${programs[@]}"; do
    check "$id, slow job: $p was watched while it ran" grep -qx "seen $p" "$work/scan.txt"
  done
  check "$id, slow job: no command line or environment held the password ($(grep LEAK "$work/scan.txt" | tr '\n' ' '))" \
    bash -c "! grep -q '^LEAK' '$work/scan.txt'"
done

# --- A password file others may read is refused, and nothing runs.
chmod 644 "$work/password"
run_ostrel "$work/ca.ini" "Both|UpLoadExplicit" "" --password-file="$work/password"
status=$?
chmod 600 "$work/password"
check "readable password file: exits 2 (got $status)" test $status -eq 2
check "readable password file: says why" grep -qF "are too open" "$work/err.txt"

finish
