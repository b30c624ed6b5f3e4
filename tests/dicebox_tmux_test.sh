#!/usr/bin/env bash
# dicebox in a real terminal: tmux at 80 x 24 plays a game (a count, roll
# again, another game, then 0) and checks the screen at every step, the exit
# status, and that the terminal's modes are given back as they were.
#   dicebox_tmux_test.sh DICEBOX
set -u
dicebox=$1
source "$(dirname "$0")/test_lib.sh"
use_tmux dicebox-test  # UTF-8: rows are sliced by characters, not bytes

row() { tm capture-pane -p -t game | sed -n "$1p"; }  # 1-based
# Characters from column $2 (1-based), $3 of them, of row $1.
cells() {
  local line
  line=$(row "$1")
  printf '%s' "${line:$(($2 - 1)):$3}"
}
cursor() { tm display-message -p -t game '#{cursor_x},#{cursor_y}'; }  # 0-based

# wait_for DESCRIPTION COMMAND...: polls until the command succeeds.
wait_for() {
  local what=$1
  shift
  for _ in $(seq 200); do
    "$@" && return 0
    sleep 0.05
  done
  fail "timed out waiting for $what"
  echo "--- screen:"
  tm capture-pane -p -t game
  exit 1
}
cursor_at() { [ "$(cursor)" = "$1" ]; }
row_is() { [ "$(row "$1")" = "$2" ]; }
expect_cells() {  # row column text
  local got
  got=$(cells "$1" "$2" "${#3}")
  [ "$got" = "$3" ] || fail "row $1 column $2: '$got', expected '$3'"
}

count_question='>>How many dice will we Roll this game? (1-5, or 0 to exit):'
faces='     |  o  |     
o    |     |    o
    o|  o  |o    
o   o|     |o   o
o   o|  o  |o   o
o o o|     |o o o'

# Three dice: the frames at their columns and a valid face in each.
expect_three_dice() {
  local x face
  for x in 26 35 44; do
    expect_cells 9 $x '╔═════╗'
    expect_cells 13 $x '╚═════╝'
    face="$(cells 10 $((x + 1)) 5)|$(cells 11 $((x + 1)) 5)|$(cells 12 $((x + 1)) 5)"
    grep -qxF "$face" <<<"$faces" || fail "die at column $x shows no valid face: '$face'"
    for y in 10 11 12; do
      expect_cells $y $x '║'
      expect_cells $y $((x + 6)) '║'
    done
  done
}

tm new-session -d -s game -x 80 -y 24 \
  "stty -g >'$work/before'; '$dicebox'; echo \$? >'$work/status'; stty -g >'$work/after'; sleep 60"

wait_for "the count question" cursor_at 61,5
expect_cells 1 27 "╔$(printf '═%.0s' $(seq 23))╗"
expect_cells 2 27 '║ GONNA Roll THE BONES! ║'
expect_cells 3 27 "╚$(printf '═%.0s' $(seq 23))╝"
row_is 6 "$count_question" || fail "row 6: $(row 6)"

tm send-keys -t game 3 Enter
wait_for "roll again" cursor_at 21,15
row_is 16 '>>Roll again? (Y/N):' || fail "row 16: $(row 16)"
row_is 6 "$count_question 3" || fail "row 6 after the count: $(row 6)"
expect_three_dice

# Roll again: typed, then Enter; the same question comes back, its answer gone.
tm send-keys -t game y
wait_for "the echoed y" cursor_at 22,15
tm send-keys -t game Enter
wait_for "roll again, once more" cursor_at 21,15
row_is 16 '>>Roll again? (Y/N):' || fail "row 16 after y: $(row 16)"
expect_three_dice

tm send-keys -t game n Enter
wait_for "another game" cursor_at 28,17
row_is 18 '>>Play another game? (Y/N):' || fail "row 18: $(row 18)"
row_is 16 '>>Roll again? (Y/N): n' || fail "row 16 after n: $(row 16)"

# Another game: rows 6 to 18 blanked, the question again, the banner kept.
tm send-keys -t game y Enter
wait_for "the count question again" cursor_at 61,5
row_is 6 "$count_question" || fail "row 6 in the second game: $(row 6)"
for y in $(seq 7 18); do row_is $y '' || fail "row $y not blank: $(row $y)"; done
expect_cells 2 27 '║ GONNA Roll THE BONES! ║'

tm send-keys -t game 0 Enter
wait_for "the end" test -s "$work/after"
[ "$(cat "$work/status")" = 0 ] || fail "status $(cat "$work/status")"
cmp -s "$work/before" "$work/after" ||
  fail "terminal modes changed: $(cat "$work/before") -> $(cat "$work/after")"

conclude "dicebox in tmux"
