#!/usr/bin/env bash
# What the FTP adapter costs a run: 100 small files uploaded with
# "ostrel /R" against tnftp fed the same commands directly, on a loopback
# pyftpdlib server, with the size check off ([Options] VerifySize=0) and on
# (the default). Both commands of a setting are timed in one hyperfine
# invocation, so their runs alternate and share the machine's load of the
# moment; the figure is the ratio of the medians (targets: 1.05 off,
# 1.15 on).
#   RUNS=15 (pairs per setting)  WARMUP=3  KEEP=DIR (keep the JSON there)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${RUNS:-15}
warmup=${WARMUP:-3}
command -v hyperfine >/dev/null || apt-get install -y -qq hyperfine >/dev/null
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTREL_BENCH=ON \
  -DOSTREL_TESTS=OFF "${launcher[@]}" >/dev/null
cmake --build build-bench -j"${JOBS:-2}" --target ostrel ostrel-gui ostrel-ftp >/dev/null
ostrel=$PWD/build-bench/ostrel
adapter=$PWD/build-bench/ostrel-ftp
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill $server 2>/dev/null; rm -rf "$work"' EXIT
export HOME=$work/home OSTREL_LOG=$work/ostrel.log
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
mkdir -p "$work/home" "$work/b/out" "$work/server"

port=$(/usr/bin/python3 -c \
  'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
/usr/bin/python3 -m pyftpdlib -i 127.0.0.1 -p "$port" -u me -P pw -d "$work/server" -w \
  >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
for i in $(seq 100); do head -c 1024 /dev/urandom >"$work/b/out/f$i.bin"; done

store() {  # store VERIFY: the job of 100 puts, with the size check VERIFY (0 or 1)
  printf '[Options]\nRunJob=%s\nVerifySize=%s\n[Users]\nme=1\n' "$adapter" "$1"
  printf '[Addr]\nLocal=127.0.0.1 %s\n[FtpUserID]\nLocal=me\n[Password]\nLocal=pw\n' "$port"
  printf '[Scripts]\nUp|UpLoadLocal=1\n[Up|UpLoadLocal]\nlcd %s/b/out=1\n' "$work"
  for i in $(seq 100); do printf 'put f%d.bin=1\n' "$i"; done
  printf '[Alias]\nScriptFile=%s/b/job.spt\n' "$work"
}
{
  printf 'open 127.0.0.1 %s\nuser me pw\nbinary\nlcd %s/b/out\n' "$port" "$work"
  for i in $(seq 100); do printf 'put f%d.bin\n' "$i"; done
  printf 'quit\n'
} >"$work/b/direct.txt"

medians() {  # medians JSON: median of the first command over the second
  /usr/bin/python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"];
print("%.1f ms / %.1f ms = %.2fx" % (r[0]["median"]*1e3, r[1]["median"]*1e3, r[0]["median"]/r[1]["median"]))' "$1"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for verify in 0 1; do
  store "$verify" >"$work/b/ostrel.ini"
  rm -f "$work/server"/*
  (cd "$work/b" && hyperfine --warmup "$warmup" --runs "$runs" --export-json "$work/v$verify.json" \
     "'$ostrel' /R '/J=Up|UpLoadLocal' </dev/null" "tnftp -n <'$work/b/direct.txt'" >/dev/null 2>&1) ||
    { echo "VerifySize=$verify: a run failed" >&2; tail -20 "$OSTREL_LOG" >&2; exit 1; }
  got=$(find "$work/server" -name 'f*.bin' -size 1024c | wc -l)
  [ "$got" -eq 100 ] || { echo "VerifySize=$verify: $got of 100 files arrived whole" >&2; exit 1; }
  echo "VerifySize=$verify, medians of $runs pairs, ostrel /R vs tnftp: $(medians "$work/v$verify.json")"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
[ -z "${KEEP:-}" ] || cp "$work"/v*.json "$KEEP"/
