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
grep -qv $'\r$' "$work/raw" && fail "3dice: a report line not ended by CR LF"
tr -d '\r' <"$work/raw" >"$work/report"
address='[0-9A-F]{16}'
head -1 "$work/report" | grep -Eq "^Runtime error 106 at \\\$$address\$" ||
  fail "3dice: header: $(head -1 "$work/report")"
error_address=$(head -1 "$work/report" | sed -E 's/.* at \$//')
# The check right after reading the count, and the program's call of the game.
check_line=$(grep -n -A1 'ReadInteger(Input)' "$source/dicebox/game.cpp" | grep 'IOCheck' |
  sed -E 's/^([0-9]+)-.*/\1/')
call_line=$(grep -n 'PlayDiceBox();' "$source/dicebox/dicebox.cpp" | cut -d: -f1)
sed -n 2p "$work/report" | grep -qx "  \\\$$error_address line $check_line of dicebox/game.cpp" ||
  fail "3dice: first back-trace line: $(sed -n 2p "$work/report"), expected line $check_line"
grep -Eqx "  \\\$$address line $call_line of dicebox/dicebox.cpp" "$work/report" ||
  fail "3dice: no back-trace line for the call in dicebox.cpp line $call_line: $(cat "$work/report")"
[ -z "$(tail -1 "$work/report")" ] || fail "3dice: last line not empty: $(tail -1 "$work/report")"
# Outside the program's own code (start-up code, the system's DLLs) only
# the address.
sed '1d;$d' "$work/report" | grep -Ev "^  \\\$$address( line [0-9]+ of dicebox/.*)?\$" &&
  fail "3dice: a back-trace line out of form"

conclude "Windows dicebox pipes"
