#!/usr/bin/env bash
# A dbghelp.dll of someone else's beside a program is never loaded: the
# report that needs the symbol reader takes the system's. Wine prefers its
# own built-in dbghelp to any other, so the run asks it to search as Windows
# does, the program's folder first (dbghelp=n,b).
#   planted_dbghelp_test.sh WINE_RUN WINE_PREFIX NESTED_FAILURE.exe PLANTED_DBGHELP.dll
set -u
wine_run=$1
prefix=$2
fixture=$3
planted=$4
source "$(dirname "$0")/../test_lib.sh"

cp "$fixture" "${fixture%.exe}.pdb" "$work/"
cp "$planted" "$work/dbghelp.dll"
program=$work/${fixture##*/}
# A run-time error 104 a few routines deep, reported on standard output.
WINEDLLOVERRIDES=dbghelp=n,b timeout 120 "$wine_run" "$prefix" "$program" signshow read \
  </dev/null >"$work/raw" 2>"$work/err"
status=$?
[ "$status" -eq 75 ] && fail "the planted dbghelp.dll was loaded"
expect_eq "exit status" 104 "$status"
tr -d '\r' <"$work/raw" >"$work/report"
# The system's reader read the PDB beside the program.
grep -Eq '^  \$[0-9A-F]{8,}  ReadFromOutput,  line [0-9]+ of nested_failure.cpp$' "$work/report" ||
  fail "no line read from the PDB: $(cat "$work/report" "$work/err")"
conclude "Windows planted dbghelp.dll"
