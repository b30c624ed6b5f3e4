#!/usr/bin/env bash
# Run-time error reports of a program that fails a few routines deep: the
# channel, the addresses, the back-trace lines that name the program's own
# source lines, their limits, and plain lines without debug information.
#   error_report_test.sh NESTED_FAILURE_FIXTURE FIXTURE_SOURCE [RUNNER...]
# With a RUNNER (the Windows build's: Wine in its prefix), the fixture is a
# Windows program run through it. WITHOUT_LIBDW names a module that, preloaded,
# makes loading libdw fail (Linux only).
set -u
fixture=$1
source=$2
runner=("${@:3}")
without_libdw=${WITHOUT_LIBDW-}
# shellcheck source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"

# The number of the source line that carries the marker "line: NAME".
line_of() {
  grep -n "// line: $1\$" "$source" | cut -d: -f1
}

recursion=$(line_of "recursion")
fail_call=$(line_of "fail call")
main_call=$(line_of "main call")

# run NAME EXPECTED_STATUS ARGS...: the report's channel into $work/report
# (every line must end with CR LF; the CRs are taken off), the other channel
# into $work/other.
run() {
  local name=$1 expected=$2 program=$3
  shift 3
  local report_fd=1
  [ "$1" = dicebox ] && report_fd=2
  # The program alone gets what $preload names.
  local launch=("${runner[@]}" "$program")
  [ -n "${preload-}" ] && launch=(env LD_PRELOAD="$preload" "$program")
  if [ $report_fd -eq 2 ]; then
    "${launch[@]}" "$@" </dev/null >"$work/other" 2>"$work/raw"
  else
    "${launch[@]}" "$@" </dev/null >"$work/raw" 2>"$work/other"
  fi
  local status=$?
  [ $status -eq "$expected" ] || fail "$name: status $status, expected $expected"
  [ -s "$work/other" ] && fail "$name: output on the other channel: $(head -3 "$work/other")"
  grep -qv $'\r$' "$work/raw" && fail "$name: a line not ended by CR LF"
  tr -d '\r' <"$work/raw" >"$work/report"
}

# check_report NAME HEADER_REGEX EXPECTED_LINES_FILE DIGITS [CLASS_LINE]: the
# header line ("HEADER at $ADDR", or "... at $ADDR :" with a class line after
# it in the exception form), the back-trace lines of the program's own code
# exactly (addresses written as ADDR), then only plain lines of code outside
# the program, and an empty last line. The first back-trace line is the
# address of the header.
check_report() {
  local name=$1 header=$2 expected=$3 digits=$4 class_line=${5-}
  local address="[0-9A-F]{$digits}" suffix="" first=2
  [ -n "$class_line" ] && suffix=" :" && first=3
  head -1 "$work/report" | grep -Eq "^$header at \\\$$address$suffix\$" ||
    fail "$name: header: $(head -1 "$work/report")"
  [ -z "$class_line" ] || [ "$(sed -n 2p "$work/report")" = "$class_line" ] ||
    fail "$name: class line: $(sed -n 2p "$work/report"), expected $class_line"
  local error_address
  error_address=$(head -1 "$work/report" | sed -E 's/.* at \$//; s/ :$//')
  sed -n ${first}p "$work/report" | grep -q "^  \\\$$error_address\\b" ||
    fail "$name: first back-trace line is not at $error_address: $(sed -n ${first}p "$work/report")"

  local own_lines
  own_lines=$(wc -l <"$expected")
  : >"$work/own"
  [ "$own_lines" -gt 0 ] &&
    sed -n "$first,$((own_lines + first - 1))p" "$work/report" |
    sed -E "s/\\\$$address/\$ADDR/" >"$work/own"
  diff -u "$expected" "$work/own" >"$work/diff" || fail "$name: back-trace lines differ:
$(cat "$work/diff")"

  local outside
  outside=$(sed -n "$((own_lines + first)),\$p" "$work/report" | sed '$d')
  [ -z "$outside" ] || ! grep -Ev "^  \\\$$address\$" <<<"$outside" >/dev/null ||
    fail "$name: unexpected lines after the program's own: $outside"
  [ -z "$(tail -1 "$work/report")" ] || fail "$name: last line not empty: $(tail -1 "$work/report")"
  grep -q '/work\|^  .* of /' "$work/report" && fail "$name: a file name with the build's folders"
}

file=tests/fixtures/nested_failure.cpp

