#!/usr/bin/env bash
# The program copied alone into a folder, without its zy: it writes the settings it ships with
# there and starts with them, without a message, on the X server in DISPLAY.
#   CopiedAloneTest.sh <program> <opt.ini as shipped> <screen-ink.pl>
set -euo pipefail
program=$1 shipped=$2 ink=$3
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cp "$program" "$work/ombrik-countdown"
"$work/ombrik-countdown" &
pid=$!

shown() { xwininfo -root -tree | grep -qF "\"$1\": ("; }
for _ in $(seq 100); do shown "Ombrik倒计时" && break; sleep 0.1; done
shown "Ombrik倒计时" || fail "no window"
# The first tick comes at once; a message would stand by then.
sleep 2
! shown "Ombrik倒计时软件" || fail "a message box is open"
cmp "$work/zy/opt.ini" "$shipped" || fail "zy/opt.ini is not the shipped one"
# The shipped title stands 150 pixels from the top; without the settings it would stand at 56.
read -r _ top _ < <(xwd -root -silent | perl "$ink" yellow)
((top >= 150)) || fail "the title's top is at $top, not where the shipped settings put it"
echo "PASS: started alone, with the shipped settings"
