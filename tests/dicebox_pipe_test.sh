#!/usr/bin/env bash
# dicebox with standard input from a pipe or a file: scripted games end, end
# of input ends the game, and a malformed count stops it with run-time error
# 106 and its report on standard error.
#   dicebox_pipe_test.sh DICEBOX SOURCE_DIR
set -u
dicebox=$1
source=$2
source "$(dirname "$0")/test_lib.sh"

expect_status() {  # name expected actual
  [ "$3" -eq "$2" ] || fail "$1: status $3, expected $2: $(head -3 "$work/err")"
}

# play NAME EXPECTED_STATUS INPUT: INPUT piped in, standard output away.
play() {
  printf "$3" | timeout 20 "$dicebox" >/dev/null 2>"$work/err"
  expect_status "$1" "$2" $?
  [ -s "$work/err" ] && fail "$1: a normal end wrote to standard error: $(head -3 "$work/err")"
}

play "a whole game" 0 '3\ny\nn\nn\n'
play "two games" 0 '2\nn\ny\n5\nyes\nn\nn\n'
play "zero ends" 0 '0\n'
play "out of range, then zero" 0 '6\n-1\n4294967297\n0\n'
play "blank lines before the count" 0 '\n   \n1\nn\nn\n'
play "input ends at the count question" 0 ''
play "input ends at roll again" 0 '3\n'
play "input ends inside a line" 0 '3\ny'
play "3 dice" 0 '3 dice\nn\nn\n'

timeout 20 "$dicebox" </dev/null >/dev/null 2>"$work/err"
expect_status "empty standard input" 0 $?

# A malformed count: status 106, and the report on standard error with
# 16-digit addresses, each line ended by CR LF, naming the game's own lines.
printf '3dice\n' | timeout 20 "$dicebox" >/dev/null 2>"$work/raw"
expect_status "3dice" 106 $?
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
sed '1d;$d' "$work/report" | grep -Ev "^  \\\$$address( line [0-9]+ of .*)?\$" &&
  fail "3dice: a back-trace line out of form"

conclude "dicebox pipes"
