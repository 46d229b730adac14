#!/usr/bin/env bash
# Runs a Windows program under Wine as a user of another locale would: in the prefix $WINEPREFIX,
# in that locale, with the short date and long time forms, where given, set over the locale's own
# as a user sets them in the Control Panel.
#   in-locale.sh <wine> <locale, as en_US.UTF-8> <short date form | -> <long time form | -> <program> [arguments]
set -euo pipefail
wine=$1 short_date=$3 long_time=$4
# Wine takes the locale from this name, whether or not the host has it.
export LC_ALL=$2
shift 4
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
