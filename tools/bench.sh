#!/usr/bin/env bash
# Builds in release mode and prints one table of figures, each a median over repeated runs:
# the core's share of the work, then the real program on a virtual X server at two sizes,
# measured from outside (the X server's screen and /proc); then the Windows program under Wine.
set -euo pipefail
build=build-release

# Whatever a step leaves running when it fails (a virtual X server, the program, Wine and its
# server) ends with the bench: each process started from here carries this run's mark in its
# environment, and Wine's server keeps it too, though it leaves the tree of processes.
export OMBRIK_BENCH_RUN=$$
work=$(mktemp -d)
cleanup() {
  local pid
  for pid in $(grep -lz "^OMBRIK_BENCH_RUN=$$\$" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3); do
    ((pid == $$)) || kill "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# Waits up to `limit` tenths of a second for a command to succeed; fails naming what it waited for.
wait_until() {
  local what=$1 limit=$2
  shift 2
  for _ in $(seq "$limit"); do
    "$@" && return
    sleep 0.1
  done
  echo "bench: no $what after $((limit / 10)) s" >&2
  return 1
}

# A figure of /proc/PID/status ("VmRSS", "VmHWM") in MB.
status_mb() {
  awk -v name="$2:" '$1 == name { printf "%.1f", $2 / 1024 }' "/proc/$1/status"
}

# Whether the countdown's window is on the X server.
window_shown() {
  xwininfo -root -tree 2>/dev/null | grep -q 'Ombrik'
}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOMBRIK_BENCH=ON >/dev/null
cmake --build "$build" --parallel "${JOBS:-$(nproc)}" >/dev/null
read -r windows_build wine wine_kind < <(tools/wine-build.sh 2>/dev/null)

declare -A figure

core=$("$build/bench/core-bench" --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null)
for name in tickComputation settingsRead twelveKeySave; do
  figure[$name]=$(awk -F, -v row="\"${name}_median\"" '$1 == row { printf "%.1f %s", $3, $5 }' <<<"$core")
done

# Runs its arguments, a command that prints "name value" lines, on a virtual X server of $1 pixels;
# keeps the figures under the name $2. The server keeps what xrandr sets when xrandr leaves.
measure() {
  local size=$1 as=$2 display_file xvfb name value
  shift 2
  display_file=$(mktemp -p "$work")
  Xvfb -displayfd 3 -noreset -screen 0 "${size}x24" -dpi 96 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  xvfb=$!
  wait_until "virtual X server" 100 test -s "$display_file"
  while read -r name value; do
    figure[$as.$name]=$value
  done < <(DISPLAY=:$(head -n 1 "$display_file") "$@" 2>/dev/null)
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  rm -f "$display_file"
}

# The one-file program as `make kiosk` lays it out, stripped, beside the one on Debian's Qt.
kiosk_folder=$work/kiosk
tools/kiosk-build.sh "$kiosk_folder" >/dev/null
for size in 1920x1080 3840x2160; do
  measure "$size" "$size" "$build/bench/program-bench" "$PWD/$build/ombrik-countdown" 30 5
  measure "$size" "kiosk.$size" "$build/bench/program-bench" "$kiosk_folder/ombrik-countdown" 30 5
done

# The instructions and allocations a second of ticking costs a program, as callgrind counts them
# (the same for the same program and inputs, whatever else the machine does): collected over 20 s
# from a minute after its window shows, once every digit has been drawn and kept, as on a board all day.
tick_instructions() {
  local program=$1 pid out
  out=$(mktemp -p "$work")
  valgrind --tool=callgrind --callgrind-out-file="$out" "$program" >/dev/null 2>&1 &
  pid=$!
  wait_until "window of the program under callgrind" 1200 window_shown
  sleep 65
  callgrind_control --zero "$pid" >/dev/null 2>&1
  sleep 20
  callgrind_control --dump "$pid" >/dev/null 2>&1
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk '/^summary:/ { printf "instructions_per_tick %d\n", $2 / 20 }' "$out".1
  bench/allocations.pl 20 "$out".1
}
measure 1920x1080 kiosk.1920x1080 tick_instructions "$kiosk_folder/ombrik-countdown"

# Side by side in one run with the build these figures are compared with (BENCH_BASELINE, by default
# the sources before the working set and the tick were cut, 2027-01-04): each program on a virtual
# X server of its own, all at once, resident five minutes after the start, and processor time per
# tick over the minute before; then the instructions of a second of ticking, the two one files at once.
baseline=${BENCH_BASELINE:-7ed368d}
baseline_sources=$work/baseline
mkdir -p "$baseline_sources"
git archive "$baseline" | tar -x -C "$baseline_sources"
(cd "$baseline_sources" && tools/kiosk-build.sh "$work/baseline-kiosk" >/dev/null)
cmake -S "$baseline_sources" -B "$work/baseline-build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/baseline-build" --parallel "${JOBS:-$(nproc)}" --target ombrik-countdown >/dev/null

# A copy of program $1 in a folder of its own, with the shipped settings: a copy runs once per folder.
folder_copy() {
  local folder
  folder=$(mktemp -d -p "$work")
  mkdir -p "$folder/zy"
  cp "$1" "$folder/"
  cp resources/opt.ini "$folder/zy/"
  echo "$folder/$(basename "$1")"
}

# Prints the resident memory five minutes after the start (BENCH_SETTLE_SECONDS, for a quick look)
# and the processor time per tick of the minute before.
five_minutes() {
  local program=$1 settle=${BENCH_SETTLE_SECONDS:-300} pid before
  "$program" >/dev/null 2>&1 &
  pid=$!
  sleep $((settle - 60))
  before=$(cpu_ns "$pid")
  sleep 60
  echo "resident_mb $(status_mb "$pid" VmRSS)"
  awk -v used="$(($(cpu_ns "$pid") - before))" 'BEGIN { printf "cpu_per_tick_ms %.3f\n", used / 1e6 / 60 }'
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

# The processor time the threads of a process have used, in nanoseconds (the scheduler's count:
# the clock ticks of /proc/PID/stat are 10 ms, a sixth of a millisecond a tick over a minute).
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat | awk '{ used += $1 } END { printf "%d", used }'
}

side_by_side_out=$work/side-by-side
mkdir -p "$side_by_side_out"
# Runs `measure` beside the others, its figures kept in a file until all are done.
measure_beside() {
  local as=$2
  (
    measure "$@"
    for key in "${!figure[@]}"; do
      if [[ $key == "$as".* ]]; then echo "$key ${figure[$key]}"; fi
    done >"$side_by_side_out/$as"
  ) &
}
measure_beside 1920x1080 new.kiosk.1920x1080 five_minutes "$(folder_copy "$kiosk_folder/ombrik-countdown")"
measure_beside 1920x1080 old.kiosk.1920x1080 five_minutes "$(folder_copy "$work/baseline-kiosk/ombrik-countdown")"
measure_beside 3840x2160 new.kiosk.3840x2160 five_minutes "$(folder_copy "$kiosk_folder/ombrik-countdown")"
measure_beside 3840x2160 old.kiosk.3840x2160 five_minutes "$(folder_copy "$work/baseline-kiosk/ombrik-countdown")"
measure_beside 1920x1080 new.debian.1920x1080 five_minutes "$(folder_copy "$build/ombrik-countdown")"
measure_beside 1920x1080 old.debian.1920x1080 five_minutes "$(folder_copy "$work/baseline-build/ombrik-countdown")"
measure_beside 1920x1080 new.ticks tick_instructions "$(folder_copy "$kiosk_folder/ombrik-countdown")"
measure_beside 1920x1080 old.ticks tick_instructions "$(folder_copy "$work/baseline-kiosk/ombrik-countdown")"
wait
while read -r name value; do
  figure[$name]=$value
done < <(cat "$side_by_side_out"/*)
# A change of screen while the display runs, as when a projector is joined or taken away: on an X
# screen of 3840 × 2160, one monitor, which Qt takes for the screen, of $1 pixels and then of $2.
# Prints the resident memory 10 s after the start and 10 s after the change, and the peak.
change_screen() {
  local program
  set_monitor "$1"
  "$build/ombrik-countdown" >/dev/null 2>&1 &
  program=$!
  sleep 10
  echo "before_mb $(status_mb "$program" VmRSS)"
  xrandr --delmonitor ombrik >/dev/null
  set_monitor "$2"
  sleep 10
  echo "after_mb $(status_mb "$program" VmRSS)"
  echo "peak_mb $(status_mb "$program" VmHWM)"
  kill "$program"
  wait "$program" 2>/dev/null || true
}

# One monitor of WIDTHxHEIGHT pixels at the top left of the X screen, at 96 dots an inch.
set_monitor() {
  local width=${1%x*} height=${1#*x}
  xrandr --setmonitor ombrik "$width/$((width * 254 / 960))x$height/$((height * 254 / 960))+0+0" screen >/dev/null
}

measure 3840x2160 up change_screen 1920x1080 3840x2160
measure 3840x2160 down change_screen 3840x2160 1920x1080

# A school's own picture: a phone's photo of 50 megapixels, stored on its side, as zy/背景.jpg
# beside a copy of the program.
photo_program=$(folder_copy "$build/ombrik-countdown")
"$build/bench/photo-maker" "$(dirname "$photo_program")/zy/背景.jpg" 6120 8160
measure 1920x1080 photo "$build/bench/program-bench" "$photo_program" 10 3
rm -rf "$(dirname "$photo_program")"

# A board that follows a shared folder holding the shipped settings, unchanged while it is
# measured; its local file names the folder and holds the same settings besides, from which the
# bench finds the labels. Then the title is moved in the shared file, and the time until the
# screen shows it is taken.
shared_folder=$(mktemp -d -p "$work")
mkdir -p "$shared_folder/zy" "$shared_folder/share"
cp "$build/ombrik-countdown" "$shared_folder/"
cp resources/opt.ini "$shared_folder/share/"
{ printf '[canshu]\r\ngongxiang_mulu=%s\r\n' "$shared_folder/share"; tail -n +2 resources/opt.ini; } >"$shared_folder/zy/opt.ini"
OMBRIK_BENCH_CHANGED_SETTINGS=$shared_folder/share/opt.ini \
  measure 1920x1080 shared "$build/bench/program-bench" "$shared_folder/ombrik-countdown" 30 3
rm -rf "$shared_folder"

# A board that counts by the school's time server, five minutes ahead of it, on the loopback
# address: asked at the start and then every five minutes, it must cost the ticks nothing.
time_program=$(folder_copy "$build/ombrik-countdown")
coproc time_server { exec "$build/bench/time-server"; }
read -r time_server_name <&"${time_server[0]}"
printf 'shijian_fuwuqi=%s\r\n' "$time_server_name" >>"$(dirname "$time_program")/zy/opt.ini"
measure 1920x1080 timed "$build/bench/program-bench" "$time_program" 30 3
kill "$time_server_PID"
wait "$time_server_PID" 2>/dev/null || true
rm -rf "$(dirname "$time_program")"

# The Windows program, started as a user starts it: from its folder, with zy/opt.ini as shipped,
# in a Wine prefix made beforehand and with Wine's server already running, as a booted Windows is.
wine_measure() {
  local program
  program=$(folder_copy "$windows_build/ombrik-countdown.exe")
  export WINEPREFIX=$PWD/$windows_build/wine-prefix-bench WINEDEBUG=-all
  tools/wine.sh "$wine" wineboot >/dev/null 2>&1
  # A server that stays: the one wineboot started has to end first.
  /usr/lib/wine/wineserver -w
  /usr/lib/wine/wineserver -p
  "$build/bench/program-bench" "$program" 30 5 env LC_ALL=zh_CN.UTF-8 "$PWD/tools/wine.sh" "$wine"
  /usr/lib/wine/wineserver -k
}

# Whether Wine's server for $WINEPREFIX listens: its socket, in the folder Wine names by the
# prefix's device and inode.
wine_server_listens() {
  local server
  server=$(printf 'server-%x-%x' "$(stat -c %d "$WINEPREFIX")" "$(stat -c %i "$WINEPREFIX")")
  compgen -G "/tmp/.wine-$(id -u)/$server/socket" >/dev/null || compgen -G "/tmp/wine-*/$server/socket" >/dev/null
}

measure 1920x1080 wine wine_measure

# The requests the Windows program sends Wine's server while it ticks, from the server's own trace:
# ten seconds of ticks, from five seconds after its window shows, when the pointer has hidden.
wine_requests() {
  local copy trace program from to
  copy=$(folder_copy "$windows_build/ombrik-countdown.exe")
  trace=$(mktemp -p "$work")
  export WINEPREFIX=$PWD/$windows_build/wine-prefix-bench WINEDEBUG=-all
  /usr/lib/wine/wineserver -d1 -f -p 2>"$trace" &
  wait_until "Wine server" 300 wine_server_listens
  LC_ALL=zh_CN.UTF-8 tools/wine.sh "$wine" "$copy" >/dev/null 2>&1 &
  program=$!
  # A start under qemu's emulator takes up to half a minute.
  wait_until "window of the Windows program" 600 window_shown
  sleep 5
  from=$(wc -l <"$trace")
  sleep 10
  to=$(wc -l <"$trace")
  kill "$program"
  wait "$program" 2>/dev/null || true
  /usr/lib/wine/wineserver -k
  awk -v pid="$program" -v from="$from" -v to="$to" -v per=10 -f bench/server-requests.awk "$trace"
}
measure 1920x1080 wine wine_requests

# Whether the figure meets its target ("≤ 50", "< 50", "0"): yes or no; nothing without either.
meets() {
  local value=${1%% *} target=$2
  [[ -z $target || -z $value || $value == "?" ]] && return
  awk -v value="$value" -v target="$target" 'BEGIN {
    parts = split(target, word, " ")
    limit = word[parts]
    operator = parts > 1 ? word[1] : "="
    met = operator == "≤" ? value <= limit : operator == "<" ? value < limit : value == limit
    printf "%s", met ? "yes" : "no"
  }'
}

