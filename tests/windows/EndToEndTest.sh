#!/usr/bin/env bash
# The release program under Wine on a 1920 × 1080 virtual screen, checked from the screen and the
# X windows, as a user would see it: copied alone into a folder, it writes its shipped zy/opt.ini
# and starts with no message; it fills the screen, its countdown changes every second, Esc
# brings the system's question "提示" and No keeps it running, Yes ends it, and a save through the
# panel writes zy/opt.ini in code page 936 and keeps it running. One copy per folder: a second
# start ends and leaves one window; one killed holds nothing. Then
# at 150 % display scaling: it fills the screen, the title stands 1.5 times as tall, and the
# settings panel opens inside the screen. Run by tools/wine-test.sh, which gives it a prefix
# ($WINEPREFIX) and an X server ($DISPLAY) of its own.
#   EndToEndTest.sh <opt.ini as shipped> <wine> <program.exe>
# Each wait polls for what it waits for, up to a limit that allows for Wine under an emulator,
# where a start takes up to half a minute.
set -euo pipefail
shipped=$1 program=$3
# Wine takes its code page from this name, whether or not the host has the locale.
export WINEDEBUG=-all LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")" && pwd)
wine=("$here/../../tools/wine.sh" "$2")
wineserver=/usr/lib/wine/wineserver
# Seconds: for a program to show its window, and for it to answer a key or a click.
start_limit=180 answer_limit=60

work=$(mktemp -d)
pids=()
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -n ${DISPLAY:-} && -n ${WINEPREFIX:-} ]] || fail "no X server or Wine prefix was given"

# The program alone, as when only the .exe is dragged to the desktop: it writes its shipped settings.
cp "$program" "$work/ombrik-countdown.exe"

# The shown window named exactly $1, if there is one. Wine names X windows in UTF-8, which
# xwininfo prints as it is.
shown_window() {
  local id
  for id in $(xwininfo -root -tree | grep -F "\"$1\": (" | awk '{print $1}'); do
    xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && { echo "$id"; return 0; }
  done
  return 1
}

# Waits up to $2 seconds for a shown window named exactly $1; prints its id.
window_named() {
  for _ in $(seq $(($2 * 10))); do
    shown_window "$1" && return 0
    sleep 0.1
  done
  return 1
}

gone() {
  for _ in $(seq $(($2 * 10))); do
    shown_window "$1" >/dev/null || return 0
    sleep 0.1
  done
  return 1
}

ended() {
  for _ in $(seq $(($2 * 10))); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

launch() {
  # Wine takes the Chinese code page from the locale's name, whether or not the host has it.
  (cd "$work" && LC_ALL=zh_CN.UTF-8 exec "${wine[@]}" ombrik-countdown.exe) >/dev/null 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
}

# The screen's picture, as a checksum.
screen() { xwd -root -silent | md5sum | cut -c1-32; }

# Waits up to $1 seconds for the screen to change: the countdown ticking.
ticking() {
  local first
  first=$(screen)
  for _ in $(seq $(($1 * 5))); do
    [[ $(screen) != "$first" ]] && return 0
    sleep 0.2
  done
  return 1
}

start() {
  launch
  window=$(window_named "Ombrik倒计时" "$start_limit") || fail "no window within $start_limit s of the start"
  ticking "$answer_limit" || fail "the countdown did not change within $answer_limit s of the window"
}

shown_count() {
  local id count=0
  for id in $(xwininfo -root -tree | grep -F "\"$1\": (" | awk '{print $1}'); do
    xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && count=$((count + 1))
  done
  echo "$count"
}

press() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key "$2"
}

# Whether window $1 covers the screen exactly.
fills_screen() {
  local geometry
  geometry=$(xwininfo -id "$1") || return 1
  grep -q "Absolute upper-left X:  0$" <<<"$geometry" && grep -q "Absolute upper-left Y:  0$" <<<"$geometry" &&
    grep -q "Width: 1920$" <<<"$geometry" && grep -q "Height: 1080$" <<<"$geometry"
}

echo "start, and the whole screen"
start
# Wine may map the window before it has taken the whole screen.
for _ in $(seq $((answer_limit * 10))); do fills_screen "$window" && break; sleep 0.1; done
fills_screen "$window" || fail "the window does not cover the screen: $(xwininfo -id "$window" | grep -E 'Absolute|Width|Height' | tr -s ' \n' ' ')"

# Where the pixels of colour $1 stand on the screen: "left top right bottom height-of-first-line".
ink() {
  xwd -root -silent >"$work/screen.xwd"
  perl "$here/screen-ink.pl" "$1" <"$work/screen.xwd"
}

# Waits up to $1 seconds for the settings panel, drawn in the window's cream.
panel_shown() {
  for _ in $(seq $(($1 * 5))); do
    ink cream >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  return 1
}

echo "started alone: the shipped settings, and no message"
cmp "$work/zy/opt.ini" "$shipped" || fail "zy/opt.ini is not the shipped one"
! shown_window "Ombrik倒计时软件" >/dev/null || fail "a message box is open"

