#!/usr/bin/env bash
# The one-file program on a machine without Qt: it names no Qt library and no library outside a
# bare X machine's packages, and it starts and draws its title in a root that holds only the
# libraries it names, fontconfig's settings and one CJK font, on the X server in DISPLAY.
#   AloneInMinimalRootTest.sh <program> <screen-ink.pl>
# Needs root or a user namespace for the root's namespaces; exits 77 (skipped) where neither may be had.
set -euo pipefail
program=$1 ink=$2
root=$(mktemp -d)
pid=
# unshare ignores SIGTERM while it waits; killed, it takes its root's processes with it.
trap '[[ -z $pid ]] || { kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; } || true; rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The packages of a Debian 12 desktop or a bare X machine whose libraries it may name (of them,
# libjpeg62-turbo is one more on a bare X machine).
allowed='^(libc6|libstdc\+\+6|libgcc-s1|libx11-6|libx11-xcb1|libxext6|libxcb1|libxcb-[a-z0-9-]+|libxkbcommon0|libxkbcommon-x11-0|libfontconfig1|libfreetype6|libpng16-16|zlib1g|libjpeg62-turbo)$'
# Each named library's package, from where the loader finds it (with or without /usr in front:
# Debian 12's /lib is /usr/lib).
package_of() { dpkg -S "$1" 2>/dev/null || dpkg -S "/usr$1" 2>/dev/null || dpkg -S "${1#/usr}" 2>/dev/null; }
found=$(ldd "$program")
while read -r library; do
  [[ $library != libQt* ]] || fail "it names Qt's $library"
  path=$(sed -n "s|^[[:space:]]*$library => \([^ ]*\).*|\1|p" <<<"$found")
  package=$(package_of "$path" | head -n1 | cut -d: -f1)
  [[ $package =~ $allowed ]] || fail "it names $library, of ${package:-no package}"
done < <(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -v '^ld-linux')

# A root of its own, with a /proc of its own (the program finds its folder there).
enter=("$(command -v unshare)" --mount --pid --fork --kill-child --mount-proc)
if [[ $(id -u) -ne 0 ]]; then
  enter+=(--map-root-user)
fi
if ! "${enter[@]}" true 2>/dev/null; then
  echo "SKIP: no root and no user namespace to make a root in"
  exit 77
fi

# The libraries as the loader finds them for the program, each from where it is found.
while read -r path; do
  cp --parents -L "$path" "$root"
done < <(grep -o '/[^ ]*' <<<"$found")
mkdir -p "$root/etc"
cp -rL /etc/fonts "$root/etc/fonts"
font=$(fc-match -f '%{file}' 'Noto Sans CJK SC')
cp --parents "$font" "$root"
mkdir -p "$root/board" "$root/tmp" "$root/proc"
cp "$program" "$root/board/ombrik-countdown"
# X's socket is reached by its abstract name, which a root of its own does not hide.
env -i DISPLAY="$DISPLAY" HOME=/tmp "${enter[@]}" --root="$root" /board/ombrik-countdown >"$root/output" 2>&1 &
pid=$!
for _ in $(seq 100); do
  xwd -root -silent | perl "$ink" yellow >/dev/null 2>&1 && break
  kill -0 "$pid" 2>/dev/null || fail "it ended: $(cat "$root/output")"
  sleep 0.1
done
xwd -root -silent | perl "$ink" yellow >/dev/null || fail "no title on the screen: $(cat "$root/output")"
[[ -f $root/board/zy/opt.ini ]] || fail "it wrote no settings beside itself"
echo "PASS: started and drew its title without Qt"
