#!/usr/bin/env bash
# The Windows console under Wine, in a real terminal (tmux, UTF-8): what the
# terminal shows, where its cursor ends, the exit status, and that the
# terminal's modes are the same after the program as before.
#   console_test.sh sign|ctrl-c|keys|frame|dicebox|money|utf8-input|records|code-page
#     WINE_RUN WINE_PREFIX SIGNSHOW DICEBOX SCREEN_FIXTURE COMPSHOW MONEYSHOW
#     LOCALES_SCRIPT KEY_RECORDS CODE_PAGE_KEEPER FAULT_PROBE
set -u
mode=$1
wine_run=$2
prefix=$3
signshow=$4
dicebox=$5
fixture=$6
compshow=$7
moneyshow=$8
build_locales=$9
key_records=${10}
code_page_keeper=${11}
fault_probe=${12}
test_mode=$mode
source "$(dirname "$0")/../test_lib.sh"
use_tmux "windows-console-$mode"

# A Wine program starts slowly on a loaded machine.
wait_seconds=30

cursor_at() { [ "$(cursor)" = "$1" ]; }
ended() { [ -f "$work/status" ]; }

# start WIDTH HEIGHT PROGRAM ARGS...: the program under Wine in a fresh
# terminal of that size, the terminal's modes noted around it.
start() {
  local width=$1 height=$2
  shift 2
  start_command "$width" "$height" "$wine_run" "$prefix" "$@"
}

# start_command WIDTH HEIGHT COMMAND...: the same for any command.
start_command() {
  local width=$1 height=$2
  shift 2
  fresh_tmux
  rm -f "$work/status" "$work/before"
  cat >"$work/run" <<SCRIPT
stty -g >"$work/before"
$(printf '%q ' "$@")
echo \$? >"$work/status.part"
mv "$work/status.part" "$work/status"
exec sleep 600
SCRIPT
  tm new-session -d -x "$width" -y "$height" "bash $work/run"
}

# The terminal's modes now, read from outside.
modes() { stty -g <"$(tm display -p '#{pane_tty}')"; }
modes_given_back() { [ "$(modes)" = "$(cat "$work/before")" ]; }

finish() {  # expected-status
  wait_until "the program to end" ended || return
  expect_eq "exit status" "$1" "$(cat "$work/status")"
  # Wine's console is a process of its own: it gives the terminal its modes
  # back a moment after the program it served has ended.
  wait_until "the terminal's modes given back" modes_given_back ||
    fail "terminal modes differ: before $(cat "$work/before") after $(modes)"
}

sign_shown() {
  expect_eq "row 11" "              Eat at Kiv's!" "$(row 11)"
  expect_eq "row 12" "              Ten Million Flies Can't ALL Be Wrong!" "$(row 12)"
}

