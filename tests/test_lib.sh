# shellcheck shell=bash
# Shared by the black-box test scripts: a scratch folder that goes away at the
# end, a count of failures, and the closing line. Source it first:
#   source "$(dirname "$0")/test_lib.sh"
# A script that holds more than the folder (a tmux server, say) names its own
# clean-up in `cleanup_extra` before it can be needed.
work=$(mktemp -d)
failures=0
cleanup_extra=:
trap 'eval "$cleanup_extra"; rm -rf "$work"' EXIT

fail() {
  echo "FAIL${test_mode:+ [$test_mode]}: $*"
  failures=$((failures + 1))
}

# expect_eq WHAT EXPECTED ACTUAL: a failure unless the two are the same.
expect_eq() {
  [ "$3" = "$2" ] || fail "$1: got '$3', expected '$2'"
}

# wait_until WHAT COMMAND...: runs the command every 0.1 s until it succeeds,
# for up to $wait_seconds; when it never does, a failure with the tmux pane
# as it stands. A script whose programs start slowly sets more seconds.
wait_seconds=10
wait_until() {
  local what=$1
  shift
  for _ in $(seq 1 $((wait_seconds * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  fail "timed out waiting for $what"
  screen | sed 's/^/  | /'
  return 1
}

# check_count_report RAW SOURCE NAMED: RAW holds what dicebox wrote on
# standard error when its count was malformed: "Runtime error 106" with a
# 16-digit address, every line ended by CR LF; the first back-trace line at
# the check right after reading the count (dicebox/game.cpp in SOURCE), one
# at the program's call of the game, an empty last line. A back-trace line
# between names a file matching NAMED, or only its address.
check_count_report() {
  local raw=$1 source=$2 named=$3
  local report=$work/count_report address='[0-9A-F]{16}' error_address check_line call_line
  grep -qv $'\r$' "$raw" && fail "3dice: a report line not ended by CR LF"
  tr -d '\r' <"$raw" >"$report"
  head -1 "$report" | grep -Eq "^Runtime error 106 at \\\$$address\$" ||
    fail "3dice: header: $(head -1 "$report")"
  error_address=$(head -1 "$report" | sed -E 's/.* at \$//')
  check_line=$(grep -n -A1 'ReadInteger(Input)' "$source/dicebox/game.cpp" | grep 'IOCheck' |
    sed -E 's/^([0-9]+)-.*/\1/')
  call_line=$(grep -n 'PlayDiceBox();' "$source/dicebox/dicebox.cpp" | cut -d: -f1)
  sed -n 2p "$report" | grep -qx "  \\\$$error_address line $check_line of dicebox/game.cpp" ||
    fail "3dice: first back-trace line: $(sed -n 2p "$report"), expected line $check_line"
  grep -Eqx "  \\\$$address line $call_line of dicebox/dicebox.cpp" "$report" ||
    fail "3dice: no back-trace line for the call in dicebox.cpp line $call_line: $(cat "$report")"
  [ -z "$(tail -1 "$report")" ] || fail "3dice: last line not empty: $(tail -1 "$report")"
  sed '1d;$d' "$report" | grep -Ev "^  \\\$$address( line [0-9]+ of $named)?\$" &&
    fail "3dice: a back-trace line out of form"
}

# conclude NAME: the closing line, and the script's status.
conclude() {
  [ "$failures" -eq 0 ] && echo "$1: all passed"
  exit $((failures > 0))
}

# use_tmux NAME: a private tmux server for this script (so tests can run side
# by side), in UTF-8, killed at the end. `tm` talks to it.
use_tmux() {
  export LC_ALL=C.UTF-8
  export TERM=${TERM:-xterm}
  [ "$TERM" = dumb ] && export TERM=xterm
  tmux_base="$1-$$"
  tmux_servers=0
  tmux_socket="$tmux_base-0"
  # The server's socket lives in the scratch folder and goes with it.
  export TMUX_TMPDIR=$work
  cleanup_extra='tm kill-server 2>/dev/null'
}

# fresh_tmux: ends the current server and moves on to a new socket. A server
# told to end goes away only a moment later; a new session asked of it in
# that moment dies with it ("server exited unexpectedly"), so every fresh
# start gets a socket no server has used.
fresh_tmux() {
  tm kill-server 2>/dev/null
  tmux_servers=$((tmux_servers + 1))
  tmux_socket="$tmux_base-$tmux_servers"
}
tm() { tmux -u -L "$tmux_socket" -f /dev/null "$@"; }

# What the pane shows, and where its cursor stands (0-based "x,y").
screen() { tm capture-pane -p; }
row() { screen | sed -n "$1p"; }  # 1-based; trailing blanks are not shown
shows() { screen | grep -qF -- "$1"; }
row_is() { [ "$(row "$1")" = "$2" ]; }
cursor() { tm display -p '#{cursor_x},#{cursor_y}'; }
