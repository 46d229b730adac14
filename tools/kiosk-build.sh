#!/usr/bin/env bash
# The one-file Linux program, built in build-kiosk/ against the cached static Qt
# (tools/kiosk-qt.sh builds it the first time).
#   kiosk-build.sh test      the program and its tests
#   kiosk-build.sh <folder>  the program alone, laid out in <folder> as `cmake --install` does
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: kiosk-build.sh test | <folder>}
folder=build-kiosk

qt=$(tools/kiosk-qt.sh)
if [[ $target == test ]]; then
  tests=ON
elif [[ -f $folder/CMakeCache.txt ]]; then
  # A build folder made by `make test` keeps its tests.
  tests=$(sed -n 's/^OMBRIK_TESTS:BOOL=//p' "$folder/CMakeCache.txt")
else
  tests=OFF
fi
# Qt's folder is named by its options: what CMake found in an earlier one it looks for again.
cmake -S . -B "$folder" -G Ninja -U 'Qt6*_DIR' -DCMAKE_BUILD_TYPE=Release -DOMBRIK_KIOSK=ON \
  -DCMAKE_PREFIX_PATH="$qt" -DOMBRIK_WERROR=ON -DOMBRIK_TESTS="$tests" >/dev/null
if [[ $target == test ]]; then
  cmake --build "$folder" --parallel "${JOBS:-$(nproc)}"
  exit 0
fi
cmake --build "$folder" --parallel "${JOBS:-$(nproc)}" --target ombrik-countdown
cmake --install "$folder" --prefix "$target" --strip >/dev/null
echo "The one-file program is in $target"
