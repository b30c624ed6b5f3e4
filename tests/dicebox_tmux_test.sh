#!/usr/bin/env bash
# dicebox in a real terminal, through tmux. At 80 x 24 a whole game (a count,
# roll again, another game), a second game with an empty line and counts out
# of range, then quit; a count of 0; a malformed count and its report. Then
# smaller and much bigger terminals, and hostile bytes from a file shown on
# the terminal. Every time: the exit status, and the terminal's modes given
# back as they were.
#   dicebox_tmux_test.sh DICEBOX
set -u
dicebox=$1
# shellcheck source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"
use_tmux dicebox-test  # UTF-8: rows are sliced by characters, not bytes

screen() { tm capture-pane -p -t game; }
row() { screen | sed -n "$1p"; }  # 1-based; trailing blanks are not shown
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
  screen
  exit 1
}
cursor_at() { [ "$(cursor)" = "$1" ]; }
row_is() { [ "$(row "$1")" = "$2" ]; }
expect_row() {  # row text
  row_is "$1" "$2" || fail "row $1: '$(row "$1")', expected '$2'"
}
expect_cells() {  # row column text
  local got
  got=$(cells "$1" "$2" "${#3}")
  [ "$got" = "$3" ] || fail "row $1 column $2: '$got', expected '$3'"
}
expect_blank_rows() {  # first last
  for y in $(seq "$1" "$2"); do row_is "$y" '' || fail "row $y not blank: '$(row "$y")'"; done
}

# start_game WIDTH HEIGHT [SHELL REDIRECTION]: dicebox in a fresh terminal
# of that size, the terminal's modes noted around it; its standard error is
# the terminal too. $game_env, when set, goes in front of the command.
start_game() {
  fresh_tmux
  rm -f "$work/status" "$work/before" "$work/after"
  tm new-session -d -s game -x "$1" -y "$2" \
    "stty -g >'$work/before'; ${game_env:-} '$dicebox' ${3:-}; echo \$? >'$work/status.part';
     stty -g >'$work/after'; mv '$work/status.part' '$work/status'; sleep 600"
}
# The program waits for keys: its terminal is in raw mode.
wait_raw() {
  local tty
  tty=$(tm display-message -p -t game '#{pane_tty}')
  wait_for "raw mode" eval "stty -F '$tty' -a 2>/dev/null | grep -q -- -icanon"
}
finish() {  # expected-status
  wait_for "the end" test -s "$work/status"
  [ "$(cat "$work/status")" = "$1" ] || fail "status $(cat "$work/status"), expected $1"
  cmp -s "$work/before" "$work/after" ||
    fail "terminal modes changed: $(cat "$work/before") -> $(cat "$work/after")"
}

count_question='>>How many dice will we Roll this game? (1-5, or 0 to exit):'
roll_again='>>Roll again? (Y/N):'
another_game='>>Play another game? (Y/N):'
range_message='>>The legal range is 1-5 Dice!'
faces='     |  o  |     
o    |     |    o
    o|  o  |o    
o   o|     |o   o
o   o|  o  |o   o
o o o|     |o o o'
top_edge="╔$(printf '═%.0s' $(seq 23))╗"
bottom_edge="╚$(printf '═%.0s' $(seq 23))╝"

expect_banner() {
  expect_row 1 "$(printf '%26s' '')$top_edge"
  expect_row 2 "$(printf '%26s' '')║ GONNA Roll THE BONES! ║"
  expect_row 3 "$(printf '%26s' '')$bottom_edge"
}

