#!/usr/bin/env bash
# The Windows programs as Windows reads them: compshow, moneyshow and signshow
# are 32-bit programs at their fixed address, dicebox a 64-bit one; none
# carries DWARF, each names only the file name of its PDB, which lies beside
# it and holds the line table of the program's own sources. Reports under Wine take routine, file
# and line from that PDB, wherever the pair is copied; without the PDB they
# are the address-only lines.
#   pdb_report_test.sh WINE_RUN WINE_PREFIX PROGRAMS_DIR SOURCE_DIR
set -u
wine_run=$1
prefix=$2
programs=$3
source_dir=$4
source "$(dirname "$0")/../test_lib.sh"
win() { timeout 120 "$wine_run" "$prefix" "$@"; }

tool() {  # the LLVM tool NAME, plain or with Debian's version suffix
  command -v "$1" || command -v "$1-14" || echo "$1"
}
objdump=$(tool llvm-objdump)
readobj=$(tool llvm-readobj)
pdbutil=$(tool llvm-pdbutil)

# program | PE machine | its own sources the line table must list
headers=(
  'compshow|014c|compshow/compshow.cpp compshow/real_to_text.cpp'
  'moneyshow|014c|moneyshow/moneyshow.cpp moneyshow/format.cpp'
  'signshow|014c|signshow/signshow.cpp'
  'dicebox|8664|dicebox/dicebox.cpp dicebox/game.cpp'
)
for entry in "${headers[@]}"; do
  IFS='|' read -r name machine sources <<<"$entry"
  exe=$programs/$name.exe
  offset=$(od -An -tu4 -j60 -N4 "$exe" | tr -d ' ')
  expect_eq "$name: machine" "$machine" "$(od -An -tx2 -j$((offset + 4)) -N2 "$exe" | tr -d ' ')"
  if [ "$machine" = 014c ]; then
    # A 32-bit program keeps its fixed load address.
    "$readobj" --file-headers "$exe" >"$work/headers"
    grep -q 'ImageBase: 0x400000$' "$work/headers" || fail "$name: not based at 0x400000"
    grep -q 'DYNAMIC_BASE' "$work/headers" && fail "$name: its base may move"
  fi
  "$objdump" -h "$exe" | grep -q ' \.debug_' && fail "$name: DWARF sections in the program"
  expect_eq "$name: the PDB it names" "$name.pdb" \
    "$("$readobj" --coff-debug-directory "$exe" | sed -n 's/^ *PDBFileName: //p')"
  "$pdbutil" dump -l "$programs/$name.pdb" >"$work/lines" 2>&1 || fail "$name: PDB unreadable"
  for source in $sources; do
    grep -q "/$source " "$work/lines" || fail "$name: the PDB's line table lacks $source"
  done
done

# The pair copied into a folder of its own, and the program alone in another.
mkdir "$work/pair" "$work/alone"
for name in compshow dicebox; do
  cp "$programs/$name.exe" "$programs/$name.pdb" "$work/pair/"
  cp "$programs/$name.exe" "$work/alone/"
done

# dicebox fed a malformed count: error 106 on standard error, 16 digits, and
# the lines of the game's own code (the same as on Linux).
dicebox_report() {  # folder: what it wrote on standard error into $work/raw
  printf '3dice\n' | win "$1/dicebox.exe" >/dev/null 2>"$work/raw"
  local status=$?
  expect_eq "dicebox from ${1##*/}: status" 106 "$status"
}
dicebox_report "$work/pair"
check_count_report "$work/raw" "$source_dir" 'dicebox/(game|dicebox).cpp'
dicebox_report "$work/alone"
tr -d '\r' <"$work/raw" | sed '1d;$d' | grep -Ev '^  \$[0-9A-F]{16}$' >/dev/null &&
  fail "dicebox without its PDB: lines other than addresses: $(cat "$work/raw")"

# compshow writing into a pipe whose reader has gone (its input holds until
# then): the report goes to standard error, and its failing flush is the
# program's normal end.
end_line=$(grep -n 'NormalEnd();' "$source_dir/compshow/compshow.cpp" | cut -d: -f1)
compshow_report() {  # folder
  rm -f "$work/closed"
  { until [ -e "$work/closed" ]; do sleep 0.02; done; } |
    win "$1/compshow.exe" 2>"$work/raw" |
    { exec 0<&-; : >"$work/closed"; }
  local status=${PIPESTATUS[1]}
  expect_eq "compshow from ${1##*/}: status" 217 "$status"
  tr -d '\r' <"$work/raw" >"$work/report"
  grep -Eqx 'An unhandled exception occurred at \$[0-9A-F]{8} :' "$work/report" ||
    fail "compshow: header: $(head -1 "$work/report")"
  grep -qx 'EInOutError : Disk Full' "$work/report" || fail "compshow: class line: $(cat "$work/report")"
}
compshow_report "$work/pair"
grep -Eqx "  \\\$[0-9A-F]{8}  main,  line $end_line of compshow.cpp" "$work/report" ||
  fail "compshow: no line $end_line of compshow.cpp: $(cat "$work/report")"
sed '1,2d;$d' "$work/report" |
  grep -Ev "^  \\\$[0-9A-F]{8}(  main,  line $end_line of compshow.cpp)?\$" >/dev/null &&
  fail "compshow: unexpected back-trace lines: $(cat "$work/report")"
compshow_report "$work/alone"
sed '1,2d;$d' "$work/report" | grep -Ev '^  \$[0-9A-F]{8}$' >/dev/null &&
  fail "compshow without its PDB: lines other than addresses: $(cat "$work/report")"
conclude "Windows PDB reports"
