#!/usr/bin/env bash
# The manual pages' examples are what the programs do. Every command an
# example shows after a "$ " prompt runs, as the page shows it, with the
# built programs first on the path; what it writes (standard output and
# error together, carriage returns dropped, as a terminal shows them) must be
# the lines the page shows under it, up to the next prompt. Addresses change
# from run to run, so the digits of each "$" address are masked, keeping
# their count; routines, line numbers and files are held as they stand, so a
# change that moves a reported line fails here until the page follows it.
#   manual_examples_test.sh PROGRAM_DIR PAGE...
# TEST_LOCPATH, when set, is the LOCPATH the commands run with.
set -u
programs=$(cd "$1" && pwd)
shift
# shellcheck source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"

# examples PAGE: the page's EXAMPLES section as a reader sees it, bold and
# underline taken off, in a width no example line wraps in.
examples() {
  mandoc -Tutf8 -O width=200 "$1" | LC_ALL=C.UTF-8 sed 's/.\x08//g' |
    sed -n '/^EXAMPLES$/,/^[^ ]/{/^[^ ]/!p}'
}

# split DIR: reads a section and writes each prompt's command into DIR/N.cmd
# and the lines shown under it, their block's indent taken off, into
# DIR/N.shown. A block ends at the next prompt of its indent or at text
# indented less; the empty lines at the end of its last output belong to the
# page's layout, not to the output.
split() {
  awk -v dir="$1" '
    function emit(upto,   i, f) {
      f = dir "/" n ".shown"
      printf "" > f
      for (i = 1; i <= upto; i++) print lines[i] > f
      close(f)
    }
    /^ +\$ / {
      match($0, /^ +/)
      here = substr($0, 1, RLENGTH)
      if (here == indent) emit(kept)
      else if (indent != "") emit(nonblank)
      n++
      indent = here
      kept = nonblank = 0
      f = dir "/" n ".cmd"
      print substr($0, RLENGTH + 3) > f
      close(f)
      next
    }
    indent == "" { next }
    $0 == "" { lines[++kept] = ""; next }
    substr($0, 1, length(indent)) != indent { emit(nonblank); indent = ""; next }
    { lines[++kept] = substr($0, length(indent) + 1); nonblank = kept }
    END { if (indent != "") emit(nonblank) }
  '
}

mask_addresses() {
  perl -pe 's/\$([0-9A-F]{8,})/"\$" . ("X" x length $1)/ge'
}

for page in "$@"; do
  name=$(basename "$page")
  dir=$work/$name
  mkdir -p "$dir"
  examples "$page" | split "$dir"
  count=$(find "$dir" -name '*.cmd' | wc -l)
  if [ "$count" -eq 0 ]; then
    fail "$name: no example with a \"\$ \" prompt"
    continue
  fi
  # The commands of one page run in one shell, in order, so "echo $?" shows
  # the status of the command before it.
  # The commands are all read first, so nothing runs between two of them.
  script=$dir/run.sh
  {
    printf 'commands=('
    for ((n = 1; n <= count; n++)); do printf ' %q' "$(cat "$dir/$n.cmd")"; done
    printf ' )\n'
    for ((n = 1; n <= count; n++)); do
      printf '{ eval "${commands[%d]}"; } >%q 2>&1 </dev/null\n' $((n - 1)) "$dir/$n.out"
    done
  } >"$script"
  # In the locale a page's example names, or none; the rest of the
  # environment (a sanitizer's settings, say) stays as the test run has it.
  (
    cd "$dir" || exit
    unset "${!LC_@}" LANG LANGUAGE LOCPATH
    [ -n "${TEST_LOCPATH-}" ] && export LOCPATH=$TEST_LOCPATH
    PATH=$programs:$PATH timeout 60 bash "$script"
  ) || true
  for ((n = 1; n <= count; n++)); do
    command=$(cat "$dir/$n.cmd")
    if ! diff <(mask_addresses <"$dir/$n.shown") <(tr -d '\r' <"$dir/$n.out" | mask_addresses) \
      >"$dir/$n.diff"; then
      fail "$name, example \"\$ $command\": the page shows (<), the program writes (>); make the page say what it writes:
$(cat "$dir/$n.diff")"
    fi
  done
done

conclude "manual examples"
