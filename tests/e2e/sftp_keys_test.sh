#!/usr/bin/env bash
# SFTP logins with the user's SSH keys, for real: an sshd started here on a
# high port with its own host key and a test user who accepts keys only (root
# only: it adds that user), and "ostrel /R" as a scheduler starts it, on a
# store whose FTP ID has no password. The keys sit under a HOME that is not
# the passwd entry's, as under a service, so ssh only finds them when they
# are named to it. A key in ~/.ssh, one named by IdentityFile in
# ~/.ssh/config and one held by ssh-agent each log in; a key with a
# passphrase and no agent fails at once with a message that says so, and
# nothing asks for a password or a passphrase.
set -u
ostrel=$(realpath "$1")
adapter=$(realpath "$2")
. "$(dirname "$0")/lib.sh"

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: the checks start an sshd and add a test user, which needs root"
  exit 77
fi
missing=()
for tool in lftp /usr/sbin/sshd ssh-keygen ssh-keyscan ssh-agent ssh-add; do
  command -v $tool >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: ${missing[*]} not installed (scripts/deps.sh installs them)"
  exit 77
fi

test_user=ostrel-e2e-keys
agent_pid=
stop_all() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  server_pid=
  [ -n "$agent_pid" ] && kill "$agent_pid" 2>/dev/null
  userdel "$test_user" 2>/dev/null
  cleanup
}
trap stop_all EXIT

chmod 711 "$work"
mkdir -p "$work/sftp-home/.ssh" "$work/home/.ssh" "$work/keys" "$work/local"
getent passwd $test_user >/dev/null ||
  useradd --no-create-home --home-dir "$work/sftp-home" --shell /bin/sh $test_user
ssh-keygen -q -t ed25519 -N '' -f "$work/keys/plain" -C plain
ssh-keygen -q -t ed25519 -N 'a long passphrase' -f "$work/keys/locked" -C locked
cat "$work/keys/plain.pub" "$work/keys/locked.pub" >"$work/sftp-home/.ssh/authorized_keys"
chown -R $test_user "$work/sftp-home"
chmod 700 "$work/sftp-home/.ssh"
chmod 600 "$work/sftp-home/.ssh/authorized_keys"

ssh-keygen -q -t ed25519 -N '' -f "$work/ssh_host_key"
port=$(free_port)
write_sshd_config "$port" "$work/ssh_host_key" $test_user
/usr/sbin/sshd -D -e -f "$work/sshd_config" >"$work/sshd.log" 2>&1 &
server_pid=$!
port_open "$port" || { echo "sshd did not start:"; cat "$work/sshd.log"; exit 1; }
ssh-keyscan -p "$port" 127.0.0.1 2>/dev/null >"$work/home/.ssh/known_hosts"

echo "payload $RANDOM" >"$work/local/payload.txt"
cat >"$work/ostrel.ini" <<STORE
[Options]
RunJob=$adapter
[Users]
demo=1
[Addr]
Site=sftp://127.0.0.1:$port
[FtpUserID]
Site=$test_user
[Password]
Site=
[Scripts]
Send|UpLoadSite=1
[Send|UpLoadSite]
lcd $work/local=1
put payload.txt=1
[Alias]
ScriptFile=$work/job.spt
STORE

# with_key KEY: the one private key of ~/.ssh is KEY, under the name id_ed25519.
with_key() {
  rm -f "$work/home/.ssh/id_"* "$work/home/.ssh/config"
  [ -n "$1" ] && install -m 600 "$work/keys/$1" "$work/home/.ssh/id_ed25519"
}

# send [ENV...]: ostrel /R as cron starts it, with no agent unless ENV names one;
# sets $status and $took.
send() {
  rm -f "$work/sftp-home/payload.txt" "$work/ostrel.log"
  local start=$SECONDS
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u OSTREL_FTP_CLIENT \
     -u SSH_AUTH_SOCK -u SSH_AGENT_PID HOME="$work/home" XDG_CONFIG_HOME= XDG_STATE_HOME= \
     OSTREL_LOG="$work/ostrel.log" "$@" timeout 60 "$ostrel" /R "/J=Send|UpLoadSite" \
     </dev/null >"$work/out.txt" 2>"$work/err.txt")
  status=$?
  took=$((SECONDS - start))
}
arrived() { cmp -s "$work/local/payload.txt" "$work/sftp-home/payload.txt"; }
said() { cat "$work/err.txt" "$work/ostrel.log" 2>/dev/null | tail -4 | tr '\n' ' '; }
nothing_asked() { ! grep -qiE 'passphrase for|password:' "$work/out.txt" "$work/err.txt"; }

# --- Keys that log in.
with_key plain
send
check "a key in ~/.ssh: exits 0 (got $status; $(said))" [ $status -eq 0 ]
check "a key in ~/.ssh: the file arrived" arrived
check "a key in ~/.ssh: nothing was asked" nothing_asked

with_key ""
printf 'Host 127.0.0.1\n  IdentityFile %s\n' "$work/keys/plain" >"$work/home/.ssh/config"
send
check "IdentityFile in ~/.ssh/config: exits 0 (got $status; $(said))" [ $status -eq 0 ]
check "IdentityFile in ~/.ssh/config: the file arrived" arrived

# A key with a passphrase, held by the agent.
with_key locked
eval "$(ssh-agent -s -a "$work/agent.sock")" >/dev/null
printf '#!/bin/sh\necho "a long passphrase"\n' >"$work/askpass"
chmod 700 "$work/askpass"
SSH_ASKPASS="$work/askpass" SSH_ASKPASS_REQUIRE=force ssh-add "$work/keys/locked" </dev/null 2>/dev/null
send SSH_AUTH_SOCK="$work/agent.sock"
check "a key held by ssh-agent: exits 0 (got $status; $(said))" [ $status -eq 0 ]
check "a key held by ssh-agent: the file arrived" arrived
kill "$agent_pid" 2>/dev/null
agent_pid=

# --- A key with a passphrase and nobody to type it: a clear failure, at once.
with_key locked
send
check "a key with a passphrase, no agent: exits 3 (got $status; $(said))" [ $status -eq 3 ]
check "a key with a passphrase, no agent: fails at once (${took}s)" [ "$took" -le 10 ]
check "a key with a passphrase, no agent: nothing arrived" [ ! -e "$work/sftp-home/payload.txt" ]
check "a key with a passphrase, no agent: nothing was asked" nothing_asked
check "a key with a passphrase, no agent: the message says why" \
  grep -qF "accepted none of your SSH keys" "$work/ostrel.log"
check "a key with a passphrase, no agent: and what to do" grep -qF "ssh-add" "$work/ostrel.log"

# No key at all: the same message, and still no password prompt.
with_key ""
send
check "no key: exits 3 (got $status; $(said))" [ $status -eq 3 ]
check "no key: nothing was asked" nothing_asked
check "no key: the message says why" grep -qF "accepted none of your SSH keys" "$work/ostrel.log"

finish
