#!/usr/bin/env bash
# moneyshow's bytes under several locales, and what happens when they cannot
# be written; compshow's bytes under the same locales, when it is given.
#   moneyshow_output_test.sh LOCALE_DIR MONEYSHOW FAIL_FIRST_STDOUT_WRITE [COMPSHOW]
set -u
export LOCPATH=$1
moneyshow=$2
fail_first_write=$3
compshow=${4:-}
# shellcheck source=../../tests/test_lib.sh
source "$(dirname "$0")/../../tests/test_lib.sh"

# The run's name, the expected bytes as a printf format, then the locale
# variables of the run; none of the user's own is left.
check_env() {
  local name=$1 expected=$2
  shift 2
  env -u LC_ALL -u LC_CTYPE -u LC_MONETARY -u LC_NUMERIC -u LC_TIME -u LANG "$@" "$moneyshow" </dev/null >"$work/out"
  local status=$?
  [ "$status" -eq 0 ] || fail "$name: status $status"
  printf "$expected" >"$work/expected"
  cmp -s "$work/out" "$work/expected" ||
    fail "$name: got $(od -An -c "$work/out" | tr -s ' ')"
}

check_locale() {  # locale, expected bytes
  check_env "$1" "$2" LC_ALL="$1"
}

c_text='Value 12.345\rFormatted as money = 12\r\n'
check_locale en_US.UTF-8 'Value 12.345\rFormatted as money = $12.35\r\n'
check_locale de_DE.UTF-8 'Value 12,345\rFormatted as money = 12,35 \342\202\254\r\n'
check_locale sv_SE.UTF-8 'Value 12,345\rFormatted as money = 12,35 kr\r\n'
check_locale C "$c_text"
check_locale de_CH.UTF-8 'Value 12.345\rFormatted as money = CHF 12.35\r\n'
check_locale ja_JP.UTF-8 'Value 12.345\rFormatted as money = \357\277\24512\r\n'
check_locale el_GR.UTF-8 'Value 12,345\rFormatted as money = 12,35\342\202\254\r\n'
# A locale in an older character set: its texts pass on in its own bytes.
check_locale ru_RU.KOI8-R 'Value 12,345\rFormatted as money = 12,35 \322\325\302\r\n'
# Separators no single byte shows and a symbol with a control character in
# it: each takes its fallback.
check_locale xx_SEP.UTF-8 'Value 12.345\rFormatted as money = 12.35\r\n'

# Each category as the environment selects it.
check_env LANG 'Value 12,345\rFormatted as money = 12,35 kr\r\n' LANG=sv_SE.UTF-8
check_env "money and numbers apart" 'Value 12.345\rFormatted as money = 12.35 \342\202\254\r\n' \
  LC_MONETARY=de_DE.UTF-8 LC_NUMERIC=en_US.UTF-8 LANG=sv_SE.UTF-8
# Texts pass on in the character set the terminal shows (the character
# type's); what that set cannot write takes its fallback.
check_env "KOI8-R money, UTF-8 terminal" 'Value 12,345\rFormatted as money = 12,35 \321\200\321\203\320\261\r\n' \
  LC_MONETARY=ru_RU.KOI8-R LANG=sv_SE.UTF-8
check_env "KOI8-R money, no locale chosen" 'Value 12.345\rFormatted as money = 12.35 \321\200\321\203\320\261\r\n' \
  LC_MONETARY=ru_RU.KOI8-R LC_NUMERIC=C
check_env "UTF-8 money, Latin-9 terminal" 'Value 12.345\rFormatted as money = 12.35 \244\r\n' \
  LC_MONETARY=de_DE.UTF-8 LC_CTYPE=fr_FR.ISO-8859-15 LANG=en_US.UTF-8
check_env "a symbol Latin-9 cannot write" 'Value 12.345\rFormatted as money = 12.35\r\n' \
  LC_MONETARY=uk_UA.UTF-8 LC_CTYPE=fr_FR.ISO-8859-15 LANG=en_US.UTF-8
check_env "Latin-9 money, UTF-8 terminal" 'Value 12,345\rFormatted as money = 12,35 \342\202\254\r\n' \
  LC_MONETARY=fr_FR.ISO-8859-15 LC_NUMERIC=fr_FR.ISO-8859-15 LANG=en_US.UTF-8
# Symbols that would steer or spoof the terminal take their fallback: bytes
# that the C character type cannot show (GB18030's, with 9B, CSI, among
# them), and a right-to-left override that would show the amount reversed.
check_env "GB18030 money, C terminal" 'Value 12.345\rFormatted as money = 12.35\r\n' \
  LANG=C LC_MONETARY=xx_CSI.GB18030
check_env "GB18030 money, POSIX terminal" 'Value 12.345\rFormatted as money = 12.35\r\n' \
  LC_CTYPE=POSIX LC_MONETARY=xx_CSI.GB18030 LANG=en_US.UTF-8
check_env "GB18030 money, terminal type not installed" 'Value 12.345\rFormatted as money = 12.35\r\n' \
  LC_CTYPE=xx_NONE LC_MONETARY=xx_CSI.GB18030
check_locale xx_BIDI.UTF-8 'Value 12.345\rFormatted as money = 12.35\r\n'
# A number without a decimal point, as a forced locale build allows, has
# the fallback one rather than the character 0.
check_locale xx_NODOT.UTF-8 'Value 12.345\rFormatted as money = $12.35\r\n'

