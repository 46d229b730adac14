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
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do
  [[ -s $display_file ]] && break
  sleep 0.1
done
[[ -s $display_file ]] || { echo "The virtual X server did not start." >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$display_file")

"$program" &
countdown=$!
sleep 4
"$build_dir/tools/screengrab" "$screenshot"
kill "$countdown" 2>/dev/null || true
wait "$countdown" 2>/dev/null || true
echo "No display here: the program ran on a virtual screen (1920 x 1080); its picture is $screenshot"
