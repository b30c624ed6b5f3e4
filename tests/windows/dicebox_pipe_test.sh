#!/usr/bin/env bash
# dicebox.exe under Wine with standard input from a pipe: scripted games end,
# and a malformed count ends it with run-time error 106 and its report on
# standard error: 16-digit addresses and back-trace lines naming the game's
# own source lines.
#   dicebox_pipe_test.sh WINE_RUN WINE_PREFIX DICEBOX SOURCE_DIR
set -u
wine_run=$1
prefix=$2
dicebox=$3
source=$4
source "$(dirname "$0")/../test_lib.sh"
win() { "$wine_run" "$prefix" "$@"; }

#   name | status | input
games=(
  'a whole game|0|3\ny\nn\nn\n'
  'two games|0|2\nn\ny\n5\nyes\nn\nn\n'
  'out of range, then zero|0|6\n-1\n0\n'
  'lines ended by CR LF|0|3\r\ny\r\nn\r\nn\r\n'
  'input ends at roll again|0|3\n'
  'no input at all|0|'
  'an Esc erases the line|0|7\033\r0\n'
  'a malformed count|106|3dice\n'
)
for entry in "${games[@]}"; do
  IFS='|' read -r name status input <<<"$entry"
  printf "$input" | timeout 60 "$wine_run" "$prefix" "$dicebox" >/dev/null 2>"$work/err"
  got=$?
  [ "$got" -eq "$status" ] || fail "$name: status $got, expected $status: $(head -3 "$work/err")"
  if [ "$status" -eq 0 ] && [ -s "$work/err" ]; then
    fail "$name: a normal end wrote to standard error: $(head -3 "$work/err")"
  fi
done

# Closed standard handles: no input is the end of input; a report that
# cannot be written still ends the program with its error's status.
win "$dicebox" <&- >/dev/null 2>"$work/err"
got=$?
[ "$got" -eq 0 ] || fail "standard input closed: status $got: $(head -3 "$work/err")"
printf '3dice\n' | win "$dicebox" >/dev/null 2>&-
got=$?
[ "$got" -eq 106 ] || fail "standard error closed: status $got, expected 106"

printf '3dice\n' | win "$dicebox" >/dev/null 2>"$work/raw"
# Outside the program's own code (start-up code, the system's DLLs) only
# the address.
check_count_report "$work/raw" "$source" 'dicebox/.*'

conclude "Windows dicebox pipes"