# Locales that cannot be had answer as C does.
check_env "not installed" "$c_text" LC_ALL=xx_NONE.UTF-8
check_env "garbage" "$c_text" LC_ALL=$'\x1b[2J/../..//%s%n' LANG=de_DE.UTF-8
check_env "long name" "$c_text" LC_ALL="$(printf 'x%.0s' {1..100000})"
check_env "empty LOCPATH" "$c_text" LOCPATH="$work" LC_ALL=de_DE.UTF-8

# Enter ends the wait; what was typed is discarded.
printf 'typed\r\nmore\n' | LC_ALL=C "$moneyshow" >"$work/out" || fail "typed line: status not 0"

# A full device: nothing can be written, the report neither; status 217.
LC_ALL=en_US.UTF-8 "$moneyshow" </dev/null >/dev/full 2>"$work/stderr"
status=$?
[ "$status" -eq 217 ] || fail "/dev/full: status $status, expected 217"

# Only Output fails: the unhandled-exception report still reaches StdOut.
# A program built with AddressSanitizer needs its runtime loaded first.
asan_runtime=$(ldd "$moneyshow" | awk '$1 ~ /^libasan/ { print $3 }')
LC_ALL=en_US.UTF-8 LD_PRELOAD="${asan_runtime:+$asan_runtime }$fail_first_write" "$moneyshow" \
  </dev/null >"$work/out"
status=$?
[ "$status" -eq 217 ] || fail "Output failing: status $status, expected 217"
tr -d '\r' <"$work/out" >"$work/report"
head -1 "$work/report" | grep -Eq '^An unhandled exception occurred at \$[0-9A-F]{8} :$' ||
  fail "Output failing: first line $(head -1 "$work/report")"
[ "$(sed -n 2p "$work/report")" = "EInOutError : Disk Full" ] ||
  fail "Output failing: second line $(sed -n 2p "$work/report")"
[ -z "$(tail -1 "$work/report")" ] || fail "Output failing: no empty last line"
grep -q 'Formatted as money' "$work/out" && fail "Output failing: the money line arrived"

# Memory that runs out, under an address-space limit: at each limit from
# those the loader refuses (127, before any of the program runs) up to those
# moneyshow runs in (its line, in the locale's settings or in the C ones
# where the locale could not be loaded too), it either runs or stops with the
# run-time's out-of-memory report and 217; never otherwise. A sanitizer
# build reserves more address space than any such limit leaves.
if [ -z "$asan_runtime" ]; then
  printf 'Value 12.345\rFormatted as money = $12.35\r\n' >"$work/en_us"
  printf "$c_text" >"$work/c"
  reports=0
  runs=0
  loader_runs=
  for kib in $(seq 1000 20 40000); do
    (
      ulimit -v "$kib"
      LC_ALL=en_US.UTF-8 "$moneyshow" </dev/null >"$work/out" 2>"$work/err"
    )
    status=$?
    # Under the very smallest limits the loader itself dies of a signal.
    [ -z "$loader_runs" ] && [ "$status" -gt 128 ] && continue
    loader_runs=1
    case $status in
      127) [ -s "$work/out" ] && fail "$kib KiB: the loader's refusal wrote output" ;;
      0)
        cmp -s "$work/out" "$work/en_us" || cmp -s "$work/out" "$work/c" ||
          fail "$kib KiB: got $(od -An -c "$work/out" | tr -s ' ')"
        runs=$((runs + 1))
        [ "$runs" -lt 10 ] || break
        ;;
      217)
        reports=$((reports + 1))
        tr -d '\r' <"$work/out" >"$work/report"
        head -1 "$work/report" | grep -Eq '^An unhandled exception occurred at \$[0-9A-F]{8} :$' ||
          fail "$kib KiB: first line $(head -1 "$work/report")"
        expect_eq "$kib KiB: second line" "EOutOfMemory : Out of memory" "$(sed -n 2p "$work/report")"
        sed -n 3p "$work/report" | grep -Eq '^  \$[0-9A-F]{8}' ||
          fail "$kib KiB: no back-trace line: $(sed -n 3p "$work/report")"
        # The stack is walked without memory too: the callers follow.
        sed -n 4p "$work/report" | grep -Eq '^  \$[0-9A-F]{8}' ||
          fail "$kib KiB: no caller line: $(sed -n 4p "$work/report")"
        [ -z "$(tail -1 "$work/report")" ] || fail "$kib KiB: no empty last line"
        ;;
      *) fail "$kib KiB: status $status: $(head -c 300 "$work/err")" ;;
    esac
  done
  [ "$reports" -gt 0 ] || fail "no limit ran moneyshow out of memory"
  [ "$runs" -gt 0 ] || fail "no limit let moneyshow run"
fi

# compshow reads the same regional settings, and none of them changes it.
if [ -n "$compshow" ]; then
  printf ' 1.72840000000000E+0004\r\n 1.7E+0004\r\n17284.00\r\n  17284\r\n' >"$work/expected"
  for l in en_US.UTF-8 de_DE.UTF-8 sv_SE.UTF-8 fr_FR.UTF-8 ja_JP.UTF-8 nl_NL.UTF-8 \
    de_CH.UTF-8 pt_BR.UTF-8 ru_RU.KOI8-R de_CH.EUC-JP xx_SEP.UTF-8 xx_NONE.UTF-8 C; do
    LC_ALL=$l "$compshow" </dev/null >"$work/out"
    status=$?
    [ "$status" -eq 0 ] || fail "compshow $l: status $status"
    cmp -s "$work/out" "$work/expected" || fail "compshow $l: got $(od -An -c "$work/out" | tr -s ' ')"
  done
fi

conclude "moneyshow output"
