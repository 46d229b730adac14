#!/usr/bin/env bash
# make run and make test on a machine that has just booted, where the system's own updates hold
# the package manager's lock: every apt-get that install-deps.sh runs waits for the lock. Run with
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
echo "PASS: every apt-get waits for the package manager's lock ($(wc -l <"$work/apt-get.log") calls)"
