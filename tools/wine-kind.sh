#!/usr/bin/env bash
# Which Wine runs the Windows tests and the Windows figures of `make bench` on this machine:
#   plain     the release's 32-bit build under 32-bit Wine, where 32-bit programs run;
#   emulated  the same under 32-bit Wine in qemu's user-mode emulator, where they do not
#             (qemu-i386 10 or later: older ones take minutes to start a Wine process);
#   64-bit    the same sources built for 64-bit Windows under 64-bit Wine, where neither can be had.
# OMBRIK_WINE_KIND, set to one of them, chooses instead (the emulated way runs on any machine).
#   wine-kind.sh             prints the kind that runs here
#   wine-kind.sh --wanted    prints the kind this machine runs once what it needs is installed
#   wine-kind.sh --emulator  prints the usable emulator; fails where there is none
#   wine-kind.sh --say KIND  says in a line what runs the Windows programs that way
set -euo pipefail

runs_32_bit() { /lib/ld-linux.so.2 --version >/dev/null 2>&1; }

emulator() {
  local version
  version=$(qemu-i386 --version 2>/dev/null | sed -n '1s/^qemu-i386 version \([0-9]*\)\..*/\1/p')
  [[ -n $version ]] && ((version >= 10)) && command -v qemu-i386
}

wanted() {
  if [[ -n ${OMBRIK_WINE_KIND:-} ]]; then
    echo "$OMBRIK_WINE_KIND"
  elif runs_32_bit; then
    echo plain
  else
    echo emulated
  fi
}

say() {
  local why="this machine runs no 32-bit program"
  if [[ -n ${OMBRIK_WINE_KIND:-} ]]; then
    why="OMBRIK_WINE_KIND chose it"
  elif [[ $1 == 64-bit ]]; then
    why+=", and no qemu-i386 10 or later is installed"
  fi
  case $1 in
    plain) echo "the 32-bit release build under 32-bit Wine" ;;
    emulated) echo "the 32-bit release build under 32-bit Wine in $(qemu-i386 --version | head -n 1 | cut -d' ' -f1,3) ($why)" ;;
    64-bit) echo "the 64-bit build of the same sources under 64-bit Wine ($why)" ;;
  esac
}

case ${1:-} in
  --wanted) wanted ;;
  --emulator) emulator ;;
  --say) say "$2" ;;
  *)
    kind=$(wanted)
    if [[ $kind == emulated && -z ${OMBRIK_WINE_KIND:-} ]] && ! emulator >/dev/null; then
      kind=64-bit
    fi
    echo "$kind"
    ;;
esac
