#!/usr/bin/env bash
# The screen driver's programs in a real terminal (tmux, 80x25, UTF-8): what
# the terminal shows, where its cursor ends, and that its modes are the same
# after the program as before, however the program ends.
#   terminal_test.sh sign|signals|input|pipes|frame|scroll|cursor SIGNSHOW SCREEN_FIXTURE
set -u
mode=$1
signshow=$2
fixture=$3
test_mode=$mode
source "$(dirname "$0")/test_lib.sh"
use_tmux "rtl-terminal-$mode"

expect_eq() {  # what expected actual
  [ "$3" = "$2" ] || fail "$1: got '$3', expected '$2'"
}

# Waits up to 10 seconds for a command to succeed.
wait_until() {  # what command...
  local what=$1
  shift
  for _ in $(seq 1 100); do
    "$@" && return 0
    sleep 0.1
  done
  fail "timed out waiting for $what"
  tm capture-pane -p | sed 's/^/  | /'
  return 1
}

screen() { tm capture-pane -p; }
row() { screen | sed -n "$1p"; }  # 1-based; trailing blanks are not shown
shows() { screen | grep -qF -- "$1"; }
cursor() { tm display -p '#{cursor_x},#{cursor_y}'; }
ended() { [ -f "$work/status" ]; }

# Runs a command in a fresh terminal whose screen holds $earlier lines of
# earlier output. Around it the terminal's modes are noted, and its exit
# status after it.
earlier=40
start() {
  tm kill-server 2>/dev/null
  rm -f "$work/status" "$work/pid" "$work/before" "$work/after"
  cat >"$work/run" <<EOF
trap ':' INT
for i in \$(seq 1 $earlier); do echo "earlier output \$i"; done
stty -g >"$work/before"
sh -c 'echo \$\$ >"$work/pid"; exec "\$0" "\$@"' $(printf '%q ' "$@")
echo \$? >"$work/status.part"
stty -g >"$work/after"
mv "$work/status.part" "$work/status"
exec sleep 600
EOF
  tm new-session -d -x 80 -y 25 "bash $work/run"
  wait_until "the program to start" test -s "$work/pid"
}

finish() {  # expected-status
  wait_until "the program to end" ended || return
  expect_eq "exit status" "$1" "$(cat "$work/status")"
  cmp -s "$work/before" "$work/after" ||
    fail "terminal modes differ: before $(cat "$work/before") after $(cat "$work/after")"
}

# Rows of the screen other than the given ones are blank.
only_rows() {
  local keep=" $* " n=0
  while IFS= read -r line; do
    n=$((n + 1))
    case "$keep" in *" $n "*) continue ;; esac
    [ -z "$line" ] || fail "row $n should be blank: '$line'"
  done < <(screen)
  [ "$n" -eq 25 ] || fail "the terminal has $n rows, not 25"
}

sign_shown() {
  expect_eq "row 11" "              Eat at Kiv's!" "$(row 11)"
  expect_eq "row 12" "              Ten Million Flies Can't ALL Be Wrong!" "$(row 12)"
}

