#!/usr/bin/env bash
# One store used by two runs at once, and a store its owner protected: two
# "ostrel /R" runs started together both keep their changes, and a user who
# may not write the store gets "Unable to write to ..." and the file as it was.
set -u
ostrel=$(realpath "$1")
. "$(dirname "$0")/lib.sh"

chmod 0711 "$work"
mkdir -p "$work/bin"
cp "$ostrel" "$work/bin/ostrel"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/quick-ftp"
# The "FTP program" of two runs that must overlap: each says it started,
# then waits until the test has seen both start and lets them go (for a
# minute at most, so that a run gone wrong still ends).
cat >"$work/bin/meeting-ftp" <<'MEET'
#!/bin/sh
here=$(pwd)
: >"$here/started.$$"
i=0
while [ ! -e "$here/go" ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i + 1)); done
MEET
chmod 0755 "$work/bin" "$work/bin/ostrel" "$work/bin/quick-ftp" "$work/bin/meeting-ftp"

# write_store DIR [PROGRAM]: a store whose one job runs PROGRAM (quick-ftp by
# default). It names no script file, so that each run writes its own (a named
# one is one run's at a time).
write_store() {
  cat >"$1/ostrel.ini" <<STORE
[Options]
RunJob=$work/bin/${2:-quick-ftp}
[Users]
demo=1
[Addr]
Local=127.0.0.1 21
[FtpUserID]
Local=demo
[Password]
Local=secret
[Scripts]
Fetch|DownLoadLocal=1
[Fetch|DownLoadLocal]
get data.txt=1
STORE
}

# run_ostrel DIR ARGS...: as cron starts it.
run_ostrel() {
  local dir=$1; shift
  (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$dir/home" \
     XDG_CONFIG_HOME= XDG_STATE_HOME= XDG_RUNTIME_DIR= OSTREL_LOG="$dir/ostrel.log" \
     timeout 60 "$work/bin/ostrel" "/I=$dir/ostrel.ini" /R "/J=Fetch|DownLoadLocal" "$@" \
     </dev/null >"$dir/out.txt" 2>"$dir/err.txt")
}

started_twice() { [ "$(find "$1" -maxdepth 1 -name 'started.*' | wc -l)" -ge 2 ]; }

# Two runs of one store started together, as two cron entries of one minute
# are, and both in their FTP program at once: each then saves into a store
# that the other has changed since it was read.
for round in 1 2 3; do
  shared="$work/shared$round"
  mkdir -p "$shared/home"
  write_store "$shared" meeting-ftp
  run_ostrel "$shared" /U=alice & first=$!
  run_ostrel "$shared" /U=bob & second=$!
  check "round $round: both runs reached their FTP program together" wait_until 60 started_twice "$shared"
  : >"$shared/go"
  wait $first; first=$?
  wait $second; second=$?
  check "round $round: the first run exits 0 (got $first)" test $first -eq 0
  check "round $round: the second run exits 0 (got $second)" test $second -eq 0
  for line in "alice=" "bob=" "demo=" "Local=127.0.0.1 21" "get data.txt=1"; do
    check "round $round: the store still holds '$line'" grep -qF -- "$line" "$shared/ostrel.ini"
  done
  check "round $round: no temporary store file is left" \
    test -z "$(ls -A "$shared" | grep '^\.ostrel\.ini\.')"
done

# Twenty runs started together, each with a user of its own (/U=): every
# user is listed afterwards, and exactly one is current, the one of the run
# that saved last, whatever order the merges took.
crowd="$work/crowd"
mkdir -p "$crowd/home"
write_store "$crowd"
sed -i 's/^\[Options\]$/[Options]\nTestOnly=1/' "$crowd/ostrel.ini"
pids=()
for n in $(seq 20); do
  run_ostrel "$crowd" "/U=user$n" & pids+=($!)
done
statuses=0
for p in "${pids[@]}"; do wait "$p" || statuses=$((statuses + 1)); done
check "the twenty runs exit 0 ($statuses did not)" test $statuses -eq 0
current=$(sed -n '/^\[Users\]/,/^\[/p' "$crowd/ostrel.ini" | grep -c '=1$')
check "exactly one user is current after twenty runs at once (found $current)" test "$current" -eq 1
listed=$(sed -n '/^\[Users\]/,/^\[/p' "$crowd/ostrel.ini" | grep -c '^user[0-9]*=')
check "all twenty users are listed (found $listed)" test "$listed" -eq 20

# A store owned by root, mode 0644, in a folder anyone may write: a run as
# another user must not replace it.
protected="$work/protected"
mkdir -p "$protected/home"
write_store "$protected"
if [ "$(id -u)" -eq 0 ]; then
  chmod 0644 "$protected/ostrel.ini"
  chmod 0777 "$protected" "$protected/home"
  as_user() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
else
  chmod 0444 "$protected/ostrel.ini"
  as_user() { "$@"; }
fi
cp -p "$protected/ostrel.ini" "$work/protected.before"
(cd "$protected" && as_user env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
   HOME="$protected/home" XDG_CONFIG_HOME= XDG_STATE_HOME= XDG_RUNTIME_DIR= \
   OSTREL_LOG="$protected/home/ostrel.log" \
   timeout 60 "$work/bin/ostrel" "/I=$protected/ostrel.ini" /R "/J=Fetch|DownLoadLocal" /U=carol \
   </dev/null >"$protected/out.txt" 2>"$protected/err.txt")
status=$?
check "the protected run reports a failure (got $status)" test $status -ne 0
check "the protected store is unchanged" cmp -s "$work/protected.before" "$protected/ostrel.ini"
check "the protected store keeps its owner" \
  test "$(stat -c %u "$protected/ostrel.ini")" = "$(stat -c %u "$work/protected.before")"
check "the user is told the store cannot be written" \
  grep -qF "Unable to write to $protected/ostrel.ini" "$protected/err.txt"
check "no temporary copy of the protected store is left" \
  test -z "$(ls -A "$protected" | grep '^\.ostrel\.ini\.')"

finish
