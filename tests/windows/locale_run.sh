#!/usr/bin/env bash
# Runs a Windows program under a locale of its own:
#   locale_run.sh LANG LOCPATH WINE_RUN WINE_PREFIX PROGRAM [ARGS...]
# The user's locale belongs to the Wine prefix, as a Windows user's does: a
# program started with another LANG rewrites the prefix's regional settings
# for every program in it, so programs started at once under different
# locales read each other's answers. Locale cases therefore run in a prefix
# of their own beside the tests' one (WINE_PREFIX-locales), one at a time: the
# lock is held until the program has ended.
set -u
lang=$1
locpath=$2
wine_run=$3
prefix=$4-locales
shift 4
mkdir -p "$prefix"
exec flock "$prefix.run-lock" env -u LC_ALL -u LC_MONETARY -u LC_NUMERIC -u LANGUAGE \
  LANG="$lang" LOCPATH="$locpath" "$wine_run" "$prefix" "$@"
