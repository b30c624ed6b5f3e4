#!/usr/bin/env bash
# One write per frame on a terminal: each program runs on a pseudo terminal
# with a probe that reports its writes and its waits, a key is typed at each
# wait, and no frame (what goes out between two waits, or after the last one
# until the end) takes more than one write.
#   terminal_frames_test.sh PTY_FRAMES PROBE DICEBOX SIGNSHOW SCREEN_FIXTURE
set -u
pty_frames=$1
probe=$2
dicebox=$3
signshow=$4
fixture=$5
# shellcheck source=tests/test_lib.sh
source "$(dirname "$0")/test_lib.sh"
export LC_ALL=C.UTF-8
# A sanitizer build's run-time may not come first among the libraries then.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0

# run NAME TERM KEYS PROGRAM [ARGUMENT...]: the figures of one run in $work/NAME.
run() {
  local name=$1 term=$2 keys=$3
  shift 3
  if ! TERM=$term "$pty_frames" 80 24 "$keys" "$probe" -- "$@" >"$work/$name"; then
    fail "$name: the run did not finish"
    return 1
  fi
}
figure() { awk -v k="$2" '$1 == k {print $2}' "$work/$1"; }

# expect NAME STATUS MOST_WRITES_PER_FRAME: the status and the frames' writes.
expect() {
  local name=$1
  [ "$(figure "$name" status)" = "$2" ] || fail "$name: status $(figure "$name" status), expected $2"
  [ "$(figure "$name" most)" -le "$3" ] ||
    fail "$name: a frame took $(figure "$name" most) writes: $(tr '\n' ' ' <"$work/$name")"
}

# A whole dicebox game: one die rolled three times, then five dice twice.
game=$'1\ry\ry\rn\ry\r5\ry\rn\rn\r'
for term in xterm-256color tmux-256color vt100 no-such-terminal; do
  name="dicebox-$term"
  run "$name" "$term" "$game" "$dicebox" || continue
  expect "$name" 0 1
  frames=$(figure "$name" frames)
  [ "$frames" -ge "${#game}" ] || fail "$name: $frames waits for ${#game} keys"
  [ "$(figure "$name" writes)" -le $((frames + 1)) ] ||
    fail "$name: $(figure "$name" writes) writes for $frames waits and the end"
  [ "$(figure "$name" exit)" -eq 1 ] || fail "$name: the last frame was not sent at the end"
done

# signshow: its sign, the typed line, Enter.
run signshow xterm-256color $'typed\r' "$signshow" && expect signshow 0 1

# Programs that never wait send everything in the one frame of their end:
# 30 lines scrolled through the window, a frame of box bytes.
for mode in scroll frame; do
  run "fixture-$mode" xterm-256color "" "$fixture" "$mode" || continue
  expect "fixture-$mode" 0 1
  [ "$(figure "fixture-$mode" writes)" -eq 1 ] ||
    fail "fixture $mode: $(figure "fixture-$mode" writes) writes"
done

conclude "terminal frames"
