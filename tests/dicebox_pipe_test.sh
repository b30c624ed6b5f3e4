#!/usr/bin/env bash
# dicebox with standard input from a pipe or a file: scripted games end, end
# of input ends the game, and a malformed count stops it with run-time error
# 106 and its report on standard error.
#   dicebox_pipe_test.sh DICEBOX SOURCE_DIR
set -u
dicebox=$1
source=$2
# shellcheck source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"

expect_status() {  # name expected actual
  [ "$3" -eq "$2" ] || fail "$1: status $3, expected $2: $(head -3 "$work/err")"
}

# play NAME EXPECTED_STATUS INPUT: INPUT piped in, standard output away. A
# normal end writes nothing to standard error; a run-time error its report.
play() {
  printf "$3" | timeout 20 "$dicebox" >/dev/null 2>"$work/err"
  expect_status "$1" "$2" $?
  if [ "$2" -eq 0 ]; then
    [ -s "$work/err" ] && fail "$1: a normal end wrote to standard error: $(head -3 "$work/err")"
  else
    head -1 "$work/err" | grep -q "^Runtime error $2 at " || fail "$1: report: $(head -1 "$work/err")"
  fi
}

play "a whole game" 0 '3\ny\nn\nn\n'
play "two games" 0 '2\nn\ny\n5\nyes\nn\nn\n'
play "zero ends" 0 '0\n'
play "out of range, then zero" 0 '6\n-1\n0\n'
# Where a count is refused the question comes again, so the "x" after it is
# read as a count: error 106 shows the refusal.
play "a count beyond 32 bits is refused" 106 '4294967297\nx\n'
play "a count of 2 to the 32 is refused" 106 '4294967296\nx\n'
play "blank lines before the count" 0 '\n   \n1\nn\nn\n'
play "input ends at the count question" 0 ''
play "input ends at roll again" 0 '3\n'
play "input ends inside a line" 0 '3\ny'
play "input ends at another game" 0 '3\nn\n'
play "input ends at the second count question" 0 '3\nn\ny\n'
play "input ends after blank lines" 0 '\n  \n\t\n'
play "3 dice" 0 '3 dice\nn\nn\n'
play "lines ended by CR LF" 0 '3\r\ny\r\nn\r\nn\r\n'
play "lines ended by CR" 0 '3\ry\rn\rn\r'
# Hostile lines: huge counts are refused or malformed, never wrapped into
# range; control bytes and escape sequences are typed bytes or keys.
play "largest count" 106 '9223372036854775807\nx\n'
play "all 64 bits set" 106 '$FFFFFFFFFFFFFFFF\nx\n'
play "count over 64 bits" 106 '9223372036854775808\n'
play "hexadecimal count over 64 bits" 106 '$10000000000000000\n'
play "a count of 300 digits" 106 "$(printf '9%.0s' $(seq 300))\\n"
play "a line of 300 blanks" 0 "$(printf ' %.0s' $(seq 300))\\n0\\n"
play "control bytes are blanks" 0 '\001\002\t\0133\nn\nn\n'
play "arrow keys edit the line" 0 '6\033[D\033[D0\n'
play "Ctrl-Z is ignored" 106 '\0326\032\nx\n'
play "escape sequences in answers" 0 '2\nn\033]0;x\007\033[2J\233c\n\n'

timeout 20 "$dicebox" </dev/null >/dev/null 2>"$work/err"
expect_status "empty standard input" 0 $?
timeout 20 "$dicebox" <&- >/dev/null 2>"$work/err"
expect_status "closed standard input" 0 $?

# Standard output that is no terminal shows nothing, so it cannot fail: a
# closed or full one ends normally; a report that cannot be written still
# leaves its status.
printf '3\nn\nn\n' | timeout 20 "$dicebox" >&- 2>"$work/err"
expect_status "closed standard output" 0 $?
printf '3\nn\nn\n' | timeout 20 "$dicebox" >/dev/full 2>"$work/err"
expect_status "full standard output" 0 $?
printf '3dice\n' | timeout 20 "$dicebox" >/dev/null 2>&-
expect_status "3dice, standard error closed" 106 $?
printf '3dice\n' | timeout 20 "$dicebox" >/dev/null 2>/dev/full
expect_status "3dice, standard error full" 106 $?

# Random bytes: the game ends, normally or with error 106, never otherwise.
for seed in $(seq 1 20); do
  LC_ALL=C awk -v seed="$seed" 'BEGIN {
    srand(seed)
    for (i = 0; i < 2000; i++) {
      r = rand()
      if (r < 0.1) printf "\n"; else if (r < 0.2) printf "y"; else printf "%c", int(rand() * 256)
    }
  }' >"$work/random"
  timeout 20 "$dicebox" <"$work/random" >/dev/null 2>"$work/err"
  status=$?
  [ $status -eq 0 ] || [ $status -eq 106 ] || fail "random bytes, seed $seed: status $status"
done

# A malformed count: status 106, and the report on standard error with
# 16-digit addresses, each line ended by CR LF, naming the game's own lines.
printf '3dice\n' | timeout 20 "$dicebox" >/dev/null 2>"$work/raw"
expect_status "3dice" 106 $?
check_count_report "$work/raw" "$source" '.*'

conclude "dicebox pipes"
