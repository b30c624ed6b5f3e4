#!/usr/bin/env bash
# The console contract in a real terminal: each screen case of the table
# runs on the console the fixture program gets in tmux (80 x 25), and what
# tmux shows (capture-pane, colours included) and its cursor are held to the
# case's record; then every key case is typed and the key events checked.
#   console_contract_test.sh COMMAND...
# COMMAND runs the fixture program: itself, or under Wine a Windows build of
# it (the Windows console is then the one held to the table).
set -u
run=("$@")
# Its answers to queries, without the CR a Windows program ends lines with.
fixture() { "${run[@]}" "$@" | tr -d '\r'; }
# shellcheck source=tests/test_lib.sh
source "$(dirname "$0")/test_lib.sh"
use_tmux console-contract

# wait_for WHAT COMMAND...: polls for up to 20 seconds.
wait_for() {
  local what=$1
  shift
  for _ in $(seq 400); do
    "$@" && return 0
    sleep 0.05
  done
  fail "timed out waiting for $what"
  return 1
}
# start COMMAND...: in a fresh 80 x 25 terminal; standard error to $work/record.
start() {
  fresh_tmux
  rm -f "$work/record" "$work/status"
  tm new-session -d -x 80 -y 25 \
    "$(printf '%q ' "$@") 2>'$work/record'; echo \$? >'$work/status'; sleep 600"
}
recorded() { grep -q "$1" "$work/record" 2>/dev/null; }
shows_record() {
  tm capture-pane -p -e -N | "${run[@]}" compare "$work/record" "$(cursor)" >"$work/differences"
}
ended() { [ -s "$work/status" ]; }

screens=$(fixture screens)
for ((n = 0; n < screens; n++)); do
  test_mode=$(fixture name "$n")
  start "${run[@]}" screen "$n"
  wait_for "the case's record" recorded '^end' || continue
  if ! wait_for "the screen of the record" shows_record; then
    sed 's/^/  | /' "$work/differences"
  fi
  tm send-keys Enter
  wait_for "the end" ended
done

test_mode=keys
start "${run[@]}" type
if wait_for "the program to read keys" recorded '^ready'; then
  keys=$(fixture keys)
  for ((n = 0; n < keys; n++)); do
    read -ra key < <(fixture key "$n")
    tm send-keys "${key[@]}"
    wait_for "key case $n" recorded "^key $n " || break
  done
  if wait_for "the end" ended && [ "$(cat "$work/status")" != 0 ]; then
    fail "key events: $(grep -v ' ok ' "$work/record" | tr '\n' ';')"
  fi
fi

test_mode=
conclude "console contract"
