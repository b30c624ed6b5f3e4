#!/usr/bin/env bash
# Which faults and exceptions end a Windows program under Wine: only those the
# program would not survive. What system code raises and handles itself, and
# a C++ exception the program catches, pass by; a fault in system code that
# nothing handles ends with its run-time error and report, and never hangs
# (Wine's own ending would start its debugger).
#   fault_test.sh WINE_RUN WINE_PREFIX FAULT_PROBE
set -u
wine_run=$1
prefix=$2
probe=$3
source "$(dirname "$0")/../test_lib.sh"

#   mode | exit status | standard output | first line of standard error
cases=(
  'isbadreadptr|0|went on|'
  'isbadwriteptr|0|went on|'
  'debugstring|0|went on|'
  'cxx|0|went on|'
  'systemcall|216||Runtime error 216 at \$[0-9A-F]{16}'
)
for entry in "${cases[@]}"; do
  IFS='|' read -r mode status output report <<<"$entry"
  timeout 120 "$wine_run" "$prefix" "$probe" "$mode" </dev/null >"$work/out" 2>"$work/err"
  got=$?
  expect_eq "$mode: exit status" "$status" "$got"
  expect_eq "$mode: output" "$output" "$(tr -d '\r' <"$work/out")"
  if [ -n "$report" ]; then
    head -1 "$work/err" | tr -d '\r' | grep -Eqx "$report" ||
      fail "$mode: report: $(head -3 "$work/err")"
    # The back-trace goes on from the system's code into the program's.
    grep -Eq '^  \$[0-9A-F]{16}' "$work/err" || fail "$mode: no back-trace line: $(cat "$work/err")"
  else
    [ -s "$work/err" ] && fail "$mode: standard error: $(head -3 "$work/err")"
  fi
done

conclude "Windows faults"
