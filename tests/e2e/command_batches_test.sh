#!/bin/bash
# ostrel-ftp hands the plain clients the commands whose outcome decides
# nothing without waiting for each answer: puts and the size checks right
# behind them go together. What the answers decide still holds: a refused
# login or a failed cd sends nothing more, the size check of a put that failed
# is set aside, a download waits until the uploads before it are checked, and
# every short file fails the run. The output keeps its order: the adapter's
# own words come after the client's lines they are about. A stand-in between
# adapter and client (recording_client.py) notes what came in one read.
adapter=$(realpath "$1")
. "$(dirname "$0")/lib.sh"
have_server || { echo "pyftpdlib is not installed"; exit 77; }
clients=()
for c in tnftp inetutils-ftp; do command -v $c >/dev/null && clients+=($c); done
[ ${#clients[@]} -gt 0 ] || { echo "no FTP client installed"; exit 77; }
recorder=$(realpath "$(dirname "$0")/recording_client.py")

mkdir -p "$work/whole" "$work/half" "$work/files"
head -c 3000 /dev/urandom >"$work/files/a.bin"
head -c 1000 /dev/urandom >"$work/files/b.bin"
half_port=$(free_port)
/usr/bin/python3 "$(dirname "$0")/faulty_ftp_server.py" half "$half_port" "$work/half" demo pw \
  >"$work/half.log" 2>&1 &
half_pid=$!
trap 'kill $half_pid 2>/dev/null; cleanup' EXIT
port_open "$half_port" || { echo "the short server did not start"; cat "$work/half.log"; exit 1; }
start_server "$work/whole" demo pw || exit 1

# in_order FILE TEXT...: each TEXT on a line after that of the TEXT before it.
in_order() {
  local file=$1 after=0 at
  shift
  for text in "$@"; do
    at=$(tail -n +$((after + 1)) "$file" | grep -nF -m1 -- "$text" | cut -d: -f1)
    [ -n "$at" ] || return 1
    after=$((after + at))
  done
}

# together LOG A B: A and B reached the client in one read.
together() {
  awk -v a="$2" -v b="$3" 'BEGIN { RS = "--- read\n" } index($0, a) && index($0, b) { f = 1 }
    END { exit !f }' "$1"
}

# what | server | password | script (; between lines) | exit | sent in one read (A&B) |
# never sent | the output says, in this order (& between) | the output never says (&: or)
cases=(
  "puts and their size checks go together, bye too|$port|pw|binary;put a.bin;put b.bin;bye|0|put a.bin&bye|||bytes on the server&cannot be read"
  "a change of folder goes with what comes before it; a failed one stops the rest|$port|pw|put a.bin;lcd missing;put b.bin|1|put a.bin&lcd missing|put b.bin|3000 bytes sent&\"lcd\" failed; the rest of the script was not run|"
  "a refused login sends no put|$port|wrong|put a.bin;put b.bin|4||put |530 &the login failed|"
  "a failed cd sends nothing after it|$port|pw|put a.bin;cd missing;put b.bin;!touch ran|1||put b.bin|3000 bytes sent&550 &\"cd\" failed; the rest of the script was not run|"
  "the size check of a failed put is set aside|$port|pw|put old.bin;put a.bin|1|put old.bin&quote SIZE old.bin||No such file or directory&3000 bytes sent&reported 1 failure (line 4: put)|bytes on the server&no size&cannot be read"
  "a download waits until the upload before it is checked|$port|pw|put a.bin;get c.bin a.bin|0||||bytes on the server"
  "each short file in a batch fails the run|$half_port|pw|put a.bin;put b.bin|1|put a.bin&put b.bin||3000 bytes sent&a.bin: 1500 bytes on the server, 3000 bytes here&1000 bytes sent&b.bin: 500 bytes on the server, 1000 bytes here|"
)
n=0
for client in "${clients[@]}"; do
  for row in "${cases[@]}"; do
    IFS='|' read -r what p password script expected sent never says never_says <<<"$row"
    n=$((n + 1))
    dir="$work/run-$n"
    mkdir -p "$dir"
    cp "$work/files/"* "$dir/"
    rm -f "$work/whole/"*
    # On the server: a file the failed put would have checked, and one to download.
    head -c 700 /dev/urandom >"$work/whole/old.bin"
    head -c 500 /dev/urandom >"$work/whole/c.bin"
    { printf 'open 127.0.0.1 %s\ndemo\n%s\n' "$p" "$password"; tr ';' '\n' <<<"$script"; } \
      >"$dir/job.spt"
    # The adapter takes a path as the client: a script that runs the real
    # one behind the recorder.
    printf '#!/bin/sh\nexec /usr/bin/python3 %s %s %s "$@"\n' "$recorder" "$dir/input.log" \
      "$(command -v "$client")" >"$dir/client"
    chmod +x "$dir/client"
    (cd "$dir" && OSTREL_FTP_CLIENT="$dir/client" timeout 60 "$adapter" -s:job.spt \
       </dev/null >out.txt 2>&1)
    status=$?
    label="$client, $what"
    check "$label: exits $expected (got $status)" test $status -eq "$expected"
    if [ -n "$sent" ]; then
      check "$label: \"${sent%%&*}\" and \"${sent#*&}\" in one read" \
        together "$dir/input.log" "${sent%%&*}" "${sent#*&}"
    fi
    [ -n "$never" ] && check "$label: \"$never\" never sent" \
      bash -c "! grep -qF '$never' '$dir/input.log'"
    IFS='&' read -ra said <<<"$says"
    [ -n "$says" ] && check "$label: says, in order: $says" in_order "$dir/out.txt" "${said[@]}"
    IFS='&' read -ra unsaid <<<"$never_says"
    for s in "${unsaid[@]}"; do
      check "$label: never says \"$s\"" bash -c "! grep -qF -- '$s' '$dir/out.txt'"
    done
    [ -n "${KEEP_WORK:-}" ] && [ $failures -gt 0 ] && { cat "$dir/out.txt"; cat "$dir/input.log"; }
  done
done
# After an lcd the files are checked in the client's new folder: a.bin there
# is not the one in the folder the client started in. The real client, with
# nothing between: the recorder stays in the first folder.
for client in "${clients[@]}"; do
  dir="$work/lcd-$client"
  mkdir -p "$dir/sub"
  cp "$work/files/a.bin" "$dir/"
  head -c 2000 /dev/urandom >"$dir/sub/a.bin"
  rm -f "$work/whole/"*
  printf 'open 127.0.0.1 %s\ndemo\npw\nbinary\nlcd sub\nput a.bin\nbye\n' "$port" >"$dir/job.spt"
  (cd "$dir" && OSTREL_FTP_CLIENT=$client timeout 60 "$adapter" -s:job.spt </dev/null >out.txt 2>&1)
  status=$?
  check "$client, put after lcd: exits 0 (got $status)" test $status -eq 0
  check "$client, put after lcd: the file of the new folder went" \
    test "$(stat -c %s "$work/whole/a.bin" 2>/dev/null)" = 2000
  check "$client, put after lcd: no size complaint" bash -c "! grep -q 'bytes on the server' '$dir/out.txt'"
done

# The local command after the failed cd did not run either.
check "no local command ran after a failed cd" bash -c "! ls '$work'/run-*/ran 2>/dev/null | grep -q ."
finish
