#!/usr/bin/env bash
# The run-time's own files (the program read for its line information, the
# debug file, the stack's map, the libraries loaded for a report, locale and
# character set files, the terminal's description) never take a standard
# descriptor: with standard input, output or error closed, a later write
# meant for the closed channel must not reach one of them. Each program runs
# under strace with one of the three closed; every descriptor that an open
# or dup made from the program's code returns is checked. Only a stand-in
# opened with O_PATH (which reads and writes nothing, as a closed descriptor)
# may take a standard number, and only until the run-time closes it again.
#   own_descriptors_test.sh COMPSHOW MONEYSHOW SIGNSHOW DICEBOX
# With $TEST_LOCPATH set, a single-byte locale built there is used as well.
set -u
compshow=$1
moneyshow=$2
signshow=$3
dicebox=$4
# shellcheck source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"

command -v strace >/dev/null || {
  echo "FAIL: strace is not installed (scripts/install-deps installs it)"
  exit 1
}

# LeakSanitizer cannot work under ptrace; in a sanitizer build the leak
# checks are the other tests' business.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

traced_calls=execve,open,openat,openat2,creat,close,dup,dup2,dup3,fcntl

# check_trace NAME PROGRAM TRACE-FILES...: the rules above, on strace -k's
# records, a call line followed by its stack. A call counts as the program's
# when the program's own code is on its stack, and as the sanitizers' (not
# the run-time's) when their code is.
check_trace() {
  local name=$1 program
  program=$(readlink -f "$2")
  shift 2
  awk -v program="$program" -v name="$name" '
    function finish(   fd, kind) {
      if (call == "" || !mine || theirs) return
      fd = result + 0
      if (call ~ /^(open|openat|openat2|creat)$/ && result ~ /^[0-9]+$/) {
        if (fd <= 2 && line ~ /O_PATH/) { standin[fd] = line; return }
        if (fd <= 2) print name ": " line " takes a standard descriptor, from " where
        kept[fd] = line ~ /O_CLOEXEC/ ? "" : line
      } else if (call ~ /^(dup|dup2|dup3)$/ || (call == "fcntl" && line ~ /F_DUPFD/)) {
        if (result !~ /^[0-9]+$/) return
        if (fd <= 2) print name ": " line " makes a standard descriptor, from " where
        kept[fd] = line ~ /O_CLOEXEC|F_DUPFD_CLOEXEC/ ? "" : line
      } else if (call == "close" && result == "0") {
        fd = substr(line, 7) + 0
        delete standin[fd]
        delete kept[fd]
      }
    }
    /^ > / {
      if (index($0, "> " program "(")) { mine = 1; if (where == "") where = $0 }
      if ($0 ~ /__sanitizer|__asan|__lsan/) theirs = 1
      next
    }
    {
      finish()
      call = ""; mine = 0; theirs = 0; where = ""; line = $0
      if (match($0, /^[a-z0-9_]+\(/) == 0 || match($0, / = -?[0-9]+/) == 0) next
      call = substr($0, 1, index($0, "(") - 1)
      result = substr($0, RSTART + 3, RLENGTH - 3)
    }
    END {
      finish()
      for (fd in standin) print name ": the stand-in on " fd " stays open: " standin[fd]
      for (fd in kept) if (kept[fd] != "") print name ": kept without close-on-exec: " kept[fd]
    }' "$@"
}

# traced NAME EXPECTED-STATUS CLOSED INPUT PROGRAM [VAR=VALUE...]: runs the
# program under strace with descriptor CLOSED closed, INPUT on standard input
# otherwise, standard output and error on files; the status and the trace
# are checked. The descriptor is closed by the shell that becomes the
# program, so strace's own files stay where they are.
traced() {
  local name=$1 expected=$2 closed=$3 input=$4 program=$5
  shift 5
  rm -rf "$work/trace" && mkdir "$work/trace"
  printf '%b' "$input" >"$work/input"
  strace -ff -k -qq -o "$work/trace/t" -e trace=$traced_calls -- \
    env "$@" sh -c 'exec "$0" '"$closed"'>&-' "$program" <"$work/input" >"$work/out" 2>"$work/err"
  expect_eq "$name: status" "$expected" $?
  local findings
  findings=$(check_trace "$name" "$program" "$work"/trace/t.*)
  [ -z "$findings" ] || fail "$findings"
  # A run that never became the program would show nothing at all.
  grep -q "^execve(\"$program\"" "$work"/trace/t.* || fail "$name: the program never ran under strace"
}

# The usual statuses, each standard descriptor closed in turn; each case
# that fails writes a report whose back-trace reads the line information.
#   name | status | closed | input | program | environment
cases=(
  "compshow, input closed|217|0||$compshow|LC_ALL=C.UTF-8"
  "compshow, output closed|217|1|\n|$compshow|LC_ALL=C.UTF-8"
  "compshow, error closed|0|2|\n|$compshow|LC_ALL=C.UTF-8"
  "moneyshow, input closed|217|0||$moneyshow|LC_ALL=C.UTF-8"
  "moneyshow, output closed|217|1|\n|$moneyshow|LC_ALL=C.UTF-8"
  "moneyshow, error closed|0|2|\n|$moneyshow|LC_ALL=C.UTF-8"
  "signshow, input closed|0|0||$signshow|LC_ALL=C.UTF-8"
  "signshow, output closed|0|1|\n|$signshow|LC_ALL=C.UTF-8"
  "signshow, error closed|0|2|\n|$signshow|LC_ALL=C.UTF-8"
  "dicebox, input closed|0|0||$dicebox|LC_ALL=C.UTF-8"
  "dicebox, output closed, error 106|106|1|3dice\n|$dicebox|LC_ALL=C.UTF-8"
  "dicebox, error closed, error 106|106|2|3dice\n|$dicebox|LC_ALL=C.UTF-8"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name status closed input program environment <<<"$entry"
  test_mode=$name
  # shellcheck disable=SC2086 # the environment is words
  traced "$name" "$status" "$closed" "$input" "$program" $environment
done

# Standard error closed, and the report on standard output cannot be written
# either: the back-trace is still built, its files above 2.
test_mode="compshow, error closed, output full"
rm -rf "$work/trace" && mkdir "$work/trace"
strace -ff -k -qq -o "$work/trace/t" -e trace=$traced_calls -- \
  sh -c 'exec "$0" 2>&-' "$compshow" </dev/null >/dev/full
expect_eq "status" 217 $?
findings=$(check_trace "$test_mode" "$compshow" "$work"/trace/t.*)
[ -z "$findings" ] || fail "$findings"
grep -q '/proc/self/exe' "$work"/trace/t.* || fail "the line information was never read"

# A stripped program reads its separate debug file, found by its build ID
# beside its install prefix: that file too stays above 2.
test_mode="stripped compshow, error closed, output full"
prefix=$work/prefix
mkdir -p "$prefix/bin"
build_id=$(readelf -n "$compshow" | sed -n 's/.*Build ID: //p')
mkdir -p "$prefix/lib/debug/.build-id/${build_id:0:2}"
objcopy --only-keep-debug "$compshow" "$prefix/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug"
objcopy --strip-debug "$compshow" "$prefix/bin/compshow"
rm -rf "$work/trace" && mkdir "$work/trace"
strace -ff -k -qq -o "$work/trace/t" -e trace=$traced_calls -- \
  sh -c 'exec "$0" 2>&-' "$prefix/bin/compshow" </dev/null >/dev/full
expect_eq "status" 217 $?
findings=$(check_trace "$test_mode" "$prefix/bin/compshow" "$work"/trace/t.*)
[ -z "$findings" ] || fail "$findings"
grep -q "^openat(.*${build_id:2}\.debug\", .*) = [0-9]" "$work"/trace/t.* ||
  fail "the debug file was never opened"

# On a terminal (tmux): the terminal's description and its character set are
# read, and under a single-byte locale the conversion of typed keys; each
# with standard input or error closed.
use_tmux "rtl-descriptors"
# on_terminal NAME EXPECTED-STATUS CLOSED SHOWN KEYS PROGRAM [VAR=VALUE...]:
# once the program shows SHOWN, KEYS and Enter are typed (nothing when its
# input is closed: it ends at once).
on_terminal() {
  local name=$1 expected=$2 closed=$3 shown=$4 keys=$5 program=$6
  shift 6
  test_mode=$name
  fresh_tmux
  rm -rf "$work/trace" "$work/status" "$work/started" && mkdir "$work/trace"
  cat >"$work/run" <<EOF
: >"$work/started"
strace -ff -k -qq -o "$work/trace/t" -e trace=$traced_calls -- \\
  env $* sh -c 'exec "\$0" $closed>&-' "$program"
echo \$? >"$work/status.part"
mv "$work/status.part" "$work/status"
exec sleep 600
EOF
  tm new-session -d -x 80 -y 25 "bash $work/run"
  wait_until "the program to start" test -e "$work/started" || return
  if [ "$closed" != 0 ]; then
    wait_until "the program's screen" shows "$shown" || return
    tm send-keys -l "$keys"
    tm send-keys Enter
  fi
  wait_until "the program to end" test -f "$work/status" || return
  expect_eq "status" "$expected" "$(cat "$work/status")"
  local findings
  findings=$(check_trace "$name" "$program" "$work"/trace/t.*)
  [ -z "$findings" ] || fail "$findings"
}
wait_seconds=30 # strace slows the start
sign="Ten Million Flies"
on_terminal "signshow on a terminal, input closed" 0 0 "" "" "$signshow" LC_ALL=C.UTF-8
on_terminal "signshow on a terminal, error closed" 0 2 "$sign" typed "$signshow" LC_ALL=C.UTF-8
on_terminal "dicebox on a terminal, error closed, error 106" 106 2 "How many dice" 3dice \
  "$dicebox" LC_ALL=C.UTF-8
if [ -n "${TEST_LOCPATH:-}" ]; then
  on_terminal "signshow on a single-byte terminal, error closed" 0 2 "$sign" typed "$signshow" \
    LOCPATH="$TEST_LOCPATH" LC_ALL=fr_FR.ISO-8859-15
  on_terminal "signshow on a multi-byte terminal, input closed" 0 0 "" "" "$signshow" \
    LOCPATH="$TEST_LOCPATH" LC_ALL=de_CH.EUC-JP
  on_terminal "signshow on a multi-byte terminal, error closed" 0 2 "$sign" typed "$signshow" \
    LOCPATH="$TEST_LOCPATH" LC_ALL=de_CH.EUC-JP
fi
test_mode=

conclude "own descriptors"
