#!/usr/bin/env bash
# The screen driver's programs in a real terminal (tmux, UTF-8, 80x25 but
# where a mode says): what the terminal shows, where its cursor ends, and
# that its modes are the same after the program as before, however the
# program ends.
#   terminal_test.sh sign|sizes|paste|escapes|signals|ignored|stop|resize|input|pipes|frame|scroll|memory|cursor|answers|nosize|typed SIGNSHOW SCREEN_FIXTURE SLOW_TERMINAL
# The mode typed runs under the locales in $TEST_LOCPATH as well.
set -u
mode=$1
signshow=$2
fixture=$3
slow_terminal=${4:-}
test_mode=$mode
# shellcheck source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"
use_tmux "rtl-terminal-$mode"

cursor_at() { [ "$(cursor)" = "$1" ]; }
ended() { [ -f "$work/status" ]; }
program_state() { awk '{print $3}' "/proc/$(cat "$work/pid")/stat"; }
stopped() { [ "$(program_state)" = T ]; }
# signal_bit FIELD SIGNAL: 1 when the program's /proc status FIELD (SigIgn,
# SigCgt) holds SIGNAL.
signal_bit() {
  local mask number
  mask=$(awk -v field="$1:" '$1 == field {print $2}' "/proc/$(cat "$work/pid")/status")
  number=$(kill -l "$2")
  echo $((0x$mask >> (number - 1) & 1))
}
wakeups() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$(cat "$work/pid")/status"; }

