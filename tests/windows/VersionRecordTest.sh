#!/usr/bin/env bash
# The program's version record names it, as Windows shows it in the file's properties, in Task
# Manager and in SmartScreen's box: each text of the record's string table, read from the
# program's resource section, where each is stored in UTF-16 after its name (and its padding).
#   VersionRecordTest.sh <objcopy> <program.exe> <version, as 2.0.0>
set -euo pipefail
objcopy=$1 program=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$objcopy" -O binary --only-section=.rsrc "$program" "$work/rsrc.bin"

failed=0
while IFS='|' read -r name value; do
  if ! NAME=$name VALUE=$value perl -0777 -e '
      use Encode;
      my $data = <STDIN>;
      my $name = encode("UTF-16LE", "$ENV{NAME}\0");
      my $value = encode("UTF-16LE", decode("UTF-8", $ENV{VALUE}) . "\0");
      exit($data =~ /\Q$name\E(?:\0\0)?\Q$value\E/ ? 0 : 1);' <"$work/rsrc.bin"; then
    echo "FAIL: the version record has no $name \"$value\"" >&2
    failed=1
  fi
done <<EOF_TEXTS
FileDescription|Ombrik 倒计时
ProductName|Ombrik 倒计时
CompanyName|Ombrik
LegalCopyright|© 2026 Ombrik
OriginalFilename|ombrik-countdown.exe
FileVersion|$version.0
ProductVersion|$version
EOF_TEXTS
((failed == 0)) && echo "PASS: the version record's texts"
exit "$failed"
