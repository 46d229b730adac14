#!/usr/bin/env bash
# The Windows program starts on Windows 7 SP1: it is a 32-bit program (so 32-bit Windows takes it),
# made for a system version no newer than 6.1, and imports no DLL or function that Windows 7 SP1
# lacks (the list beside this script), nor any API-set DLL. Windows' loader stops a program that
# imports one before its first line ("entry point not found").
#   Windows7ImportsTest.sh <program.exe> <list of what Windows 7 lacks>
set -euo pipefail
program=$1 list=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

headers=$(i686-w64-mingw32-objdump -p "$program")
grep -q "file format pei-i386" <<<"$headers" || fail "not a 32-bit x86 program: $(grep -m1 'file format' <<<"$headers")"

# A program asks for a least system version; Windows refuses one that asks for a newer one than itself.
for field in MajorOSystemVersion MajorSubsystemVersion; do
  major=$(awk -v f="$field" '$1 == f { print $2 }' <<<"$headers")
  minor=$(awk -v f="${field/Major/Minor}" '$1 == f { print $2 }' <<<"$headers")
  ((major < 6 || (major == 6 && minor <= 1))) || fail "$field asks for Windows $major.$minor"
done

# Each imported DLL, and each function by name, one a line.
dlls=$(awk '/^\tDLL Name: / { print $3 }' <<<"$headers")
functions=$(awk '/^\tDLL Name: / { dll = $3; next }
                 dll != "" && /^\t[0-9a-f]+[ \t]+[0-9]+[ \t]+[A-Za-z_?]/ { print $3 }
                 /^$/ { dll = "" }' <<<"$headers")
[[ -n $dlls && -n $functions ]] || fail "no import table read from $program"

problems=()
while read -r dll; do
  [[ ${dll,,} == api-ms-win-* ]] && problems+=("$dll: an API-set DLL")
done <<<"$dlls"
while read -r name version; do
  [[ -z $name || $name == \#* ]] && continue
  if grep -qixF "$name" <<<"$dlls" || grep -qxF "$name" <<<"$functions"; then
    problems+=("$name: Windows $version")
  fi
done <"$list"

if ((${#problems[@]} > 0)); then
  printf 'FAIL: imports what Windows 7 SP1 lacks:\n' >&2
  printf '  %s\n' "${problems[@]}" | sort -u >&2
  exit 1
fi
echo "PASS: $(wc -l <<<"$dlls") DLLs and $(wc -l <<<"$functions") functions, all on Windows 7 SP1"
