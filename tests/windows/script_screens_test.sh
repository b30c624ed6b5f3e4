#!/usr/bin/env bash
# Scripted keys from a file give the same screens on Linux and on Windows:
# each script is played into the Linux program and into the Windows one
# under Wine, each in a terminal of its own (tmux, 80 x 24), and the cells,
# the cursor and the exit status of the two are held against each other.
# The scripts hold the bytes whose meaning the manual pages fix for a
# standard input that is no terminal: NUL, DEL, BS, a lone Esc, escape
# sequences, CR, LF, CR LF, and an end of input in mid-line.
#   script_screens_test.sh WINE_RUN WINE_PREFIX LINUX_BIN_DIR DICEBOX SIGNSHOW
set -u
wine_run=$1
prefix=$2
linux_bin=$3
dicebox=$4
signshow=$5
source "$(dirname "$0")/../test_lib.sh"
use_tmux script-screens
# A Wine program starts slowly on a loaded machine.
wait_seconds=60

for program in dicebox signshow; do
  [ -x "$linux_bin/$program" ] || {
    fail "no Linux $program in $linux_bin to compare with (build it first: make)"
    conclude "scripted screens"
  }
done

#   name | program | script (printf's escapes)
scripts=(
  'signshow, NUL types nothing|signshow|a\0b\0c\n'
  'signshow, BS and DEL erase|signshow|abcd\177\bx\n'
  'signshow, an Esc alone erases the line|signshow|abc\033\177xyz\n'
  'signshow, an Esc at the end of input|signshow|abc\033'
  'signshow, escape sequences: keys, or ignored whole|signshow|abc\033[D\033[DX\033(0\033]0;t\007\033 N\033c\n'
  'signshow, CR ends the line|signshow|ab\rcd'
  'signshow, LF ends the line|signshow|ab\ncd'
  'signshow, CR LF ends the line|signshow|ab\r\ncd'
  'signshow, end of input in mid-line|signshow|abc'
  'dicebox, lines ended by CR LF, BS and DEL|dicebox|2\r\nyx\b\r\nn\177n\r\nn\r\n'
  'dicebox, lines ended by CR and by LF, NUL|dicebox|1\r\0y\n\0n\rn\n'
  'dicebox, a lone Esc, sequences ignored whole|dicebox|9\033\r\033(02\n\033[31mn\n\033Nxn'
  'dicebox, end of input in mid-line|dicebox|3\ny'
  'dicebox, a malformed count|dicebox|3d\033[Dice\n'
)

# play SCRIPT_FILE PROGRAM...: the program in a fresh terminal, its standard
# input the script, its standard error away; the status in $work/status.
play() {
  local script=$1
  shift
  fresh_tmux
  rm -f "$work/status"
  cat >"$work/run" <<SCRIPT
$(printf '%q ' "$@") <$(printf '%q' "$script") 2>/dev/null
echo \$? >"$work/status.part"
mv "$work/status.part" "$work/status"
exec sleep 600
SCRIPT
  tm new-session -d -x 80 -y 24 "bash $work/run"
  wait_until "the program to end" test -f "$work/status"
}

# The cells as text, and the cursor; dicebox's pips are random, so masked.
cells() {
  if [ "$program" = dicebox ]; then screen | sed '10,12s/o/ /g'; else screen; fi
  echo "cursor $(cursor)"
}
same_cells() { cells >"$work/windows" && cmp -s "$work/linux" "$work/windows"; }

n=0
for entry in "${scripts[@]}"; do
  IFS='|' read -r name program input <<<"$entry"
  test_mode=$name
  n=$((n + 1))
  # shellcheck disable=SC2059 # the script is a format
  printf "$input" >"$work/script-$n"
  exe=$dicebox
  [ "$program" = signshow ] && exe=$signshow

  play "$work/script-$n" "$linux_bin/$program" || continue
  linux_status=$(cat "$work/status")
  # What the program sent is on the screen once the terminal has taken the
  # title sent after it.
  printf '%s' $'\e]2;played\e\\' >"$(tm display -p '#{pane_tty}')"
  wait_until "the Linux screen" eval '[ "$(tm display -p "#{pane_title}")" = played ]' || continue
  cells >"$work/linux"

  play "$work/script-$n" "$wine_run" "$prefix" "$exe" || continue
  expect_eq "exit status, Windows against Linux" "$linux_status" "$(cat "$work/status")"
  # Wine's console draws from a process of its own, which may still be at
  # it when the program has ended.
  if ! wait_until "the Windows screen to be the Linux one" same_cells; then
    diff "$work/linux" "$work/windows" | sed 's/^/  /'
  fi
done
test_mode=

conclude "scripted screens"
