#!/usr/bin/env bash
# Starts the built program. Without a display it runs on a virtual X server for a few seconds
# and saves a screenshot instead.
set -euo pipefail
build_dir=${1:-build}
program="$build_dir/ombrik-countdown"

if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
  exec "$program"
fi

screenshot="$build_dir/screenshot.png"
"$(dirname "$0")/with-display.sh" bash -c '
  "$1" &
  countdown=$!
  sleep 4
  "$2" "$3"
  kill "$countdown" 2>/dev/null || true
  wait "$countdown" 2>/dev/null || true' run "$program" "$build_dir/tools/screengrab" "$screenshot"
echo "No display here: the program ran on a virtual screen (1920 x 1080); its picture is $screenshot"
