#!/usr/bin/env bash
# Runs one Windows test under Wine apart from every other, so that the tests can run side by side:
# in a folder of its own, with a copy of the program (which writes its zy folder beside itself), a
# copy of the build's prefix and a virtual X server of its own. When the test ends, so does all
# that Wine started in its prefix: its server and the desktop's explorer would otherwise hold
# CTest's output open for seconds after the program.
#   wine-test.sh <prefix> <test folder> <command> [arguments] -- <program> [its arguments]
#       runs <command> [arguments] <the program's copy> [its arguments] in the copy's folder, with
#       WINEPREFIX set
#   wine-test.sh --prefix <wine> <prefix>
#       makes the prefix that the tests copy where there is none yet (tools/wine.sh)
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
wineserver=/usr/lib/wine/wineserver

if [[ $1 == --prefix ]]; then
  export WINEPREFIX=$3
  [[ -e $WINEPREFIX/.test-prefix ]] && exit 0
  rm -rf "$WINEPREFIX"
  "$tools/wine.sh" "$2"
  # Qt takes a program that Wine starts from a shell for one without a console, and sends its
  # messages, Qt Test's report among them, to the debugger. Wine passes no QT_ variable on from
  # the shell, but a user's environment in the registry.
  "$tools/wine.sh" "$2" reg add 'HKCU\Environment' /v QT_ASSUME_STDERR_HAS_CONSOLE /d 1 /f >/dev/null 2>&1
  # Its registry is on disk once its server has ended.
  "$wineserver" -w
  touch "$WINEPREFIX/.test-prefix"
  exit 0
fi

prefix=$1 folder=$2
shift 2
command=()
while [[ $1 != -- ]]; do
  command+=("$1")
  shift
done
program=$2
shift 2
rm -rf "$folder"
mkdir -p "$folder/program"
# The prefix's 600 MB of Windows libraries are only read: linked where they can be. Its registry
# files are rewritten by the test's own server, so they are copies.
cp -al "$prefix" "$folder/prefix" 2>/dev/null || cp -a "$prefix" "$folder/prefix"
for file in "$prefix"/*.reg; do
  cp --remove-destination "$file" "$folder/prefix/"
done
copy=$folder/program/${program##*/}
cp -l "$program" "$copy" 2>/dev/null || cp "$program" "$copy"
export WINEPREFIX=$folder/prefix
cd "$folder/program"
# shellcheck disable=SC2016
DISPLAY= "$tools/with-display.sh" bash -c 'status=0
  "$@" || status=$?
  '"$wineserver"' -k 2>/dev/null || true
  exit "$status"' test "${command[@]}" "$copy" "$@"
