#!/usr/bin/env bash
# The console calls of dicebox.exe's frames under Wine: the scripted game of
# bench/terminal_frames.sh (one die rolled three times, then five dice
# twice) in Wine's console in an 80 x 24 tmux pane, each key typed once the
# program waits for it. Wine's relay trace (WINEDEBUG=+relay) names every
# kernel32 call the program makes; the output calls are counted between the
# waits. Prints the frames, the output calls in all, per frame on average,
# the largest frame, and the calls by name.
#   bench/wine/console_calls.sh [WINDOWS_BUILD_FOLDER]   (default build-windows)
# A prefix, a tmux server and a Wine server of its own, all stopped at the end.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath -m "${1:-build-windows}")
program=$build/bin/dicebox.exe
[ -f "$program" ] || {
  echo "console_calls: $program is missing (make windows first)" >&2
  exit 1
}
work=$(mktemp -d)
prefix=$work/prefix
socket=$work/tmux
# The Wine that scripts/wine-run starts the prefix's server with: one Wine
# per prefix.
wine=$(bash "$root/scripts/wine-tree" root)/usr/lib/wine/wine64
tm() { tmux -u -S "$socket" -f /dev/null "$@"; }
cleanup() {
  tm kill-server 2>/dev/null || :
  bash "$root/scripts/wine-stop" "$prefix"
  [ -n "${KEEP_TRACE-}" ] && cp "$work/relay" "$KEEP_TRACE"
  rm -rf "$work"
}
trap cleanup EXIT
export LC_ALL=C.UTF-8 TERM=xterm

# The prefix made and its server started (the game reads no key from /dev/null).
bash "$root/scripts/wine-run" "$prefix" "$program" </dev/null >/dev/null 2>&1

# The relay trace goes to the program's standard error; the console is the pane.
cat >"$work/run" <<SCRIPT
export WINEPREFIX=$prefix WINELOADER=$wine WINEDEBUG=+relay
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
$wine $program 2>$work/relay
echo \$? >$work/status
exec sleep 600
SCRIPT

# The frames of the trace: the calls of the program's own thread (the first
# to ask for the screen buffer) coming from the program itself, cut where it
# starts to wait. A key wait is a read of one input record, which blocks
# until one comes; a read right after the count of records takes one that
# is there already (a key's release), and is no wait. Output calls are the
# screen's and the output code page's.
frames() {
  awk -v summary="${1-}" '
    /:Call KERNEL32\./ {
      thread = substr($0, 1, index($0, ":") - 1)
      name = $0; sub(/^[^.]*\./, "", name); sub(/\(.*/, "", name)
      if (main == "" && name == "GetConsoleScreenBufferInfo") main = thread
      if (thread != main) next
      counted = previous == "GetNumberOfConsoleInputEvents"
      previous = name
      if (name == "ReadConsoleInputW" && counted) next
      if (name ~ /^(ReadConsoleInputW|WaitForSingleObject|WaitForSingleObjectEx|WaitForMultipleObjects|Sleep|SleepEx)$/) {
        if (n > 0) calls[++closed] = n
        n = 0
      } else if (name ~ /^(GetConsoleScreenBufferInfo|SetConsoleCursorPosition|FillConsoleOutput|WriteConsoleOutput|ScrollConsoleScreenBuffer|GetConsoleOutputCP|SetConsoleOutputCP|WriteConsole)/) {
        n++; byname[name]++
      }
    }
    END {
      if (summary == "") { print closed + 0; exit }
      if (n > 0) calls[++closed] = n
      for (i = 1; i <= closed; i++) { total += calls[i]; if (calls[i] > most) most = calls[i] }
      printf "frames %d, output calls %d, per frame %.1f, largest frame %d\n", closed, total, total / closed, most
      for (f in byname) printf "  %-32s %6d\n", f, byname[f] | "sort -k2 -rn"
    }' "$work/relay"
}

tm new-session -d -x 80 -y 24 "bash $work/run"
keys=(1 Enter y Enter y Enter n Enter y Enter 5 Enter y Enter n Enter n Enter)
waited() { [ "$(frames)" -ge "$1" ]; }
for ((k = 0; k < ${#keys[@]}; k++)); do
  for _ in $(seq 1200); do
    waited $((k + 1)) && break
    sleep 0.1
  done
  waited $((k + 1)) || {
    echo "console_calls: the program never waited for key $k" >&2
    exit 1
  }
  tm send-keys "${keys[$k]}"
done
for _ in $(seq 600); do
  [ -s "$work/status" ] && break
  sleep 0.1
done
[ "$(cat "$work/status" 2>/dev/null)" = 0 ] || {
  echo "console_calls: the game did not end with status 0" >&2
  exit 1
}
echo "dicebox.exe under Wine ($program):"
frames summary
