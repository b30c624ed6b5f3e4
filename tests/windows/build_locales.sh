#!/usr/bin/env bash
# Builds the locales the Windows tests name through LANG into a folder, for
# LOCPATH to point at: Wine takes the user's locale from them.
#   build_locales.sh DIR
set -u
dir=$1
mkdir -p "$dir"
status=0
for l in en_US de_DE sv_SE nl_NL ja_JP; do
  [ -f "$dir/$l.UTF-8/LC_MONETARY" ] && continue
  # Status 1 only means warnings; whether the locale was made is checked.
  localedef -i "$l" -f UTF-8 "$dir/$l.UTF-8" >/dev/null 2>&1
  [ -f "$dir/$l.UTF-8/LC_MONETARY" ] || { echo "could not build $l.UTF-8"; status=1; }
done
exit $status
