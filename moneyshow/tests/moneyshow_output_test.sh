#!/usr/bin/env bash
# moneyshow's bytes under several locales, and what happens when they cannot
# be written; compshow's bytes under the same locales, when it is given.
#   moneyshow_output_test.sh LOCALE_DIR MONEYSHOW FAIL_FIRST_STDOUT_WRITE [COMPSHOW]
set -u
export LOCPATH=$1
moneyshow=$2
fail_first_write=$3
compshow=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# locale, then the expected bytes as a printf format
check_locale() {
  LC_ALL=$1 "$moneyshow" </dev/null >"$work/out"
  local status=$?
  [ "$status" -eq 0 ] || fail "$1: status $status"
  printf "$2" >"$work/expected"
  cmp -s "$work/out" "$work/expected" ||
    fail "$1: got $(od -An -c "$work/out" | tr -s ' ')"
}

check_locale en_US.UTF-8 'Value 12.345\rFormatted as money = $12.35\r\n'
check_locale de_DE.UTF-8 'Value 12,345\rFormatted as money = 12,35 \342\202\254\r\n'
check_locale sv_SE.UTF-8 'Value 12,345\rFormatted as money = 12,35 kr\r\n'
check_locale C 'Value 12.345\rFormatted as money = 12\r\n'
check_locale de_CH.UTF-8 'Value 12.345\rFormatted as money = CHF 12.35\r\n'
# LANG alone selects the locale too.
env -u LC_ALL -u LC_MONETARY -u LC_NUMERIC -u LC_TIME LANG=sv_SE.UTF-8 "$moneyshow" </dev/null >"$work/out"
printf 'Value 12,345\rFormatted as money = 12,35 kr\r\n' >"$work/expected"
cmp -s "$work/out" "$work/expected" || fail "LANG: got $(od -An -c "$work/out" | tr -s ' ')"

# Enter ends the wait; what was typed is discarded.
printf 'typed\r\nmore\n' | LC_ALL=C "$moneyshow" >"$work/out"
[ $? -eq 0 ] || fail "typed line: status not 0"

# A full device: nothing can be written, the report neither; status 217.
LC_ALL=en_US.UTF-8 "$moneyshow" </dev/null >/dev/full 2>"$work/stderr"
status=$?
[ "$status" -eq 217 ] || fail "/dev/full: status $status, expected 217"

# Only Output fails: the unhandled-exception report still reaches StdOut.
LC_ALL=en_US.UTF-8 LD_PRELOAD=$fail_first_write "$moneyshow" </dev/null >"$work/out"
status=$?
[ "$status" -eq 217 ] || fail "Output failing: status $status, expected 217"
tr -d '\r' <"$work/out" >"$work/report"
head -1 "$work/report" | grep -Eq '^An unhandled exception occurred at \$[0-9A-F]{8,} :$' ||
  fail "Output failing: first line $(head -1 "$work/report")"
[ "$(sed -n 2p "$work/report")" = "EInOutError : Disk Full" ] ||
  fail "Output failing: second line $(sed -n 2p "$work/report")"
[ -z "$(tail -1 "$work/report")" ] || fail "Output failing: no empty last line"
grep -q 'Formatted as money' "$work/out" && fail "Output failing: the money line arrived"

# compshow reads the same regional settings, and none of them changes it.
if [ -n "$compshow" ]; then
  printf ' 1.72840000000000E+0004\r\n 1.7E+0004\r\n17284.00\r\n  17284\r\n' >"$work/expected"
  for l in en_US.UTF-8 de_DE.UTF-8 sv_SE.UTF-8 fr_FR.UTF-8 ja_JP.UTF-8 nl_NL.UTF-8 \
    de_CH.UTF-8 pt_BR.UTF-8 C; do
    LC_ALL=$l "$compshow" </dev/null >"$work/out"
    status=$?
    [ "$status" -eq 0 ] || fail "compshow $l: status $status"
    cmp -s "$work/out" "$work/expected" || fail "compshow $l: got $(od -An -c "$work/out" | tr -s ' ')"
  done
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "moneyshow output: all checks passed"
