# Shared by the whole-process benchmarks: building the programs they time,
# a scratch folder, and a loopback FTP server. Sourced from the project root.

# bench_build TARGET...: a Release build without sanitizers in build-bench,
# through ccache when it is there.
bench_build() {
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTREL_BENCH=ON \
    -DOSTREL_TESTS=OFF "${launcher[@]}" >/dev/null
  cmake --build build-bench -j"${JOBS:-2}" --target "$@" >/dev/null
}

# A scratch folder in $work, removed on exit together with every process
# whose id is added to $bench_pids.
work=$(mktemp -d)
bench_pids=()
trap 'for p in "${bench_pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT

free_port() {
  /usr/bin/python3 -c \
    'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# wait_port PORT: until something listens there (10 s at most).
wait_port() {
  for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0; sleep 0.1; done
  echo "nothing listens on port $1" >&2
  return 1
}

# start_ftp_server PORT DIR: pyftpdlib on 127.0.0.1:PORT serving DIR to "me"
# with the password "pw", writable; its log in $work/server.log.
start_ftp_server() {
  /usr/bin/python3 -m pyftpdlib -i 127.0.0.1 -p "$1" -u me -P pw -d "$2" -w \
    >"$work/server.log" 2>&1 &
  bench_pids+=($!)
  wait_port "$1"
}
