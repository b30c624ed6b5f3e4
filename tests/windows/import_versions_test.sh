#!/usr/bin/env bash
# Each program's header tells the truth: the Windows version it asks for is
# at least what every system call it imports needs, so an older Windows
# refuses to start it instead of failing in its loader over a missing call.
# A kernel32 call the table does not know fails too: its version must be
# looked up and written there. (msvcrt's calls are all older than any
# Windows these programs can ask for.)
#   import_versions_test.sh VERSIONS_TABLE PROGRAM.exe...
set -u
table=$1
shift
source "$(dirname "$0")/../test_lib.sh"
readobj=$(command -v llvm-readobj || command -v llvm-readobj-14 || echo llvm-readobj)

# Version as a number: 6.2 -> 602.
as_number() { echo $((${1%%.*} * 100 + ${1#*.})); }

declare -A needs
while read -r version calls; do
  calls=${calls%%(*}
  for call in $calls; do needs[$call]=$(as_number "$version"); done
done < <(grep -v '^#' "$table")

for program in "$@"; do
  name=${program##*/}
  "$readobj" --file-headers "$program" >"$work/headers" || fail "$name: unreadable"
  major=$(sed -n 's/^ *MajorSubsystemVersion: //p' "$work/headers")
  minor=$(sed -n 's/^ *MinorSubsystemVersion: //p' "$work/headers")
  asked=$(as_number "$major.$minor")
  "$readobj" --coff-imports "$program" |
    awk '/Name: /{dll=$2} /Symbol: /{print dll, $2}' >"$work/imports"
  [ -s "$work/imports" ] || fail "$name: no imports read"
  highest=0 highest_call=""
  while read -r dll call; do
    [ "${dll,,}" = kernel32.dll ] || continue
    version=${needs[$call]-}
    if [ -z "$version" ]; then
      fail "$name imports $call, whose Windows version the table lacks"
      continue
    fi
    [ "$version" -gt "$highest" ] && highest=$version highest_call=$call
  done <"$work/imports"
  [ "$asked" -ge "$highest" ] ||
    fail "$name asks for Windows $major.$minor, but $highest_call needs $((highest / 100)).$((highest % 100))"
done
conclude "Windows import versions"
