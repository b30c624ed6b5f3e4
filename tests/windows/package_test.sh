#!/usr/bin/env bash
# The Windows release archive, made from this build and unpacked into an
# empty folder: the four programs with their PDBs, the manual pages, the
# README and the licence; compshow.exe writes its 56 bytes from there, and
# dicebox.exe's report names its own lines from the PDB beside it.
#   package_test.sh WINE_RUN WINE_PREFIX CPACK_CONFIG VERSION SOURCE_DIR
set -u
wine_run=$1
prefix=$2
config=$3
version=$4
source_dir=$5
source "$(dirname "$0")/../test_lib.sh"
win() { timeout 120 "$wine_run" "$prefix" "$@"; }

name=console-programs-$version-windows
cpack --config "$config" -B "$work/made" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(tail -5 "$work/cpack.log")"
archive=$work/made/$name.zip
[ -f "$archive" ] || fail "no $name.zip: $(ls "$work/made")"

mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$archive") || fail "the archive does not unpack"
(cd "$work/unpacked" && find . -type f | sort) >"$work/files"
printf '%s\n' ./"$name"/{LICENSE,README.md} ./"$name"/manuals/{compshow,dicebox,moneyshow,signshow}.html \
  ./"$name"/{compshow,dicebox,moneyshow,signshow}.{exe,pdb} | sort >"$work/expected"
diff -u "$work/expected" "$work/files" >"$work/diff" || fail "the archive's files:
$(cat "$work/diff")"
release=$work/unpacked/$name
for page in "$release"/manuals/*.html; do
  grep -q '</html>' "$page" || fail "${page##*/}: no HTML page"
done

printf ' 1.72840000000000E+0004\r\n 1.7E+0004\r\n17284.00\r\n  17284\r\n' >"$work/bytes"
win "$release/compshow.exe" </dev/null >"$work/out"
expect_eq "compshow.exe: status" 0 "$?"
cmp -s "$work/bytes" "$work/out" || fail "compshow.exe: its bytes: $(od -c "$work/out" | head -5)"

printf '3dice\n' | win "$release/dicebox.exe" >/dev/null 2>"$work/raw"
expect_eq "dicebox.exe: status" 106 "$?"
check_count_report "$work/raw" "$source_dir" 'dicebox/(game|dicebox).cpp'
conclude "Windows release archive"
