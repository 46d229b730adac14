#!/usr/bin/env bash
# Makes the order in which the one-file program's link lays out its functions
# (cmake/kiosk-function-order.txt): those that run in the ticks first, then those that run only
# at the start, as callgrind sees a run of the same build on a virtual X server. A board then
# touches a few pages of code instead of pages spread over the whole program. Run it again when
# the code has changed: a stale list costs memory, never correctness (a function it does not name
# goes after those it names).
#   order-functions.sh
set -euo pipefail
cd "$(dirname "$0")/.."
list=cmake/kiosk-function-order.txt
program=build-kiosk/ombrik-countdown
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tools/kiosk-build.sh "$work/folder" >/dev/null

# Functions with a cost in a callgrind dump, in the program itself, by their link names.
functions_in() {
  awk -v program="$(realpath "$program")" '
    /^ob=/ { object = substr($0, 4) }
    /^fn=/ && object == program {
      name = substr($0, 4)
      sub(/\047[0-9]+$/, "", name)
      if (!(name in seen)) { seen[name] = 1; print name }
    }' "$1"
}

# Runs the program under callgrind: one dump once its window shows (the start), one after ten
# seconds of ticks.
profile() {
  local pid
  valgrind --tool=callgrind --demangle=no --compress-strings=no --compress-pos=no \
    --callgrind-out-file="$work/run.%p" "$program" >"$work/valgrind.log" 2>&1 &
  pid=$!
  for _ in $(seq 1200); do
    xwininfo -root -tree 2>/dev/null | grep -qF '"Ombrik倒计时": (' && break
    kill -0 "$pid" 2>/dev/null || { echo "order-functions: the program ended: $(tail "$work/valgrind.log")" >&2; exit 1; }
    sleep 0.1
  done
  sleep 3
  callgrind_control --dump=start "$pid" >/dev/null
  sleep 10
  callgrind_control --dump=ticks "$pid" >/dev/null
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
export -f profile functions_in
export program work

DISPLAY= DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-session-bus tools/with-display.sh bash -c profile
start=$(ls "$work"/run.*.1)
ticks=$(ls "$work"/run.*.2)
{
  functions_in "$ticks"
  functions_in "$start"
} | awk '!seen[$0]++' >"$list"
echo "$(wc -l <"$list") functions in $list"