echo "the countdown changes every second"
declare -A pictures=()
for second in 1 2 3; do
  pictures[$(screen)]=$second
  sleep 1.05
done
((${#pictures[@]} == 3)) || fail "the screen did not change each second"
read -r _ _ _ _ title_height < <(ink yellow) || fail "no title on the screen"

echo "a second start from the same folder: it ends, and one window stays"
first_pid=$program_pid
launch
ended "$program_pid" "$start_limit" || fail "a second start from the same folder did not end within $start_limit s"
wait "$program_pid" || fail "a second start from the same folder ended with $?"
(($(shown_count "Ombrik倒计时") == 1)) || fail "$(shown_count "Ombrik倒计时") windows after a second start"

echo "killed, it holds nothing: the next start runs"
kill -9 "$first_pid"
ended "$first_pid" 20 || fail "the program did not end when killed"
gone "Ombrik倒计时" "$answer_limit" || fail "the killed program's window stayed for $answer_limit s"
start

echo "Esc, then No"
press "$window" Escape
question=$(window_named "提示" "$answer_limit") || fail "Esc brought no question within $answer_limit s"
press "$question" n
gone "提示" "$answer_limit" || fail "No did not close the question within $answer_limit s"
ticking "$answer_limit" || fail "the countdown did not change within $answer_limit s of No"
kill -0 "$program_pid" 2>/dev/null || fail "No ended the program"

echo "Esc, then Yes"
press "$window" Escape
question=$(window_named "提示" "$answer_limit") || fail "Esc brought no second question within $answer_limit s"
press "$question" y
ended "$program_pid" "$answer_limit" || fail "Yes did not end the program within $answer_limit s"

echo "a save through the panel"
before=$(stat -c %i "$work/zy/opt.ini")
start
xdotool mousemove --sync 960 190 click --repeat 2 --delay 100 1
panel_shown "$answer_limit" || fail "a double click on the title opened no panel within $answer_limit s"
# The save button, in the panel that opens 15 pixels inside the bottom right corner.
xdotool mousemove --sync 1509 1044 click 1
saved=$(window_named "Ombrik倒计时软件" "$answer_limit") || fail "the save said nothing within $answer_limit s"
press "$saved" Return
gone "Ombrik倒计时软件" "$answer_limit" || fail "Return did not close the save's message within $answer_limit s"
ticking "$answer_limit" || fail "the countdown did not change within $answer_limit s of the save"
kill -0 "$program_pid" 2>/dev/null || fail "the save ended the program"
[[ $(stat -c %i "$work/zy/opt.ini") != "$before" ]] || fail "the save did not write zy/opt.ini"
title=$(iconv -f GBK -t UTF-8 "$shipped" | grep "^biaoti_text=")
iconv -f GBK -t UTF-8 "$work/zy/opt.ini" | grep -qxF "$title" || fail "zy/opt.ini is not in code page 936 with the title"
! iconv -f UTF-8 -t UTF-8 "$work/zy/opt.ini" >/dev/null 2>&1 || fail "zy/opt.ini was written as UTF-8"
kill "$program_pid"
ended "$program_pid" "$answer_limit" || fail "the program did not end within $answer_limit s of being asked to, after the save"

echo "at 150 %, the whole screen"
"$wineserver" -k 2>/dev/null || true
"${wine[@]}" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 ||
  fail "Wine did not take the 150 % setting"
"$wineserver" -w
# The title as shipped: the save may have written another face, where Wine lacks the shipped one.
cp "$shipped" "$work/zy/opt.ini"
start
for _ in $(seq $((answer_limit * 10))); do fills_screen "$window" && break; sleep 0.1; done
fills_screen "$window" || fail "at 150 % the window does not cover the screen: $(xwininfo -id "$window" | grep -E 'Absolute|Width|Height' | tr -s ' \n' ' ')"

echo "at 150 %, the title 1.5 times as tall"
read -r left top right _ scaled_title_height < <(ink yellow) || fail "no title on the screen at 150 %"
((scaled_title_height * 100 >= title_height * 135 && scaled_title_height * 100 <= title_height * 165)) ||
  fail "the title's first line stands $scaled_title_height pixels tall at 150 %, against $title_height at 100 %"

echo "at 150 %, the panel inside the screen"
xdotool mousemove --sync $(((left + right) / 2)) $((top + scaled_title_height / 2)) click --repeat 2 --delay 100 1
panel_shown "$answer_limit" || fail "a double click on the title opened no panel at 150 % within $answer_limit s"
read -r left top right bottom _ < <(ink cream) || fail "no panel opened at 150 %"
# 673 × 295 at 100 %, 15 pixels in from the right and bottom edges.
((right - left + 1 >= 673 * 14 / 10 && bottom - top + 1 >= 295 * 14 / 10)) ||
  fail "the panel is $((right - left + 1)) × $((bottom - top + 1)) pixels at 150 %"
((right <= 1920 - 15 && bottom <= 1080 - 15)) || fail "the panel reaches $right, $bottom: past the screen's edges"
echo "PASS"
