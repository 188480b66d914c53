#!/usr/bin/env bash
# 100 files of 1 KiB uploaded over FTP with explicit TLS (ftpes://): "ostrel
# /R" (ostrel-ftp translating the job for lftp) against lftp fed the same
# commands directly. Target: ratio <= 1.1. The server is pyftpdlib's TLS
# handler on 127.0.0.1 with a self-signed certificate made here, trusted
# through the store's TlsCaFile.
#
# lftp loads its CA file again for every TLS connection, and each file has a
# data connection of its own: with the system's CA list (about 140
# certificates) that costs some 40 ms a file, whether the list is lftp's
# default or the bundle ostrel-ftp makes of the system's list and TlsCaFile.
# So lftp is timed twice: with that same bundle (the same trust as the run,
# which the target is about) and with the test CA alone (what a person who
# trusts only that CA would type).
#
#   bench/process/encrypted.sh [OSTREL OSTREL-FTP] [RUNS]
#
# Without programs it builds them in build-bench (Release, no sanitizers).
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/process/lib.sh
if [ $# -ge 2 ]; then
  ostrel=$(realpath "$1")
  adapter=$(realpath "$2")
  runs=${3:-15}
else
  JOBS=${JOBS:-$(nproc)} bench_build ostrel ostrel-ftp
  ostrel=$PWD/build-bench/ostrel
  adapter=$PWD/build-bench/ostrel-ftp
  runs=${1:-15}
fi
export HOME=$work/home OSTREL_LOG=$work/ostrel.log
unset DISPLAY WAYLAND_DISPLAY OSTREL_FTP_CLIENT
mkdir -p "$work/home" "$work/out" "$work/server"

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 \
  -addext subjectAltName=IP:127.0.0.1 -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
printf 'pw\n' >"$work/password"
port=$(free_port)
/usr/bin/python3 tests/e2e/tls_ftp_server.py explicit "$port" "$work/server" me "$work/password" \
  "$work/cert.pem" "$work/key.pem" /dev/null >"$work/server.log" 2>&1 &
bench_pids+=($!)
wait_port "$port"
for i in $(seq 100); do head -c 1024 /dev/urandom >"$work/out/f$i.bin"; done

{
  printf '[Options]\nRunJob=%s\nTlsCaFile=%s\n[Users]\nme=1\n' "$adapter" "$work/cert.pem"
  printf '[Addr]\nLocal=ftpes://127.0.0.1:%s\n[FtpUserID]\nLocal=me\n[Password]\nLocal=pw\n' "$port"
  printf '[Scripts]\nUp|UpLoadLocal=1\n[Up|UpLoadLocal]\nlcd %s/out=1\n' "$work"
  for i in $(seq 100); do printf 'put f%d.bin=1\n' "$i"; done
  printf '[Alias]\nScriptFile=%s/job.spt\n' "$work"
} >"$work/ostrel.ini"
cat /etc/ssl/certs/ca-certificates.crt "$work/cert.pem" >"$work/bundle.pem"
for trust in bundle cert; do
  {
    printf 'set ssl:ca-file %s\nset ftp:ssl-force yes\nset ftp:ssl-protect-data yes\n' \
      "$work/$trust.pem"
    printf 'open ftp://127.0.0.1:%s\nuser me pw\nlcd %s/out\n' "$port" "$work"
    for i in $(seq 100); do printf 'put f%d.bin\n' "$i"; done
    printf 'bye\n'
  } >"$work/direct-$trust.txt"
done

# Alternating runs, so that the load of the machine falls on both alike.
/usr/bin/python3 - "$work" "$ostrel" "$runs" <<'PY'
import statistics, subprocess, sys, time
work, ostrel, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
commands = {
    "ostrel /R": ([ostrel, "/R", "/J=Up|UpLoadLocal"], None),
    "lftp, same trust": (["lftp"], work + "/direct-bundle.txt"),
    "lftp, test CA alone": (["lftp"], work + "/direct-cert.txt"),
}
times = {name: [] for name in commands}
for i in range(runs + 2):
    for name, (argv, stdin) in commands.items():
        with open(stdin or "/dev/null") as inp:
            start = time.perf_counter()
            code = subprocess.run(argv, stdin=inp, cwd=work, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL).returncode
            took = time.perf_counter() - start
        if code != 0:
            sys.exit("%s failed with exit status %d" % (name, code))
        if i >= 2:  # two warm-up rounds
            times[name].append(took)
median = {n: statistics.median(t) for n, t in times.items()}
print("100 files of 1 KiB over ftpes://, median of %d runs:" % runs)
for name in commands:
    print("  %-20s %.3f s  (mean %.3f s)" % (name, median[name], statistics.mean(times[name])))
ours = median["ostrel /R"]
print("  ratio to lftp with the same trust: %.2f" % (ours / median["lftp, same trust"]))
print("  ratio to lftp with the test CA alone: %.2f" % (ours / median["lftp, test CA alone"]))
PY
echo "lftp: $(lftp --version | head -1)"
ls "$work/server" | wc -l | xargs echo "files on the server:"
