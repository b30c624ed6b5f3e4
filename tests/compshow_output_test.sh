#!/usr/bin/env bash
# compshow's bytes on a file, and what happens when they cannot be written.
#   compshow_output_test.sh COMPSHOW OUTPUT_FAILURE_FIXTURE
set -u
compshow=$1
fixture=$2
# shellcheck source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"

expect_status() {  # name expected actual
  [ "$3" -eq "$2" ] || fail "$1: status $3, expected $2"
}

# Four lines, each ended by CR LF, and nothing else.
"$compshow" </dev/null >"$work/out"
expect_status "file" 0 $?
printf ' 1.72840000000000E+0004\r\n 1.7E+0004\r\n17284.00\r\n  17284\r\n' >"$work/expected"
cmp -s "$work/out" "$work/expected" || fail "file: bytes differ: $(od -c "$work/out" | head -5)"
[ "$(wc -c <"$work/out")" -eq 56 ] || fail "file: not 56 bytes"

# The wait for Enter takes one line and leaves the rest.
printf 'typed\nmore\n' | "$compshow" >"$work/out"
expect_status "pipe" 0 $?
cmp -s "$work/out" "$work/expected" || fail "pipe: bytes differ"

# A full device: nothing arrives, the failure is reported, status 217.
"$compshow" </dev/null >/dev/full 2>"$work/err"
expect_status "full device" 217 $?
grep -q '^EInOutError : Disk Full' "$work/err" || fail "full device: no report on stderr: $(cat "$work/err")"

# Standard handles that are closed: the failure is reported on standard
# output, or on standard error when standard output cannot take it, and the
# program ends with 217. On standard output the four lines come first.
#   name | how to run it | where the report goes | its class line
closed_cases=(
  'closed output|"$compshow" </dev/null >&- 2>"$work/err"|err|EInOutError : Disk Full'
  'closed input|"$compshow" <&- >"$work/out" 2>"$work/err"|out|EInOutError : Invalid file handle'
  'closed input and output|"$compshow" <&- >&- 2>"$work/err"|err|EInOutError : Invalid file handle'
)
for entry in "${closed_cases[@]}"; do
  IFS='|' read -r name command report class <<<"$entry"
  rm -f "$work/out" "$work/err"
  eval "$command"
  expect_status "$name" 217 $?
  grep -q "^$class"$'\r''$' "$work/$report" || fail "$name: no report in $report: $(cat "$work/$report")"
  grep -Eq '^An unhandled exception occurred at \$[0-9A-F]{8} :'$'\r''$' "$work/$report" ||
    fail "$name: no 8-digit address in the report: $(grep -a unhandled "$work/$report")"
  if [ "$report" = out ] && ! head -c 56 "$work/out" | cmp -s - "$work/expected"; then
    fail "$name: the four lines do not come before the report: $(head -1 "$work/out")"
  fi
done
# A pipe whose reader has gone: the reader closes its end before compshow
# ends its wait.
rm -f "$work/closed"
{ until [ -e "$work/closed" ]; do sleep 0.02; done; } |
  "$compshow" 2>"$work/err" |
  { exec 0<&-; : >"$work/closed"; }
expect_status "closed pipe" 217 "${PIPESTATUS[1]}"
grep -q '^EInOutError : Disk Full' "$work/err" || fail "closed pipe: no report: $(cat "$work/err")"

# Output alone on a full device: the report goes to standard output.
"$fixture" exception full-output </dev/null >"$work/out" 2>"$work/err"
expect_status "Output fails" 217 $?
head -1 "$work/out" | grep -Eq '^An unhandled exception occurred at \$[0-9A-F]{8,} :'$'\r''$' ||
  fail "Output fails: first line: $(head -1 "$work/out" | od -c | head -2)"
sed -n 2p "$work/out" | grep -q '^EInOutError : Disk Full'$'\r''$' ||
  fail "Output fails: second line: $(sed -n 2p "$work/out")"
[ -s "$work/err" ] && fail "Output fails: unexpected stderr: $(cat "$work/err")"

# A file-size limit: the output waits in the buffer until the exit sequence,
# whose write-out then fails. That must not end as a success. Standard error
# is a pipe here: a file would be under the limit too.
limited() {  # runs "$@" with a file-size limit of 0; prints stderr, then the status
  (
    ulimit -f 0
    "$@" </dev/null >"$work/limited"
    echo "status $?"
  ) 2>&1
}
report=$(limited "$compshow")
grep -q '^status 217$' <<<"$report" || fail "size limit, exception form: $report"
grep -q '^EInOutError : Disk Full' <<<"$report" || fail "size limit: no report: $report"

report=$(limited "$fixture" runerror)
grep -q '^status 101$' <<<"$report" || fail "size limit, run-time error: $report"
grep -Eq '^Runtime error 101 at \$[0-9A-F]{8,}' <<<"$report" || fail "size limit: no run-time error: $report"

# A fault signal sent from outside is no fault of the program: it ends as
# that signal, with no report. It is sent once compshow waits for its line,
# its handlers long in place.
mkfifo "$work/never"
sleep 600 >"$work/never" 2>/dev/null &
writer=$!
cleanup_extra="kill $writer 2>/dev/null"
"$compshow" <"$work/never" >"$work/out" 2>"$work/err" &
victim=$!
waiting() {
  [ "$(readlink "/proc/$victim/exe")" = "$(readlink -f "$compshow")" ] &&
    [ "$(awk '{print $3}' "/proc/$victim/stat")" = S ]
}
for _ in $(seq 200); do waiting && break; sleep 0.05; done
waiting || fail "kill -SEGV: compshow never waited for its line"
kill -SEGV $victim
wait $victim
expect_status "kill -SEGV" 139 $?
grep -q 'Runtime error\|exception' "$work/out" "$work/err" && fail "kill -SEGV: reported as a fault"
kill $writer 2>/dev/null

conclude "compshow output"
