#!/usr/bin/env bash
# Installed into a folder whose name holds blanks, Chinese characters and parentheses, the desktop
# entry passes desktop-file-validate, its Icon names the installed icon, and its Exec, unquoted as a
# desktop's launcher unquotes it, starts the installed program on the X server in DISPLAY, which
# leaves the entry as it is. The folder copied elsewhere and the first one moved away, the copy's
# first start points its own entry and the user's autostart copy of it at itself; a menu entry
# that names another folder's program, still there, stays.
#   DesktopEntryTest.sh <build folder>
set -euo pipefail
build=$1
work=$(mktemp -d)
pid=
stop() { [[ -z $pid ]] || kill "$pid" 2>/dev/null || true; wait 2>/dev/null || true; pid=; }
trap 'stop; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

folder="$work/高考 倒计时 (2027)"
cmake --install "$build" --prefix "$folder" >/dev/null
entry="$folder/ombrik-countdown.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate refused the entry"

# A key's value in entry $2 with the key file's escapes undone.
value() {
  sed -n "s/^$1=//p" "$2" | perl -pe 's/\\([sntr\\])/{s=>" ", n=>"\n", t=>"\t", r=>"\r", "\\"=>"\\"}->{$1}/ge'
}
# The program that entry $1 starts: Exec's first argument, unquoted.
program_of() {
  value Exec "$1" | perl -ne 'if (/^"((?:[^"\\]|\\.)*)"/) { ($a = $1) =~ s/\\(.)/$1/g; print $a } else { print /^(\S+)/ }'
}
icon=$(value Icon "$entry")
[[ $icon == "$folder/ombrik-countdown.png" && -f $icon ]] || fail "Icon is \"$icon\""
program=$(program_of "$entry")
[[ $program == "$folder/ombrik-countdown" ]] || fail "Exec starts \"$program\""

# Starts program $1 with the user's folders in $work, and waits for its window.
start() {
  XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data "$1" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    xwininfo -root -tree | grep -qF '"Ombrik倒计时": (' && return 0
    sleep 0.1
  done
  fail "$1 showed no window"
}

installed=$(cat "$entry")
start "$program"
[[ $(cat "$entry") == "$installed" ]] || fail "the program rewrote the entry it was installed with: $(cat "$entry")"
stop

mkdir -p "$work/config/autostart" "$work/data/applications"
cp "$entry" "$work/config/autostart/"
other="$work/其他班/ombrik-countdown"
mkdir -p "$(dirname "$other")" && cp "$program" "$other"
sed "s|^Exec=.*|Exec=$other|" "$entry" >"$work/data/applications/ombrik-countdown.desktop"
menu=$(cat "$work/data/applications/ombrik-countdown.desktop")
copy="$work/副本 (2)"
cp -a "$folder" "$copy"
mv "$folder" "$work/moved away"
start "$copy/ombrik-countdown"
for checked in "$copy/ombrik-countdown.desktop" "$work/config/autostart/ombrik-countdown.desktop"; do
  [[ $(program_of "$checked") == "$copy/ombrik-countdown" ]] || fail "$checked starts \"$(program_of "$checked")\""
  [[ $(value Icon "$checked") == "$copy/ombrik-countdown.png" ]] || fail "$checked shows \"$(value Icon "$checked")\""
  desktop-file-validate "$checked" || fail "desktop-file-validate refused $checked"
done
[[ $(cat "$work/data/applications/ombrik-countdown.desktop") == "$menu" ]] || fail "another folder's menu entry was changed"
echo "PASS: the installed desktop entry starts the installed program, and a copied folder's entries follow it"
