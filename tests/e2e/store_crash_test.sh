#!/usr/bin/env bash
# Runs that write a store of 5,000 jobs are killed at random moments: after
# every kill the store must be a whole document, the old one or the new one,
# and the next start removes the temporary copies the killed runs left.
# Usage: store_crash_test.sh OSTREL [KILLS]
set -u
ostrel=$(realpath "$1")
kills=${2:-30}
. "$(dirname "$0")/lib.sh"

dir="$work/crash"
mkdir -p "$dir/home"
store="$dir/ostrel.ini"
jobs=5000
{
  printf '[Options]\nRunJob=/bin/true\n[Users]\ndemo=1\n[Addr]\nLocal=127.0.0.1 21\n'
  printf '[FtpUserID]\nLocal=demo\n[Password]\nLocal=secret\n[Alias]\nScriptFile=%s/job.spt\n' "$dir"
  printf '[Scripts]\n'
  for i in $(seq $jobs); do printf 'Job %d|DownLoadLocal=0\n' "$i"; done
  for i in $(seq $jobs); do
    printf '[Job %d|DownLoadLocal]\nlcd /srv/in/%d=1\nbinary=1\nget report-%d.csv=1\n' "$i" "$i" "$i"
  done
} >"$store"

# whole FILE: every job and its lines, every fixed section, ending with a line end.
whole() {
  awk -v jobs=$jobs '
    /^\[Job [0-9]+\|DownLoadLocal\]$/ { sections++ }
    /^get report-[0-9]+\.csv=1$/ { gets++ }
    /^Job [0-9]+\|DownLoadLocal=[012]$/ { scripts++ }
    /^\[(Options|Users|Addr|FtpUserID|Password|Alias|Scripts)\]$/ { fixed++ }
    END { exit !(sections == jobs && gets == jobs && scripts == jobs && fixed == 7) }' "$1" &&
    [ "$(tail -c 1 "$1" | od -An -c | tr -d ' ')" = '\n' ]
}

# run N: one unattended run that changes the store (a new user each time).
run() {
  (cd "$dir" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$dir/home" \
     XDG_CONFIG_HOME= XDG_STATE_HOME= OSTREL_LOG="$dir/ostrel.log" \
     "$ostrel" "/I=$store" /R "/J=Job 1|DownLoadLocal" "/U=user$1" </dev/null >/dev/null 2>&1)
}

check "the generated store is whole" whole "$store"
# How long a run takes, so that the kills fall anywhere inside one.
start=$(date +%s%N)
run 0
took_ms=$(( ($(date +%s%N) - start) / 1000000 + 1 ))
check "an undisturbed run keeps the store whole" whole "$store"

broken=0
killed_writing=0
for i in $(seq "$kills"); do
  cp "$store" "$work/before"
  run "$i" & pid=$!
  # A run writes the store near its end: most kills fall in its second half.
  sleep "$(awk -v ms=$took_ms -v r=$RANDOM 'BEGIN { printf "%.3f", ms * (0.3 + 0.8 * r / 32768) / 1000 }')"
  kill -KILL $pid 2>/dev/null
  wait $pid 2>/dev/null
  if ! whole "$store"; then
    broken=$((broken + 1))
    cp "$store" "$work/broken-$i.ini"
    echo "kill $i left a damaged store"
  fi
  cmp -s "$store" "$work/before" || killed_writing=$((killed_writing + 1))
done
left=$(ls -A "$dir" | grep -c '^\.ostrel\.ini\.')
echo "$kills kills in runs of about ${took_ms} ms: $killed_writing changed the store," \
     "$left temporary copies left behind"
check "every kill left a whole store (damaged: $broken)" test $broken -eq 0

# Besides what the kills left: a copy whose writer surely ended, one whose
# writer runs (this shell) and one of a name Ostrel does not make.
sh -c 'exit 0' & gone=$!
wait $gone
cp "$store" "$dir/.ostrel.ini.$gone.AbC123"
cp "$store" "$dir/.ostrel.ini.$$.XyZ789"
cp "$store" "$dir/.ostrel.ini.backup"
run final
check "the store is whole after the last run" whole "$store"
check "the next start removed the temporary copies of the killed runs" \
  test -z "$(ls -A "$dir" | grep -v -e "^\.ostrel\.ini\.$$\.XyZ789\$" -e '^\.ostrel\.ini\.backup$' |
             grep '^\.ostrel\.ini\.')"
check "a copy whose writer still runs is kept" test -e "$dir/.ostrel.ini.$$.XyZ789"
check "a file Ostrel did not write is kept" test -e "$dir/.ostrel.ini.backup"

finish