row() { printf '| %s | %s | %s | %s | %s |\n' "$@"; }

# A figure of a Linux program at both sizes: the build's prefix of keys, key, label, and the target
# at each size.
linux_row() {
  local build=$1 key=$2 label=$3 small_target=$4 large_target=${5-$4} small large met target=$4
  small=${figure[${build}1920x1080.$key]:-?}
  large=${figure[${build}3840x2160.$key]:-?}
  met=$(meets "$small" "$small_target")
  [[ -n $large_target ]] && met="$met / $(meets "$large" "$large_target")"
  [[ $large_target != "$small_target" ]] && target="$small_target / $large_target"
  [[ -n $small_target && -z $large_target ]] && target="$small_target at 1920 × 1080"
  row "$label" "$small" "$large" "$target" "$met"
}

echo
row "figure" "1920 × 1080" "3840 × 2160" "target" "met"
row "---" "---" "---" "---" "---"
row "core: one tick's computation" "${figure[tickComputation]}" "" "" ""
row "core: one settings read" "${figure[settingsRead]}" "" "" ""
row "core: one twelve-key save" "${figure[twelveKeySave]}" "" "" ""
echo "| **on Debian's Qt** | | | | |"
linux_row "" first_frame_ms "start to first frame with title and countdown, ms" "≤ 300"
linux_row "" cpu_per_tick_ms "processor time per tick, ms" "≤ 1"
linux_row "" resident_mb "resident memory 10 s after the start, MB" "≤ 46" "≤ 80"
linux_row "" peak_resident_mb "peak resident memory, MB" "≤ 55" "≤ 85"
linux_row "" wake_ups_per_second "wake-ups a second" "≤ 1" "≤ 3"
linux_row "" wake_ups_between_ticks "wake-ups between ticks, in 30 s" "0"
linux_row "" threads_started "threads started while it ticks" "0"
linux_row "" change_delay_median_ms "countdown change after its second, median, ms" "≤ 20"
linux_row "" change_delay_worst_ms "countdown change after its second, worst, ms" "< 50"
linux_row "" changes_missed "seconds without a change seen" "0"
echo "| **one file (make kiosk)** | | | | |"
linux_row kiosk. first_frame_ms "start to first frame with title and countdown, ms" "≤ 300"
linux_row kiosk. cpu_per_tick_ms "processor time per tick, ms" "≤ 0.25" ""
linux_row kiosk. instructions_per_tick "instructions per tick (callgrind, a second's in 20 s)" "≤ 60000" ""
linux_row kiosk. resident_mb "resident memory 10 s after the start, MB" "≤ 30" "≤ 56"
linux_row kiosk. peak_resident_mb "peak resident memory, MB" "≤ 50" "≤ 80"
linux_row kiosk. wake_ups_per_second "wake-ups a second" "≤ 1" "≤ 3"
linux_row kiosk. wake_ups_between_ticks "wake-ups between ticks, in 30 s" "0"
linux_row kiosk. threads_started "threads started while it ticks" "0"
linux_row kiosk. change_delay_median_ms "countdown change after its second, median, ms" "≤ 20"
linux_row kiosk. change_delay_worst_ms "countdown change after its second, worst, ms" "< 50"
linux_row kiosk. changes_missed "seconds without a change seen" "0"
echo "| **either** | | | | |"
row "with a 50-megapixel 背景.jpg: start to first frame, ms" "${figure[photo.first_frame_ms]:-?}" "" "" ""
row "with a 50-megapixel 背景.jpg: peak resident memory, MB" "${figure[photo.peak_resident_mb]:-?}" "" \
  "≤ 20 over the built-in picture's" ""

