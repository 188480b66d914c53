#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang in build-fuzz and runs each
# for a few seconds, starting from its seed corpus (fuzz/corpus/<target>).
# A crash, hang, leak or sanitizer report fails the run and leaves the input
# that caused it in build-fuzz/artifacts/.
#   scripts/fuzz.sh [seconds per target, default 5]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-5}"
cxx="${OSTREL_FUZZ_CXX:-clang++-14}"
targets=(ini_round_trip startup_parameters alias_substitution date_pattern)

options=()
command -v ninja >/dev/null && options+=(-G Ninja)
command -v ccache >/dev/null && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz "${options[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$cxx" -DOSTREL_FUZZ=ON -DOSTREL_TESTS=OFF >/dev/null
cmake --build build-fuzz -j1 --target "${targets[@]/#/fuzz_}"

# What a run learns stays in the build directory; the seeds in the source
# tree are left as they are.
mkdir -p build-fuzz/artifacts
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  options=(-max_total_time="$seconds" -rss_limit_mb=1024 -timeout=10 -print_final_stats=1
           -artifact_prefix="build-fuzz/artifacts/$t-")
  [ -f "fuzz/$t.dict" ] && options+=(-dict="fuzz/$t.dict")
  log="build-fuzz/fuzz_$t.log"
  if ! "build-fuzz/fuzz/fuzz_$t" "${options[@]}" "build-fuzz/corpus/$t" "fuzz/corpus/$t" \
      >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz_$t failed; the input is in build-fuzz/artifacts/" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  echo "fuzz_$t: ${seconds}s, ${runs:-?} runs, ${rate:-?}/s"
done
