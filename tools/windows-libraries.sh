#!/usr/bin/env bash
# Qt and libjpeg for the Windows program, cross-built with mingw-w64 from Debian's own source
# packages, static and release. Each is built once and kept in a cache folder outside the build
# folders, named by its version and the options it was built with; later runs reuse it.
#   windows-libraries.sh     prints the folder that holds both (the prefix for CMake)
set -euo pipefail
cd "$(dirname "$0")/.."

cache=${OMBRIK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ombrik-countdown}
toolchain=$PWD/cmake/mingw-w64.cmake
log() { echo "windows-libraries: $*" >&2; }

# apt-get source needs deb-src entries: the same archive as the deb ones.
ensure_sources() {
  if apt-get source --print-uris -qq qt6-base >/dev/null 2>&1; then
    return
  fi
  local list=/etc/apt/sources.list.d/debian.sources
  if [[ $(id -u) -ne 0 || ! -f $list ]]; then
    echo "windows-libraries: Debian's source packages are not reachable; add deb-src entries to apt's sources" >&2
    exit 1
  fi
  sed 's/^Types: deb$/Types: deb-src/' "$list" >/etc/apt/sources.list.d/ombrik-countdown-src.sources
  apt-get update -qq
}

# Unpacks a source package into a new folder; prints the source folder.
unpack() {
  local package=$1 folder
  folder=$(mktemp -d)
  (cd "$folder" && apt-get source -qq "$package" >/dev/null 2>&1)
  find "$folder" -mindepth 1 -maxdepth 1 -type d | head -n1
}

# Options of each build; the cache folder is named after them.
jpeg_options=(-DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DCMAKE_BUILD_TYPE=Release)
qt_options=(
  -release -static -static-runtime -nomake examples -nomake tests
  -no-dbus -no-opengl -no-icu -no-libjpeg -no-gif
  -qt-zlib -qt-libpng -qt-pcre -qt-freetype -qt-harfbuzz -no-fontconfig
  -no-feature-direct2d1_1 -no-feature-network -no-feature-sql -no-feature-printsupport
  -no-feature-concurrent -no-feature-xml
)
# The options and the toolchain's contents (not its path: every clone of the project shares the cache).
hash_of() { printf '%s\n' "$@" "$(sha256sum <"$toolchain")" | sha256sum | cut -c1-10; }

build_jpeg() {
  local prefix=$1 source
  source=$(unpack libjpeg-turbo)
  cmake -S "$source" -B "$source/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${jpeg_options[@]}" -Wno-dev >/dev/null
  cmake --build "$source/build" >/dev/null
  cmake --install "$source/build" >/dev/null
  rm -rf "$(dirname "$source")"
}

# Debian's source leaves out the Wintab headers: without them the Windows platform plugin is
# built without its Wintab tablet support.
leave_out_wintab() {
  local plugin=$1/src/plugins/platforms/windows
  [[ -f $1/src/3rdparty/wintab/wintab.h ]] && return
  sed -i 's/CONDITION QT_FEATURE_tabletevent$/CONDITION QT_FEATURE_tabletevent AND FALSE/' "$plugin/CMakeLists.txt"
  grep -rl 'QT_CONFIG(tabletevent)' "$plugin" | xargs sed -i 's/#\(\s*\)if QT_CONFIG(tabletevent)/#\1if 0/'
}

build_qt() {
  local prefix=$1 source
  source=$(unpack qt6-base)
  leave_out_wintab "$source"
  mkdir -p "$source/build"
  (cd "$source/build" &&
    ../configure -prefix "$prefix" "${qt_options[@]}" -qt-host-path /usr -- \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >/dev/null &&
    cmake --build . --parallel >/dev/null &&
    cmake --install . >/dev/null)
  rm -rf "$(dirname "$source")"
}

# The upstream version of the package the machine has, such as 6.4.2 for 6.4.2+dfsg-10.
upstream_version() {
  local version
  version=$(apt-cache show --no-all-versions "$1" | sed -n 's/^Version: //p')
  version=${version#*:}
  echo "${version%%[-+]*}"
}

qt_version=$(upstream_version qt6-base-dev)
jpeg_version=$(upstream_version libjpeg62-turbo-dev)
prefix=$cache/windows-x64-qt-$qt_version-jpeg-$jpeg_version-$(hash_of "${qt_options[@]}" "${jpeg_options[@]}")

if [[ ! -f $prefix/.complete ]]; then
  ensure_sources
  rm -rf "$prefix"
  log "building libjpeg-turbo into $prefix"
  build_jpeg "$prefix"
  log "building Qt $qt_version into $prefix (about half an hour the first time)"
  build_qt "$prefix"
  touch "$prefix/.complete"
fi
echo "$prefix"
