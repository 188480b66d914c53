#!/usr/bin/env bash
# Installs what Ostrel needs, builds it and starts it. Arguments go to ostrel.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTREL_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target ostrel
exec ./build/ostrel "$@"
