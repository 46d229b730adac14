#!/usr/bin/env bash
# The tests built for Windows, under Wine, side by side (each on a virtual X server of its own), in
# the build that Wine runs here (tools/wine-build.sh), saying which. Where that is not the
# release's own build, the release's checks that need no Wine run on it first.
set -euo pipefail
cd "$(dirname "$0")/.."
read -r folder _ kind < <(tools/wine-build.sh)
said="Windows tests: $(tools/wine-kind.sh --say "$kind")"
echo "$said"
if [[ $folder != build-windows ]]; then
  (cd build-windows && ctest --output-on-failure -R Windows7ImportsTest)
fi
status=0
(cd "$folder" && ctest --output-on-failure --timeout 600 --parallel "${JOBS:-$(nproc)}") || status=$?
echo "$said"
exit "$status"