# Runs a command in a fresh terminal whose screen holds $earlier lines of
# earlier output. Around it the terminal's modes are noted, and its exit
# status after it. With $job_control set, the command runs as a job of an
# interactive shell, as from a user's prompt, so that it can be stopped.
# The terminal is $columns x $lines.
earlier=40
job_control=
columns=80
lines=25
start() {
  fresh_tmux
  rm -f "$work/status" "$work/pid" "$work/before" "$work/after"
  cat >"$work/run" <<EOF
trap ':' INT
ulimit -c 0  # Ctrl-\\ leaves no core file behind
for i in \$(seq 1 $earlier); do echo "earlier output \$i"; done
stty -g >"$work/before"
sh -c 'echo \$\$ >"$work/pid"; exec "\$0" "\$@"' $(printf '%q ' "$@")
echo \$? >"$work/status.part"
stty -g >"$work/after"
mv "$work/status.part" "$work/status"
exec sleep 600
EOF
  if [ -n "$job_control" ]; then
    tm new-session -d -x "$columns" -y "$lines" "bash --norc --noprofile -i -c 'bash $work/run; exit'"
  else
    tm new-session -d -x "$columns" -y "$lines" "bash $work/run"
  fi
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
    wait_until "the wait for a key" cursor_at 0,12
    sign_shown
    only_rows 11 12
    # Waiting for a key takes no time: the program sleeps until input comes.
    before=$(wakeups)
    sleep 1
    woken=$(($(wakeups) - before))
    [ "$woken" -lt 100 ] || fail "woke $woken times in a second while waiting for a key"
    # Ctrl-Z and Ctrl-S reach the program as keys, neither suspending it nor
    # stopping its output: the line editor ignores Ctrl-Z and takes Ctrl-S
    # as Backspace.
    tm send-keys -l xyz
    tm send-keys C-z C-s
    wait_until "Ctrl-S as Backspace" row_is 13 "xy"
    # Alt with a letter arrives as Esc and the letter: the line editor has no
    # use for it, and the line stays (the key typed after it shows it was read).
    tm send-keys M-a
    tm send-keys -l w
    wait_until "the key after Alt with a letter" row_is 13 "xyw"
    # Typed text with the line editor's keys: a lone Esc erases it; Ctrl-A
    # is typed and shows as its glyph, never as a control; Left and typing
    # over. The next key waits for the erased line, or it would join the Esc
    # in a sequence.
    tm send-keys Escape
    wait_until "the line erased by Esc" row_is 13 ""
    tm send-keys -l qq
    tm send-keys C-y  # erases like Esc
    tm send-keys -l ab
    tm send-keys C-a
    tm send-keys -l c
    tm send-keys Left Left Left
    tm send-keys -l X
    wait_until "the echo" shows "aX☺c"
    # The other keys of the line editor, as this terminal encodes them:
    # Backspace only at the end, Home and Right then typing over, End, the
    # keypad slash typed as "/", Tab typed as a byte and shown as its glyph.
    tm send-keys BSpace End BSpace Home Right
    tm send-keys -l Y
    tm send-keys End KP/ Tab
    wait_until "the editing keys" row_is 13 "aY☺/○"
    expect_eq "cursor after the editing keys" "5,12" "$(cursor)"
    tm send-keys Enter
    finish 0
    sign_shown
    expect_eq "row 13" "aY☺/○" "$(row 13)"
    only_rows 11 12 13
    expect_eq "cursor after the end" "0,13" "$(cursor)"
    expect_eq "cursor shown" "1" "$(tm display -p '#{cursor_flag}')"
    ;;

  sizes)
    # Terminals too small for the sign's places: a refused position leaves
    # the text where the cursor stands, a write into the last column moves on
    # at once, and a line ending on the bottom row scrolls. After a line typed
    # and Enter: every row and the cursor.
    pad=$(printf '%14s' '') sign1="Eat at Kiv's!" sign2="Ten Million Flies Can't ALL Be Wrong!"
    # check_size COLUMNS LINES CURSOR ROW:TEXT...: the rows not named are blank.
    check_size() {
      local columns=$1 lines=$2 want=$3 size="$1x$2" y line
      shift 3
      start "$signshow"
      wait_until "$size: the sign" shows "Be Wrong!"
      tm send-keys -l typed
      tm send-keys Enter
      finish 0
      for y in $(seq 1 "$lines"); do
        line=$(printf '%s\n' "$@" | sed -n "s/^$y://p")
        expect_eq "$size: row $y" "$line" "$(row "$y")"
      done
      expect_eq "$size: cursor after the end" "$want" "$(cursor)"
    }
    # 12 rows: the second line's ending scrolls, the line is typed on row 12,
    # and Enter scrolls once more.
    check_size 80 12 0,11 "9:$pad$sign1" "10:$pad$sign2" "11:typed"
    # 51 columns: the second line fills the last column and moves on to row
    # 13 at once, its line ending to row 14, where the line is typed; Enter
    # scrolls, and the row between stays empty.
    check_size 51 14 0,13 "10:$pad$sign1" "11:$pad$sign2" "13:typed"
    check_size 52 14 0,13 "11:$pad$sign1" "12:$pad$sign2" "13:typed"
    # Narrower than the second line: it wraps onto row 13.
    check_size 40 24 0,14 "11:$pad$sign1" "12:${pad}Ten Million Flies Can't AL" "13:L Be Wrong!" \
      "14:typed"
    # Narrower than column 15: both positions are refused, and the text
    # starts where the clear left the cursor.
    check_size 14 10 0,5 "1:$sign1" "2:Ten Million Fl" "3:ies Can't ALL" "4:Be Wrong!" "5:typed"
    ;;

  paste)
    # Pasted escape sequences, terminal strings and mouse reports (of a
    # terminal whose mouse tracking was left on) are dropped whole: none
    # reaches the terminal as a control, and none of their bytes is typed.
    start "$signshow"
    wait_until "the sign" shows "Ten Million Flies"
    hostile=$'a\e[2Jb\e]0;TITLE\ac\eP1$r0m\e\\d\e[?1049he\e_apc\e\\f\e[31mg\e[M !!h'
    # shellcheck disable=SC2046 # one argument per byte
    tm send-keys -H $(printf '%s' "$hostile" | od -An -tx1)
    wait_until "the pasted text" row_is 13 "abcdefgh"
    sign_shown
    expect_eq "cursor after the paste" "8,12" "$(cursor)"
    expect_eq "title and screen" "0" "$(tm display -p '#{alternate_on}')"
    [ "$(tm display -p '#{pane_title}')" = TITLE ] && fail "the pasted title reached the terminal"
    # Ctrl-J (a line feed, as a program driving the terminal sends Enter)
    # ends the line like Enter.
    tm send-keys C-j
    finish 0
    expect_eq "row 13 after the end" "abcdefgh" "$(row 13)"
    expect_eq "cursor after the end" "0,13" "$(cursor)"
    ;;

  escapes)
    # Escape sequences of every kind are ignored whole, those a paste of a
    # program's output may hold among them: of the nF escapes (character
    # sets, the screen test pattern) between the bars, nothing is typed.
    start "$signshow"
    wait_until "the sign" shows "Ten Million Flies"
    tm send-keys -l $'\e(0|\e#8|\e%G|\e N|'
    wait_until "the bars between the escapes" row_is 13 "||||"
    # The keypad in application mode types its characters; keypad 5 nothing.
    tm send-keys -l $'\eOp\eOq\eOr\eOs\eOt\eOu\eOv\eOw\eOx\eOy\eOj\eOk\eOm\eOn\eOX\e[E\eOE'
    wait_until "the keypad's characters" row_is 13 "||||0123456789*+-.="
    tm send-keys C-y
    wait_until "the line erased" row_is 13 ""
    # Escapes alone, then Enter: an empty line. (From a terminal, Esc with
    # one character is Alt with it, which the line editor ignores.)
    tm send-keys -l $'\e(0\e#8\e%G\e N\e7\e8\e=\e>\ec\eNx\e[2 q'
    tm send-keys Enter
    finish 0
    sign_shown
    expect_eq "row 13 after the escapes and Enter" "" "$(row 13)"
    expect_eq "cursor after the end" "0,13" "$(cursor)"
    ;;

  signals)
    # Ctrl-C and Ctrl-\ from the keyboard, SIGTERM, SIGHUP and SIGUSR1 from
    # outside: each ends signshow as that signal, with the terminal given back.
    for how in keys:INT:130 keys:QUIT:131 kill:TERM:143 kill:HUP:129 kill:USR1:138; do
      IFS=: read -r by signal status <<<"$how"
      start "$signshow"
      wait_until "the sign" shows "Ten Million Flies"
      tm send-keys -l typed
      wait_until "the echo" shows "typed"
      if [ "$by" = keys ]; then
        case "$signal" in INT) tm send-keys C-c ;; QUIT) tm send-keys "C-\\" ;; esac
      else
        kill -s "$signal" "$(cat "$work/pid")"
      fi
      finish "$status"
    done
    ;;

  ignored)
    # Started with signals already ignored, as under nohup or as a job of a
    # shell without job control: they stay ignored (the process's own mask
    # says so, and each one sent does nothing), Ctrl-Z's handling is not
    # taken up either, and a signal that was not ignored still ends the
    # program with the terminal given back.
    #   ignored at start | sent, each doing nothing | how it ends | status
    while IFS='|' read -r ignored sent ending status; do
      test_mode="ignored, $ignored"
      # shellcheck disable=SC2016 # expanded by the shell that runs signshow
      start bash -c 'trap "" $1; exec "$0"' "$signshow" "$ignored"
      wait_until "the sign" shows "Ten Million Flies"
      pid=$(cat "$work/pid")
      for signal in $ignored; do
        expect_eq "SIG$signal ignored" 1 "$(signal_bit SigIgn "$signal")"
      done
      # Not ignored, it is caught, to give the terminal back first.
      [ "$ending" = C-c ] && expect_eq "SIGINT caught" 1 "$(signal_bit SigCgt INT)"
      for signal in $sent; do
        case "$signal" in
          C-c) tm send-keys C-c ;;
          *) kill -s "$signal" "$pid" ;;
        esac
      done
      # Typed after the signals, the echo shows that none stopped or ended
      # the program.
      tm send-keys -l typed
      wait_until "the echo after the signals" row_is 13 typed
      expect_eq "state after the signals" S "$(program_state)"
      tm send-keys "$ending"
      finish "$status"
    done <<'EOF'
