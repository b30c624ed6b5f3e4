#!/usr/bin/env bash
# Start-up and exit of each program against a C++ iostream program and a C
# program writing the same bytes, whole processes, pinned to one core.
# Usage: bench/start_up.sh BUILD_DIR; START_UP_ROUNDS (default 300) sets the
# number of rounds.
set -euo pipefail
build=${1:-build}
rounds=${START_UP_ROUNDS:-300}
bin=$build/bin

# The last core, where the build's own jobs are least likely to run.
pin=()
if command -v taskset >/dev/null; then
  pin=(taskset -c "$(($(nproc) - 1))")
fi

echo "Start-up and exit, whole processes, pinned to one core of $(nproc)"
"${pin[@]}" "$bin/start_up_bench" "$rounds" "$bin/start_up_iostream_peer" "$bin/start_up_c_peer" \
  "$bin/compshow" "$bin/moneyshow" "$bin/signshow" "$bin/dicebox"
