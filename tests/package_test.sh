#!/usr/bin/env bash
# The Debian packages: built from the build tree, unpacked into a throw-away
# root, their programs run from there and report the lines of their own
# source from the debug package; and Debian's own checker finds nothing.
#   package_test.sh build PACKAGE_DIR CPACK_CONFIG   the packages, into PACKAGE_DIR
#   package_test.sh install PACKAGE_DIR SOURCE_DIR   their fields, documents, programs
#   package_test.sh stripped PACKAGE_DIR SOURCE_DIR  the programs stripped, their
#                                                    debug information by build ID
#   package_test.sh lintian PACKAGE_DIR SOURCE_DIR   lintian -I --pedantic on both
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
deb=$(echo "$package_dir"/console-programs_*.deb)
dbgsym=$(echo "$package_dir"/console-programs-dbgsym_*.deb)
for package in "$deb" "$dbgsym"; do
  [ -f "$package" ] || { fail "no package $package"; conclude package; }
done
root=$work/root
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
debug_root=$work/debug-root
dpkg -x "$dbgsym" "$debug_root" || fail "dpkg -x of the debug package failed"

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

# with_debug_package: the debug package's files unpacked beside the programs.
with_debug_package() { cp -a "$debug_root/." "$root/"; }

case "$mode" in
  install)
    # The control fields a package manager and a reader need.
    for package in "$deb" "$dbgsym"; do
      for field in Package Version Section Maintainer Description; do
        [ -n "$(dpkg-deb -f "$package" "$field")" ] || fail "$(basename "$package"): no $field"
      done
    done
    version=$(dpkg-deb -f "$deb" Version)
    dpkg-deb -f "$deb" Depends | grep -q 'libc6 (>=' || fail "control: Depends not found from the programs"
    dpkg-deb -f "$deb" Depends Recommends | grep -q 'libdw1' || fail "control: libdw1 not named"
    expect_eq "debug package's Depends" "console-programs (= $version)" "$(dpkg-deb -f "$dbgsym" Depends)"
    expect_eq "debug package's Section" debug "$(dpkg-deb -f "$dbgsym" Section)"

    # Compressed as Debian wants them: gzip's best ratio, no file name, no
    # time stamp. Bytes 3..8 of the header: flags, time (4 bytes), extra
    # flags (2 = best).
    gzip_9n() { [ "$(od -An -tx1 -j3 -N6 "$1" | tr -d ' \n')" = 000000000002 ]; }
    for page in compshow moneyshow signshow dicebox; do
      gz=$root/usr/share/man/man1/$page.1.gz
      [ -f "$gz" ] || { fail "$page.1.gz not installed"; continue; }
      gzip_9n "$gz" || fail "$page.1.gz: not compressed as gzip -9n"
      gzip -dc "$gz" | cmp -s - "$source_dir/man/$page.1" || fail "$page.1.gz: not the page in man/"
    done

    # Each package's copyright (the licence of LICENSE, word for word) and
    # changelog, whose first entry is the package's version.
    for doc in "$root/usr/share/doc/console-programs" "$debug_root/usr/share/doc/console-programs-dbgsym"; do
      copyright=$doc/copyright
      head -1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
        fail "$copyright: not in the machine-readable format"
      holders=$(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")
      grep -qxF "Copyright: $holders" "$copyright" || fail "$copyright: not \"Copyright: $holders\""
      diff <(sed -n '/^Permission/,$p' "$source_dir/LICENSE") \
        <(sed -n '/^License:/,$p' "$copyright" | sed '1d; s/^ //; s/^\.$//') >"$work/diff" ||
        fail "$copyright: its licence is not LICENSE's: $(head -5 "$work/diff")"
      changelog=$doc/changelog.Debian.gz
      gzip_9n "$changelog" || fail "$changelog: not compressed as gzip -9n"
      gzip -dc "$changelog" | head -1 | grep -qF "console-programs ($version) " ||
        fail "$changelog: its first entry is not $version"
    done

    # compshow from the unpacked root: its four lines, 56 bytes.
    printf ' 1.72840000000000E+0004\r\n 1.7E+0004\r\n17284.00\r\n  17284\r\n' >"$work/expected"
    "$root/usr/bin/compshow" </dev/null >"$work/out" || fail "compshow: status not 0"
    cmp -s "$work/out" "$work/expected" || fail "compshow: bytes differ: $(od -c "$work/out" | head -5)"

    # With the debug package, a report names routines and lines.
    with_debug_package
    reports_lines "installed dicebox" "$root/usr/bin/dicebox"
    "$root/usr/bin/compshow" </dev/null >/dev/full 2>"$work/raw"
    grep -Eq '^  \$[0-9A-F]{8}  main,  line [0-9]+ of compshow\.cpp'$'\r''$' "$work/raw" ||
      fail "installed compshow: no line of its own in the report: $(cat "$work/raw")"
    ;;

  stripped)
    # What dh_strip leaves: no debug information, no symbols, no compiler
    # notes; each program's debug information in the debug package, in the
    # file its build ID names.
    for program in compshow moneyshow signshow dicebox; do
      binary=$root/usr/bin/$program
      sections=$(readelf -S "$binary")
      for section in .debug_info .symtab .comment; do
        grep -qF " $section " <<<"$sections" && fail "$program: still has $section"
      done
      build_id=$(readelf -n "$binary" | sed -n 's/.*Build ID: //p')
      [ -n "$build_id" ] || { fail "$program has no build ID"; continue; }
      debug_file=$debug_root/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
      [ -f "$debug_file" ] || { fail "$program: no $debug_file"; continue; }
      readelf -S "$debug_file" | grep -qF ' .debug_info ' || fail "$program: its debug file has no .debug_info"
    done
    [ "$(find "$debug_root/usr/lib/debug" -type f | wc -l)" -eq 4 ] ||
      fail "the debug package holds other files: $(find "$debug_root/usr/lib/debug" -type f)"

    # Without the debug package a report gives the addresses alone; with it
    # the lines (so they came from there).
    run_3dice "dicebox without its debug package" "$root/usr/bin/dicebox"
    grep -q ' line ' "$work/report" && fail "no debug package, yet lines: $(cat "$work/report")"
    grep -Eq '^  \$[0-9A-F]{16}$' "$work/report" || fail "no debug package, no address lines: $(cat "$work/report")"
    with_debug_package
    reports_lines "dicebox with its debug package" "$root/usr/bin/dicebox"
    ;;

  lintian)
    # Debian's checker, at its most exacting, finds nothing: what it would
    # say and we do not mend is overridden in the packages, with the reason.
    # (It notes, on its standard error, when it runs as root.)
    command -v lintian >/dev/null || { fail "lintian is not installed (scripts/install-deps)"; conclude "package lintian"; }
    lintian -I --pedantic "$deb" "$dbgsym" >"$work/lintian" 2>&1
    status=$?
    grep -vxF 'running with root privileges is not recommended!' "$work/lintian" >"$work/findings"
    [ -s "$work/findings" ] && fail "lintian: $(cat "$work/findings")"
    [ $status -eq 0 ] || fail "lintian ended with $status"
    ;;
esac

conclude "package $mode"
