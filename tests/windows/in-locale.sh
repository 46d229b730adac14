#!/usr/bin/env bash
# Runs a Windows program under Wine as a user of another locale would: in a prefix of its own, in
# that locale, with the short date and long time forms, where given, set over the locale's own as
# a user sets them in the Control Panel.
#   in-locale.sh <wine> <prefix> <locale, as en_US.UTF-8> <short date form | -> <long time form | -> <program> [arguments]
set -euo pipefail
wine=$1 locale=$3 short_date=$4 long_time=$5
# Wine takes the locale from this name, whether or not the host has it.
export WINEPREFIX=$2 WINEDEBUG=-all LC_ALL=$locale
shift 5
here=$(cd "$(dirname "$0")" && pwd)
run() { "$here/../../tools/wine.sh" "$wine" "$@"; }
international='HKCU\Control Panel\International'
# Wine writes a locale's own forms at the first start in it, over what was set before.
run reg query "$international" >/dev/null 2>&1
if [[ $short_date != - ]]; then
  run reg add "$international" /v sShortDate /d "$short_date" /f >/dev/null 2>&1
fi
if [[ $long_time != - ]]; then
  run reg add "$international" /v sTimeFormat /d "$long_time" /f >/dev/null 2>&1
fi
run "$@"
