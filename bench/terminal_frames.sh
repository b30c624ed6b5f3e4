#!/usr/bin/env bash
# The terminal console's frames beside ncurses': a scripted dicebox game
# (one die rolled three times, then five dice twice) on an 80 x 24 pseudo
# terminal, played by dicebox and by ncurses_dicebox (the same game, through
# the same screen driver, on ncurses' output). A key is typed each time the
# program waits; the dice are the same in both, as the boot-time clock that
# seeds them stands still. Prints, per terminal type, the write calls and
# bytes each sends and the ratios ours / ncurses'.
#   terminal_frames.sh [BUILD_FOLDER]   (default build)
set -euo pipefail
bin=${1:-build}/bin
for program in pty_frames libframe_probe.so dicebox ncurses_dicebox; do
  [ -e "$bin/$program" ] || {
    echo "terminal_frames: $bin/$program is missing (build the benchmarks first)" >&2
    exit 1
  }
done
export LC_ALL=C.UTF-8 FRAME_PROBE_TICKS=12345
# A sanitizer build's run-time may not come first among the libraries then.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
game=$'1\ry\ry\rn\ry\r5\ry\rn\rn\r'

# figures PROGRAM TERM: "waits writes bytes" of one game.
figures() {
  TERM=$2 "$bin/pty_frames" 80 24 "$game" "$bin/libframe_probe.so" -- "$bin/$1" |
    awk '{v[$1] = $2} END {print v["frames"], v["writes"], v["bytes"]}'
}

printf '%-16s %6s | %14s %14s | %14s %14s | %6s %6s\n' terminal waits \
  "writes: ours" ncurses "bytes: ours" ncurses writes bytes
for term in xterm-256color tmux-256color; do
  read -r waits writes bytes < <(figures dicebox "$term")
  read -r _ peer_writes peer_bytes < <(figures ncurses_dicebox "$term")
  awk -v t="$term" -v n="$waits" -v w="$writes" -v pw="$peer_writes" -v b="$bytes" \
    -v pb="$peer_bytes" 'BEGIN {
      printf "%-16s %6d | %14d %14d | %14d %14d | %5.2fx %5.2fx\n", t, n, w, pw, b, pb, w / pw, b / pb
    }'
done
