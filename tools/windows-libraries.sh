#!/usr/bin/env bash
# Qt and libjpeg for the Windows program, cross-built with mingw-w64 from Debian's own source
# packages, static and release. Each is built once and kept in a cache folder outside the build
# folders, named by its version, the options it was built with and the compiler; later runs
# reuse it.
#   windows-libraries.sh [i686 | x86_64]   prints the two folders, Qt's and libjpeg's, as a CMake list
# i686 (the default) for the 32-bit release, x86_64 for the tests' 64-bit build.
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:-i686}

. tools/debian-source.sh
toolchain=$PWD/cmake/mingw-w64.cmake
log() { echo "windows-libraries: $*" >&2; }

# Options of each build; the cache folder is named after them. Qt 5.15 is the last Qt that runs on
# Windows 7 and 8.1 and on 32-bit Windows; its own Windows code targets Windows 7 SP1 already.
# Only what the program and its tests link is built: the modules Network, Sql, Xml, Concurrent and
# PrintSupport are left out, and so is the Direct2D platform plugin, a second build of the Windows
# one that is never loaded.
jpeg_options=(-DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DCMAKE_BUILD_TYPE=Release)
qt_options=(
  -opensource -confirm-license -release -static -static-runtime -xplatform win32-g++
  -nomake examples -nomake tests
  -no-dbus -no-opengl -no-icu -no-libjpeg -no-gif -no-openssl -no-sql-sqlite
  -qt-zlib -qt-libpng -qt-pcre -qt-freetype -qt-harfbuzz -no-fontconfig
  -no-feature-tabletevent -no-feature-network -no-feature-sql -no-feature-xml -no-feature-concurrent
  -no-feature-printer -no-direct2d
)
# A cache folder's name: a hash of what went into the build (its options, the compiler's version,
# and for libjpeg the toolchain file's contents), not of any path: every clone shares the cache.
hash_of() { printf '%s\n' "$@" "$("$arch-w64-mingw32-g++-posix" --version | head -n1)" | sha256sum | cut -c1-10; }

build_jpeg() {
  local prefix=$1 source
  temporary_folder
  source=$(unpack libjpeg-turbo "$REPLY")
  cmake -S "$source" -B "$source/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DOMBRIK_WINDOWS_ARCH="$arch" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${jpeg_options[@]}" -Wno-dev >/dev/null
  cmake --build "$source/build" --parallel "$jobs" >/dev/null
  cmake --install "$source/build" >/dev/null
}

# Qt 5's build names its tools by a prefix alone (i686-w64-mingw32-g++); the posix compilers,
# whose threads std::thread needs, are behind a suffix. A folder of links gives them that name.
toolchain_links() {
  local folder=$1 tool
  mkdir -p "$folder"
  for tool in "/usr/bin/$arch-w64-mingw32-"*; do
    ln -sf "$tool" "$folder/${tool##*/}"
  done
  for tool in gcc g++; do
    ln -sf "/usr/bin/$arch-w64-mingw32-$tool-posix" "$folder/$arch-w64-mingw32-$tool"
  done
}

build_qt() {
  local prefix=$1 source folder
  temporary_folder
  folder=$REPLY
  source=$(unpack qtbase-opensource-src "$folder")
  toolchain_links "$folder/toolchain"
  # Beside the source, not in it: built in a folder inside its source, Qt 5 installs from wrong paths.
  mkdir -p "$folder/build"
  # Its output goes to a log, whose end is shown if the build fails.
  if ! (cd "$folder/build" && export MAKEFLAGS=-j"$jobs" &&
    "$source/configure" -prefix "$prefix" "${qt_options[@]}" \
      -device-option CROSS_COMPILE="$folder/toolchain/$arch-w64-mingw32-" &&
    make && make install) >"$folder/build.log" 2>&1; then
    tail -n 40 "$folder/build.log" >&2
    exit 1
  fi
}

qt_version=$(upstream_version qtbase5-dev)
jpeg_version=$(upstream_version libjpeg62-turbo-dev)
jpeg_prefix=$cache/windows-$arch-jpeg-$jpeg_version-$(hash_of "${jpeg_options[@]}" "$(sha256sum <"$toolchain")")
qt_prefix=$cache/windows-$arch-qt-$qt_version-$(hash_of "${qt_options[@]}")

if [[ ! -f $jpeg_prefix/.complete || ! -f $qt_prefix/.complete ]]; then
  ensure_sources qtbase-opensource-src
fi
if [[ ! -f $jpeg_prefix/.complete ]]; then
  rm -rf "$jpeg_prefix"
  log "building libjpeg-turbo $jpeg_version into $jpeg_prefix"
  build_jpeg "$jpeg_prefix"
  touch "$jpeg_prefix/.complete"
fi
if [[ ! -f $qt_prefix/.complete ]]; then
  rm -rf "$qt_prefix"
  log "building Qt $qt_version into $qt_prefix (about half an hour the first time)"
  build_qt "$qt_prefix"
  touch "$qt_prefix/.complete"
fi
echo "$qt_prefix;$jpeg_prefix"
