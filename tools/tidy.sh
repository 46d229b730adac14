#!/usr/bin/env bash
# Runs clang-tidy as .clang-tidy says over the program's and the tests' sources (make tidy), on
# the compile commands of a build folder (build/ unless one is given). Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
# The build may pass options that only GCC knows.
exec run-clang-tidy -quiet -j "${JOBS:-$(nproc)}" -p "$build" -extra-arg=-Wno-unknown-warning-option "^$PWD/((core|toolkit|window|tests|tools|bench)/|Project1\.cpp)"