# Against the figure without a shared folder, in this run: runs of the same program here spread by
# up to 0.11 ms a tick (0.434 to 0.544 ms with a shared folder, 0.493 to 0.525 without).
shared_row() {
  local key=$1 label=$2 without=${figure[1920x1080.$1]:-?} target
  target=$(awk -v without="$without" -v noise="$3" 'BEGIN { if (without != "?") printf "≤ %.3g", without + noise }')
  row "with a shared folder, unchanged: $label" "${figure[shared.$key]:-?}" "" "$target" \
    "$(meets "${figure[shared.$key]:-?}" "$target")"
}
shared_row cpu_per_tick_ms "processor time per tick, ms" 0.1
shared_row wake_ups_between_ticks "wake-ups between ticks, in 30 s" 0
row "with a shared folder, unchanged: wake-ups a second, mean" "${figure[shared.wake_ups_per_second_mean]:-?}" "" "≤ 1" \
  "$(meets "${figure[shared.wake_ups_per_second_mean]:-?}" "≤ 1")"
time_row() {
  local key=$1 label=$2 without=${figure[1920x1080.$1]:-?} target
  target=$(awk -v without="$without" -v noise="$3" 'BEGIN { if (without != "?") printf "≤ %.3g", without + noise }')
  row "with a time server named: $label" "${figure[timed.$key]:-?}" "" "$target" \
    "$(meets "${figure[timed.$key]:-?}" "$target")"
}
time_row cpu_per_tick_ms "processor time per tick, ms" 0.1
time_row wake_ups_per_second "wake-ups a second" 0
time_row wake_ups_between_ticks "wake-ups between ticks, in 30 s" 0
time_row threads_started "threads started while it ticks" 0
row "with a shared folder: from a change of its file to the new title on the screen, ms" \
  "${figure[shared.follow_ms]:-?}" "" "≤ 10000" "$(meets "${figure[shared.follow_ms]:-?}" "≤ 10000")"

