#!/usr/bin/env bash
# The Windows program and its tests, cross-built in build-windows/ against the cached Qt and
# libjpeg (tools/windows-libraries.sh builds them the first time).
#   windows-build.sh           builds them
#   windows-build.sh package   also packs the release: build-windows/ombrik-countdown-<version>-windows.zip
set -euo pipefail
cd "$(dirname "$0")/.."

prefixes=$(tools/windows-libraries.sh)
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DCMAKE_FIND_ROOT_PATH="$prefixes" \
  -DCMAKE_PREFIX_PATH="$prefixes" -DOMBRIK_WINDOW=ON -DOMBRIK_WERROR=ON >/dev/null
cmake --build build-windows

[[ ${1:-} == package ]] || exit 0

version=$(sed -n 's/^project(OmbrikCountdown VERSION \([0-9]*\.[0-9]*\.[0-9]*\).*/\1/p' CMakeLists.txt)
name=ombrik-countdown-$version
stage=build-windows/package/$name
rm -rf build-windows/package
mkdir -p "$stage/zy"
i686-w64-mingw32-strip -o "$stage/ombrik-countdown.exe" build-windows/ombrik-countdown.exe
cp resources/opt.ini "$stage/zy/opt.ini"
cp resources/使用说明.txt "$stage/使用说明.txt"
rm -f "build-windows/$name-windows.zip"
(cd build-windows/package && cmake -E tar cf "../$name-windows.zip" --format=zip "$name")
echo "build-windows/$name-windows.zip"
