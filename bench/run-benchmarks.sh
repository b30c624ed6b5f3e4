#!/usr/bin/env bash
# Runs every Google Benchmark program of the build, each case next to its
# peers in the same run, pinned to one core, and prints medians and ratios
# (ours / peer). Usage: bench/run-benchmarks.sh BUILD_DIR
# BENCH_REPETITIONS (default 10) and BENCH_MIN_TIME (seconds, default 0.05)
# set how long each case runs; BENCH_FILTER picks cases by regular expression.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
repetitions=${BENCH_REPETITIONS:-10}
min_time=${BENCH_MIN_TIME:-0.05}
filter=${BENCH_FILTER:-.}

# The last core, where the build's own jobs are least likely to run.
pin=()
if command -v taskset >/dev/null; then
  pin=(taskset -c "$(($(nproc) - 1))")
fi

echo "Benchmarks: medians of $repetitions repetitions, pinned to one core of $(nproc)"
for program in real_to_text_bench read_number_bench currency_to_text_bench random_bench \
  text_output_bench; do
  echo
  echo "== $program"
  "${pin[@]}" "$build/bin/$program" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_min_time="$min_time" \
    --benchmark_enable_random_interleaving=true \
    --benchmark_filter="$filter" --benchmark_format=csv 2>/dev/null |
    awk -f "$here/ratios.awk" | sort || true # a filter that matches none of a program's cases
done
