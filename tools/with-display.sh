#!/usr/bin/env bash
# Runs a command on this machine's display, or, where there is none, on a virtual X server
# (Xvfb, 1920 × 1080) that lasts as long as the command.
set -euo pipefail
if [[ -n ${DISPLAY:-} ]]; then
  exec "$@"
fi
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do
  [[ -s $display_file ]] && break
  sleep 0.1
done
[[ -s $display_file ]] || { echo "The virtual X server did not start." >&2; exit 1; }
DISPLAY=:$(head -n 1 "$display_file") "$@"
