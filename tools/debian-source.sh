# Debian's own source packages, for the libraries the program is built on where Debian ships no
# build of them that fits (static, trimmed, or for another system). Sourced by the scripts that
# build them once into the cache folder.

cache=${OMBRIK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ombrik-countdown}
# How many compilers run at once (make's JOBS).
jobs=${JOBS:-$(nproc)}

# The folders unpack makes go when the script ends, built or failed.
temporary_folders=()
trap 'rm -rf "${temporary_folders[@]}"' EXIT

# apt-get source needs deb-src entries for the archives that the deb entries name, and the lists
# apt-get update reads for them. A fresh Debian root has deb entries alone, in the one-line
# sources.list or in deb822 .sources files (where apt-config says they are); the same archives'
# deb-src entries are then added beside them, in files of this program's own.
sources_reachable() { apt-get source --print-uris -qq "$1" >/dev/null 2>&1; }

has_source_entries() {
  local file
  for file in "$apt_list" "$apt_parts"*.list; do
    [[ -f $file ]] && grep -Eq '^[[:space:]]*deb-src[[:space:]]' "$file" && return 0
  done
  for file in "$apt_parts"*.sources; do
    [[ -f $file ]] && grep -Eq '^Types:.*[[:space:]]deb-src([[:space:]]|$)' "$file" && return 0
  done
  return 1
}

# Prints the files it wrote.
add_source_entries() {
  local file one_line=${apt_parts}ombrik-countdown-src.list deb822=${apt_parts}ombrik-countdown-src.sources
  for file in "$apt_list" "$apt_parts"*.list; do
    [[ -f $file && $file != "$one_line" ]] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file"
  done >"$one_line"
  # Each stanza whose Types name deb, as deb-src; a stanza turned off stays off.
  for file in "$apt_parts"*.sources; do
    [[ -f $file && $file != "$deb822" ]] && awk '
      BEGIN { RS = ""; ORS = "\n\n" }
      {
        count = split($0, lines, "\n"); wanted = 0; stanza = ""
        for (i = 1; i <= count; i++) {
          if (lines[i] ~ /^Enabled:[ \t]*no/) { wanted = 0; break }
          if (lines[i] ~ /^Types:/ && (" " substr(lines[i], 7) " ") ~ /[ \t]deb[ \t]/) { lines[i] = "Types: deb-src"; wanted = 1 }
          stanza = stanza (i > 1 ? "\n" : "") lines[i]
        }
        if (wanted) print stanza
      }' "$file"
  done >"$deb822"
  for file in "$one_line" "$deb822"; do
    if [[ -s $file ]]; then echo "$file"; else rm -f "$file"; fi
  done
}

ensure_sources() {
  sources_reachable "$1" && return
  local name added
  name=$(basename "$0")
  if [[ $(id -u) -ne 0 ]]; then
    echo "$name: Debian's source packages are not reachable; as root, add deb-src entries to apt's sources and run apt-get update" >&2
    exit 1
  fi
  local apt_list apt_parts
  eval "$(apt-config shell apt_list Dir::Etc::sourcelist/f apt_parts Dir::Etc::sourceparts/d)"
  if has_source_entries; then
    echo "$name: reading apt's lists of Debian's source packages (apt-get update)" >&2
  else
    added=$(add_source_entries | paste -sd ' ')
    echo "$name: adding deb-src entries for Debian's source packages (${added:-none found to copy}) and running apt-get update" >&2
  fi
  apt-get -o DPkg::Lock::Timeout=600 update -qq
  if ! sources_reachable "$1"; then
    echo "$name: Debian's source package $1 is still not reachable; check the deb-src entries in $apt_list and $apt_parts" >&2
    exit 1
  fi
}

# A new folder that goes when the script ends.
temporary_folder() {
  local folder
  folder=$(mktemp -d)
  temporary_folders+=("$folder")
  REPLY=$folder
}

# Unpacks a source package into `folder`; prints the source folder. Fails, saying why, where the
# package cannot be had.
unpack() {
  local package=$1 folder=$2 source
  if ! (cd "$folder" && apt-get source -qq "$package" >"$folder/apt-get.log" 2>&1); then
    echo "$(basename "$0"): apt-get source $package failed:" >&2
    tail -n 20 "$folder/apt-get.log" >&2
    return 1
  fi
  source=$(find "$folder" -mindepth 1 -maxdepth 1 -type d | head -n1)
  if [[ -z $source ]]; then
    echo "$(basename "$0"): apt-get source $package unpacked nothing" >&2
    return 1
  fi
  echo "$source"
}

# The upstream version of a package in the machine's archive, such as 5.15.8 for 5.15.8+dfsg-11.
upstream_version() {
  local version
  version=$(apt-cache show --no-all-versions "$1" | sed -n 's/^Version: //p')
  version=${version#*:}
  echo "${version%%[-+]*}"
}
