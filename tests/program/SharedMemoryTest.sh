#!/usr/bin/env bash
# The program sends its frames through shared memory with the X server only where a frame is
# larger than the server's largest request: not on a 1920 × 1080 screen, on a 3840 × 2160 one. A
# QT_XCB_NO_MITSHM of the user's own is kept.
#   SharedMemoryTest.sh <program> <screen-ink.pl>
set -euo pipefail
program=$1 ink=$2
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cp "$program" "$work/ombrik-countdown"

. "$(dirname "$0")/virtual-display.sh"

# Starts the program on a new X server of the size $1, as process $pid.
start() {
  start_virtual_display "$1"
  local display=$started_display
  DISPLAY=$display "$work/ombrik-countdown" >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
  # Until the first frame shows the title.
  for _ in $(seq 100); do
    xwd -display "$display" -root -silent | perl "$ink" yellow >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "no title on the $1 screen"
}

# Shared memory the program maps writable, as the X server's segments are.
shares_memory() { awk '$2 ~ /^rw.s$/ && $6 !~ /^\/(usr|var)\//' "/proc/$1/maps" | grep -q .; }

while read -r size expected; do
  start "$size"
  outcome=off
  shares_memory "$pid" && outcome=on
  [[ $outcome == "$expected" ]] || fail "at $size shared memory is $outcome, not $expected"
  kill "$pid"
done <<'CASES'
1920x1080 off
3840x2160 on
CASES

QT_XCB_NO_MITSHM=1 start 3840x2160
! shares_memory "$pid" || fail "QT_XCB_NO_MITSHM=1 was not kept"
echo "PASS: shared memory at 4K only"
