#!/usr/bin/env bash
# Installs the Debian packages a task needs, only when one is missing.
#   install-deps.sh          building the program and running the tests
#   install-deps.sh program  building and running the Linux program alone (`make run`)
#   install-deps.sh fuzz     also clang with libFuzzer
#   install-deps.sh bench    also Google Benchmark
#   install-deps.sh tidy     also clang-tidy
#   install-deps.sh windows  also what building Qt for Windows and testing the program under Wine need
#   install-deps.sh kiosk    building the one-file Linux program and its static Qt alone (`make kiosk`)
set -euo pipefail
cd "$(dirname "$0")/.."

# Waits up to ten minutes for another package manager that holds the lock (the system's own
# updates on a machine that has just booted) instead of failing at once.
apt_get() { apt-get -o DPkg::Lock::Timeout=600 "$@"; }

# The program's build; the translations of Qt's own texts are built into it.
packages=(make cmake ninja-build g++ qt6-translations-l10n libjpeg62-turbo-dev zlib1g-dev libxss-dev)
# Running it (on Xvfb where there is no display) and, but for the one file, the system's Qt.
[[ ${1:-} == kiosk ]] || packages+=(qt6-base-dev fonts-noto-cjk xvfb)
# The tests (Chromium reads the status page as a browser does; libfaketime sets a board's clock back;
# the Debian package is checked by lintian and installed into a fresh root that debootstrap makes),
# and the Windows build they also test.
[[ ${1:-} == program || ${1:-} == kiosk ]] || packages+=(
  clang-format googletest libgtest-dev
  x11-xserver-utils x11-utils x11-apps libxfixes-dev dbus-daemon desktop-file-utils unzip libxml2-utils
  python3-fusepy chromium libfaketime lintian debootstrap xdotool
  g++-mingw-w64-i686-posix wine32:i386
)
case ${1:-} in
  fuzz) packages+=(clang libclang-rt-14-dev) ;;
  bench) packages+=(libbenchmark-dev valgrind) ;;
  tidy) packages+=(clang-tidy) ;;
  # The 64-bit compilers and Wine, for machines that run no 32-bit program (tools/wine-build.sh).
  windows) packages+=(dpkg-dev nasm qttranslations5-l10n fonts-wine locales
    g++-mingw-w64-x86-64-posix wine64) ;;
  # Qt's X platform builds on these; the ones a bare X machine may lack are linked in from their
  # static libraries (cmake/KioskLinking.cmake). lld lays out the program's functions by use.
  kiosk) packages+=(lld dpkg-dev libpng-dev libfontconfig-dev libfreetype-dev libx11-xcb-dev libxkbcommon-dev libxkbcommon-x11-dev
    libxcb-icccm4-dev libxcb-image0-dev libxcb-keysyms1-dev libxcb-render-util0-dev libxcb-util-dev libxcb-xkb-dev
    libxcb-randr0-dev libxcb-render0-dev libxcb-shape0-dev libxcb-shm0-dev libxcb-sync-dev libxcb-xfixes0-dev) ;;
esac

# Where no 32-bit program runs, Wine's 32-bit programs run under qemu's user-mode emulator, version
# 10 or later, from the backports suite of the machine's own archive: that suite is pinned so that
# nothing else comes from it. Its recommended package would register the emulator with the kernel
# for every 32-bit program, which must not happen; so no recommends.
install_emulator() {
  [[ ${1:-} == windows ]] || return 0
  [[ $(tools/wine-kind.sh --wanted) == emulated ]] || return 0
  tools/wine-kind.sh --emulator >/dev/null && return 0
  local codename sources=/etc/apt/sources.list.d/debian.sources
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  if [[ $(id -u) -ne 0 || ! -f $sources ]]; then
    echo "install-deps: qemu-user from $codename-backports is missing; the Windows tests run the 64-bit build" >&2
    return 0
  fi
  echo "Installing: qemu-user from $codename-backports"
  # The archive's own entry (the one whose suites name the release), given the backports suite.
  awk -v RS= -v ORS='\n\n' -v suite="$codename-backports" -v codename="$codename" '
    $0 ~ "(^|\n)Suites:([^\n]* )?" codename "( |\n|$)" {
      sub(/Suites:[^\n]*/, "Suites: " suite)
      print
      exit
    }' "$sources" >/etc/apt/sources.list.d/ombrik-countdown-backports.sources
  printf 'Package: *\nPin: release n=%s\nPin-Priority: -1\n\nPackage: qemu-user\nPin: release n=%s\nPin-Priority: 500\n' \
    "$codename-backports" "$codename-backports" >/etc/apt/preferences.d/ombrik-countdown-backports
  apt_get update -qq
  DEBIAN_FRONTEND=noninteractive apt_get install -y -qq --no-install-recommends -t "$codename-backports" qemu-user ||
    echo "install-deps: qemu-user could not be installed; the Windows tests run the 64-bit build" >&2
}

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$package")
done

install_missing() {
  ((${#missing[@]} > 0)) || return 0
  echo "Installing: ${missing[*]}"
  if [[ $(id -u) -ne 0 ]]; then
    echo "These packages are missing; run as root, or install them yourself." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  # The Windows program is a 32-bit one, and so is the Wine that runs it.
  if [[ " ${missing[*]}" == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
}

install_missing
install_emulator "${1:-}"
