#!/usr/bin/env bash
# Runs a Windows test under Wine and, at its word, makes its share \\ombrik\倒计时 a folder that
# does not answer, as a share whose server stopped: when the test leaves the file "hang" in its
# folder, a mount whose requests are never answered (HangingMount.cpp, built here for this
# machine) goes over the share's folder in the prefix's dosdevices/unc, and "hanging" answers, or
# "cannot-hang" where no mount may be made; when it leaves "answer", the mount goes and
# "answering" answers. Run by tools/wine-test.sh, in the program's folder, with WINEPREFIX set.
#   with-hanging-share.sh <HangingMount.cpp> <wine> <program> [arguments]
set -euo pipefail
source=$1 wine=$2
shift 2
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
work=$(mktemp -d)
share=$WINEPREFIX/dosdevices/unc/ombrik/倒计时
c++ -O1 -o "$work/hanging-mount" "$source"

# Answers the test's words until it ends.
answer_words() {
  local mount_pid=
  trap '[[ -z $mount_pid ]] || kill "$mount_pid" 2>/dev/null; exit 0' TERM
  while :; do
    if [[ -e hang ]]; then
      rm -f hang
      "$work/hanging-mount" "$share" >"$work/said" &
      mount_pid=$!
      for _ in $(seq 100); do
        [[ -s $work/said ]] || ! kill -0 "$mount_pid" 2>/dev/null && break
        sleep 0.1
      done
      if grep -q mounted "$work/said"; then touch hanging; else touch cannot-hang; fi
    fi
    if [[ -e answer ]]; then
      rm -f answer
      kill "$mount_pid" 2>/dev/null || true
      wait "$mount_pid" 2>/dev/null || true
      mount_pid=
      touch answering
    fi
    sleep 0.1
  done
}
answer_words &
words=$!
trap 'kill "$words" 2>/dev/null || true; wait "$words" 2>/dev/null || true; umount -l "$share" 2>/dev/null || true; rm -rf "$work"' EXIT
"$tools/wine.sh" "$wine" "$@"
