#!/usr/bin/env bash
# Two boards, each a program folder of its own on an X server of its own, whose zy/opt.ini names
# one shared folder. Seen from their screens: both tick on, with no box, while the folder is
# renamed away and while it does not answer (a mount whose server stopped, where mounts may be
# made); a board started meanwhile shows the last copy; once the folder is back, a change of it
# shows on both within 10 s: the title lower down, and the end text in place of the countdown.
#   TwoBoardsTest.sh <program> <opt.ini as shipped> <screen-ink.pl> <hanging-mount>
set -euo pipefail
program=$1 shipped=$2 ink=$3 hanging_mount=$4
work=$(mktemp -d)
pids=()
cleanup() {
  kill "${pids[@]}" 2>/dev/null || true
  umount -l "$work/share" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/share"
cp "$shipped" "$work/share/opt.ini"

. "$(dirname "$0")/virtual-display.sh"

declare -A display board_pid
for board in a b; do
  mkdir -p "$work/$board/zy"
  cp "$program" "$work/$board/ombrik-countdown"
  printf '[canshu]\r\ngongxiang_mulu=%s\r\n' "$work/share" >"$work/$board/zy/opt.ini"
  start_virtual_display 1280x720
  display[$board]=$started_display
done

shown() { xwininfo -display "${display[$1]}" -root -tree | grep -qF "\"$2\": ("; }

start() {
  DISPLAY=${display[$1]} "$work/$1/ombrik-countdown" &
  board_pid[$1]=$!
  pids+=($!)
  for _ in $(seq 100); do shown "$1" "Ombrik倒计时" && return 0; sleep 0.1; done
  fail "board $1 shows no window"
}

screen() { xwd -display "${display[$1]}" -root -silent; }
# Where the top of the title stands on board $1's screen, once it is painted.
title_top() {
  local top
  for _ in $(seq 50); do
    read -r _ top _ < <(screen "$1" | perl "$ink" yellow 2>/dev/null) && break
    sleep 0.1
  done
  echo "${top:-none}"
}

# Whether board $1's screen changes with each of the next $2 seconds, with no box on it.
ticks_on() {
  local before after
  before=$(screen "$1" | md5sum)
  for _ in $(seq "$2"); do
    sleep 1.1
    after=$(screen "$1" | md5sum)
    [[ $after != "$before" ]] || return 1
    before=$after
  done
  ! shown "$1" "Ombrik倒计时软件"
}

both_tick_on() {
  ticks_on a "$1" || fail "board a stopped ticking $2"
  ticks_on b "$1" || fail "board b stopped ticking $2"
}

start a
start b
for board in a b; do
  top=$(title_top $board)
  [[ $top != none ]] && ((top >= 150 && top < 300)) || fail "board $board: the title's top is at $top, not at the shared 150"
  [[ -f $work/$board/zy/gongxiang/opt.ini ]] || fail "board $board kept no copy"
done
both_tick_on 2 "at the start"

mv "$work/share" "$work/away"
both_tick_on 4 "while the folder was renamed away"
# Ended now: one that is ended while the folder does not answer may wait in the kernel until it
# answers, as any process does whose look into a hanging network folder another process began.
kill "${board_pid[b]}"
wait "${board_pid[b]}" 2>/dev/null || true

mkdir "$work/share"
exec 4< <(exec "$hanging_mount" "$work/share")
mount_pid=$!
pids+=("$mount_pid")
read -r -t 10 said <&4 || said="it exited"
if [[ $said == mounted ]]; then
  ticks_on a 4 || fail "board a stopped ticking while the folder did not answer"
  start b
  top=$(title_top b)
  [[ $top != none ]] && ((top >= 150 && top < 300)) || fail "board b started without its folder: the title's top is at $top, not the copy's 150"
  both_tick_on 2 "after a board started while the folder did not answer"
  kill "$mount_pid"
  for _ in $(seq 50); do grep -q " $work/share " /proc/mounts || break; sleep 0.1; done
else
  echo "note: no mount may be made here ($said): the folder that does not answer is left out"
  start b
fi
rmdir "$work/share"
mv "$work/away" "$work/share"

# As IT copies a new file over: whole, in one step.
sed -e 's/^biaoti_top=150/biaoti_top=420/' -e 's#^shijian_1end=.*#shijian_1end=2020/6/7#' "$shipped" >"$work/new.ini"
mv "$work/new.ini" "$work/share/opt.ini"
deadline=$((SECONDS + 10))
for board in a b; do
  while top=$(title_top $board); [[ $top == none ]] || ((top < 420)) && ((SECONDS < deadline)); do sleep 0.1; done
  [[ $top != none ]] && ((top >= 420)) || fail "board $board: 10 s after the change the title's top is at $top, not at 420"
done
# Ended: the countdown has gone and the screen stands still.
for board in a b; do
  sleep 1.1
  ! ticks_on $board 2 || fail "board $board still counts down after an end moment that has passed"
done
echo "PASS: two boards followed one shared folder"