# expect_dice X...: a frame with a valid face at each column, rows 9 to 13,
# and nothing else on those rows.
expect_dice() {
  local x face y last=$((${!#} + 6))
  for x in "$@"; do
    expect_cells 9 "$x" '╔═════╗'
    expect_cells 13 "$x" '╚═════╝'
    face="$(cells 10 $((x + 1)) 5)|$(cells 11 $((x + 1)) 5)|$(cells 12 $((x + 1)) 5)"
    grep -qxF "$face" <<<"$faces" || fail "die at column $x shows no valid face: '$face'"
    for y in 10 11 12; do
      expect_cells $y "$x" '║'
      expect_cells $y $((x + 6)) '║'
    done
  done
  for y in $(seq 9 13); do
    [ "$(cells "$y" 1 $(($1 - 1)))" = "$(printf '%*s' $(($1 - 1)) '')" ] ||
      fail "row $y holds more than the dice left of column $1: '$(row "$y")'"
    [ "$(row "$y" | wc -m)" -eq $((last + 1)) ] ||
      fail "row $y holds more than the dice right of column $last: '$(row "$y")'"
  done
}

# --- 80 x 24: two games ---------------------------------------------------
start_game 80 24
wait_for "the count question" cursor_at 61,5
expect_banner
expect_row 6 "$count_question"
expect_blank_rows 7 24

tm send-keys -t game 3 Enter
wait_for "roll again" cursor_at 21,15
expect_row 16 "$roll_again"
expect_row 6 "$count_question 3"
expect_dice 26 35 44

# Roll again: typed, then Enter; the same question comes back, its answer gone.
tm send-keys -t game y
wait_for "the echoed y" cursor_at 22,15
tm send-keys -t game Enter
wait_for "roll again, once more" cursor_at 21,15
expect_row 16 "$roll_again"
expect_dice 26 35 44

tm send-keys -t game n Enter
wait_for "another game" cursor_at 28,17
expect_row 18 "$another_game"
expect_row 16 "$roll_again n"

# Another game: rows 6 to 18 blanked, the question again, the banner kept.
tm send-keys -t game y Enter
wait_for "the count question again" cursor_at 61,5
expect_row 6 "$count_question"
expect_blank_rows 7 18
expect_banner

# An empty line: no new question, the wait goes on at the start of row 7.
tm send-keys -t game Enter
wait_for "the wait on row 7" cursor_at 0,6
expect_row 6 "$count_question"
# Ctrl-J, a line feed, is an empty line too: a key of its own after Enter.
tm send-keys -t game C-j
wait_for "the wait on row 8" cursor_at 0,7

# Out of range: the message on row 24 and the question asked again.
tm send-keys -t game 6 Enter
wait_for "the range message" row_is 24 "$range_message"
wait_for "the question after 6" cursor_at 61,5
expect_blank_rows 7 18
tm send-keys -t game -- -1 Enter
wait_for "the question after -1" row_is 6 "$count_question"
wait_for "the wait after -1" cursor_at 61,5
expect_row 24 "$range_message"
# A character set chosen in a paste (ESC ( 0) is ignored whole, never a 0
# that ends the game: the line is empty, and the wait goes on below it.
tm send-keys -t game -l $'\e(0'
tm send-keys -t game Enter
wait_for "the empty line after ESC ( 0" cursor_at 0,6
expect_row 6 "$count_question"

# Two dice: the message blanked.
tm send-keys -t game 2 Enter
wait_for "roll again with two dice" cursor_at 21,15
expect_row 24 ''
expect_dice 31 40

tm send-keys -t game n Enter
wait_for "another game, second time" cursor_at 28,17
tm send-keys -t game n Enter
finish 0
# The last picture stays; the cursor where the last answer left it.
expect_banner
expect_dice 31 40
expect_row 16 "$roll_again n"
expect_row 18 "$another_game n"
[ "$(cursor)" = 0,18 ] || fail "cursor at the end: $(cursor), expected 0,18"

# --- 0 ends at once -------------------------------------------------------
start_game 80 24
wait_for "the count question" cursor_at 61,5
tm send-keys -t game 0 Enter
finish 0
expect_row 6 "$count_question 0"
expect_blank_rows 7 24
[ "$(cursor)" = 0,23 ] || fail "cursor after 0: $(cursor), expected 0,23"

# --- A malformed count: run-time error 106, its report on the terminal ----
start_game 80 24
wait_for "the count question" cursor_at 61,5
tm send-keys -t game 3dice Enter
finish 106
expect_row 6 "$count_question 3dice"
row 7 | grep -Eqx 'Runtime error 106 at \$[0-9A-F]{16}' || fail "report header: '$(row 7)'"
row 8 | grep -Eqx '  \$[0-9A-F]{16} line [0-9]+ of dicebox/game\.cpp' ||
  fail "first back-trace line: '$(row 8)'"
screen | grep -Eqx '  \$[0-9A-F]{16} line [0-9]+ of dicebox/dicebox\.cpp' ||
  fail "no back-trace line in dicebox.cpp"
expect_banner

# --- A small terminal: positions outside it are refused ------------------
# 40 x 12: the banner's top edge wraps at column 40; row 24 and the right
# half of the layout are out of reach, and the game still plays to its end.
# The question wraps onto row 7 and waits at its column 22.
start_game 40 12
wait_for "the count question" cursor_at 21,6
# The right-hand bar's column 51 is refused: that bar lands just after the
# left one, and the banner text goes on on the next row.
edge13=$(printf '═%.0s' $(seq 13))
edge10=$(printf '═%.0s' $(seq 10))
expect_row 1 "$(printf '%26s' '')╔$edge13"
expect_row 2 "$edge10╗$(printf '%15s' '')║║GONNA Roll T"
expect_row 3 "HE BONES!$(printf '%17s' '')╚$edge13"
expect_row 4 "$edge10╝"
expect_row 6 '>>How many dice will we Roll this game?'
expect_row 7 '(1-5, or 0 to exit):'
tm send-keys -t game 3 Enter
screen_has_frame() { screen | grep -q '╔═════╗'; }
wait_for "the dice" screen_has_frame
tm send-keys -t game y Enter n Enter n Enter
finish 0

# Every size down to a single cell plays two whole games without harm, and
# leaves every cell and the cursor where the driver's rules put them: a count
# out of range, five dice rolled twice, then three, all typed ahead.
answers=(6 5 y n y 3 n n)
for size in "79 23" "45 24" "40 12" "20 5" "80 1" "1 1"; do
  # shellcheck disable=SC2086 # the size is two words, columns and rows
  start_game $size
  wait_raw
  for answer in "${answers[@]}"; do tm send-keys -t game "$answer" Enter; done
  finish 0
  screen >"$work/pane"
  # shellcheck disable=SC2086
  python3 "$(dirname "$0")/dicebox_screen_model.py" $size "$work/pane" "$(cursor)" "${answers[@]}" ||
    fail "$size: the screen after two games is not the one the driver's rules give"
done

# --- A much bigger terminal: the layout stays on the first 80 columns ----
start_game 200 60
wait_for "the count question" cursor_at 61,5
tm send-keys -t game 5 Enter
wait_for "roll again" cursor_at 21,15
expect_banner
expect_dice 17 26 35 44 53
tm send-keys -t game 7 Enter  # no: "7" is not "y"
wait_for "another game" cursor_at 28,17
tm send-keys -t game 6 Enter  # no more games
finish 0
expect_blank_rows 19 60
while IFS= read -r line; do
  [ ${#line} -le 80 ] || fail "drawn beyond column 80: '$line'"
done < <(screen)

# --- The terminal types it may be said to be -----------------------------
# Whatever entry TERM names (one with a repeat sequence, none, an unknown or
# unsafe name), the frames tmux shows are whole: tmux repeats only ASCII.
for term in xterm-256color xterm tmux-256color vt100 dumb no-such-terminal ../../x ''; do
  game_env="env TERM=$term" start_game 80 24
  wait_for "the count question, TERM '$term'" cursor_at 61,5
  test_mode="TERM '$term'"
  expect_banner
  tm send-keys -t game 3 Enter
  wait_for "roll again, TERM '$term'" cursor_at 21,15
  expect_dice 26 35 44
  tm send-keys -t game n Enter n Enter
  finish 0
  test_mode=
done

# --- A terminal whose character set is not UTF-8: ASCII frames ------------
game_env=LC_ALL=en_US.ISO-8859-1 start_game 80 24
wait_for "the count question" cursor_at 61,5
expect_row 1 "$(printf '%26s' '')+$(printf '=%.0s' $(seq 23))+"
expect_row 2 "$(printf '%26s' '')| GONNA Roll THE BONES! |"
tm send-keys -t game 1 Enter
wait_for "roll again" cursor_at 21,15
expect_row 9 "$(printf '%34s' '')+=====+"
expect_row 13 "$(printf '%34s' '')+=====+"
tm send-keys -t game n Enter n Enter
finish 0

# --- Hostile bytes from a file, shown on the terminal ---------------------
# Escape sequences, C1 controls and control characters in the answers are
# typed bytes: shown as glyphs, never acting on the terminal. Each answer
# starts with "n", so the game ends the same way however they are decoded.
tm_title() { tm display-message -p -t game '#{pane_title}|#{alternate_on}'; }
printf '2\nn\033]0;HACKED\007\033[2J\033[?1049h\233?1049h\033c\001\n' >"$work/hostile"
printf 'n\033[31m\033[5n\2336n\n' >>"$work/hostile"
start_game 80 24 "<'$work/hostile'"
finish 0
title=$(tm_title)
[ "${title%|*}" != HACKED ] || fail "the input set the terminal's title"
[ "${title#*|}" = 0 ] || fail "the input switched to the alternate screen"
expect_banner
expect_dice 31 40
row 16 | grep -qF "$roll_again n" || fail "row 16: '$(row 16)'"
row 16 | grep -qF '¢?1049h' || fail "a C1 byte not shown as its glyph: '$(row 16)'"
row 18 | grep -qF "$another_game n" || fail "row 18: '$(row 18)'"
tm capture-pane -p -e -t game | grep -q $'\033\\[[0-9;]*31m' && fail "the input coloured the screen"

conclude "dicebox in tmux"
