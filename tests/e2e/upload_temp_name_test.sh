#!/bin/bash
# With uploads under a temporary name, a file never shows on the server under
# its real name while it is partial: ostrel-ftp puts it to NAME.ostrel-part
# and renames it once it is whole (and its size checked). A failed upload
# leaves neither name behind and fails the run; mput goes file by file.
adapter=$(realpath "$1")
ostrel=$(realpath "$2")
. "$(dirname "$0")/lib.sh"
have_server || { echo "pyftpdlib is not installed"; exit 77; }

clients=()
for c in tnftp inetutils-ftp lftp; do command -v $c >/dev/null && clients+=($c); done
[ ${#clients[@]} -gt 0 ] || { echo "no FTP client installed"; exit 77; }

server() {  # server MODE DIR: starts a faulty_ftp_server.py, prints its port
  local p
  p=$(free_port)
  /usr/bin/python3 "$(dirname "$0")/faulty_ftp_server.py" "$1" "$p" "$2" demo pw \
    >>"$work/servers.log" 2>&1 &
  pids+=($!)
  port_open "$p" || { echo "the $1 server did not start" >&2; cat "$work/servers.log" >&2; exit 1; }
  echo "$p"
}
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; cleanup' EXIT
mkdir -p "$work/slow" "$work/half" "$work/local" "$work/home"
slow_port=$(server slow "$work/slow")
half_port=$(server half "$work/half")
head -c 102400 /dev/urandom >"$work/local/big.bin"
head -c 3000 /dev/urandom >"$work/local/a.bin"
head -c 1000 /dev/urandom >"$work/local/b.bin"

# watch FILE: while the adapter (pid $1) runs, polls the slow server's folder;
# sets $partial_real (the real name seen shorter than the file), $part_seen
# (the temporary name seen, so the poll did see the upload under way) and
# $earlier_done (a.bin and b.bin already there under their names then).
watch_upload() {
  partial_real=0 part_seen=0 earlier_done=0
  while kill -0 "$1" 2>/dev/null; do
    if [ -e "$work/slow/big.bin.ostrel-part" ]; then
      part_seen=1
      # mput: a.bin and b.bin come first, and are done before big.bin goes.
      [ -e "$work/slow/a.bin" ] && [ -e "$work/slow/b.bin" ] && earlier_done=1
    fi
    if [ -e "$work/slow/big.bin" ]; then
      size=$(stat -c %s "$work/slow/big.bin" 2>/dev/null || echo 0)
      [ "$size" -lt 102400 ] && partial_real=1
    fi
    sleep 0.05
  done
}

run_adapter() {  # run_adapter CLIENT TEMPNAME PORT COMMANDS...: runs in the background
  local client=$1 temp=$2 p=$3; shift 3
  { printf 'open 127.0.0.1 %s\ndemo\npw\nbinary\n' "$p"; printf '%s\n' "$@" bye; } \
    >"$work/job.spt"
  (cd "$work/local" && OSTREL_UPLOAD_TEMP_NAME=$temp OSTREL_FTP_CLIENT=$client timeout 120 \
     "$adapter" -s:"$work/job.spt" </dev/null >"$work/out.txt" 2>&1) &
  adapter_pid=$!
}

for client in "${clients[@]}"; do
  # The slow upload: the real name only once whole; and without the
  # temporary name the poll does see it partial, so the poll can tell.
  for temp in 1 0; do
    rm -f "$work/slow/"*
    run_adapter $client $temp "$slow_port" "put big.bin"
    watch_upload $adapter_pid
    wait $adapter_pid
    status=$?
    check "$client temp=$temp: exits 0 (got $status)" test $status -eq 0
    check "$client temp=$temp: arrives whole" cmp -s "$work/local/big.bin" "$work/slow/big.bin"
    if [ $temp = 1 ]; then
      check "$client: the upload was seen under way under the temporary name" test $part_seen = 1
      check "$client: never under its real name while partial" test $partial_real = 0
      check "$client: no temporary file left" test ! -e "$work/slow/big.bin.ostrel-part"
    else
      check "$client temp=0: the poll sees the partial file" test $partial_real = 1
    fi
  done

  # A server that keeps half: the run fails, and neither name is left.
  rm -f "$work/half/"*
  run_adapter $client 1 "$half_port" "put a.bin"
  wait $adapter_pid
  status=$?
  check "$client, half kept: exits 1 (got $status)" test $status -eq 1
  check "$client, half kept: nothing left on the server" test -z "$(ls -A "$work/half")"

  # mput, file by file: each renamed before the next goes.
  rm -f "$work/slow/"*
  run_adapter $client 1 "$slow_port" "mput *.bin"
  watch_upload $adapter_pid
  wait $adapter_pid
  status=$?
  check "$client mput: exits 0 (got $status)" test $status -eq 0
  for f in a.bin b.bin big.bin; do
    check "$client mput: $f whole" cmp -s "$work/local/$f" "$work/slow/$f"
  done
  check "$client mput: no temporary file left" \
    test -z "$(find "$work/slow" -name '*.ostrel-part')"
  check "$client mput: file by file, each renamed before the next" test $earlier_done = 1
  check "$client mput: never under a real name while partial" test $partial_real = 0
done

# --- Through "ostrel /R" with the store's UploadTempName=1.
rm -f "$work/half/"*
write_send_store "$half_port" "UploadTempName=1" "lcd $work/local=1
binary=1
put a.bin=1"
run_send
status=$?
check "ostrel /R UploadTempName=1, half kept: exits 3 (got $status)" test $status -eq 3
check "ostrel /R UploadTempName=1: the upload went to the temporary name" \
  grep -qF "a.bin.ostrel-part: 1500 bytes on the server, 3000 bytes here" "$work/ostrel.out"
check "ostrel /R UploadTempName=1: nothing left on the server" test -z "$(ls -A "$work/half")"
finish
