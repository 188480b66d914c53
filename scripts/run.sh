#!/usr/bin/env bash
# Ostrel's main job on a local demo: installs what is missing, builds, starts
# an FTP server on 127.0.0.1 over demo/server, writes a demo store with an
# Upload job and a Download job, and runs each with "ostrel /R /J=..." exactly
# as cron would (no display, messages to the log). Then it shows what moved
# and stops the server.
#
#   bash scripts/run.sh            the unattended demo
#   bash scripts/run.sh --window   the same store and server, in Ostrel's window
#   bash scripts/run.sh --reset    start again from a new demo store and server folder
#
# The demo store is kept between starts (so a window's remembered placement
# and selection can be seen); only the server's address in it is brought up
# to date. --reset throws the whole demo folder away first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTREL_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target ostrel ostrel-gui ostrel-ftp

window=
for arg in "$@"; do
  case $arg in
    --window) window=1 ;;
    --reset) rm -rf "$PWD/demo" ;;
    *) echo "usage: bash scripts/run.sh [--window] [--reset]" >&2; exit 2 ;;
  esac
done

demo=$PWD/demo
# A program run from the build tree finds its help pages in the sources.
export OSTREL_HELP_DIR=${OSTREL_HELP_DIR:-$PWD/docs/help/}
mkdir -p "$demo/server/incoming" "$demo/local/outbox" "$demo/local/inbox" "$demo/home"
printf 'Quarterly report, written %s\n' "$(date)" >"$demo/local/outbox/report.txt"
[ -f "$demo/server/prices.txt" ] || printf 'apples 1.20\npears 0.95\n' >"$demo/server/prices.txt"

port=$(/usr/bin/python3 -c \
  'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
/usr/bin/python3 -m pyftpdlib -i 127.0.0.1 -p "$port" -u demo -P demo-password \
  -d "$demo/server" -w >"$demo/server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done

if [ -f "$demo/ostrel.ini" ]; then
  # Everything the demo or the user changed stays; the server has a new port.
  sed -i "s/^Demo server=127\.0\.0\.1 [0-9]*\r\?$/Demo server=127.0.0.1 $port/" "$demo/ostrel.ini"
else
  cat >"$demo/ostrel.ini" <<STORE
[Options]
RunJob=$PWD/build/ostrel-ftp
[Users]
demo=1
[Addr]
Demo server=127.0.0.1 $port
[FtpUserID]
Demo server=demo
[Password]
Demo server=demo-password
[Scripts]
Publish report|UpLoadDemo server=1
Fetch prices|DownLoadDemo server=1
[Publish report|UpLoadDemo server]
lcd $demo/local/outbox=1
cd incoming=1
put report.txt=1
[Fetch prices|DownLoadDemo server]
lcd $demo/local/inbox=1
get prices.txt prices-<DATE,yyyy-mm-dd>.txt=1
! echo fetched by Ostrel >> fetch-notes.txt=1
[Alias]
ScriptFile=$demo/ostrel.spt
STORE
  chmod 600 "$demo/ostrel.ini"
fi

if [ -n "$window" ]; then
  cat <<TEXT
Ostrel's window opens on the demo store $demo/ostrel.ini.
The FTP server runs on 127.0.0.1 port $port (user demo, password demo-password),
serving $demo/server. Choose a job and press Run, or View script first.
Close the window (Cancel, File > Exit) to stop the server; the store is kept
for the next start (bash scripts/run.sh --reset starts afresh).
TEXT
  (cd "$demo" && HOME="$demo/home" "$PWD/../build/ostrel")
  exit
fi

for job in "Publish report|UpLoadDemo server" "Fetch prices|DownLoadDemo server"; do
  echo "== ostrel /R \"/J=$job\""
  (cd "$demo" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$demo/home" OSTREL_LOG="$demo/ostrel.log" \
     ../build/ostrel /R "/J=$job" </dev/null) && echo "exit status 0" ||
    echo "exit status $?"
done

echo "== on the server"; ls -l "$demo/server" "$demo/server/incoming"
echo "== fetched"; ls -l "$demo/local/inbox"; cat "$demo/local/inbox"/prices-*.txt
echo "== message log"; cat "$demo/ostrel.log" 2>/dev/null || echo "(no messages: both runs were clean)"
echo "== script file left behind"; ls "$demo/ostrel.spt" 2>/dev/null || echo "(none: wiped after each run)"
