#!/usr/bin/env bash
# Runs every fuzz target for a while, each from its seed corpus in
# fuzz/corpus/<target>/ (read only; what a run finds goes to a scratch folder),
# a few at a time, and prints each target's executions and coverage.
# Usage: fuzz/smoke.sh BIN_DIR [SECONDS] [PARALLEL]
set -euo pipefail
bin=${1:?usage: smoke.sh BIN_DIR [SECONDS] [PARALLEL]}
seconds=${2:-30}
parallel=${3:-4}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts=${FUZZ_ARTIFACTS:-$PWD/build-fuzz/artifacts}
mkdir -p "$artifacts"

run_one() {
  local target=$1 log="$work/$1.log"
  mkdir -p "$work/$target"
  local seeds=()
  [ -d "$here/corpus/$target" ] && seeds=("$here/corpus/$target")
  if "$bin/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
      "$work/$target" "${seeds[@]}" >"$log" 2>&1; then
    echo pass >"$work/$target.result"
  else
    echo fail >"$work/$target.result"
  fi
}

targets=()
for f in "$bin"/*_fuzz; do targets+=("$(basename "$f")"); done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $bin" >&2; exit 1; }

running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

passed=0
failed=0
for t in "${targets[@]}"; do
  log="$work/$t.log"
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(sed -n 's/.* cov: \([0-9]*\) .*/\1/p' <<<"$done_line")
  ft=$(sed -n 's/.* ft: \([0-9]*\) .*/\1/p' <<<"$done_line")
  if [ "$(cat "$work/$t.result")" = pass ]; then
    passed=$((passed + 1))
    printf '%-28s ok    %12s execs  cov %6s  ft %7s\n' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}"
  else
    failed=$((failed + 1))
    printf '%-28s FAIL  (artifacts in %s)\n' "$t" "$artifacts"
    tail -40 "$log"
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
