#!/usr/bin/env bash
# Builds the locales the money tests run under into a private folder, for
# LOCPATH to point at. Locales already built there are kept.
#   build_test_locales.sh DIR
set -u
dir=$1
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$dir/logs"

system_locales=(en_US de_DE sv_SE fr_FR ja_JP nl_NL de_CH pt_BR da_DK uk_UA)

build() {  # source output
  [ -f "$dir/$2/LC_MONETARY" ] && return 0
  # Exit status 1 only means warnings; whether the locale works is checked below.
  localedef -i "$1" -f UTF-8 "$dir/$2" >"$dir/logs/$2.log" 2>&1
  [ $? -le 1 ]
}

pids=()
for l in "${system_locales[@]}"; do
  build "$l" "$l.UTF-8" &
  pids+=($!)
done
build "$here/locales/xx_SEP" xx_SEP.UTF-8 &
pids+=($!)
for p in "${pids[@]}"; do wait "$p"; done

status=0
for l in "${system_locales[@]/%/.UTF-8}" xx_SEP.UTF-8; do
  for category in LC_NUMERIC LC_MONETARY LC_TIME; do
    if [ ! -f "$dir/$l/$category" ]; then
      echo "could not build $l ($category missing):"
      cat "$dir/logs/$l.log" 2>/dev/null
      status=1
      break
    fi
  done
done
exit $status
