#!/usr/bin/env bash
# Whole-process timings with hyperfine, each against its yardstick:
#  (a) "ostrel /R" with TestOnly on a 1,000-line job on a display (an Xvfb
#      server of its own), against a minimal Qt Widgets program that shows a
#      window and quits once it is shown (target: ratio <= 1.2);
#  (b) uploading 100 small files with "ostrel /R", against feeding tnftp the
#      same commands directly (target: ratio <= 1.1);
#  (c) the run of (a) without a display, against a C program that only
#      starts (the ratio is reported: what starting Ostrel costs at all);
#  (d) the whole program on a display, opening its main window on a store of
#      5,000 jobs under 20 FTP IDs against one of 50 (start, store load, first
#      paint, a TestOnly run of one ten-line job, the close-sequence save):
#      the user's view of what main_window_bench measures inside the program
#      (target: ratio <= 1.5). The minimal Qt program with one line of text is
#      timed too, to show what drawing text costs any Qt program.
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/process/lib.sh
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
command -v hyperfine >/dev/null || "${sudo_cmd[@]}" apt-get install -y -qq hyperfine >/dev/null
command -v Xvfb >/dev/null || "${sudo_cmd[@]}" apt-get install -y -qq xvfb >/dev/null
JOBS=${JOBS:-$(nproc)} bench_build ostrel ostrel-gui ostrel-ftp qt_minimal c_start
ostrel=$PWD/build-bench/ostrel
adapter=$PWD/build-bench/ostrel-ftp
qt_minimal=$PWD/build-bench/bench/qt_minimal
c_start=$PWD/build-bench/bench/c_start
xserver=
export HOME=$work/home OSTREL_LOG=$work/ostrel.log
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
mkdir -p "$work/home" "$work/a" "$work/b/out" "$work/server"

ratio() {  # ratio JSON: mean of the first command over the second
  /usr/bin/python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"];
print("%.3f s / %.3f s = ratio %.2f" % (r[0]["mean"], r[1]["mean"], r[0]["mean"]/r[1]["mean"]))' "$1"
}

# (a) Start-up, store, script of 1,000 lines, wipe; nothing is started.
{
  printf '[Options]\nRunJob=%s\nTestOnly=1\n[Users]\nme=1\n' "$adapter"
  printf '[Addr]\nLocal=127.0.0.1\n[FtpUserID]\nLocal=me\n[Password]\nLocal=pw\n'
  printf '[Scripts]\nBig|DownLoadLocal=1\n[Big|DownLoadLocal]\n'
  for i in $(seq 1000); do printf 'get /pub/<User>/file%04d.txt <Dir>file%04d.txt=1\n' "$i" "$i"; done
  printf '[Alias]\nScriptFile=%s/a/job.spt\nUser=me\nDir=/tmp/\n' "$work"
} >"$work/a/ostrel.ini"
# A display of our own: the first number with neither a lock nor a socket.
display=99
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xserver=$!
bench_pids+=("$xserver")
for _ in $(seq 100); do [ -S "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
[ -S "/tmp/.X11-unix/X$display" ] || { cat "$work/xvfb.log"; echo "Xvfb did not start" >&2; exit 1; }
(cd "$work/a" && DISPLAY=":$display" hyperfine --warmup 3 --runs 20 --export-json "$work/a.json" \
   "'$ostrel' /R '/J=Big|DownLoadLocal'" "'$qt_minimal'" >/dev/null)
echo "(a) ostrel /R TestOnly, 1,000 lines, on a display vs minimal Qt window: $(ratio "$work/a.json")"
(cd "$work/a" && DISPLAY=":$display" hyperfine --warmup 3 --runs 20 --export-json "$work/a2.json" \
   "'$ostrel' /R '/J=Big|DownLoadLocal'" "'$qt_minimal' --text" >/dev/null)
echo "    the same vs the minimal Qt window showing one line of text: $(ratio "$work/a2.json")"

# (d) Opening on a large store against a small one, whole process.
for jobs in 5000 50; do
  mkdir -p "$work/d$jobs"
  /usr/bin/python3 - "$jobs" "$work/d$jobs" "$adapter" <<'PY'
import sys
jobs, folder, adapter = int(sys.argv[1]), sys.argv[2], sys.argv[3]
ftps = 20
key = lambda j: "Job %d|%sSite %d" % (j, "DownLoad" if (j // ftps) % 2 else "UpLoad", j % ftps)
out = ["[Options]", "RunJob=" + adapter, "TestOnly=1", "[Alias]", "ScriptFile=%s/job.spt" % folder]
for section in ("Addr", "FtpUserID", "Password"):
    out.append("[%s]" % section)
    out += ["Site %d=value%d" % (f, f) for f in range(ftps)]
out += ["[Users]", "me=1", "[Scripts]"]
out += [key(j) + ("=2" if j == 0 else "=0") for j in range(jobs)]
for j in range(jobs):
    out.append("[%s]" % key(j))
    out += ["get /pub/dir%d/file.txt local.txt=1" % l for l in range(10)]
open(folder + "/ostrel.ini", "w").write("\n".join(out) + "\n")
PY
done
DISPLAY=":$display" hyperfine --warmup 3 --runs 20 --export-json "$work/d.json" \
  "cd '$work/d5000' && '$ostrel' /R '/J=Job 0|UpLoadSite 0'" \
  "cd '$work/d50' && '$ostrel' /R '/J=Job 0|UpLoadSite 0'" >/dev/null
echo "(d) main window on 5,000 jobs vs 50 jobs, whole process on a display: $(ratio "$work/d.json")"
kill "$xserver" 2>/dev/null
wait "$xserver" 2>/dev/null || true
xserver=

# (c) The same run without a display.
(cd "$work/a" && hyperfine -N --warmup 3 --runs 50 --export-json "$work/c.json" \
   "'$ostrel' /R '/J=Big|DownLoadLocal'" "'$c_start'" >/dev/null)
echo "(c) ostrel /R TestOnly, 1,000 lines, without a display vs a C program that only starts: $(ratio "$work/c.json")"

# (b) 100 small files through the real client.
port=$(free_port)
start_ftp_server "$port" "$work/server"
for i in $(seq 100); do printf 'file %d\n' "$i" >"$work/b/out/f$i.txt"; done
{
  printf '[Options]\nRunJob=%s\n[Users]\nme=1\n' "$adapter"
  printf '[Addr]\nLocal=127.0.0.1 %s\n[FtpUserID]\nLocal=me\n[Password]\nLocal=pw\n' "$port"
  printf '[Scripts]\nUp|UpLoadLocal=1\n[Up|UpLoadLocal]\nlcd %s/b/out=1\n' "$work"
  for i in $(seq 100); do printf 'put f%d.txt=1\n' "$i"; done
  printf '[Alias]\nScriptFile=%s/b/job.spt\n' "$work"
} >"$work/b/ostrel.ini"
{
  printf 'open 127.0.0.1 %s\nuser me pw\nlcd %s/b/out\n' "$port" "$work"
  for i in $(seq 100); do printf 'put f%d.txt\n' "$i"; done
  printf 'quit\n'
} >"$work/b/direct.txt"
(cd "$work/b" && hyperfine --warmup 3 --runs 30 --export-json "$work/b.json" \
   "'$ostrel' /R '/J=Up|UpLoadLocal' </dev/null" "tnftp -n <'$work/b/direct.txt'" >/dev/null)
echo "(b) 100 files with ostrel /R vs tnftp fed directly: $(ratio "$work/b.json")"
ls "$work/server" | wc -l | xargs echo "files on the server:"
