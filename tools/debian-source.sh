# Debian's own source packages, for the libraries the program is built on where Debian ships no
# build of them that fits (static, trimmed, or for another system). Sourced by the scripts that
# build them once into the cache folder.

cache=${OMBRIK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ombrik-countdown}
# How many compilers run at once (make's JOBS).
jobs=${JOBS:-$(nproc)}

# The folders unpack makes go when the script ends, built or failed.
temporary_folders=()
trap 'rm -rf "${temporary_folders[@]}"' EXIT

# apt-get source needs deb-src entries: the same archive as the deb ones.
ensure_sources() {
  if apt-get source --print-uris -qq "$1" >/dev/null 2>&1; then
    return
  fi
  local list=/etc/apt/sources.list.d/debian.sources
  if [[ $(id -u) -ne 0 || ! -f $list ]]; then
    echo "$(basename "$0"): Debian's source packages are not reachable; add deb-src entries to apt's sources" >&2
    exit 1
  fi
  sed 's/^Types: deb$/Types: deb-src/' "$list" >/etc/apt/sources.list.d/ombrik-countdown-src.sources
  apt-get -o DPkg::Lock::Timeout=600 update -qq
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
