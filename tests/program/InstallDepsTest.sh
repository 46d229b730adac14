#!/usr/bin/env bash
# make run and make test on a machine that has just booted, where the system's own updates hold
# the package manager's lock: every apt-get that install-deps.sh runs waits for the lock. And
# make kiosk on a fresh root installs what the one-file build needs, not the tests'. Run with
# stand-ins for dpkg-query (every package missing), id (root) and apt-get (which notes its
# arguments), so that nothing is installed.
#   InstallDepsTest.sh <source folder>
set -euo pipefail
source_folder=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/bin"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
printf '#!/bin/sh\necho "$*" >>"%s/apt-get.log"\n' "$work" >"$work/bin/apt-get"
chmod +x "$work/bin/"*
PATH=$work/bin:$PATH bash "$source_folder/tools/install-deps.sh" program >/dev/null

[[ -s $work/apt-get.log ]] || fail "install-deps.sh ran no apt-get"
while read -r call; do
  [[ $call == *"-o DPkg::Lock::Timeout="* ]] || fail "apt-get $call does not wait for the lock"
done <"$work/apt-get.log"
calls=$(wc -l <"$work/apt-get.log")

: >"$work/apt-get.log"
PATH=$work/bin:$PATH bash "$source_folder/tools/install-deps.sh" kiosk >/dev/null
installed=$(sed -n 's/.* install .*--no-install-recommends //p' "$work/apt-get.log")
for wanted in make g++ cmake dpkg-dev libxkbcommon-x11-dev; do
  [[ " $installed " == *" $wanted "* ]] || fail "make kiosk does not install $wanted"
done
for unwanted in wine32:i386 wine64 g++-mingw-w64-i686-posix chromium googletest qt6-base-dev xvfb; do
  [[ " $installed " != *" $unwanted "* ]] || fail "make kiosk installs $unwanted"
done
echo "PASS: every apt-get waits for the package manager's lock ($calls calls); make kiosk installs the build's packages alone"
