#!/usr/bin/env bash
# The Debian package: built from the build tree, unpacked into a throw-away
# root, its programs run from there and report the lines of their own source.
#   package_test.sh build PACKAGE_DIR CPACK_CONFIG   the package, into PACKAGE_DIR
#   package_test.sh install PACKAGE_DIR SOURCE_DIR   its fields, pages, programs
#   package_test.sh stripped PACKAGE_DIR SOURCE_DIR  stripped as dh_strip does
set -u
mode=$1
package_dir=$2
# shellcheck source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"

if [ "$mode" = build ]; then
  rm -rf "$package_dir"
  cpack -G DEB --config "$3" -B "$package_dir" >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(tail -5 "$work/cpack.log")"
  conclude "package build"
fi

source_dir=$3
debs=("$package_dir"/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  fail "not one package: ${debs[*]}"
  conclude package
fi
deb=${debs[0]}
root=$work/root
dpkg -x "$deb" "$root" || fail "dpkg -x failed"

# reports_lines NAME DICEBOX: fed "3dice", dicebox ends with 106, and its
# back-trace names the check right after it reads the count.
check_line=$(grep -n -A1 'ReadInteger(Input)' "$source_dir/dicebox/game.cpp" | grep 'IOCheck' |
  sed -E 's/^([0-9]+)-.*/\1/')
game_line="line $check_line of dicebox/game.cpp"
run_3dice() {
  printf '3dice\n' | timeout 20 "$2" >/dev/null 2>"$work/raw"
  local status=$?
  [ $status -eq 106 ] || fail "$1: status $status, expected 106"
  tr -d '\r' <"$work/raw" >"$work/report"
}
reports_lines() {
  run_3dice "$@"
  grep -Eq "^  \\\$[0-9A-F]{16} $game_line\$" "$work/report" ||
    fail "$1: no back-trace line for $game_line: $(cat "$work/report")"
}

case "$mode" in
  install)
    # The control fields a package manager and a reader need.
    for field in Package Version Section Maintainer Description; do
      [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "control: no $field"
    done
    dpkg-deb -f "$deb" Depends | grep -q 'libc6 (>=' || fail "control: Depends not found from the programs"
    dpkg-deb -f "$deb" Depends Recommends | grep -q 'libdw1' || fail "control: libdw1 not named"

    # Manual pages compressed as Debian wants them: gzip's best ratio, no
    # file name, no time stamp, and the page itself inside.
    for page in compshow moneyshow signshow dicebox; do
      gz=$root/usr/share/man/man1/$page.1.gz
      [ -f "$gz" ] || { fail "$page.1.gz not installed"; continue; }
      # Bytes 3..8 of the header: flags, time stamp (4 bytes), extra flags (2 = best).
      header=$(od -An -tx1 -j3 -N6 "$gz" | tr -d ' \n')
      [ "$header" = 000000000002 ] || fail "$page.1.gz: header $header, expected gzip -9n"
      gzip -dc "$gz" | cmp -s - "$source_dir/man/$page.1" || fail "$page.1.gz: not the page in man/"
    done

    # compshow from the unpacked root: its four lines, 56 bytes.
    printf ' 1.72840000000000E+0004\r\n 1.7E+0004\r\n17284.00\r\n  17284\r\n' >"$work/expected"
    "$root/usr/bin/compshow" </dev/null >"$work/out" || fail "compshow: status not 0"
    cmp -s "$work/out" "$work/expected" || fail "compshow: bytes differ: $(od -c "$work/out" | head -5)"

    reports_lines "installed dicebox" "$root/usr/bin/dicebox"
    ;;

  stripped)
    # What dh_strip does to a program: its debug information moves to a file
    # named by its build ID under usr/lib/debug, compressed; the program
    # loses every symbol and keeps a link to that file.
    program=$root/usr/bin/dicebox
    build_id=$(readelf -n "$program" | sed -n 's/.*Build ID: //p')
    [ -n "$build_id" ] || fail "dicebox has no build ID"
    debug_file=$root/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
    mkdir -p "$(dirname "$debug_file")"
    objcopy --only-keep-debug --compress-debug-sections "$program" "$debug_file"
    chmod 0644 "$debug_file"
    strip --remove-section=.comment --remove-section=.note "$program"
    objcopy --add-gnu-debuglink "$debug_file" "$program"
    readelf -S "$program" | grep -q '\.debug_info' && fail "the stripped dicebox still has .debug_info"

    reports_lines "stripped dicebox" "$program"

    # Without its debug file the same report gives the addresses alone, so
    # the lines above came from that file.
    mv "$debug_file" "$work/aside"
    run_3dice "stripped dicebox, no debug file" "$program"
    grep -q ' line ' "$work/report" && fail "no debug file, yet lines: $(cat "$work/report")"
    ;;
esac

conclude "package $mode"