# Each failure: its run-time error, the routine it happens in and the marker
# of its line there, and its class line in the exception form. An I/O
# failure is reported at the return address of the check; a processor fault
# at the faulting instruction itself.
failure_kinds=(
  "read 104 ReadFromOutput failing check|Exception : Unknown Run-Time error : 104"
  "divide 200 DivideByZero divide fault|EDivByZero : Division by zero"
  "overflow 205 OverflowExtended overflow fault|EOverflow : Floating point overflow"
  "invalid 207 InvalidDouble invalid fault|EInvalidOp : Invalid floating point operation"
  "zerodiv 200 ZeroDivideDouble zerodiv fault|EDivByZero : Division by zero"
  "dbloverflow 205 OverflowDouble dbloverflow fault|EOverflow : Floating point overflow"
  "access 216 ReadThroughNull access fault|EAccessViolation : Access violation"
)
# Memory that runs out is run-time error 203 where the program asked for it.
# A sanitizer build ends the program itself then; on Windows the C++
# library's allocation is left as it is.
[ ${#runner[@]} -eq 0 ] && ! ldd "$fixture" | grep -q libasan &&
  failure_kinds+=("memory 203 AllocateTooMuch memory throw|EOutOfMemory : Out of memory")
for entry in "${failure_kinds[@]}"; do
  class_line=${entry#*|}
  read -r failure number routine marker <<<"${entry%%|*}"
  at=$(line_of "$marker")
  call=$(line_of "$failure call")

  # The dice game's profile: standard error, 16 digits, file names as the
  # line table records them and no routine names.
  run "dicebox $failure" "$number" "$fixture" dicebox "$failure"
  cat >"$work/expected" <<EOF
  \$ADDR line $at of $file
  \$ADDR line $call of $file
  \$ADDR line $fail_call of $file
  \$ADDR line $main_call of $file
EOF
  check_report "dicebox $failure" "Runtime error $number" "$work/expected" 16

  # signshow's profile: standard output, at least 8 digits, routine names
  # and bare file names; the same lines in the exception form.
  cat >"$work/expected" <<EOF
  \$ADDR  $routine,  line $at of nested_failure.cpp
  \$ADDR  Fail,  line $call of nested_failure.cpp
  \$ADDR  Descend,  line $fail_call of nested_failure.cpp
  \$ADDR  main,  line $main_call of nested_failure.cpp
EOF
  run "signshow $failure" "$number" "$fixture" signshow "$failure"
  check_report "signshow $failure" "Runtime error $number" "$work/expected" "8,"
  run "exception $failure" 217 "$fixture" exception "$failure"
  check_report "exception $failure" "An unhandled exception occurred" "$work/expected" "8," \
    "$class_line"
done

# Exceptions that are not the run-time's own, reaching the outermost level in
# the exception form: reported where the program's code called what threw,
# with its callers, and ended with 217. The Windows build does not yet tell
# the program's code from the C++ library's linked into it.
if [ ${#runner[@]} -eq 0 ]; then
  foreign_kinds=(
    "length AskForTooLongAString|Exception object std::length_error is not of class Exception."
    "object ThrowAnInt|Exception object int is not of class Exception."
  )
  for entry in "${foreign_kinds[@]}"; do
    class_line=${entry#*|}
    read -r failure routine <<<"${entry%%|*}"
    cat >"$work/expected" <<EOF
  \$ADDR  $routine,  line $(line_of "$failure throw") of nested_failure.cpp
  \$ADDR  Fail,  line $(line_of "$failure call") of nested_failure.cpp
  \$ADDR  Descend,  line $fail_call of nested_failure.cpp
  \$ADDR  main,  line $main_call of nested_failure.cpp
EOF
    run "exception $failure" 217 "$fixture" exception "$failure"
    check_report "exception $failure" "An unhandled exception occurred" "$work/expected" "8," \
      "$class_line"
  done
fi

# One level of recursion shows as a routine calling itself.
run "signshow recursion" 104 "$fixture" signshow read 1
cat >"$work/expected" <<EOF
  \$ADDR  ReadFromOutput,  line $(line_of "failing check") of nested_failure.cpp
  \$ADDR  Fail,  line $(line_of "read call") of nested_failure.cpp
  \$ADDR  Descend,  line $fail_call of nested_failure.cpp
  \$ADDR  Descend,  line $recursion of nested_failure.cpp
  \$ADDR  main,  line $main_call of nested_failure.cpp
EOF
check_report "signshow recursion" "Runtime error 104" "$work/expected" "8,"

caller_lines() {  # the back-trace lines after the one of the error address
  echo $(($(wc -l <"$work/report") - 3))
}

# A stack that overflows is reported as an access violation: the report has
# a stack of its own. Where in the last routine the stack ran out depends on
# where it began, so only the callers' lines are held exact. On Windows a
# routine with a page of locals calls the stack probe first, and the stack
# runs out inside it: the probe's address alone, then one caller line in the
# routine's first line, then the recursion.
probe=0
[ ${#runner[@]} -eq 0 ] || probe=1
recursion_line="line $(line_of "stack recursion") of"
run "dicebox stack" 216 "$fixture" dicebox stack
head -1 "$work/report" | grep -Eq '^Runtime error 216 at \$[0-9A-F]{16}$' ||
  fail "dicebox stack: header: $(head -1 "$work/report")"
[ "$(caller_lines)" -eq 9 ] || fail "dicebox stack: $(caller_lines) caller lines, expected 9"
[ "$(tail -n +$((3 + probe)) "$work/report" | grep -c "^  \\\$[0-9A-F]\{16\} $recursion_line $file\$")" -eq $((9 - probe)) ] ||
  fail "dicebox stack: not $((9 - probe)) caller lines in the recursion: $(sed -n 2,4p "$work/report")"
run "exception stack" 217 "$fixture" exception stack
[ "$(sed -n 2p "$work/report")" = "EAccessViolation : Access violation" ] ||
  fail "exception stack: class line: $(sed -n 2p "$work/report")"
sed -n $((3 + probe))p "$work/report" | grep -q '  OverflowStack,  line' ||
  fail "exception stack: the routine that overflowed: $(sed -n $((3 + probe))p "$work/report")"
[ "$(tail -n +$((4 + probe)) "$work/report" | grep -c "  OverflowStack,  $recursion_line nested_failure.cpp\$")" -eq $((16 - probe)) ] ||
  fail "exception stack: not $((16 - probe)) frames in the recursion"

# Limits of the walk: in the dice game's profile a standard handle counts as
# a character device, so 9 callers; on a pipe at most 257.
run "dicebox deep" 104 "$fixture" dicebox read 40
[ "$(caller_lines)" -eq 9 ] || fail "dicebox deep: $(caller_lines) caller lines, expected 9"
run "signshow deep" 104 "$fixture" signshow read 300
[ "$(caller_lines)" -eq 257 ] || fail "signshow deep: $(caller_lines) caller lines, expected 257"
run "signshow 40 levels" 104 "$fixture" signshow read 40
[ "$(grep -c '  Descend,  line' "$work/report")" -eq 41 ] ||
  fail "signshow 40 levels: not every level of the recursion in the back-trace"
grep -q '  main,  line' "$work/report" || fail "signshow 40 levels: main missing"
# The exception form records at most 16 calling frames.
run "exception deep" 217 "$fixture" exception read 40
[ "$(($(wc -l <"$work/report") - 4))" -eq 16 ] ||
  fail "exception deep: $(($(wc -l <"$work/report") - 4)) caller lines, expected 16"

# Without debug information every back-trace line is the address alone. The
# program looks nowhere else for it: not even a debuginfod server that the
# environment names (here one on the local disk that has it) is asked.
if [ ${#runner[@]} -eq 0 ]; then
  stripped=$work/stripped
  objcopy --strip-debug "$fixture" "$stripped"
  build_id=$(readelf -n "$stripped" | sed -n 's/.*Build ID: //p')
  mkdir -p "$work/debuginfod/buildid/$build_id"
  cp "$fixture" "$work/debuginfod/buildid/$build_id/debuginfo"
  export DEBUGINFOD_URLS="file://$work/debuginfod" DEBUGINFOD_CACHE_PATH="$work/debuginfod-cache"
else
  stripped=$work/stripped.exe
  x86_64-w64-mingw32-objcopy --strip-debug "$fixture" "$stripped"
  export DEBUGINFOD_CACHE_PATH="$work/debuginfod-cache"
fi
for profile in "dicebox 16" "signshow 8,"; do
  # shellcheck disable=SC2086 # a profile is two words
  set -- $profile
  run "$1 stripped" 104 "$stripped" "$1" read
  [ -e "$DEBUGINFOD_CACHE_PATH" ] && fail "$1 stripped: a debuginfod server was asked"
  : >"$work/none"
  check_report "$1 stripped" "Runtime error 104" "$work/none" "$2"
  [ "$(grep -c '^  \$' "$work/report")" -ge 5 ] || fail "$1 stripped: back-trace lines missing"
done

# libdw is loaded when a report first needs a line, never at start-up; where
# it cannot be loaded, every back-trace line is the address alone, for an I/O
# failure as for a processor fault.
if [ -n "$without_libdw" ]; then
  readelf -d "$fixture" | grep -q 'NEEDED.*libdw' && fail "the program is linked with libdw"
  unset DEBUGINFOD_URLS DEBUGINFOD_CACHE_PATH
  asan_runtime=$(ldd "$fixture" | awk '$1 ~ /^libasan/ { print $3 }')
  export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
  for case in "dicebox 16 read 104" "signshow 8, read 104" "signshow 8, divide 200" "dicebox 16 access 216"; do
    # shellcheck disable=SC2086 # a case is four words
    set -- $case
    preload="${asan_runtime:+$asan_runtime }$without_libdw"
    run "$1 $3 without libdw" "$4" "$fixture" "$1" "$3"
    preload=""
    : >"$work/none"
    check_report "$1 $3 without libdw" "Runtime error $4" "$work/none" "$2"
    [ "$(grep -c '^  \$' "$work/report")" -ge 4 ] || fail "$1 $3 without libdw: back-trace lines missing"
  done
fi

conclude "error report back-traces"
