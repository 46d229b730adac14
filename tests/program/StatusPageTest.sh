#!/usr/bin/env bash
# Two boards with class names, each a program folder of its own on an X server of its own, whose
# zy/opt.ini names one shared folder with a status folder: the page in it, read by headless
# Chromium from file://, lists both and their state; a mistake in the shared file shows on both
# rows with its key and value; a board that ended shows as 离线 three status minutes later. A
# status minute is shortened to three seconds here.
#   StatusPageTest.sh <program> <opt.ini as shipped>
set -euo pipefail
program=$1 shipped=$2
work=$(mktemp -d)
pids=()
cleanup() {
  kill "${pids[@]}" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/share/状态"
cp "$shipped" "$work/share/opt.ini"
. "$(dirname "$0")/virtual-display.sh"

declare -A display board_pid class
class[a]='高三(1)班'
class[b]='高三(2)班'
for board in a b; do
  mkdir -p "$work/$board/zy"
  cp "$program" "$work/$board/ombrik-countdown"
  printf '[canshu]\r\ngongxiang_mulu=%s\r\nbanji=%s\r\n' "$work/share" "${class[$board]}" >"$work/$board/zy/opt.ini"
  start_virtual_display 1280x720
  display[$board]=$started_display
done
export OMBRIK_STATUS_MINUTE=3
for board in a b; do
  DISPLAY=${display[$board]} "$work/$board/ombrik-countdown" &
  board_pid[$board]=$!
  pids+=($!)
done

page=$work/share/状态/状态.html
dom() { [[ -f $page ]] && chromium --headless --no-sandbox --disable-gpu --dump-dom "file://$page" 2>/dev/null; }
# Waits up to 60 s for the page to hold every one of the texts given.
page_shows() {
  local text missing
  for _ in $(seq 60); do
    missing=0
    current=$(dom || true)
    for text in "$@"; do
      [[ $current == *"$text"* ]] || missing=1
    done
    ((missing == 0)) && return 0
    sleep 1
  done
  return 1
}

page_shows "<td>${class[a]}</td><td>正常</td>" "<td>${class[b]}</td><td>正常</td>" ||
  fail "the page does not list both boards as 正常: $current"
[[ $current == *"设置来源：共享文件夹 $work/share"* ]] || fail "the page does not say where the settings come from: $current"
[[ $current == *"1280×720，100%"* ]] || fail "the page does not give the screen: $current"

# In the file's code page 936, as Notepad keeps it: 点 is B5 E3.
sed -i $'s/^shijian_2end=.*/shijian_2end=9\xb5\xe3\r/' "$work/share/opt.ini"
page_shows "<td>${class[a]}</td><td>有错</td>" "<td>${class[b]}</td><td>有错</td>" ||
  fail "the mistake is not on both rows: $current"
(($(grep -o 'shijian_2end=9点 无法读取' <<<"$current" | wc -l) >= 2)) || fail "the mistake's key and value are not on both rows: $current"

kill "${board_pid[b]}"
page_shows "<td>${class[b]}</td><td>离线</td>" "<td>${class[a]}</td><td>有错</td>" ||
  fail "the ended board is not shown as 离线: $current"
echo "PASS: the status page lists both boards, their mistake, and the one that ended as offline"
