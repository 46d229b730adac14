#!/usr/bin/env bash
# Qt for the one-file Linux program: Debian's qtbase built static and release with only what the
# program and its tests use. Built once and kept in the cache folder, named by its version, its
# options and the compiler; later runs reuse it.
#   kiosk-qt.sh   prints Qt's folder
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/debian-source.sh
log() { echo "kiosk-qt: $*" >&2; }

# Left out: what the program never loads (OpenGL, Vulkan, the GTK and CUPS bridges, session
# management, the Linux console platforms), the modules it does not link, and ICU, whose 30 MB
# of data a countdown's few texts do not need. The libraries a bare X machine may lack are Qt's
# own copies, built in; zlib and libpng are the system's, which FreeType loads anyway. D-Bus,
# found at run time, is only used where a session bus runs.
qt_options=(
  -opensource -confirm-license -release -static
  -nomake examples -nomake tests
  -no-opengl -no-feature-vulkan -no-gtk -no-cups -no-feature-sessionmanager -no-icu -no-glib
  -no-libjpeg -no-gif -no-openssl -no-zstd -no-libudev -no-evdev -no-libinput -no-tslib -no-mtdev
  -no-linuxfb -no-eglfs -no-kms -no-gbm -no-directfb
  -xcb -fontconfig -system-freetype -dbus-runtime
  -system-zlib -system-libpng -qt-pcre -qt-harfbuzz -qt-doubleconversion
  -no-feature-network -no-feature-sql -no-feature-xml -no-feature-concurrent -no-feature-printsupport
  -no-feature-textmarkdownreader -no-feature-textmarkdownwriter
  -- -DFEATURE_system_libb2=OFF
)
hash_of() { printf '%s\n' "$@" "$(g++ --version | head -n1)" | sha256sum | cut -c1-10; }

build_qt() {
  local prefix=$1 source folder
  temporary_folder
  folder=$REPLY
  source=$(unpack qt6-base "$folder")
  mkdir -p "$folder/build"
  # Its output goes to a log, whose end is shown if the build fails.
  if ! (cd "$folder/build" && "$source/configure" -prefix "$prefix" "${qt_options[@]}" &&
    cmake --build . --parallel "$jobs" && cmake --install .) >"$folder/build.log" 2>&1; then
    tail -n 40 "$folder/build.log" >&2
    exit 1
  fi
}

qt_version=$(upstream_version qt6-base-dev)
qt_prefix=$cache/linux-x86_64-qt-$qt_version-$(hash_of "${qt_options[@]}")
if [[ ! -f $qt_prefix/.complete ]]; then
  ensure_sources qt6-base
  rm -rf "$qt_prefix"
  log "building Qt $qt_version into $qt_prefix (about 12 minutes on 2 cores, the first time)"
  build_qt "$qt_prefix"
  touch "$qt_prefix/.complete"
fi
echo "$qt_prefix"
