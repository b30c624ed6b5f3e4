#!/usr/bin/env bash
# The README's pictures are the programs' screens as they are now: the
# picture script, run again, gives the committed pictures, dice faces apart;
# and every picture shows, cell by cell, the screen it was taken from.
#   pictures_test.sh SOURCE_DIR PROGRAM_DIR
set -u
source_dir=$1
programs=$2
# shellcheck source=test_lib.sh
source "$(dirname "$0")/test_lib.sh"

committed=$source_dir/docs/pictures
bash "$source_dir/scripts/pictures" "$programs" "$work" >"$work/log" 2>&1 ||
  { fail "the script failed: $(cat "$work/log")"; conclude pictures; }

for file in signshow.txt signshow.svg; do
  cmp -s "$committed/$file" "$work/$file" ||
    fail "$file differs from docs/pictures (run scripts/pictures): $(diff "$committed/$file" "$work/$file" | head -5)"
done
# The pips inside the dice frames are the only cells a run may change.
no_pips() { sed -E '/^ *(║[o ]{5}║ *)+$/ s/o/ /g' "$1"; }
diff <(no_pips "$committed/dicebox.txt") <(no_pips "$work/dicebox.txt") >"$work/diff" ||
  fail "dicebox.txt differs from docs/pictures beyond the dice (run scripts/pictures): $(head -5 "$work/diff")"
grep -E '^ *(║[o ]{5}║ *)+$' "$work/dicebox.txt" | grep -q o || fail "dicebox.txt shows no dice"

# Each picture, read as a browser reads it (an XML parser, each text at its
# cells), shows the pane it was taken from row by row: the fresh pictures
# against the panes just taken, the committed ones against theirs.
for picture in "$work"/*.svg "$committed"/*.svg; do
  LC_ALL=C.UTF-8 python3 "$(dirname "$0")/svg_screen.py" "$picture" 80 24 >"$work/shown" 2>&1 ||
    { fail "$(cat "$work/shown")"; continue; }
  diff "${picture%.svg}.txt" "$work/shown" >"$work/diff" ||
    fail "${picture#"$source_dir"/} does not show its pane (< pane, > picture): $(head -6 "$work/diff")"
done

conclude pictures
