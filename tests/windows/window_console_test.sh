#!/usr/bin/env bash
# The Windows console as a window: Wine's window console (wineconsole) on an
# X server of this test's own, whose screen buffer (80 x 150) is taller than
# its window (80 x 25) and whose attribute is $0F, as on Windows. The
# program runs under console_watch, which dumps the console's cells to a
# file until the program ends (an X screenshot shows glyphs, not cells);
# keys are typed into the window by xdotool.
#   window_console_test.sh MODE WINE_RUN CONSOLE_WATCH CONSOLE_CONTRACT [SIGNSHOW DICEBOX]
# MODE: contract, contract-scrolled (the contract's screen cases, the window
# at the buffer's top or scrolled down it), contract-keys (its key cases),
# sign, sign-scrolled, dicebox (the window scrolled), keys-de (typed on a
# German keyboard).
# Each run has its own X server (Xvfb picks a free display) and its own Wine
# prefix, and stops only those.
set -u
mode=$1
wine_run=$2
watch=$3
contract=$4
signshow=${5-}
dicebox=${6-}
test_mode=$mode
# shellcheck source=tests/test_lib.sh
source "$(dirname "$0")/../test_lib.sh"
wine_stop=$(dirname "$wine_run")/wine-stop
prefix=$work/prefix
x_server=
stop_ours() {
  bash "$wine_stop" "$prefix"
  [ -z "$x_server" ] || kill "$x_server" 2>/dev/null
}
cleanup_extra=stop_ours
# A fresh prefix boots first, and Wine starts slowly on a loaded machine.
wait_seconds=90

# What the console's window shows, for a failure's report.
screen() { [ -s "$work/dump" ] && sed -n "$(($(top) + 2)),$(($(top) + 26))p" "$work/dump" | plain; }

# start_x [LAYOUT]: an X server on a display no other has, its keyboard in
# LAYOUT. The layout is set before Wine starts (a change under a running Wine
# stopped its keys); the server must not reset when its last client goes
# (setxkbmap, say), or it would take its own layout back.
start_x() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  x_server=$!
  wait_until "the X server" grep -q '[0-9]' "$work/display" || exit 1
  DISPLAY=:$(tr -dc 0-9 <"$work/display")
  export DISPLAY
  [ $# -eq 0 ] || setxkbmap "$1" || fail "setxkbmap $1"
  [ $# -eq 0 ] || setxkbmap -query | grep -qx "layout: *$1" || fail "the layout is not $1"
}

# A file as Wine names it (its drive Z: is the root).
windows_path() { local p; p=$(realpath -m "$1"); printf 'Z:%s' "${p//\//\\}"; }

# watched [--top ROW] [--stderr FILE] PROGRAM ARGS...: the program under
# console_watch in a new window console; its dump in $work/dump.
watched() {
  local options=()
  while [ "${1:0:2}" = -- ]; do
    options+=("$1" "$([ "$1" = --stderr ] && windows_path "$2" || echo "$2")")
    shift 2
  done
  local program
  program=$(windows_path "$1")
  shift
  rm -f "$work/dump"
  "$wine_run" "$prefix" wineconsole.exe "$(windows_path "$watch")" "$(windows_path "$work/dump")" \
    "${options[@]}" "$program" "$@" >>"$work/wine.log" 2>&1 &
}

# The dump: its header's fields, and rows as text (buffer rows are 0-based,
# window rows 1-based as the programs count them; trailing blanks go).
field() {  # NAME [INDEX]: the INDEX-th value (from 1) after NAME
  head -1 "$work/dump" 2>/dev/null |
    awk -v name="$1" -v i="${2:-1}" '{ for (f = 1; f < NF; f++) if ($f == name) print $(f + i) }'
}
top() { field window 2; }
plain() { sed 's/\x1b\[[0-9;]*m//g'; }
buffer_row() { sed -n "$(($1 + 2))p" "$work/dump" 2>/dev/null | plain | sed 's/ *$//'; }
window_row() { buffer_row $(($(top) + $1 - 1)); }
window_row_is() { [ "$(window_row "$1")" = "$2" ]; }
# The cursor in window coordinates, 0-based "x,y" as tmux gives it.
cursor() { echo "$(field cursor 1),$(($(field cursor 2) - $(top)))"; }
cursor_at() { [ -s "$work/dump" ] && [ "$(cursor)" = "$1" ]; }
ended() { [ -n "$(field status)" ] && [ "$(field status)" != - ]; }

# type KEYS...: xdotool's key names, into the console's window.
type_keys() {
  local window
  window=$(xdotool search --onlyvisible --name console_watch | head -1)
  [ -n "$window" ] || {
    fail "no console window to type into"
    return 1
  }
  xdotool windowfocus --sync "$window" key "$@"
}

# The console as the window console makes it, and what lies outside the
# window left alone: every row above and below it still the watcher's '~'.
expect_console() {  # WINDOW_TOP
  expect_eq "buffer" "80 150" "$(field buffer) $(field buffer 2)"
  expect_eq "window" "0 $1 79 $(($1 + 24))" "$(field window) $(top) $(field window 3) $(field window 4)"
  local marked
  marked=$(printf '~%.0s' $(seq 80))
  for row in $(($1 - 1)) $(($1 + 25)); do
    if [ "$row" -lt 0 ] || [ "$row" -ge 150 ]; then continue; fi
    expect_eq "buffer row $row, outside the window" "$marked" "$(buffer_row "$row")"
  done
}

finish() {  # expected-status
  wait_until "the program to end" ended || return
  expect_eq "exit status" "$1" "$(field status)"
}

sign() {  # WINDOW_TOP
  start_x
  watched --top "$1" "$signshow"
  wait_until "the sign" window_row_is 12 "              Ten Million Flies Can't ALL Be Wrong!"
  wait_until "the wait for Enter" cursor_at 0,12
  expect_console "$1"
  expect_eq "row 11" "              Eat at Kiv's!" "$(window_row 11)"
  # ClrScr cleared the window in the console's attribute, $0F.
  sed -n "$(($1 + 2))p" "$work/dump" | grep -q $'^\e\\[97;40m' || fail "row 1 not in attribute \$0F"
  expect_eq "row 1" "" "$(window_row 1)"
  type_keys t y p e d Return
  finish 0
  expect_eq "row 13" "typed" "$(window_row 13)"
  expect_eq "cursor after the end" "0,13" "$(cursor)"
}

contract() {  # WINDOW_TOP
  local screens n
  screens=$("$wine_run" "$prefix" "$contract" screens </dev/null | tr -d '\r')
  [ "$screens" -gt 0 ] 2>/dev/null || {
    fail "no screen cases"
    return
  }
  for ((n = 0; n < screens; n++)); do
    test_mode="$mode: $("$wine_run" "$prefix" "$contract" name "$n" </dev/null | tr -d '\r')"
    watched --top "$1" --stderr "$work/record" "$contract" screen "$n"
    wait_until "the case's record" grep -q '^end' "$work/record" 2>/dev/null || continue
    shows_record() {
      [ -s "$work/dump" ] || return 1
      local t
      t=$(top)
      sed -n "$((t + 2)),$((t + 26))p" "$work/dump" |
        "$wine_run" "$prefix" "$contract" compare "$(windows_path "$work/record")" "$(cursor)" \
          >"$work/differences"
      [ "${PIPESTATUS[1]}" = 0 ]
    }
    if ! wait_until "the screen of the record" shows_record; then
      tr -d '\r' <"$work/differences" | sed 's/^/  | /'
    fi
    type_keys Return
    wait_until "the case's end" ended
  done
  test_mode=$mode
}

# The contract's key cases, typed on the window's keyboard: xdotool's name
# for what the case gives tmux to type.
x_key() {
  case "$1" in
    Enter) echo Return ;;
    BSpace) echo BackSpace ;;
    "-H 1b 5b 48") echo Home ;;
    "-H 1b 5b 46") echo End ;;
    DC) echo Delete ;;
    C-y) echo ctrl+y ;;
    *) echo "$1" ;;
  esac
}

