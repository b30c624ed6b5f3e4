#!/usr/bin/env bash
# The runner of 32-bit programs runs them: a PE32 program that writes a line
# and ends with status 3 is seen to do both. (Wine alone, without its 32-bit
# half, starts such a program as nothing and reports status 0: every test of
# a 32-bit program would pass without running it.)
#   wine_guard_test.sh WINE_RUN WINE_PREFIX PROGRAM.exe
set -u
wine_run=$1
prefix=$2
program=$3
source "$(dirname "$0")/../test_lib.sh"

# The PE header's machine field: 0x14C, the 80386, is what the guard runs.
offset=$(od -An -tu4 -j60 -N4 "$program" | tr -d ' ')
machine=$(od -An -tx2 -j$((offset + 4)) -N2 "$program" | tr -d ' ')
expect_eq "the program's machine" 014c "$machine"

timeout 120 "$wine_run" "$prefix" "$program" </dev/null >"$work/out" 2>"$work/err"
expect_eq "exit status" 3 "$?"
expect_eq "standard output" "a 32-bit program ran" "$(tr -d '\r' <"$work/out")"
[ -s "$work/err" ] && fail "standard error: $(head -3 "$work/err")"
conclude "Windows 32-bit runner"
