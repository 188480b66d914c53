#!/usr/bin/env bash
# Passwords kept in the desktop keyring, for real: a gnome-keyring daemon on a
# private session bus (dbus-run-session), "ostrel --set-password" putting the
# password there, and "ostrel /R" as a scheduler starts it fetching it for an
# upload to a real FTP server on 127.0.0.1. Without a session bus, or with the
# keyring locked, the run ends at once with exit status 1 and a message that
# names the FTP ID, the keyring and the ways out, and the server sees nobody.
set -u
ostrel=$(realpath "$1")
adapter=$(realpath "$2")
. "$(dirname "$0")/lib.sh"

missing=()
for tool in dbus-run-session gnome-keyring-daemon secret-tool; do
  command -v $tool >/dev/null || missing+=("$tool")
done
have_server || missing+=(python3-pyftpdlib)
/usr/bin/python3 -c 'import dbus' 2>/dev/null || missing+=(python3-dbus)
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: ${missing[*]} not installed (scripts/deps.sh installs them)"
  exit 77
fi
# Nothing of the session this test was started in may reach the private buses.
unset DBUS_SESSION_BUS_ADDRESS
# gnome-keyring-daemon keeps its control socket there; no bus socket is in it.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The keyring daemon keeps its files under HOME: a keyring of this test only.
export HOME="$work/home"

mkdir -p "$work/server" "$work/home"
password="K3y ring;\"pw'$RANDOM"
start_server "$work/server" demo "$password" || exit 1
# The store's own password is wrong: an upload that works took the keyring's.
write_send_store "$port" "" "put report.txt=1"
sed -i 's/^Site=pw$/Site=not the password/' "$work/ostrel.ini"
echo report >"$work/report.txt"
export ostrel adapter work password

sessions() { grep -c 'session opened' "$work/server.log"; }
log_has() { grep -qF -- "$1" "$work/ostrel.log" 2>/dev/null; }

# in_keyring_session SCRIPT: runs SCRIPT (bash, with run_send) on a private bus
# with an unlocked keyring; "$work/keyring-ready" tells the script it is unlocked.
in_keyring_session() {
  dbus-run-session -- bash -c '
    . "$0"
    printf "any-password" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    '"$1" "$(dirname "$0")/run_send.sh" 2>>"$work/bus.err"
}

# --- Keeping the password, and runs that fetch it.
in_keyring_session '
  echo "not one line" | (cd "$work" && "$ostrel" --set-password=Nowhere /I="$work/ostrel.ini" \
    >/dev/null 2>"$work/unknown.err"); echo $? >"$work/unknown.status"
  printf "%s\n" "$password" | (cd "$work" && "$ostrel" --set-password=site /I="$work/ostrel.ini" \
    >"$work/set.out" 2>"$work/set.err"); echo $? >"$work/set.status"
  secret-tool lookup application ostrel store "$work/ostrel.ini" ftp-id site >"$work/kept"
  run_send; echo $? >"$work/run.status"'
check "--set-password of an unknown FTP ID exits 2 ($(cat "$work/unknown.status"))" \
  [ "$(cat "$work/unknown.status")" = 2 ]
check "and names it" grep -qF '"Nowhere"' "$work/unknown.err"
check "--set-password exits 0 ($(cat "$work/set.status"); $(cat "$work/set.err"))" \
  [ "$(cat "$work/set.status")" = 0 ]
check "the keyring holds the password under Ostrel, the store and the FTP ID" \
  [ "$(cat "$work/kept")" = "$password" ]
check "the store holds no password" bash -c "! grep -qiE 'password\$|^Site=not' '$work/ostrel.ini'"
check "the store marks the FTP ID" grep -qx 'Site=1' "$work/ostrel.ini"
check "/R with the keyring exits 0 ($(cat "$work/run.status"); $(cat "$work/ostrel.out"))" \
  [ "$(cat "$work/run.status")" = 0 ]
check "the file arrived" cmp -s "$work/report.txt" "$work/server/report.txt"
check "the password is not shown" bash -c "! grep -sqF -- \"\$password\" '$work/ostrel.out' '$work/ostrel.log'"
rm -f "$work/server/report.txt"

# --- No keyring to be had: nothing is sent, and the run says what to do.
# expect_keyring_fault WHAT REASON: the last run's outcome when the keyring was out of reach.
expect_keyring_fault() {
  local what=$1 reason=$2 status=$3 before=$4 took=$5
  check "$what: exits 1 (got $status)" [ "$status" = 1 ]
  check "$what: ends at once (${took}s)" [ "$took" -le 5 ]
  check "$what: the message names the FTP ID and the keyring" \
    log_has 'The password of FTP ID "Site" is kept in the desktop keyring'
  check "$what: it says why ($reason)" log_has "$reason"
  check "$what: it names the ways out" log_has 'ostrel --password-file=FILE'
  check "$what: and a systemd user service" log_has 'systemd user service'
  check "$what: the server saw nobody" [ "$(sessions)" = "$before" ]
  check "$what: nothing arrived" [ ! -e "$work/server/report.txt" ]
}

rm -f "$work/ostrel.log"
before=$(sessions) start=$SECONDS
run_send
expect_keyring_fault "no session bus" "there is no session bus" $? "$before" $((SECONDS - start))

rm -f "$work/ostrel.log"
before=$(sessions) start=$SECONDS
in_keyring_session '
  /usr/bin/python3 -c "
import dbus
bus = dbus.SessionBus()
service = bus.get_object(\"org.freedesktop.secrets\", \"/org/freedesktop/secrets\")
path = service.ReadAlias(\"default\", dbus_interface=\"org.freedesktop.Secret.Service\")
service.Lock([path], dbus_interface=\"org.freedesktop.Secret.Service\")"
  run_send; echo $? >"$work/locked.status"'
expect_keyring_fault "a locked keyring" "the desktop keyring is locked" \
  "$(cat "$work/locked.status")" "$before" $((SECONDS - start))

# The first way out: the password from a file, with no bus at all.
printf '%s\n' "$password" >"$work/password"
chmod 600 "$work/password"
run_send "" --password-file="$work/password"
status=$?
check "--password-file without a bus exits 0 ($status)" [ $status = 0 ]
check "--password-file without a bus: the file arrived" \
  cmp -s "$work/report.txt" "$work/server/report.txt"

# --- Keeping a password needs a keyring; a refused keep changes nothing.
cp "$work/ostrel.ini" "$work/before.ini"
printf '%s\n' "$password" | (cd "$work" && "$ostrel" --set-password=Site /I="$work/ostrel.ini" \
  >/dev/null 2>"$work/nobus.err")
status=$?
check "--set-password without a bus exits 1 ($status)" [ $status = 1 ]
check "and says there is no session bus" grep -qF 'there is no session bus' "$work/nobus.err"
check "and leaves the store as it was" cmp -s "$work/before.ini" "$work/ostrel.ini"
finish
