#!/usr/bin/env bash
# The Debian package of the one-file program: lintian finds no error or warning in it; a fresh
# minimal Debian 12 root installs it with `apt-get install ./…deb`, which pulls in what it depends
# on; there an ordinary user in the group ombrik-countdown starts its X session on the X server in
# DISPLAY, it shows the countdown, a save through the panel lands in the machine's settings
# folder, and the session starts the display again when it ends.
#   DebianPackageTest.sh <program> <source folder> <screen-ink.pl>
# Needs root (debootstrap, a root of its own); exits 77 (skipped) without.
set -euo pipefail
program=$1 source_folder=$2 ink=$3
if [[ $(id -u) -ne 0 ]]; then
  echo "SKIP: making a Debian root needs root"
  exit 77
fi
work=$(mktemp -d)
root=$work/root
pid=
# unshare ignores SIGTERM while it waits; killed, it takes its root's processes with it.
cleanup() {
  [[ -z $pid ]] || { kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; } || true
  umount -R "$root/var/cache/apt/archives" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Seconds: for the program to draw its title, and for it to answer a click.
start_limit=30 answer_limit=10

package=$("$source_folder/tools/deb-build.sh" "$program" "$work")
lintian --fail-on error,warning "$package" >"$work/lintian" 2>&1 || fail "lintian: $(cat "$work/lintian")"
[[ $(basename "$package") =~ ^ombrik-countdown_[0-9]+\.[0-9]+\.[0-9]+_amd64\.deb$ ]] || fail "named $(basename "$package")"

# A minimal Debian 12, made once and kept as made (with its package lists read); the packages it
# downloads are kept beside it, so that later runs download nothing new.
cache=${OMBRIK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ombrik-countdown}
fresh_root=$cache/debian-12-minbase.tar
archives=$cache/debian-12-archives
mkdir -p "$archives/partial"
if [[ ! -s $fresh_root ]]; then
  debootstrap --variant=minbase bookworm "$work/made" >"$work/debootstrap.log" 2>&1 ||
    fail "debootstrap: $(tail -n 20 "$work/debootstrap.log")"
  chroot "$work/made" apt-get update -qq >/dev/null 2>&1 || fail "apt-get update in the new root failed"
  tar -C "$work/made" -cf "$fresh_root.new" . && mv "$fresh_root.new" "$fresh_root"
  rm -rf "$work/made"
fi
mkdir "$root"
tar -C "$root" -xf "$fresh_root"
mount --bind "$archives" "$root/var/cache/apt/archives"
cp "$package" "$root/tmp/"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
install_package() { in_root apt-get install -y -qq "/tmp/$(basename "$package")" >"$work/apt.log" 2>&1; }
# Lists read long ago may name versions the archive no longer has.
install_package || { in_root apt-get update -qq >/dev/null 2>&1 && install_package; } ||
  fail "apt-get install ./$(basename "$package"): $(tail -n 20 "$work/apt.log")"
in_root dpkg-query -W fonts-noto-cjk libxkbcommon-x11-0 >/dev/null || fail "the package's dependencies were not installed"

for entry in usr/share/applications/ombrik-countdown.desktop usr/share/xsessions/ombrik-countdown.desktop; do
  desktop-file-validate "$root/$entry" || fail "desktop-file-validate refused /$entry"
done
session=$(sed -n 's/^Exec=//p' "$root/usr/share/xsessions/ombrik-countdown.desktop")

in_root useradd --create-home kiosk
in_root usermod --append --groups ombrik-countdown kiosk
settings=$root/var/lib/ombrik-countdown/opt.ini
cmp "$settings" "$source_folder/resources/opt.ini" || fail "the settings folder does not hold the shipped opt.ini"
before=$(stat -c %i "$settings")

# A root of its own with a /proc of its own (the program finds its folder there); X's socket is
# reached by its abstract name.
env -i DISPLAY="$DISPLAY" unshare --mount --pid --fork --kill-child --mount-proc --root="$root" \
  /sbin/runuser -u kiosk -- /usr/bin/env -i HOME=/home/kiosk DISPLAY="$DISPLAY" LANG=C.UTF-8 "$session" \
  >"$work/output" 2>&1 &
pid=$!

# The display's process in the root; none where it is not running.
display_pid() {
  local candidate
  for candidate in $(pgrep -f -x /usr/lib/ombrik-countdown/ombrik-countdown); do
    [[ $(readlink "/proc/$candidate/root") == "$root" ]] && echo "$candidate" && return 0
  done
  return 1
}
screen() { xwd -root -silent >"$work/screen.xwd" && md5sum <"$work/screen.xwd"; }
shows() { xwd -root -silent | perl "$ink" "$1" >/dev/null 2>&1; }
for _ in $(seq $((start_limit * 10))); do
  shows yellow && break
  kill -0 "$pid" 2>/dev/null || fail "it ended: $(cat "$work/output")"
  sleep 0.1
done
shows yellow || fail "no title on the screen within $start_limit s: $(cat "$work/output")"
first=$(screen)
sleep 1.1
[[ $(screen) != "$first" ]] || fail "the countdown does not change from one second to the next"

# A double click on the title opens the panel; its save button is 15 pixels inside its corner.
xdotool mousemove --sync 960 190 click --repeat 2 --delay 100 1
for _ in $(seq $((answer_limit * 5))); do shows cream && break; sleep 0.2; done
shows cream || fail "a double click on the title opened no panel within $answer_limit s"
xdotool mousemove --sync 1509 1044 click 1
for _ in $(seq $((answer_limit * 10))); do
  [[ $(stat -c %i "$settings") != "$before" ]] && break
  sleep 0.1
done
[[ $(stat -c %i "$settings") != "$before" ]] || fail "the save did not write $settings: $(cat "$work/output")"
group=$(in_root getent group ombrik-countdown | cut -d: -f3)
[[ $(stat -c %g "$settings") == "$group" ]] || fail "the saved settings are not the group's"
first_display=$(display_pid) || fail "the save ended the program"

kill "$first_display"
for _ in $(seq $((start_limit * 10))); do
  again=$(display_pid) && [[ $again != "$first_display" ]] && shows yellow && break
  sleep 0.1
done
[[ ${again:-} && $again != "$first_display" ]] && shows yellow || fail "the session did not start the display again"
echo "PASS: lintian finds no error or warning; installed in a fresh root, its session shows the countdown, saves as an ordinary user and starts the display again"
