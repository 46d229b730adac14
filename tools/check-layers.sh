#!/usr/bin/env bash
# Checks the layers' floors (make test): a file includes headers of its own folder or of a lower
# floor only, and no two classes of one folder include each other, directly or round about.
# Fails naming each include that runs up or across, and each loop.
set -euo pipefail
cd "$(dirname "$0")/.."

# Lowest first. Folders on one floor do not include each other.
floor_of() {
  case $1 in
  core/text | core/io) echo 1 ;;
  core/time | core/image) echo 2 ;;
  core/countdown | core/settings) echo 3 ;;
  toolkit/kernel) echo 4 ;;
  toolkit/text | toolkit/image | toolkit/system | toolkit/dialogs | toolkit/settings) echo 5 ;;
  toolkit/widgets) echo 6 ;;
  toolkit/application) echo 7 ;;
  window) echo 8 ;;
  .) echo 9 ;;
  *) echo 0 ;;
  esac
}

# A class's parts (its header, its sources, a system's part, a private header) are one class.
class_of() {
  local name=${1##*/}
  name=${name%.*}
  name=${name%_p}
  name=${name%_unix}
  echo "${name%_win}"
}

sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files 'core/*.cpp' 'core/*.h' 'toolkit/*.cpp' 'toolkit/*.h' 'window/*.cpp' 'window/*.h' Project1.cpp
  else
    find core toolkit window -name '*.cpp' -o -name '*.h'
    echo Project1.cpp
  fi
}

status=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
while IFS= read -r file; do
  from=$(dirname "$file")
  from_floor=$(floor_of "$from")
  if ((from_floor == 0)); then
    echo "check-layers: $file: its folder has no floor; give it one in tools/check-layers.sh" >&2
    status=1
    continue
  fi
  while IFS= read -r header; do
    [[ -f $header ]] || continue
    to=$(dirname "$header")
    if [[ $to == "$from" ]]; then
      echo "$from/$(class_of "$file") $from/$(class_of "$header")" >>"$edges"
    elif (($(floor_of "$to") >= from_floor)); then
      echo "check-layers: $file includes $header, a floor no lower than its own" >&2
      status=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(sources)

if ! tsort "$edges" >/dev/null; then
  echo "check-layers: the classes above include each other" >&2
  status=1
fi
exit "$status"
