#!/usr/bin/env bash
# What keeping a run's record costs, and what the history costs once the run
# log is large:
#  (r) "ostrel /R" of a ten-line TestOnly job without a display (the script
#      is built and wiped, nothing is started: the fixed cost of a scheduled
#      run, where the record weighs most) with the state folder writable, so
#      the record is kept, against the same with $XDG_STATE_HOME where no
#      folder can be made, so nothing is kept (the warning that says so goes
#      to a log on /dev/null, so that it costs next to nothing). The two run
#      in alternating hyperfine rounds, so that
#      both see the machine's load of the moment; the figures are the
#      medians over all rounds.
#  (h) a run log of 10,000 runs written through the program's own writer
#      (run_log_filler): its size, and "ostrel --history" (the last 20),
#      "--history --json" and "--history=10000" on it.
#   ROUNDS=10  RUNS=40 (runs a command per round)
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/process/lib.sh
rounds=${ROUNDS:-10}
runs=${RUNS:-40}
command -v hyperfine >/dev/null || { echo "hyperfine is needed (apt install hyperfine)" >&2; exit 1; }
bench_build ostrel ostrel-ftp run_log_filler
ostrel=$PWD/build-bench/ostrel
adapter=$PWD/build-bench/ostrel-ftp
filler=$PWD/build-bench/bench/run_log_filler
export HOME=$work/home OSTREL_LOG=/dev/null
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_STATE_HOME
mkdir -p "$work/home" "$work/r" "$work/kept" "$work/big"

{
  printf '[Options]\nRunJob=%s\nTestOnly=1\n[Users]\nme=1\n' "$adapter"
  printf '[Addr]\nLocal=127.0.0.1\n[FtpUserID]\nLocal=me\n[Password]\nLocal=pw\n'
  printf '[Scripts]\nTen|DownLoadLocal=1\n[Ten|DownLoadLocal]\n'
  for i in $(seq 10); do printf 'get /pub/file%02d.txt=1\n' "$i"; done
  printf '[Alias]\nScriptFile=%s/r/job.spt\n' "$work"
} >"$work/r/ostrel.ini"

median() {  # median FILE...: the median of every run's time in hyperfine's JSON exports, in ms
  jq -s '[.[].results[0].times[]] | sort | if length % 2 == 1 then .[length / 2 | floor]
         else (.[length / 2 - 1] + .[length / 2]) / 2 end * 1000' "$@"
}
job="'$ostrel' /R '/J=Ten|DownLoadLocal'"
for round in $(seq "$rounds"); do
  order="kept none"
  [ $((round % 2)) -eq 0 ] && order="none kept"
  for which in $order; do
    state=$work/kept
    [ "$which" = none ] && state=/proc/self/no-state
    (cd "$work/r" && XDG_STATE_HOME=$state hyperfine -N --warmup 3 --runs "$runs" \
       --export-json "$work/$which-$round.json" "$job" >/dev/null)
  done
done
kept=$(median "$work"/kept-*.json)
none=$(median "$work"/none-*.json)
records=$(wc -l <"$work/kept/ostrel/runs.jsonl")
echo "(r) ostrel /R TestOnly, ten lines, no display: record kept $(printf '%.2f' "$kept") ms," \
  "none kept $(printf '%.2f' "$none") ms (medians of $((rounds * runs)) runs each)," \
  "difference $(jq -n "$kept - $none" | xargs printf '%.2f') ms; $records records written"
[ "$records" -eq $((rounds * (runs + 3))) ] || { echo "not every run kept its record" >&2; exit 1; }

"$filler" "$work/big/ostrel" 10000
bytes=$(stat -c %s "$work/big/ostrel/runs.jsonl")
echo "(h) runs.jsonl after 10,000 runs: $bytes bytes ($(jq -n "$bytes / 10000 | floor") a run)," \
  "$(ls "$work/big/ostrel/runs" 2>/dev/null | wc -l) kept outputs"
export XDG_STATE_HOME=$work/big
hyperfine -N --warmup 3 --runs 20 --export-json "$work/h.json" \
  "'$ostrel' --history" "'$ostrel' --history --json" "'$ostrel' --history=10000" >/dev/null
jq -r '.results[] | "    \(.command | sub("^.*/ostrel\u0027"; "ostrel")): median \(.median * 1000 | . * 10 | round / 10) ms"' \
  "$work/h.json"
