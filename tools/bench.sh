#!/usr/bin/env bash
# Builds in release mode and prints one table of figures, each a median over repeated runs:
# the core's share of the work, then the real program on a virtual X server at two sizes,
# measured from outside (the X server's screen and /proc); then the Windows program under Wine.
set -euo pipefail
build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOMBRIK_BENCH=ON >/dev/null
cmake --build "$build" >/dev/null
read -r windows_build wine < <(tools/wine-build.sh 2>/dev/null)

declare -A figure

core=$("$build/bench/core-bench" --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null)
for name in tickComputation settingsRead twelveKeySave; do
  figure[$name]=$(awk -F, -v row="\"${name}_median\"" '$1 == row { printf "%.1f %s", $3, $5 }' <<<"$core")
done

# Runs program-bench with its arguments on a virtual X server of $1 pixels; keeps its figures
# under the name $2.
measure() {
  local size=$1 as=$2 display_file xvfb name value
  shift 2
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${size}x24" -dpi 96 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [[ -s $display_file ]] && break; sleep 0.1; done
  while read -r name value; do
    figure[$as.$name]=$value
  done < <(DISPLAY=:$(head -n 1 "$display_file") "$@" 2>/dev/null)
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  rm -f "$display_file"
}

for size in 1920x1080 3840x2160; do
  measure "$size" "$size" "$build/bench/program-bench" "$PWD/$build/ombrik-countdown" 30 5
done

# A school's own picture: a phone's photo of 50 megapixels, stored on its side, as zy/背景.jpg
# beside a copy of the program.
photo_folder=$(mktemp -d)
mkdir -p "$photo_folder/zy"
cp "$build/ombrik-countdown" "$photo_folder/"
cp resources/opt.ini "$photo_folder/zy/"
"$build/bench/photo-maker" "$photo_folder/zy/背景.jpg" 6120 8160
measure 1920x1080 photo "$build/bench/program-bench" "$photo_folder/ombrik-countdown" 10 3
rm -rf "$photo_folder"

# The Windows program, started as a user starts it: from its folder, with zy/opt.ini as shipped,
# in a Wine prefix made beforehand and with Wine's server already running, as a booted Windows is.
wine_measure() {
  local work
  work=$(mktemp -d)
  mkdir -p "$work/zy"
  cp "$windows_build/ombrik-countdown.exe" "$work/"
  cp resources/opt.ini "$work/zy/"
  export WINEPREFIX=$PWD/$windows_build/wine-prefix-bench WINEDEBUG=-all
  tools/wine.sh "$wine" wineboot >/dev/null 2>&1
  # A server that stays: the one wineboot started has to end first.
  /usr/lib/wine/wineserver -w
  /usr/lib/wine/wineserver -p
  "$build/bench/program-bench" "$work/ombrik-countdown.exe" 30 5 env LC_ALL=zh_CN.UTF-8 "$PWD/tools/wine.sh" "$wine"
  /usr/lib/wine/wineserver -k
  rm -rf "$work"
}
measure 1920x1080 wine wine_measure

# The requests the Windows program sends Wine's server while it ticks, from the server's own trace:
# ten seconds of ticks, from eight seconds after the start.
wine_requests() {
  local work trace program from to
  work=$(mktemp -d)
  trace=$(mktemp)
  mkdir -p "$work/zy"
  cp "$windows_build/ombrik-countdown.exe" "$work/"
  cp resources/opt.ini "$work/zy/"
  export WINEPREFIX=$PWD/$windows_build/wine-prefix-bench WINEDEBUG=-all
  /usr/lib/wine/wineserver -d1 -f -p 2>"$trace" &
  sleep 1
  LC_ALL=zh_CN.UTF-8 tools/wine.sh "$wine" "$work/ombrik-countdown.exe" >/dev/null 2>&1 &
  program=$!
  sleep 8
  from=$(wc -l <"$trace")
  sleep 10
  to=$(wc -l <"$trace")
  kill "$program"
  wait "$program" 2>/dev/null || true
  /usr/lib/wine/wineserver -k
  awk -v pid="$program" -v from="$from" -v to="$to" -v per=10 -f bench/server-requests.awk "$trace"
  rm -rf "$work" "$trace"
}
measure 1920x1080 wine wine_requests

row() { printf '| %s | %s | %s | %s |\n' "$1" "$2" "$3" "$4"; }
echo
row "figure" "1920 × 1080" "3840 × 2160" "target"
row "---" "---" "---" "---"
row "core: one tick's computation" "${figure[tickComputation]}" "" ""
row "core: one settings read" "${figure[settingsRead]}" "" ""
row "core: one twelve-key save" "${figure[twelveKeySave]}" "" ""
for pair in "first_frame_ms|start to first frame with title and countdown, ms|≤ 300" \
            "cpu_per_tick_ms|processor time per tick, ms|≤ 1" \
            "resident_mb|resident memory after half a minute, MB|" \
            "peak_resident_mb|peak resident memory, MB|≤ 60 / ≤ 120" \
            "wake_ups_between_ticks|wake-ups between ticks, in 30 s|0" \
            "change_delay_median_ms|countdown change after its second, median, ms|≤ 20" \
            "change_delay_worst_ms|countdown change after its second, worst, ms|< 50" \
            "changes_missed|seconds without a change seen|0"; do
  IFS='|' read -r key label target <<<"$pair"
  row "$label" "${figure[1920x1080.$key]:-?}" "${figure[3840x2160.$key]:-?}" "$target"
done
row "with a 50-megapixel 背景.jpg: start to first frame, ms" "${figure[photo.first_frame_ms]:-?}" "" ""
row "with a 50-megapixel 背景.jpg: peak resident memory, MB" "${figure[photo.peak_resident_mb]:-?}" "" \
  "≤ 20 over the built-in picture's"

echo
if [[ $windows_build == build-windows ]]; then
  echo "The Windows program under 32-bit Wine (not Windows' own figures; what a change costs there):"
else
  echo "The Windows program built for 64-bit Windows, under 64-bit Wine: this machine runs no 32-bit"
  echo "program (not Windows' own figures; what a change costs there):"
fi
echo
row "figure" "1920 × 1080" "" ""
row "---" "---" "" ""
row "start to first frame with title and countdown, ms" "${figure[wine.first_frame_ms]:-?}" "" ""
row "processor time per tick, program and Wine's server, ms" "${figure[wine.cpu_per_tick_ms]:-?}" "" ""
row "resident memory after half a minute, MB" "${figure[wine.resident_mb]:-?}" "" ""
row "peak resident memory, MB" "${figure[wine.peak_resident_mb]:-?}" "" ""