# This build beside the baseline's, in the same run: the two figures, their ratio, and the target.
beside_row() {
  local key=$1 label=$2 target=$3 ratio_target=${4-} old new ratio met
  old=${figure[old.$key]:-?}
  new=${figure[new.$key]:-?}
  ratio=$(awk -v old="$old" -v new="$new" 'BEGIN { if (old + 0 > 0 && new != "?") printf "%.2f", new / old; else printf "?" }')
  met=$(meets "$new" "$target")
  [[ -n $ratio_target ]] && met="$met / ratio $(meets "$ratio" "$ratio_target")"
  [[ -n $ratio_target ]] && target="$target; ratio $ratio_target"
  printf '| %s | %s | %s | %s | %s | %s |\n' "$label" "$old" "$new" "$ratio" "$target" "$met"
}

echo
echo "Beside the baseline ($baseline), in the same run: resident memory five minutes after the start,"
echo "processor time per tick over the minute before, and callgrind's counts of a second of ticking."
echo
printf '| %s | %s | %s | %s | %s | %s |\n' "figure" "baseline" "now" "ratio" "target" "met"
printf '| %s | %s | %s | %s | %s | %s |\n' "---" "---" "---" "---" "---" "---"
beside_row kiosk.1920x1080.resident_mb "one file, 1920 × 1080: resident memory, MB" "≤ 30"
beside_row kiosk.3840x2160.resident_mb "one file, 3840 × 2160: resident memory, MB" "≤ 56"
beside_row debian.1920x1080.resident_mb "Debian's Qt, 1920 × 1080: resident memory, MB" "≤ 46"
beside_row kiosk.1920x1080.cpu_per_tick_ms "one file, 1920 × 1080: processor time per tick, ms" "" "≤ 0.8"
beside_row ticks.instructions_per_tick "one file: instructions per tick" "≤ 60000" "≤ 0.8"
beside_row ticks.allocations_per_tick "one file: allocations per tick" "0"

