#!/usr/bin/env bash
# What the FTP adapter costs a run: 100 small files uploaded with
# "ostrel /R" against tnftp fed the same commands directly, on a loopback
# pyftpdlib server, with the size check off ([Options] VerifySize=0) and on
# (the default). The two commands run in pairs, one right after the other
# (which goes first alternates), so both see the machine's load of the
# moment; the figures are the medians of each and the ratio of the medians
# (targets: 1.05 off, 1.15 on), with the median of the pairs' own ratios
# beside it.
#   RUNS=15 (pairs per setting)  WARMUP=3 (pairs not counted)
#   FILES=100 (FILES=0: only the login and the folder changes, what a run
#   costs whatever it moves)
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/process/lib.sh
runs=${RUNS:-15}
warmup=${WARMUP:-3}
files=${FILES:-100}
bench_build ostrel ostrel-gui ostrel-ftp
ostrel=$PWD/build-bench/ostrel
adapter=$PWD/build-bench/ostrel-ftp
export HOME=$work/home OSTREL_LOG=$work/ostrel.log
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
mkdir -p "$work/home" "$work/b/out" "$work/server"

port=$(free_port)
start_ftp_server "$port" "$work/server"
for i in $(seq "$files"); do head -c 1024 /dev/urandom >"$work/b/out/f$i.bin"; done

store() {  # store VERIFY: the job of $files puts, with the size check VERIFY (0 or 1)
  printf '[Options]\nRunJob=%s\nVerifySize=%s\n[Users]\nme=1\n' "$adapter" "$1"
  printf '[Addr]\nLocal=127.0.0.1 %s\n[FtpUserID]\nLocal=me\n[Password]\nLocal=pw\n' "$port"
  printf '[Scripts]\nUp|UpLoadLocal=1\n[Up|UpLoadLocal]\nlcd %s/b/out=1\n' "$work"
  for i in $(seq "$files"); do printf 'put f%d.bin=1\n' "$i"; done
  printf '[Alias]\nScriptFile=%s/b/job.spt\n' "$work"
}
{
  printf 'open 127.0.0.1 %s\nuser me pw\nbinary\nlcd %s/b/out\n' "$port" "$work"
  for i in $(seq "$files"); do printf 'put f%d.bin\n' "$i"; done
  printf 'quit\n'
} >"$work/b/direct.txt"

pairs() {  # pairs NAME: time $runs pairs of ./ostrel.cmd and ./tnftp.cmd, print the figures
  /usr/bin/python3 - "$runs" "$warmup" "$1" <<'PY'
import statistics, subprocess, sys, time
runs, warmup, name = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
def timed(script):
    start = time.perf_counter()
    subprocess.run(["/bin/sh", script], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start
ours, theirs = [], []
for i in range(warmup + runs):
    order = ["ostrel.cmd", "tnftp.cmd"] if i % 2 == 0 else ["tnftp.cmd", "ostrel.cmd"]
    took = {script: timed(script) for script in order}
    if i >= warmup:
        ours.append(took["ostrel.cmd"])
        theirs.append(took["tnftp.cmd"])
a, b = statistics.median(ours), statistics.median(theirs)
each = statistics.median(x / y for x, y in zip(ours, theirs))
print("%s, medians of %d pairs, ostrel /R vs tnftp: %.1f ms / %.1f ms = %.2fx (median of the pairs' ratios %.2fx)"
      % (name, runs, a * 1e3, b * 1e3, a / b, each))
PY
}
printf "exec '%s' /R '/J=Up|UpLoadLocal' </dev/null\n" "$ostrel" >"$work/b/ostrel.cmd"
printf "exec tnftp -n <'%s/b/direct.txt'\n" "$work" >"$work/b/tnftp.cmd"

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for verify in 0 1; do
  store "$verify" >"$work/b/ostrel.ini"
  rm -f "$work/server"/*
  (cd "$work/b" && pairs "VerifySize=$verify") ||
    { echo "VerifySize=$verify: a run failed" >&2; tail -20 "$OSTREL_LOG" >&2; exit 1; }
  got=$(find "$work/server" -name 'f*.bin' -size 1024c | wc -l)
  [ "$got" -eq "$files" ] ||
    { echo "VerifySize=$verify: $got of $files files arrived whole" >&2; exit 1; }
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
