#!/usr/bin/env bash
# Installs what the tests need, builds the Release configuration (so the
# optimiser's warnings show too) with sanitizers and warnings as errors,
# runs every test, then a short fuzz run of the parsers (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# ccache, when it is there, keeps a second checkout's build quick; the base
# folder makes its entries independent of where the checkout lies.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD"
fi
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DOSTREL_SANITIZE=ON -DOSTREL_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build build-test -j"$(nproc)"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1"
ctest --test-dir build-test --output-on-failure -j"$(nproc)"
bash scripts/fuzz.sh