HUP|HUP|C-c|130
HUP INT QUIT TERM TSTP|HUP INT QUIT TERM TSTP C-c|Enter|0
EOF
    test_mode=
    ;;

  stop)
    # Stopped from outside, the terminal is given back while it waits; others
    # write on it; continued, signshow draws its screen again at once.
    job_control=1
    start "$signshow"
    wait_until "the sign" shows "Ten Million Flies"
    tm send-keys -l typed
    wait_until "the echo" shows "typed"
    kill -s TSTP "$(cat "$work/pid")"
    wait_until "the stop" stopped
    expect_eq "modes while stopped" "$(cat "$work/before")" "$(stty -g <"$(tm display -p '#{pane_tty}')")"
    printf '\033[Hscribbled over\033[12;20Hscribbled' >"$(tm display -p '#{pane_tty}')"
    wait_until "the scribbles" shows "scribbled over"
    kill -s CONT "$(cat "$work/pid")"
    wait_until "the screen drawn again" row_is 1 ""
    sign_shown
    expect_eq "row 13" "typed" "$(row 13)"
    only_rows 11 12 13
    expect_eq "cursor after the continue" "5,12" "$(cursor)"
    tm send-keys Enter
    finish 0
    ;;

  resize)
    # A terminal made smaller shows what fits around the cursor, and nothing
    # wraps; made larger again, it shows everything.
    start "$signshow"
    wait_until "the sign" shows "Ten Million Flies"
    tm resize-window -x 40 -y 10
    wait_until "the smaller terminal" row_is 9 "              Ten Million Flies Can't AL"
    expect_eq "row 8" "              Eat at Kiv's!" "$(row 8)"
    expect_eq "cursor" "0,9" "$(cursor)"
    tm send-keys -l "$(printf 'x%.0s' $(seq 45))"
    wait_until "the echo" row_is 10 "$(printf 'x%.0s' $(seq 40))"
    expect_eq "cursor at the right edge" "39,9" "$(cursor)"
    tm resize-window -x 100 -y 30
    wait_until "the larger terminal" row_is 13 "$(printf 'x%.0s' $(seq 45))"
    sign_shown
    expect_eq "cursor" "45,12" "$(cursor)"
    tm send-keys Enter
    finish 0
    expect_eq "cursor after the end" "0,13" "$(cursor)"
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
    # A pipe has no clock: a sequence its writer sends in two parts, with a
    # pause after the Esc, is still one sequence (Left), never the Esc key.
    start bash -c "{ printf 'ab\\033'; sleep 0.3; printf '[DX\\n'; } | '$signshow'"
    finish 0
    expect_eq "row 13, a sequence split by a pause" "aX" "$(row 13)"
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
    # No locale chosen at all: the terminal is taken as UTF-8, as nearly
    # every terminal is.
    start env -u LANG -u LC_CTYPE -u LC_ALL "$fixture" frame
    finish 0
    expect_eq "frame top, no locale" "  ╔═╗" "$(row 2)"
    # The C locale, chosen, is ASCII.
    start env LC_ALL=C "$fixture" frame
    finish 0
    expect_eq "ASCII frame top, C locale" "  +=+" "$(row 2)"
    # So is a locale that names another character set.
    start env LC_ALL=en_US.ISO-8859-1 "$fixture" frame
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

  memory)
    # Memory that runs out while the screen driver has the terminal: the
    # report on standard output, status 203, and the terminal given back.
    start "$fixture" memory
    finish 203
    # The report follows what was drawn, where the cursor stood.
    row 1 | grep -q '^beforeRuntime error 203 at \$[0-9A-F]\{8,\}$' ||
      fail "row 1: $(row 1)"
    shows "after" && fail "the program went on after the allocation"
    expect_eq "cursor shown" "1" "$(tm display -p '#{cursor_flag}')"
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

  answers)
    # A terminal that answers where its cursor is in pieces (a serial line,
    # a slow link) is waited for: the first frame lands where the cursor
    # stood, below the earlier output, and keys typed while the answer was
    # awaited go to the line, in order.
    earlier=5
    export SLOW_TERMINAL_LOG=$work/slow.log
    rm -f "$SLOW_TERMINAL_LOG"
    start "$slow_terminal" pieces ab -- "$fixture" here-line
    wait_until "the keys typed meanwhile" row_is 7 "ab"
    for n in 1 2 3 4 5; do expect_eq "row $n" "earlier output $n" "$(row $n)"; done
    expect_eq "row 6" "here" "$(row 6)"
    tm send-keys -l c
    tm send-keys Enter
    finish 0
    expect_eq "the line" "61 62 63 0D 0A" "$(row 8)"
    only_rows 1 2 3 4 5 6 7 8
    # Never answered, or after the wait (whole, or begun in time and ended
    # late): the first frame starts at the bottom row, the earlier output
    # kept above it, and the late answer is never typed.
    for how in never late late-pieces; do
      test_mode="answers, $how"
      rm -f "$SLOW_TERMINAL_LOG"
      start "$slow_terminal" "$how" ab -- "$fixture" here-line
      wait_until "the keys typed meanwhile" row_is 25 "ab"
      expect_eq "row 24" "here" "$(row 24)"
      for n in 1 2 3 4; do expect_eq "row $n" "earlier output $((n + 1))" "$(row $n)"; done
      only_rows 1 2 3 4 24 25
      wait_until "the late answer" grep -qs -e answered -e "kept back" "$SLOW_TERMINAL_LOG"
      tm send-keys -l c
      tm send-keys Enter
      finish 0
      expect_eq "the line" "61 62 63 0D 0A" "$(row 24)"
      expect_eq "the echo" "abc" "$(row 23)"
    done
    ;;

  nosize)
    # A terminal whose size reads 0 x 0 (stty rows 0 cols 0): the size comes
    # from COLUMNS and LINES (40 columns, so the sign's second line wraps),
    # and stays so after a resize signal or a continue, when the size reads
    # 0 x 0 again; either draws the screen afresh over what others wrote.
    job_control=1
    start sh -c 'stty rows 0 cols 0 && COLUMNS=40 LINES=20 exec "$0"' "$signshow"
    narrow_sign() {
      expect_eq "row 11" "              Eat at Kiv's!" "$(row 11)"
      expect_eq "row 12" "              Ten Million Flies Can't AL" "$(row 12)"
      expect_eq "row 13" "L Be Wrong!" "$(row 13)"
    }
    wait_until "the sign" shows "Ten Million Flies"
    wait_until "the wait for a key" cursor_at 0,13
    narrow_sign
    tty=$(tm display -p '#{pane_tty}')
    for how in WINCH TSTP; do
      printf '\033[Hscribbled over' >"$tty"
      wait_until "the scribbles" shows "scribbled over"
      kill -s "$how" "$(cat "$work/pid")"
      if [ "$how" = TSTP ]; then
        wait_until "the stop" stopped
        kill -s CONT "$(cat "$work/pid")"
      fi
      wait_until "the screen drawn again after $how" row_is 1 ""
      narrow_sign
      expect_eq "cursor after $how" "0,13" "$(cursor)"
    done
    tm send-keys -l typed
    wait_until "the echo" row_is 14 "typed"
    tm send-keys Enter
    finish 0
    ;;

  typed)
    # The bytes a line typed on the terminal hands over, by the character set
    # of its locale: a character beyond ASCII is the code page 437 byte of
    # the same glyph, or nothing where that page has none, and its echo shows
    # that glyph (or its ASCII stand-in), in one byte a character and in
    # several; a locale that is not installed (de_DE.ISO-8859-1 here) by the
    # set its name gives. Neither a mouse report nor an overlong UTF-8 form
    # types anything. The C locale's bytes are its own.
    while IFS='|' read -r locale keys echo bytes; do
      test_mode="typed, $locale"
      start env LOCPATH="${TEST_LOCPATH:-}" LC_ALL="$locale" "$fixture" line
      wait_until "the wait for a line" eval '[ "$(cursor)" = 0,0 ]'
      # shellcheck disable=SC2086 # one argument per byte
      tm send-keys -H $keys 0d
      finish 0
      expect_eq "echo" "$echo" "$(row 1)"
      expect_eq "bytes handed over" "$bytes" "$(row 2)"
    done <<'EOF'
C.UTF-8|61 c3 a9 e0 81 81 1b 5b 4d 20 21 21 e2 82 ac 62|aéb|61 82 62 0D 0A
fr_FR.ISO-8859-15|63 61 66 e9 20 c7 a4 9b 78|cafe Cx|63 61 66 82 20 80 78 0D 0A
ru_RU.KOI8-R|80 c1 9e 41|-.A|C4 FA 41 0D 0A
de_DE.ISO-8859-1|63 e9 c7|ceC|63 82 80 0D 0A
xx_CSI.GB18030|a8 a6 81 30 8a 34 a9 a4 41|ec-A|82 87 C4 41 0D 0A
de_CH.EUC-JP|a6 c1 a8 a1 a4 a2 41|a-A|E0 C4 41 0D 0A
C|e9 41|TA|E9 41 0D 0A
EOF
    test_mode=
    ;;

  *)
    echo "unknown mode $mode"
    exit 2
    ;;
esac

conclude "terminal $mode"
