#!/usr/bin/env bash
# The program's manifest, as Windows reads it before the program starts: the resource of type 24
# (RT_MANIFEST) and number 1 in the program file, well-formed XML, asking for what the program
# needs; and every resource of the program marked Chinese (Simplified, 0x0804).
#   ManifestTest.sh <objdump> <objcopy> <program.exe>
set -euo pipefail
objdump=$1 objcopy=$2 program=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$objcopy" -O binary --only-section=.rsrc "$program" "$work/rsrc.bin"
image_base=$("$objdump" -p "$program" | awk '$1 == "ImageBase" { print $2 }')
section_address=$("$objdump" -h "$program" | awk '$2 == ".rsrc" { print $4 }')

# Walks the resource tree (type, name, language) and writes each resource as TYPE-NAME-LANGUAGE.
SECTION_RVA=$((0x$section_address - 0x$image_base)) perl -e '
  local $/; open(my $in, "<:raw", $ARGV[0]) or die; my $data = <$in>;
  my $rva = $ENV{SECTION_RVA};
  sub entries { my ($at) = @_; my ($named, $ids) = unpack("x12 v v", substr($data, $at, 16));
    return map { [unpack("V V", substr($data, $at + 16 + 8 * $_, 8))] } 0 .. $named + $ids - 1 }
  for my $type (entries(0)) { for my $name (entries($type->[1] & 0x7fffffff)) {
    for my $language (entries($name->[1] & 0x7fffffff)) {
      my ($at, $size) = unpack("V V", substr($data, $language->[1], 8));
      open(my $out, ">:raw", sprintf("%s/%d-%d-%d", $ARGV[1], $type->[0], $name->[0], $language->[0])) or die;
      print $out substr($data, $at - $rva, $size); } } }' "$work/rsrc.bin" "$work"

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
for resource in "$work"/*-*-*; do
  [[ ${resource##*-} == $((0x0804)) ]] || fail "resource $(basename "$resource") is not marked Chinese (Simplified)"
done
manifest="$work/24-1-$((0x0804))"
if [[ ! -f $manifest ]]; then
  fail "no manifest (resource 24, number 1)"
else
  xmllint --noout "$manifest" || fail "the manifest is not well-formed XML"
  while IFS='|' read -r what pattern; do
    grep -q -- "$pattern" "$manifest" || fail "the manifest does not ask for $what"
  done <<'EOF_WANTED'
running as the user who starts it|level="asInvoker"
Windows 7|{35138b9a-5d96-4fbd-8e2d-a2440225f93a}
Windows 8|{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}
Windows 8.1|{1f676c76-80e1-4239-95bb-83d0f6d0da78}
Windows 10 and 11|{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}
the themed controls|name="Microsoft.Windows.Common-Controls" version="6.0.0.0"
scaling for each monitor|>true/pm</dpiAware>
EOF_WANTED
fi
((failed == 0)) && echo "PASS: the manifest and the resources' language"
exit "$failed"
