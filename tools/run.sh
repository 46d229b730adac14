#!/usr/bin/env bash
# Starts the built program. Without a display it runs on a virtual X server for a few seconds
# and saves a screenshot instead.
set -euo pipefail
build_dir=${1:-build}
program="$build_dir/ombrik-countdown"

if [[ ! -x $program ]]; then
  echo "The window is not built yet: $program is missing."
  exit 0
fi

if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
  exec "$program"
fi

screenshot="$build_dir/screenshot.png"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1

DISPLAY=$display "$program" &
countdown=$!
sleep 4
DISPLAY=$display "$build_dir/tools/screengrab" "$screenshot"
kill "$countdown" 2>/dev/null || true
wait "$countdown" 2>/dev/null || true
echo "No display here: the program ran on a virtual screen (1920 x 1080); its picture is $screenshot"
