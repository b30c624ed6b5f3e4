#!/usr/bin/env bash
# The Windows console's calls per frame beside its per-cell path (see
# bench/console_calls_bench.cpp), with the boot-time clock stopped by the
# frame probe so that both paths roll the same dice.
#   console_calls.sh [BUILD_FOLDER]   (default build)
# bench/wine/console_calls.sh counts the same under Wine, from the calls
# dicebox.exe makes.
set -euo pipefail
bin=${1:-build}/bin
for program in console_calls_bench libframe_probe.so; do
  [ -e "$bin/$program" ] || {
    echo "console_calls: $bin/$program is missing (build the benchmarks first)" >&2
    exit 1
  }
done
# A sanitizer build's run-time may not come first among the libraries then.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
LD_PRELOAD=$(realpath "$bin/libframe_probe.so") FRAME_PROBE_TICKS=12345 "$bin/console_calls_bench"
