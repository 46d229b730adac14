#!/usr/bin/env bash
# The release's zip as Windows' own compressed folders and Info-ZIP read it: every name that is
# not plain ASCII stored in code page 936 without the UTF-8 flag (bit 11), with Info-ZIP's
# Unicode Path field (0x7075: version 1, the CRC-32 of the stored name, the UTF-8 name); plain
# ASCII names as they are, without the field. Read from the zip's central directory.
#   ReleaseZipTest.sh <zip-folder>
set -euo pipefail
zip_folder=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

stage=$work/ombrik-countdown-9.9.9
mkdir -p "$stage/zy"
head -c 100000 /dev/urandom >"$stage/ombrik-countdown.exe"
printf '[canshu]\r\n' >"$stage/zy/opt.ini"
printf '\xef\xbb\xbf使用说明\r\n' >"$stage/使用说明.txt"
"$zip_folder" "$work/release.zip" "$stage"

# Each central directory entry as a line: flags, stored name in hex, the Unicode Path field's
# version, whether its CRC is the stored name's, and its name ("-" where there is no field).
entries=$(perl -0777 -e '
  sub crc32 { my $c = 0xFFFFFFFF; for my $b (unpack "C*", $_[0]) { $c ^= $b;
    for (1 .. 8) { $c = ($c >> 1) ^ (0xEDB88320 & -($c & 1)) } } return $c ^ 0xFFFFFFFF }
  my $zip = <STDIN>;
  my $end = rindex($zip, "PK\x05\x06");
  my ($count, $size, $offset) = unpack "v V V", substr($zip, $end + 10, 10);
  my $at = $offset;
  for (1 .. $count) {
    my $flags = unpack "v", substr($zip, $at + 8, 2);
    my ($nameLength, $extraLength, $commentLength) = unpack "v v v", substr($zip, $at + 28, 6);
    my $name = substr($zip, $at + 46, $nameLength);
    my $extra = substr($zip, $at + 46 + $nameLength, $extraLength);
    my $field = "- - -";
    while (length $extra >= 4) {
      my ($tag, $length) = unpack "v v", $extra;
      my $data = substr($extra, 4, $length);
      if ($tag == 0x7075) {
        my ($version, $crc) = unpack "C V", $data;
        $field = join " ", $version, ($crc == crc32($name) ? "crc-ok" : "crc-wrong"), substr($data, 5);
      }
      $extra = substr($extra, 4 + $length);
    }
    printf "%d %s %s\n", $flags, unpack("H*", $name), $field;
    $at += 46 + $nameLength + $extraLength + $commentLength;
  }' <"$work/release.zip")

hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }
expect() {
  local utf8=$1 stored field
  stored=$(hex "$(printf '%s' "$utf8" | iconv -f UTF-8 -t GBK)")
  if printf '%s' "$utf8" | LC_ALL=C grep -q '[^ -~]'; then
    field="1 crc-ok $utf8"
  else
    field="- - -"
  fi
  grep -qxF "0 $stored $field" <<<"$entries" || fail "no entry \"0 $stored $field\" for $utf8 in:"$'\n'"$entries"
}
expect "ombrik-countdown-9.9.9/"
expect "ombrik-countdown-9.9.9/ombrik-countdown.exe"
expect "ombrik-countdown-9.9.9/zy/"
expect "ombrik-countdown-9.9.9/zy/opt.ini"
expect "ombrik-countdown-9.9.9/使用说明.txt"
(($(wc -l <<<"$entries") == 5)) || fail "entries other than the five:"$'\n'"$entries"

# Info-ZIP's unzip takes the Chinese name from the Unicode Path field, and the contents intact.
unzip -tq "$work/release.zip" >/dev/null || fail "unzip -t found the zip broken"
mkdir "$work/unpacked"
(cd "$work/unpacked" && LC_ALL=C.UTF-8 unzip -q "$work/release.zip")
cmp "$work/unpacked/ombrik-countdown-9.9.9/使用说明.txt" "$stage/使用说明.txt" || fail "使用说明.txt did not unpack under its name"
cmp "$work/unpacked/ombrik-countdown-9.9.9/ombrik-countdown.exe" "$stage/ombrik-countdown.exe" || fail "the program unpacked otherwise"

# What it cannot pack whole it refuses, naming it, and leaves no zip: a pipe (read for ever), a
# link to nothing (read not at all).
refuses() {
  local what=$1 name=$2
  rm -f "$work/refused.zip"
  if "$zip_folder" "$work/refused.zip" "$stage" 2>"$work/refusal"; then
    fail "packed a folder holding $what"
  fi
  grep -q "zip-folder: .*$name is neither a file nor a folder" "$work/refusal" || fail "no word of $what: $(cat "$work/refusal")"
  [[ ! -e $work/refused.zip ]] || fail "left a zip behind for $what"
  rm -f "$stage/$name"
}
mkfifo "$stage/pipe"
refuses "a pipe" pipe
ln -s "$work/nothing" "$stage/dangling"
refuses "a dangling link" dangling
echo "PASS: the release zip's names, and what it refuses"
