#!/usr/bin/env bash
# compshow.exe and moneyshow.exe under Wine: their bytes on a file, an
# output that cannot be written, and money text under three locales.
#   plain_output_test.sh WINE_RUN WINE_PREFIX COMPSHOW MONEYSHOW LOCALES_SCRIPT
set -u
wine_run=$1
prefix=$2
compshow=$3
moneyshow=$4
build_locales=$5
source "$(dirname "$0")/../test_lib.sh"
win() { "$wine_run" "$prefix" "$@"; }

expect_status() {  # name expected actual
  [ "$3" -eq "$2" ] || fail "$1: status $3, expected $2"
}

# Four lines, each ended by CR LF, the same 56 bytes as on Linux.
printf ' 1.72840000000000E+0004\r\n 1.7E+0004\r\n17284.00\r\n  17284\r\n' >"$work/expected"
win "$compshow" </dev/null >"$work/out"
expect_status "compshow to a file" 0 $?
cmp -s "$work/out" "$work/expected" || fail "compshow: bytes differ: $(od -c "$work/out" | head -5)"
printf 'typed\nmore\n' | win "$compshow" >"$work/out"
expect_status "compshow from a pipe" 0 $?
cmp -s "$work/out" "$work/expected" || fail "compshow from a pipe: bytes differ"

# Standard output that cannot be written: a full device, and none at all.
# The report can't go there either, so it goes to standard error, and the
# program ends with 217.
#   name | redirection of standard output
unwritable=('full device|>/dev/full' 'closed|>&-')
for entry in "${unwritable[@]}"; do
  IFS='|' read -r name redirection <<<"$entry"
  eval 'win "$compshow" </dev/null '"$redirection"' 2>"$work/err"'
  expect_status "compshow, $name standard output" 217 $?
  tr -d '\r' <"$work/err" >"$work/report"
  grep -Eq '^An unhandled exception occurred at \$[0-9A-F]{8} :$' "$work/report" ||
    fail "$name: no report with an 8-digit address: $(head -3 "$work/report")"
  grep -qx 'EInOutError : Disk Full' "$work/report" || fail "$name: class line: $(cat "$work/report")"
  grep -Eqx '  \$[0-9A-F]{8}  main,  line [0-9]+ of compshow.cpp' "$work/report" ||
    fail "$name: no back-trace line naming compshow.cpp: $(cat "$work/report")"
done
# With standard error closed too, the report has nowhere to go, and the
# program still ends with 217, not as a success.
win "$moneyshow" </dev/null >&- 2>&-
expect_status "moneyshow, standard output and error closed" 217 $?
# A closed standard input is an invalid handle: the wait for Enter fails.
win "$compshow" <&- >"$work/out" 2>"$work/err"
expect_status "compshow, standard input closed" 217 $?
tr -d '\r' <"$work/out" | grep -qx 'EInOutError : Invalid file handle' ||
  fail "standard input closed: $(tr -d '\r' <"$work/out" | tail -n +5 | head -3)"

# Money text under the user's locale, in the bytes of the locale's ANSI code
# page (Windows-1252 for the European ones: the euro sign is byte 0x80; 932
# for Japanese, whose yen sign is two bytes and whose money has no decimals).
bash "$build_locales" "$work/locales" >/dev/null || fail "locales could not be built"
#   LANG | expected bytes
money_cases=(
  'C|Value 12.345\rFormatted as money = $12.35\r\n'
  'en_US.UTF-8|Value 12.345\rFormatted as money = $12.35\r\n'
  'de_DE.UTF-8|Value 12,345\rFormatted as money = 12,35 \x80\r\n'
  'sv_SE.UTF-8|Value 12,345\rFormatted as money = 12,35 kr\r\n'
  'nl_NL.UTF-8|Value 12,345\rFormatted as money = \x80 12,35\r\n'
  'ja_JP.UTF-8|Value 12.345\rFormatted as money = \x81\x8f12\r\n'
)
for entry in "${money_cases[@]}"; do
  IFS='|' read -r lang expected <<<"$entry"
  bash "$(dirname "$0")/locale_run.sh" "$lang" "$work/locales" "$wine_run" "$prefix" "$moneyshow" \
    </dev/null >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 0 ] || fail "moneyshow under $lang: status $status: $(cat "$work/err")"
  printf "$expected" >"$work/expected"
  cmp -s "$work/out" "$work/expected" || fail "moneyshow under $lang: $(od -c "$work/out" | head -4)"
done

conclude "Windows plain output"
