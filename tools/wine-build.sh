#!/usr/bin/env bash
# Builds the Windows build whose programs Wine runs on this machine and prints its folder, the Wine
# that runs them and the way it does (tools/wine-kind.sh): plain or emulated, the release's 32-bit
# build under 32-bit Wine; 64-bit, the same sources built for 64-bit Windows under 64-bit Wine.
# The build's tests use that Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=$(tools/wine-kind.sh)
case $kind in
  plain)
    wine=/usr/lib/wine/wine
    ;;
  emulated)
    # A folder that stands in for Wine's own, whose loader starts the real one under the emulator.
    # Wine starts every process of a prefix through the loader that started the first (by its
    # name, argv[0]), so services, the desktop and the program are all emulated. The real loader is
    # a copy: Wine finds its libraries from the folder of the file itself.
    qemu=$(tools/wine-kind.sh --emulator) || { echo "wine-build: no qemu-i386 10 or later is installed" >&2; exit 1; }
    stand_in=$PWD/build-windows/emulated-wine
    mkdir -p "$stand_in/lib/wine" "$stand_in/share"
    cp /usr/lib/wine/wine "$stand_in/lib/wine/wine-bin"
    ln -sfn /usr/lib/wine/wineserver "$stand_in/lib/wine/wineserver"
    ln -sfn /usr/lib/i386-linux-gnu "$stand_in/lib/i386-linux-gnu"
    ln -sfn /usr/share/wine "$stand_in/share/wine"
    wine=$stand_in/lib/wine/wine
    # qemu 10 offers AVX2 and then faults on some of its instructions (in Qt's drawing): not offered.
    printf '#!/bin/sh\nexec %s -cpu max,-avx2 -0 "$0" "$(dirname "$0")/wine-bin" "$@"\n' "$qemu" >"$wine"
    chmod +x "$wine"
    ;;
  64-bit)
    tools/windows-build.sh x86_64 >&2
    echo "build-windows-x86_64 /usr/lib/wine/wine64 64-bit"
    exit 0
    ;;
  *)
    echo "wine-build: no such way to run Wine: $kind (plain, emulated or 64-bit)" >&2
    exit 1
    ;;
esac
tools/windows-build.sh build -DOMBRIK_WINE="$wine" -DOMBRIK_WINE_KIND="$kind" >&2
echo "build-windows $wine $kind"