contract_keys() {
  local keys n key
  keys=$("$wine_run" "$prefix" "$contract" keys </dev/null | tr -d '\r')
  watched --stderr "$work/record" "$contract" type
  wait_until "the program to read keys" grep -q '^ready' "$work/record" 2>/dev/null || return
  for ((n = 0; n < keys; n++)); do
    key=$("$wine_run" "$prefix" "$contract" key "$n" </dev/null | tr -d '\r')
    type_keys "$(x_key "$key")"
    wait_until "key case $n" grep -q "^key $n " "$work/record" || return
  done
  wait_until "the end" ended || return
  [ "$(field status)" = 0 ] || fail "key events: $(grep -v ' ok ' "$work/record" | tr '\n' ';')"
}

case "$mode" in
  sign) sign 0 ;;
  sign-scrolled) sign 60 ;;
  contract)
    start_x
    contract 0
    ;;
  contract-scrolled)
    start_x
    contract 40
    ;;
  contract-keys)
    start_x
    contract_keys
    ;;
  dicebox)
    start_x
    watched --top 100 "$dicebox"
    count_question='>>How many dice will we Roll this game? (1-5, or 0 to exit):'
    wait_until "the count question" cursor_at 61,5
    expect_console 100
    expect_eq "banner" "$(printf '%26s' '')║ GONNA Roll THE BONES! ║" "$(window_row 2)"
    expect_eq "count question" "$count_question" "$(window_row 6)"
    type_keys 3 Return
    wait_until "roll again" cursor_at 21,15
    expect_eq "roll again" ">>Roll again? (Y/N):" "$(window_row 16)"
    for x in 26 35 44; do
      line=$(window_row 9)
      expect_eq "die at column $x, top" "╔═════╗" "${line:$((x - 1)):7}"
      line=$(window_row 13)
      expect_eq "die at column $x, bottom" "╚═════╝" "${line:$((x - 1)):7}"
    done
    type_keys n Return
    wait_until "another game" cursor_at 28,17
    type_keys n Return
    finish 0
    expect_console 100
    ;;
  keys-de)
    # A German keyboard: z and y change places, AltGr+Q is "@", the dead key
    # ^ followed by e composes "ê" (the driver's byte for it), and followed
    # by the space bar is "^" itself.
    start_x de
    watched "$signshow"
    wait_until "the wait for Enter" cursor_at 0,12
    type_keys z y ISO_Level3_Shift+q dead_circumflex e dead_circumflex space
    wait_until "the keys of the layout" window_row_is 13 "zy@ê^"
    type_keys Return
    finish 0
    ;;
  *)
    fail "no mode $mode"
    ;;
esac

conclude "Windows window console $mode"
