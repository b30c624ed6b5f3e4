#!/usr/bin/env bash
# CPU time at a key wait under Wine: dicebox.exe idle at its first question
# (the screen driver's wait for a key) against compshow.exe idle at its wait
# for Enter, which is a ReadFile on its console and the floor of what a
# waiting Windows program costs here. Each counts the program and every
# process of Wine's in the bench's own prefix (its server, its console,
# its services), over KEY_WAIT_SECONDS (10) of idling, in a terminal of
# tmux's; KEY_WAIT_ROUNDS (5) rounds, the order turning each round. Prints
# the CPU milliseconds of each round and the ratio of the medians, ours /
# the floor.
#   windows_key_wait.sh [BUILD_FOLDER]   (the Linux build's; the Windows
#                                          programs are built in build-windows)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
seconds=${KEY_WAIT_SECONDS:-10}
rounds=${KEY_WAIT_ROUNDS:-5}
make -s -C "$repo" windows >/dev/null
bin=$repo/build-windows/bin
prefix=$repo/build-windows/bench-wine-prefix
wine_run=$repo/scripts/wine-run
work=$(mktemp -d)
socket=key-wait-$$
tm() { tmux -u -L "$socket" -f /dev/null "$@"; }
export TMUX_TMPDIR=$work LC_ALL=C.UTF-8
trap 'tm kill-server 2>/dev/null; bash "$repo/scripts/wine-stop" "$prefix"; rm -rf "$work"' EXIT

# The CPU time, in nanoseconds, of every thread of every process of the
# prefix's (the processes whose environment names it), one "thread time"
# line each.
prefix_cpu() {
  local pid task run
  for pid in /proc/[0-9]*; do
    tr "\\0" "\\n" 2>/dev/null <"$pid/environ" | grep -qx "WINEPREFIX=$prefix" || continue
    for task in "$pid"/task/*; do
      read -r run _ 2>/dev/null <"$task/schedstat" || continue
      echo "${task##*/} $run"
    done
  done
}

# The CPU time the threads of two samples used between them, in
# milliseconds: a thread that started in between counts from nothing, and
# one that ended in between is not counted.
cpu_between() {
  awk 'NR == FNR {before[$1] = $2; next} {used += $2 - ($1 in before ? before[$1] : 0)}
       END {printf "%d\n", used / 1000000}' "$1" "$2"
}

# idle_cpu PROGRAM SHOWN KEYS...: the program in a fresh terminal until the
# screen shows SHOWN, then the CPU milliseconds over the idle seconds; KEYS
# end it.
idle_cpu() {
  local program=$1 shown=$2
  shift 2
  tm new-session -d -x 80 -y 24 "$wine_run $prefix $bin/$program"
  local tries=0
  until tm capture-pane -p | grep -qF -- "$shown"; do
    tries=$((tries + 1))
    [ $tries -lt 600 ] || { echo "windows_key_wait: $program never showed '$shown'" >&2; exit 1; }
    sleep 0.1
  done
  # What start-up set going in Wine's services settles first.
  sleep 2
  prefix_cpu >"$work/before"
  sleep "$seconds"
  prefix_cpu >"$work/after"
  tm send-keys "$@"
  tm kill-server 2>/dev/null || :
  cpu_between "$work/before" "$work/after"
}

# The prefix and its server, booted before anything is measured.
"$wine_run" "$prefix" cmd.exe /c exit >/dev/null 2>&1 </dev/null || :
echo "CPU time at a key wait under Wine, ${seconds} s idle, program + Wine's processes (ms)"
printf '%-6s %14s %14s\n' round "dicebox.exe" "compshow.exe"
ours=()
floor=()
for round in $(seq 1 "$rounds"); do
  if [ $((round % 2)) -eq 1 ]; then
    o=$(idle_cpu dicebox.exe 'How many dice' 0 Enter)
    f=$(idle_cpu compshow.exe '  17284' Enter)
  else
    f=$(idle_cpu compshow.exe '  17284' Enter)
    o=$(idle_cpu dicebox.exe 'How many dice' 0 Enter)
  fi
  ours+=("$o")
  floor+=("$f")
  printf '%-6s %14s %14s\n' "$round" "$o" "$f"
done
# nth N VALUES...: the Nth smallest (1-based; 0 stands for the median).
nth() {
  local n=$1
  shift
  printf '%s\n' "$@" | sort -n | awk -v n="$n" '{v[NR] = $1} END {i = n > 0 ? n : int((NR + 1) / 2); print v[i]}'
}
mo=$(nth 0 "${ours[@]}")
mf=$(nth 0 "${floor[@]}")
printf '%-6s %14s %14s\n' range "$(nth 1 "${ours[@]}")-$(nth "$rounds" "${ours[@]}")" \
  "$(nth 1 "${floor[@]}")-$(nth "$rounds" "${floor[@]}")"
# A floor of nothing at all (below a millisecond) counts as one. Nearly all
# of either figure is Wine's server keeping its own time, which varies by a
# few milliseconds from one 10 s to the next: the ranges show how much.
awk -v o="$mo" -v f="$mf" 'BEGIN {
  printf "median %14d %14d   ratio %.2fx (goal <= 1.10x)\n", o, f, (o < 1 ? 1 : o) / (f < 1 ? 1 : f)
}'
