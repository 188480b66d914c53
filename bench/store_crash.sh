#!/usr/bin/env bash
# The long form of the store crash test: many more runs of ostrel writing a
# 5,000-job store killed at random moments (default 500).
# Usage: bench/store_crash.sh [BUILD_DIR] [KILLS]
set -eu
here=$(dirname "$0")
build=${1:-build}
exec bash "$here/../tests/e2e/store_crash_test.sh" "$build/ostrel" "${2:-500}"
