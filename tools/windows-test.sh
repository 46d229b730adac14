#!/usr/bin/env bash
# The tests built for Windows, under Wine, on a virtual X server where there is no display: in the
# build that Wine runs here (tools/wine-build.sh). Where that is not the release's own build, the
# release's checks that need no Wine run on it first.
set -euo pipefail
cd "$(dirname "$0")/.."
read -r folder _ < <(tools/wine-build.sh)
if [[ $folder != build-windows ]]; then
  (cd build-windows && ctest --output-on-failure -R Windows7ImportsTest)
fi
cd "$folder"
../tools/with-display.sh ctest --output-on-failure --timeout 600
