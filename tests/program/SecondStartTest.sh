#!/usr/bin/env bash
# One copy per folder, on the X server in DISPLAY, which has no window manager: there the window
# in front is the root's topmost child, the first that xwininfo lists. A second start from a folder whose copy runs ends
# at once and brings that copy's window to the front; a copy in another folder runs beside it; a
# copy killed with SIGKILL holds nothing, and the next start runs. A second start while the first
# copy shows a message of its start (settings it cannot use) brings that message to the front.
#   SecondStartTest.sh <program> <opt.ini as shipped>
set -euo pipefail
program=$1 shipped=$2
work=$(mktemp -d)
pids=()
trap 'kill -9 "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for folder in first second third troubled; do
  mkdir -p "$work/$folder/zy"
  cp "$program" "$work/$folder/ombrik-countdown"
  cp "$shipped" "$work/$folder/zy/opt.ini"
done

# The shown windows named exactly $1, from the front to the bottom.
shown_named() {
  local id
  for id in $(xwininfo -root -children | grep -F "\"$1\": (" | awk '{print $1}'); do
    xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && echo "$id"
  done
  return 0
}

# The program's windows, and the boxes of a copy's start, named with the program's title.
windows() { shown_named "Ombrik倒计时"; }
boxes() { shown_named "Ombrik倒计时软件"; }

# The shown window in front, whatever it is.
front() {
  local id
  for id in $(xwininfo -root -children | grep -E '^ +0x' | awk '{print $1}'); do
    xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && { echo "$id"; return 0; }
  done
}

# Waits up to 10 s for $1 shown windows; $2 says after what.
expect_windows() {
  for _ in $(seq 100); do
    (($(windows | wc -l) == $1)) && return 0
    sleep 0.1
  done
  fail "$2: $(windows | wc -l) windows shown, not $1"
}

# Waits up to 2 s for window $1 to be in front; $2 says after what.
expect_in_front() {
  for _ in $(seq 20); do
    [[ $(windows | head -n 1) == "$1" ]] && return 0
    sleep 0.1
  done
  fail "$2: window $1 is not in front"
}

start() {
  "$work/$1/ombrik-countdown" >/dev/null 2>&1 &
  pids+=($!)
}

start first
first_pid=$!
expect_windows 1 "the first start"
first_window=$(windows | head -n 1)

start second
expect_windows 2 "a start from another folder"
second_window=$(windows | grep -vx "$first_window")
expect_in_front "$second_window" "a start from another folder"

# From the first folder again: it ends within a second, where a copy that waited for the lock
# would take ten.
"$work/first/ombrik-countdown" >/dev/null 2>&1 &
again=$!
pids+=("$again")
for _ in $(seq 20); do kill -0 "$again" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$again" 2>/dev/null || fail "a second start from the same folder did not end within 2 s"
wait "$again" || fail "a second start from the same folder ended with $?"
expect_windows 2 "a second start from the same folder"
expect_in_front "$first_window" "a second start from the same folder"

kill -9 "$first_pid"
expect_windows 1 "the first copy killed"
start first
expect_windows 2 "a start after the first copy was killed"
# Settings that cannot be used: the start says so in a box, over which a window of another folder's
# copy then comes. A second start from the troubled folder brings the box back to the front.
rm "$work/troubled/zy/opt.ini"
mkdir "$work/troubled/zy/opt.ini"
start troubled
for _ in $(seq 100); do [[ -n $(boxes) ]] && break; sleep 0.1; done
box=$(boxes)
[[ -n $box ]] || fail "the troubled start showed no box within 10 s"
start third
for _ in $(seq 100); do [[ $(front) != "$box" ]] && break; sleep 0.1; done
[[ $(front) != "$box" ]] || fail "the third copy's window did not come over the box"
"$work/troubled/ombrik-countdown" >/dev/null 2>&1 &
again=$!
pids+=("$again")
for _ in $(seq 20); do kill -0 "$again" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$again" 2>/dev/null || fail "a second start during the start's box did not end within 2 s"
for _ in $(seq 20); do [[ $(front) == "$box" ]] && break; sleep 0.1; done
[[ $(front) == "$box" ]] || fail "a second start during the start's box did not bring the box to the front"
echo "PASS: one copy per folder"