case "$mode" in
  sign)
    start "$signshow"
    wait_until "the sign" shows "Ten Million Flies"
    sleep 0.2
    sign_shown
    only_rows 11 12
    expect_eq "cursor while waiting" "0,12" "$(cursor)"
    # Ctrl-Z and Ctrl-S reach the program as keys, neither suspending it nor
    # stopping its output: the line editor ignores Ctrl-Z and takes Ctrl-S
    # as Backspace.
    tm send-keys -l xyz
    tm send-keys C-z C-s
    wait_until "Ctrl-S as Backspace" test "$(row 13)" = "xy"
    # Typed text with the line editor's keys: Esc erases it; Ctrl-A is
    # typed and shows as its glyph, never as a control; Left and typing over.
    tm send-keys Escape
    sleep 0.3  # a lone Esc, not the start of a sequence
    tm send-keys -l ab
    tm send-keys C-a
    tm send-keys -l c
    tm send-keys Left Left Left
    tm send-keys -l X
    wait_until "the echo" shows "aX☺c"
    tm send-keys Enter
    finish 0
    sign_shown
    expect_eq "row 13" "aX☺c" "$(row 13)"
    only_rows 11 12 13
    expect_eq "cursor after the end" "0,13" "$(cursor)"
    expect_eq "cursor shown" "1" "$(tm display -p '#{cursor_flag}')"
    ;;

  signals)
    # Ctrl-C from the keyboard, SIGTERM and SIGHUP from outside: each ends
    # signshow as that signal, with the terminal given back.
    for how in keys:INT:130 kill:TERM:143 kill:HUP:129; do
      IFS=: read -r by signal status <<<"$how"
      start "$signshow"
      wait_until "the sign" shows "Ten Million Flies"
      tm send-keys -l typed
      wait_until "the echo" shows "typed"
      if [ "$by" = keys ]; then
        tm send-keys C-c
      else
        kill -s "$signal" "$(cat "$work/pid")"
      fi
      finish "$status"
    done
    ;;

  input)
    # Keys from a pipe and from /dev/null, the screen still the terminal.
    start bash -c "printf 'hello\\n' | '$signshow'"
    finish 0
    sign_shown
    expect_eq "row 13" "hello" "$(row 13)"
    expect_eq "cursor after the end" "0,13" "$(cursor)"
    start bash -c "'$signshow' </dev/null"
    finish 0
    sign_shown
    only_rows 11 12
    ;;

  pipes)
    # Neither side a terminal: nothing is shown, and the end of input ends
    # the wait at once.
    for input in "hello\n" "no line end" ""; do
      printf "$input" | timeout 10 "$signshow" >"$work/out"
      expect_eq "status, input '$input'" 0 $?
      [ -s "$work/out" ] && fail "output on a file, input '$input': $(od -c "$work/out" | head -3)"
    done
    timeout 10 "$signshow" </dev/null >"$work/out"
    expect_eq "status, /dev/null" 0 $?
    [ -s "$work/out" ] && fail "output on a file, /dev/null"
    ;;

  frame)
    start "$fixture" frame
    finish 0
    expect_eq "frame top" "  ╔═╗" "$(row 2)"
    expect_eq "frame sides" "  ║ ║" "$(row 3)"
    expect_eq "frame bottom" "  ╚═╝" "$(row 4)"
    expect_eq "control bytes as glyphs" "  ☺☻←⌂¢" "$(row 6)"
    only_rows 2 3 4 6
    # A terminal whose charset is not UTF-8 gets ASCII stand-ins.
    start env LC_ALL=C "$fixture" frame
    finish 0
    expect_eq "ASCII frame top" "  +=+" "$(row 2)"
    expect_eq "ASCII frame sides" "  | |" "$(row 3)"
    expect_eq "ASCII frame bottom" "  +=+" "$(row 4)"
    expect_eq "ASCII control bytes" "  oo<#c" "$(row 6)"
    ;;

  scroll)
    # 30 lines in 25 rows: the terminal scrolls, the driver's idea of the
    # screen stays the terminal's, and the lines that left the top are in the
    # scroll-back.
    start "$fixture" scroll
    finish 0
    expect_eq "top row after scrolling, written into" "line 7   X" "$(row 1)"
    expect_eq "row 24" "line 30" "$(row 24)"
    expect_eq "bottom row" "" "$(row 25)"
    expect_eq "cursor" "10,0" "$(cursor)"
    expect_eq "last line scrolled off" "line 6" "$(tm capture-pane -p -S -1 -E -1)"
    ;;

  cursor)
    # Nothing cleared: the text goes where the terminal's cursor stood when
    # the program started, and the rows above keep what they showed.
    earlier=5
    start "$fixture" here
    finish 0
    for n in 1 2 3 4 5; do expect_eq "row $n" "earlier output $n" "$(row $n)"; done
    expect_eq "row 6" "here" "$(row 6)"
    only_rows 1 2 3 4 5 6
    expect_eq "cursor" "0,6" "$(cursor)"
    ;;

  *)
    echo "unknown mode $mode"
    exit 2
    ;;
esac

conclude "terminal $mode"