case "$mode" in
  sign)
    start 80 25 "$signshow"
    wait_until "the sign" shows "Ten Million Flies"
    wait_until "the wait for Enter" cursor_at 0,12
    sign_shown
    tm send-keys -l typed
    wait_until "the echo" row_is 13 "typed"
    tm send-keys Enter
    finish 0
    sign_shown
    expect_eq "row 13" "typed" "$(row 13)"
    expect_eq "cursor after the end" "0,13" "$(cursor)"
    ;;

  ctrl-c)
    # Ctrl-C ends the program as Windows ends one without a handler of its
    # own: STATUS_CONTROL_C_EXIT, whose low byte is the status Wine leaves;
    # in the screen driver's line editor, and in the console's own one that
    # the wait for Enter of a plain program reads through.
    start 80 25 "$signshow"
    wait_until "the sign" shows "Ten Million Flies"
    tm send-keys -l typed
    wait_until "the echo" row_is 13 "typed"
    tm send-keys C-c
    finish $((0xC000013A & 0xFF))
    start 80 25 "$compshow"
    wait_until "compshow's lines" shows "  17284"
    tm send-keys C-c
    finish $((0xC000013A & 0xFF))
    # What the screen shows afterwards is not looked at: Wine's console,
    # whose process draws on the terminal, may still be drawing when the
    # program it served has gone.
    ;;

  keys)
    # The line editor's keys as Wine's console gives them from this terminal.
    start 80 25 "$signshow"
    wait_until "the sign" shows "Ten Million Flies"
    wait_until "the wait for Enter" cursor_at 0,12
    tm send-keys -l abc
    wait_until "the echo" row_is 13 "abc"
    # Home as tmux sends it (ESC [ 1 ~) reaches the program as no key at all:
    # it does nothing, and the next key is typed as ever.
    tm send-keys Home
    tm send-keys -l d
    wait_until "the key after Home" row_is 13 "abcd"
    expect_eq "cursor after abcd" "4,12" "$(cursor)"
    # Home and End as ESC [ H and ESC [ F are the keys themselves.
    tm send-keys -l $'\e[H'
    wait_until "Home" cursor_at 0,12
    tm send-keys -l X
    wait_until "typing over" row_is 13 "Xbcd"
    tm send-keys -l $'\e[F'
    wait_until "End" cursor_at 4,12
    tm send-keys BSpace
    wait_until "Backspace" row_is 13 "Xbc"
    # Alt comes as a key of its own and the letter with Alt held: an
    # extended key the line editor ignores.
    tm send-keys M-a
    tm send-keys Left
    wait_until "Left" cursor_at 2,12
    expect_eq "after Alt-a" "Xbc" "$(row 13)"
    # A lone Esc (Wine gives it no character) erases the line.
    tm send-keys Escape
    wait_until "the line erased" row_is 13 ""
    tm send-keys -l ok
    wait_until "the new line" row_is 13 "ok"
    # Tab and Ctrl-letters are typed like letters and show as their glyphs;
    # function keys and arrows up and down do nothing; a character above 127
    # is typed as the console's byte for it; Ctrl-S is Backspace. (Ctrl-Z
    # never reaches the program: Wine's console leaves the terminal's signal
    # keys on, so the terminal takes it for job control and drops whatever
    # was typed with it.)
    tm send-keys Tab C-a F1 F12 Up Down PageUp
    tm send-keys -l 'é'
    wait_until "the typed characters" row_is 13 "ok○☺é"
    expect_eq "cursor after the typed characters" "5,12" "$(cursor)"
    tm send-keys C-s
    wait_until "Ctrl-S" row_is 13 "ok○☺"
    # Ctrl-J types LF, whose echo moves one row down in the same column.
    tm send-keys C-j
    wait_until "the LF echoed" cursor_at 4,13
    tm send-keys Enter
    finish 0
    expect_eq "row 13 after the end" "ok○☺" "$(row 13)"
    expect_eq "cursor after the end" "0,14" "$(cursor)"
    ;;

  frame)
    # Frame bytes show as lines and corners; bytes below 32 and 127 as
    # glyphs, never as terminal controls that would shift the row.
    start 80 25 "$fixture" frame
    finish 0
    expect_eq "frame top" "  ╔═╗" "$(row 2)"
    expect_eq "frame sides" "  ║ ║" "$(row 3)"
    expect_eq "frame bottom" "  ╚═╝" "$(row 4)"
    expect_eq "control bytes as glyphs" "  ☺☻←⌂¢" "$(row 6)"
    ;;

  dicebox)
    count_question='>>How many dice will we Roll this game? (1-5, or 0 to exit):'
    roll_again='>>Roll again? (Y/N):'
    another_game='>>Play another game? (Y/N):'
    range_message='>>The legal range is 1-5 Dice!'
    top_edge="$(printf '%26s' '')╔$(printf '═%.0s' $(seq 23))╗"
    expect_dice_frames() {  # columns...
      local x line
      for x in "$@"; do
        line=$(row 9)
        expect_eq "die at column $x, top" "╔═════╗" "${line:$((x - 1)):7}"
        line=$(row 13)
        expect_eq "die at column $x, bottom" "╚═════╝" "${line:$((x - 1)):7}"
      done
    }
    start 80 24 "$dicebox"
    wait_until "the count question" cursor_at 61,5
    expect_eq "banner top" "$top_edge" "$(row 1)"
    expect_eq "banner" "$(printf '%26s' '')║ GONNA Roll THE BONES! ║" "$(row 2)"
    expect_eq "count question" "$count_question" "$(row 6)"
    tm send-keys 3 Enter
    wait_until "roll again" cursor_at 21,15
    expect_eq "roll again" "$roll_again" "$(row 16)"
    expect_dice_frames 26 35 44
    tm send-keys y Enter
    wait_until "roll again, once more" row_is 16 "$roll_again"
    wait_until "the wait after y" cursor_at 21,15
    tm send-keys n Enter
    wait_until "another game" cursor_at 28,17
    expect_eq "another game" "$another_game" "$(row 18)"
    tm send-keys y Enter
    wait_until "the count question again" row_is 6 "$count_question"
    wait_until "the wait for the count" cursor_at 61,5
    tm send-keys 6 Enter
    wait_until "the range message" row_is 24 "$range_message"
    wait_until "the question after 6" cursor_at 61,5
    tm send-keys 2 Enter
    wait_until "roll again with two dice" cursor_at 21,15
    expect_eq "range message blanked" "" "$(row 24)"
    expect_dice_frames 31 40
    tm send-keys n Enter
    wait_until "another game, second time" cursor_at 28,17
    tm send-keys n Enter
    finish 0

    # A malformed count: error 106, its report on standard error, which is
    # the terminal, with 16-digit addresses naming the game's lines.
    start 80 24 "$dicebox"
    wait_until "the count question" cursor_at 61,5
    tm send-keys 3dice Enter
    finish 106
    expect_eq "the answer" "$count_question 3dice" "$(row 6)"
    screen | grep -Eqx 'Runtime error 106 at \$[0-9A-F]{16}' || fail "no report header"
    screen | grep -Eqx '  \$[0-9A-F]{16} line [0-9]+ of dicebox/game\.cpp' ||
      fail "no back-trace line in dicebox/game.cpp"
    screen | grep -Eqx '  \$[0-9A-F]{16} line [0-9]+ of dicebox/dicebox\.cpp' ||
      fail "no back-trace line in dicebox/dicebox.cpp"
    ;;
  money)
    # Money text in the characters it stands for, whatever the console's
    # code page: the locale's ANSI bytes (0x80 for the euro sign) would show
    # as "Ç" in the console's OEM code page. Each locale runs in the
    # prefix the locale cases share, one at a time (locale_run.sh).
    bash "$build_locales" "$work/locales" >/dev/null || fail "locales could not be built"
    #   LANG | what the console shows
    for entry in 'de_DE.UTF-8|Formatted as money = 12,35 €' 'sv_SE.UTF-8|Formatted as money = 12,35 kr'; do
      IFS='|' read -r lang shown <<<"$entry"
      start_command 80 25 bash "$(dirname "$0")/locale_run.sh" "$lang" "$work/locales" "$wine_run" \
        "$prefix" "$moneyshow"
      wait_until "the money text under $lang" row_is 1 "$shown"
      tm send-keys Enter
      finish 0
    done
    ;;

  utf8-input)
    # A console whose input code page is 65001: a typed character above 127
    # arrives as the character it is, and the line editor echoes it so.
    count_question='>>How many dice will we Roll this game? (1-5, or 0 to exit):'
    start 80 24 cmd.exe /c "chcp 65001 >nul & Z:${dicebox//\//\\}"
    wait_until "the count question" cursor_at 61,5
    tm send-keys -l 'é'
    wait_until "the echo of é" row_is 6 "$count_question é"
    tm send-keys BSpace 0 Enter
    finish 0
    # The same in a 32-bit program: signshow's wait for Enter.
    start 80 25 cmd.exe /c "chcp 65001 >nul & Z:${signshow//\//\\}"
    wait_until "the sign" shows "Ten Million Flies"
    tm send-keys -l 'é'
    wait_until "the echo of é, 32-bit" row_is 13 "é"
    tm send-keys Enter
    finish 0
    ;;

  records)
    # Key records as a console sends them, written into the console's input:
    # a repeat count, a dead key, AltGr with the keypad.
    start 80 25 "$key_records"
    finish 0
    expect_eq "the keys read" "61 61 61 82 36 7A" "$(row 1)"
    ;;

  code-page)
    # The console's output code page after the program, however it ended:
    # the driver switches it while drawing and reading a line, and gives it
    # back. The keeper sets 850 before, and shows the page after.
    count_question='>>How many dice will we Roll this game? (1-5, or 0 to exit):'
    keeper_says() { screen | grep -qx "$1"; }
    start 80 24 "$code_page_keeper" "$dicebox"
    wait_until "the count question" cursor_at 61,5
    tm send-keys 0 Enter
    wait_until "the page after a normal end" keeper_says "page 850, status 0"
    start 80 24 "$code_page_keeper" "$dicebox"
    wait_until "the count question" cursor_at 61,5
    tm send-keys 3dice Enter
    wait_until "the page after a run-time error" keeper_says "page 850, status 6A"
    start 80 24 "$code_page_keeper" "$dicebox"
    wait_until "the count question" cursor_at 61,5
    tm send-keys C-c
    wait_until "the page after Ctrl-C" keeper_says "page 850, status C000013A"
    # The same in a 32-bit program.
    start 80 25 "$code_page_keeper" "$signshow"
    wait_until "the sign" shows "Ten Million Flies"
    tm send-keys C-c
    wait_until "the page after Ctrl-C, 32-bit" keeper_says "page 850, status C000013A"
    start 80 25 "$code_page_keeper" "$signshow"
    wait_until "the sign" shows "Ten Million Flies"
    tm send-keys Enter
    wait_until "the page after a normal end, 32-bit" keeper_says "page 850, status 0"
    # Processor faults, with the page switched as a batch switches it: in
    # the program's own code (200), and in system code that nothing handles
    # (216, through the unhandled-exception filter).
    #   fault_probe mode | status
    # A C++ exception nothing catches ends in abort() (status 3).
    for entry in 'divide|C8' 'systemcall|D8' 'uncaught|3'; do
      IFS='|' read -r probe status <<<"$entry"
      start 80 25 "$code_page_keeper" "$fault_probe" switched "$probe"
      wait_until "the page after the fault ($probe)" keeper_says "page 850, status $status"
    done
    ;;
esac

conclude "Windows console $mode"