# A change of screen decodes the picture again for the new size: the built-in one, 1600 × 1200
# pixels of 4 bytes, is 7.3 MB; with one band of 64 rows stretched at 3840 pixels, 8.3 MB.
change_row() {
  local as=$1 label=$2 before after peak target
  before=${figure[$as.before_mb]:-?}
  after=${figure[$as.after_mb]:-?}
  peak=${figure[$as.peak_mb]:-?}
  target=$(awk -v before="$before" -v after="$after" 'BEGIN { printf "≤ %.1f", (before > after ? before : after) + 8.3 }')
  printf '| %s | %s | %s | %s | %s | %s |\n' "$label" "$before" "$after" "$peak" "$target" "$(meets "$peak" "$target")"
}

echo
echo "A change of screen while it runs: resident memory 10 s after the start and 10 s after the"
echo "change, and the peak, which may pass the larger of the two by the picture decoded again."
echo
printf '| %s | %s | %s | %s | %s | %s |\n' "change of screen" "before, MB" "after, MB" "peak, MB" "target" "met"
printf '| %s | %s | %s | %s | %s | %s |\n' "---" "---" "---" "---" "---" "---"
change_row up "1920 × 1080 to 3840 × 2160"
change_row down "3840 × 2160 to 1920 × 1080"

