#!/usr/bin/env bash
# A board that follows a shared folder, its school's picture red: a blue one copied over it slowly,
# in pieces over 8 s, as over a school's network. Sampled from the X screen every 40 ms, the
# background goes from red to blue once, never black or the built-in picture between them.
#   PictureChangeTest.sh <program> <opt.ini as shipped> <screen-sampler>
set -euo pipefail
program=$1 shipped=$2 sampler=$3
work=$(mktemp -d)
pids=()
cleanup() {
  kill "${pids[@]}" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A BMP of one colour, 640 × 360, 24 bits: "r g b" on the command line.
bmp() {
  /usr/bin/python3 - "$@" <<'PY'
import struct, sys
r, g, b = (int(v) for v in sys.argv[1:4])
width, height = 640, 360
row = bytes([b, g, r]) * width
pixels = row * height
header = b'BM' + struct.pack('<IHHI', 54 + len(pixels), 0, 0, 54)
info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
sys.stdout.buffer.write(header + info + pixels)
PY
}

mkdir -p "$work/share" "$work/board/zy"
cp "$shipped" "$work/share/opt.ini"
bmp 255 0 0 >"$work/share/背景.bmp"
bmp 0 0 255 >"$work/blue.bmp"
cp "$program" "$work/board/ombrik-countdown"
printf '[canshu]\r\ngongxiang_mulu=%s\r\n' "$work/share" >"$work/board/zy/opt.ini"

. "$(dirname "$0")/virtual-display.sh"
start_virtual_display 1280x720
export DISPLAY=$started_display

"$work/board/ombrik-countdown" &
pids+=($!)
# A corner of the background, away from the title and the countdown.
sample() { "$sampler" 5 5 40 "$1"; }
for _ in $(seq 100); do
  [[ $(sample 1) == "255 0 0" ]] && break
  sleep 0.1
done
[[ $(sample 1) == "255 0 0" ]] || fail "the red school picture did not show: $(sample 1)"

# 30 s of samples, while the blue picture is written over the red one in 16 pieces, 0.5 s apart.
sample 750 >"$work/samples" &
sampling=$!
pids+=($sampling)
size=$(stat -c %s "$work/blue.bmp")
piece=$(((size + 15) / 16))
for i in $(seq 0 15); do
  dd if="$work/blue.bmp" of="$work/share/背景.bmp" bs="$piece" skip="$i" seek="$i" count=1 conv=notrunc status=none
  ((i == 0)) && truncate -s "$piece" "$work/share/背景.bmp"
  sleep 0.5
done
wait "$sampling" || fail "the screen could not be sampled"

# Each sample red or blue, and once blue, blue to the end.
awk '
  $0 == "255 0 0" { if (blue) { print "red again at sample " NR; bad = 1; exit } next }
  $0 == "0 0 255" { blue = 1; next }
  { print "sample " NR " is " $0; bad = 1; exit }
  END { if (!bad && !blue) print "the blue picture never showed" }
' "$work/samples" >"$work/faults"
[[ ! -s $work/faults ]] || fail "$(cat "$work/faults")"
echo "PASS: $(wc -l <"$work/samples") samples, red then blue"
