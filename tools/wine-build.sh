#!/usr/bin/env bash
# Builds the Windows build whose programs Wine runs on this machine and prints its folder and the
# Wine that runs them. That is the release's 32-bit build, save on machines that run no 32-bit
# program at all (the kernels of some virtual machines refuse them: "Exec format error"): there
# it is the same sources built for 64-bit Windows against the same Qt, under 64-bit Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
if /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
  tools/windows-build.sh >&2
  echo "build-windows /usr/lib/wine/wine"
else
  echo "wine-build: this machine runs no 32-bit program; Wine runs the 64-bit build instead" >&2
  tools/windows-build.sh x86_64 >&2
  echo "build-windows-x86_64 /usr/lib/wine/wine64"
fi