echo
echo "The Windows program under Wine: $(tools/wine-kind.sh --say "$wine_kind")."
echo "Not Windows' own figures, but what a change costs there."
ratio_target="≤ 3"
if [[ $wine_kind == emulated ]]; then
  echo "Its processor times are the emulator's: the ratio to the Linux program's is not checked."
  ratio_target=""
fi
echo
ratio=$(awk -v wine="${figure[wine.program_cpu_per_tick_ms]:-0}" -v linux="${figure[1920x1080.cpu_per_tick_ms]:-0}" \
  'BEGIN { if (linux > 0) printf "%.1f", wine / linux; else printf "?" }')
wine_row() { row "$2" "${figure[wine.$1]:-?}" "" "$3" "$(meets "${figure[wine.$1]:-?}" "$3")"; }
row "figure" "1920 × 1080" "" "target" "met"
row "---" "---" "" "---" "---"
wine_row first_frame_ms "start to first frame with title and countdown, ms" ""
wine_row cpu_per_tick_ms "processor time per tick, program and Wine's server, ms" ""
wine_row program_cpu_per_tick_ms "processor time per tick, the program's own, ms" ""
row "the program's own processor time per tick, to the Linux program's" "$ratio" "" "$ratio_target" "$(meets "$ratio" "$ratio_target")"
wine_row server_requests_per_tick "requests to Wine's server per tick" "≤ 15"
wine_row server_threads_started "threads started while it ticks, in 10 s" "0"
wine_row resident_mb "resident memory 10 s after the start, MB" ""
wine_row peak_resident_mb "peak resident memory, MB" ""
