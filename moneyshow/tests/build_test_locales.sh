#!/usr/bin/env bash
# Builds the locales the money tests run under into a private folder, for
# LOCPATH to point at. Locales built there since their source last changed
# are kept.
#   build_test_locales.sh DIR
set -u
dir=$1
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$dir/logs"

system_locales=(en_US de_DE sv_SE fr_FR ja_JP nl_NL de_CH pt_BR da_DK uk_UA
  en_HK el_GR vi_VN nn_NO ar_AE fr_CA fi_FI fa_IR)
# Locales in older character sets, one byte a character and several.
legacy_locales=(ru_RU.KOI8-R de_CH.EUC-JP fr_FR.ISO-8859-15)

build() {  # source charset output [localedef options]
  local source=$1
  [ -f "$source" ] || source=/usr/share/i18n/locales/$1
  [ -f "$dir/$3/LC_MONETARY" ] && [ ! "$source" -nt "$dir/$3/LC_MONETARY" ] && return 0
  # Exit status 1 only means warnings; whether the locale works is checked below.
  localedef "${@:4}" -i "$1" -f "$2" "$dir/$3" >"$dir/logs/$3.log" 2>&1
  [ $? -le 1 ]
}

pids=()
for l in "${system_locales[@]}"; do
  build "$l" UTF-8 "$l.UTF-8" &
  pids+=($!)
done
for l in "${legacy_locales[@]}"; do
  build "${l%.*}" "${l#*.}" "$l" &
  pids+=($!)
done
build "$here/locales/xx_SEP" UTF-8 xx_SEP.UTF-8 &
pids+=($!)
# What localedef refuses unless forced, as a hand-made locale file may hold.
build "$here/locales/xx_NODOT" UTF-8 xx_NODOT.UTF-8 -c &
pids+=($!)
# Texts that would steer or spoof the terminal: a symbol whose GB18030 bytes
# hold 9B (CSI), and format characters in UTF-8.
build "$here/locales/xx_CSI" GB18030 xx_CSI.GB18030 &
pids+=($!)
build "$here/locales/xx_BIDI" UTF-8 xx_BIDI.UTF-8 &
pids+=($!)
for p in "${pids[@]}"; do wait "$p"; done

status=0
for l in "${system_locales[@]/%/.UTF-8}" "${legacy_locales[@]}" xx_SEP.UTF-8 xx_NODOT.UTF-8 \
  xx_CSI.GB18030 xx_BIDI.UTF-8; do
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
