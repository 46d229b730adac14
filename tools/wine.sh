#!/usr/bin/env bash
# Runs a Windows program under Wine, in the prefix $WINEPREFIX (with no program, only makes it):
#   wine.sh <wine> [program [arguments]]
# The prefix is made on first use as a Windows 7, the oldest system the program is made for,
# 32-bit (64-bit for Wine's wine64), with two of Wine's own fonts in its Fonts folder: MS Sans
# Serif and Tahoma, which every Windows desktop has and in which the program draws its controls.
# Debian's Wine does not look for them where fonts-wine puts them, and without them substitutes a
# face that draws no Latin text at all. Only these two: with Wine's other bitmap faces, one of them
# stands in for a face that is missing (微软雅黑), and a title of 96 pixels comes out at 13.
set -euo pipefail
wine=$1
if [[ ${wine##*/} == wine64 ]]; then
  export WINEARCH=win64
else
  export WINEARCH=win32
fi
shift
fonts=$WINEPREFIX/drive_c/windows/Fonts
if [[ ! -e $fonts/tahoma.ttf ]]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  # Tests started side by side make the prefix once.
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [[ ! -e $fonts/tahoma.ttf ]]; then
    "$wine" wineboot --init >/dev/null 2>&1
    "$wine" winecfg -v win7 >/dev/null 2>&1
    cp /usr/share/wine/fonts/{sserife.fon,tahoma.ttf,tahomabd.ttf} "$fonts/"
  fi
  exec 9>&-
fi
(($# == 0)) || exec "$wine" "$@"
