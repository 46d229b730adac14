#!/usr/bin/env bash
# Runs a command on this machine's display, or, where there is none, on a virtual X server
# (Xvfb, 1920 × 1080) that lasts as long as the command.
#   with-display.sh [--two-monitors] command...
# --two-monitors: always on a virtual X server, whose screen two monitors share: the primary one
# (1920 × 1080) and a second one (1280 × 720) to its right, as a laptop and a projector.
set -euo pipefail
two_monitors=false
if [[ ${1:-} == --two-monitors ]]; then
  two_monitors=true
  shift
elif [[ -n ${DISPLAY:-} ]]; then
  exec "$@"
fi
size=1920x1080
if $two_monitors; then
  size=3200x1080
fi
display_file=$(mktemp)
# Without -noreset the server would forget its monitors when xrandr, its only client, leaves.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do
  [[ -s $display_file ]] && break
  sleep 0.1
done
[[ -s $display_file ]] || { echo "The virtual X server did not start." >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$display_file")
if $two_monitors; then
  xrandr --setmonitor laptop 1920/508x1080/286+0+0 screen
  xrandr --setmonitor projector 1280/339x720/191+1920+0 none
fi
"$@"
