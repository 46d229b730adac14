#!/usr/bin/env bash
# Installed into a folder whose name holds blanks, Chinese characters and parentheses, the desktop
# entry passes desktop-file-validate, its Icon names the installed icon, and its Exec, unquoted as a
# desktop's launcher unquotes it, starts the installed program on the X server in DISPLAY.
#   DesktopEntryTest.sh <build folder>
set -euo pipefail
build=$1
work=$(mktemp -d)
pid=
trap '[[ -z $pid ]] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

folder="$work/高考 倒计时 (2027)"
cmake --install "$build" --prefix "$folder" >/dev/null
entry="$folder/ombrik-countdown.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate refused the entry"

# A key's value with the key file's escapes undone.
value() {
  sed -n "s/^$1=//p" "$entry" | perl -pe 's/\\([sntr\\])/{s=>" ", n=>"\n", t=>"\t", r=>"\r", "\\"=>"\\"}->{$1}/ge'
}
icon=$(value Icon)
[[ $icon == "$folder/ombrik-countdown.png" && -f $icon ]] || fail "Icon is \"$icon\""
# The program: Exec's first argument, unquoted.
program=$(value Exec | perl -ne 'if (/^"((?:[^"\\]|\\.)*)"/) { ($a = $1) =~ s/\\(.)/$1/g; print $a } else { print /^(\S+)/ }')
[[ $program == "$folder/ombrik-countdown" ]] || fail "Exec starts \"$program\""

"$program" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 100); do
  xwininfo -root -tree | grep -qF '"Ombrik倒计时": (' && break
  sleep 0.1
done
xwininfo -root -tree | grep -qF '"Ombrik倒计时": (' || fail "the installed program showed no window"
echo "PASS: the installed desktop entry starts the installed program"
