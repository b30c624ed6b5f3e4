#!/usr/bin/env bash
# The Debian package: built from the build tree, unpacked into a throw-away
# root, its programs run from there and report the lines of their own source.
#   package_test.sh CPACK_CONFIG SOURCE_DIR
set -u
config=$1
source=$2
# shellcheck source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"

cpack -G DEB --config "$config" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { fail "cpack: $(tail -5 "$work/cpack.log")"; conclude package; }
debs=("$work"/package/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "not one package: ${debs[*]}"
deb=${debs[0]}

# The control fields a package manager and a reader need.
for field in Package Version Section Maintainer Description; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "control: no $field"
done
dpkg-deb -f "$deb" Depends | grep -q 'libc6 (>=' || fail "control: Depends not found from the programs"

root=$work/root
dpkg -x "$deb" "$root" || fail "dpkg -x failed"

# Manual pages compressed as Debian wants them: gzip's best ratio, no file
# name, no time stamp, and the page itself inside.
for page in compshow moneyshow signshow dicebox; do
  gz=$root/usr/share/man/man1/$page.1.gz
  [ -f "$gz" ] || { fail "$page.1.gz not installed"; continue; }
  # Bytes 3..8 of the header: flags, time stamp (4 bytes), extra flags (2 = best).
  header=$(od -An -tx1 -j3 -N6 "$gz" | tr -d ' \n')
  [ "$header" = 000000000002 ] || fail "$page.1.gz: header $header, expected gzip -9n"
  gzip -dc "$gz" | cmp -s - "$source/man/$page.1" || fail "$page.1.gz: not the page in man/"
done

# compshow from the unpacked root: its four lines, 56 bytes.
printf ' 1.72840000000000E+0004\r\n 1.7E+0004\r\n17284.00\r\n  17284\r\n' >"$work/expected"
"$root/usr/bin/compshow" </dev/null >"$work/out" || fail "compshow: status not 0"
cmp -s "$work/out" "$work/expected" || fail "compshow: bytes differ: $(od -c "$work/out" | head -5)"

# game_line: the line of the check right after dicebox reads the count.
check_line=$(grep -n -A1 'ReadInteger(Input)' "$source/dicebox/game.cpp" | grep 'IOCheck' |
  sed -E 's/^([0-9]+)-.*/\1/')

# reports_lines NAME DICEBOX: fed "3dice", dicebox ends with 106 and its
# back-trace names the check in dicebox/game.cpp.
reports_lines() {
  printf '3dice\n' | timeout 20 "$2" >/dev/null 2>"$work/raw"
  local status=$?
  [ $status -eq 106 ] || fail "$1: status $status, expected 106"
  tr -d '\r' <"$work/raw" >"$work/report"
  grep -Eq "^  \\\$[0-9A-F]{16} line $check_line of dicebox/game.cpp\$" "$work/report" ||
    fail "$1: no back-trace line for line $check_line of dicebox/game.cpp: $(cat "$work/report")"
}
reports_lines "installed dicebox" "$root/usr/bin/dicebox"

conclude package
