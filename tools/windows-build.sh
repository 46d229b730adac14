#!/usr/bin/env bash
# The Windows program and its tests, cross-built against the cached Qt and libjpeg
# (tools/windows-libraries.sh builds them the first time).
#   windows-build.sh           builds the release's 32-bit build in build-windows/
#   windows-build.sh package   also packs the release: build-windows/ombrik-countdown-<version>-windows.zip
#   windows-build.sh x86_64    builds the same for 64-bit Windows in build-windows-x86_64/, for
#                              the tests where 32-bit Wine cannot run (tools/wine-build.sh)
#   windows-build.sh build [CMake options]   the release's build, configured with these options too
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-build}
(($# == 0)) || shift
arch=i686 folder=build-windows
if [[ $mode == x86_64 ]]; then
  arch=x86_64 folder=build-windows-x86_64
fi
prefixes=$(tools/windows-libraries.sh "$arch")
# The libraries' folders are named by their options: what CMake found in earlier ones it looks
# for again.
cmake -S . -B "$folder" -G Ninja -U 'JPEG_*' -U 'Qt5*_DIR' -DCMAKE_BUILD_TYPE=Release -DOMBRIK_WINDOWS_ARCH="$arch" \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DCMAKE_FIND_ROOT_PATH="$prefixes" \
  -DCMAKE_PREFIX_PATH="$prefixes" -DOMBRIK_WINDOW=ON -DOMBRIK_WERROR=ON "$@" >/dev/null
cmake --build "$folder" --parallel "${JOBS:-$(nproc)}"

[[ $mode == package ]] || exit 0

version=$(sed -n 's/^project(OmbrikCountdown VERSION \([0-9]*\.[0-9]*\.[0-9]*\).*/\1/p' CMakeLists.txt)
name=ombrik-countdown-$version
stage=build-windows/package/$name
rm -rf build-windows/package
mkdir -p "$stage/zy"
i686-w64-mingw32-strip -o "$stage/ombrik-countdown.exe" build-windows/ombrik-countdown.exe
cp resources/opt.ini "$stage/zy/opt.ini"
cp resources/使用说明.txt "$stage/使用说明.txt"
rm -f "build-windows/$name-windows.zip"
# With names that Chinese Windows' own compressed folders read: the native build's zip-folder.
cmake --build build --target zip-folder >/dev/null
build/tools/zip-folder "build-windows/$name-windows.zip" "$stage"
echo "build-windows/$name-windows.zip"
