#!/usr/bin/env bash
# Folders a school's boards end up with, each of which once killed the program at its start:
# - the program's folder named in code page 936 bytes (倒计时), as unzipping on Linux a zip made on
#   a Chinese Windows names it;
# - zy/gongxiang made by an administrator's first start, then the display run by an account that
#   may not enter it (as root only: the program runs as nobody).
# Each starts, shows no box, and ticks on, on the X server in DISPLAY.
#   AwkwardFoldersTest.sh <program> <opt.ini as shipped>
set -euo pipefail
program=$1 shipped=$2
work=$(mktemp -d)
# Another user must reach the program.
chmod 755 "$work"
pid=
trap '[[ -z $pid ]] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

shown() { xwininfo -root -tree | grep -qF "\"$1\": ("; }
screen() { xwd -root -silent | md5sum; }

# Starts the program in folder $1 (as user $2 where given) and sees it tick for 4 s, box-free.
starts_and_ticks() {
  local folder=$1 user=${2:-} before after
  if [[ -n $user ]]; then
    runuser -u "$user" -- "$folder/ombrik-countdown" &
  else
    "$folder/ombrik-countdown" &
  fi
  pid=$!
  for _ in $(seq 100); do shown "Ombrik倒计时" && break; sleep 0.1; done
  shown "Ombrik倒计时" || fail "$3: no window"
  sleep 1.5
  before=$(screen)
  for _ in 1 2 3 4; do
    sleep 1.1
    kill -0 "$pid" 2>/dev/null || fail "$3: the program ended"
    after=$(screen)
    [[ $after != "$before" ]] || fail "$3: the countdown stands still"
    before=$after
  done
  ! shown "Ombrik倒计时软件" || fail "$3: a message box is open"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
}

gbk=$work/$(printf '\xb5\xb9\xbc\xc6\xca\xb1')
mkdir "$gbk"
cp "$program" "$gbk/ombrik-countdown"
starts_and_ticks "$gbk" "" "a folder named in GBK bytes"
[[ -f $gbk/zy/opt.ini ]] || fail "no zy/opt.ini was made in the folder named in GBK bytes"

if [[ $(id -u) == 0 ]] && command -v runuser >/dev/null; then
  board=$work/board
  mkdir -p "$board/zy/gongxiang" "$work/share"
  cp "$program" "$board/ombrik-countdown"
  cp "$shipped" "$work/share/opt.ini"
  printf '[canshu]\r\ngongxiang_mulu=%s\r\n' "$work/share" >"$board/zy/opt.ini"
  chmod 700 "$board/zy/gongxiang"
  starts_and_ticks "$board" nobody "a zy/gongxiang the user may not enter"
else
  echo "note: only root runs the program as a user whom zy/gongxiang shuts out"
fi
echo "PASS: started and ticked in each folder"
