#!/usr/bin/env bash
# The Debian package of the one-file Linux program: ombrik-countdown_<version>_amd64.deb.
#   deb-build.sh <program> <output folder>   prints the package's path
# The program goes to /usr/lib/ombrik-countdown, whose zy (its settings folder) is
# /var/lib/ombrik-countdown: one for the machine, writable by the group ombrik-countdown, kept
# across upgrades and a removal without purge. Depends names the libraries the program file needs,
# as dpkg-shlibdeps finds them, and the Chinese font.
set -euo pipefail
program=$(realpath "${1:?usage: deb-build.sh <program> <output folder>}")
output=$(realpath "${2:?usage: deb-build.sh <program> <output folder>}")
cd "$(dirname "$0")/.."
name=ombrik-countdown
version=$(sed -n 's/^project(OmbrikCountdown VERSION \([0-9]*\.[0-9]*\.[0-9]*\).*/\1/p' CMakeLists.txt)
architecture=$(dpkg --print-architecture)
maintainer="Ombrik 倒计时 developers <maintainers@ombrik-countdown.org>"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root

# Everything the package holds is root's, whoever builds it, and readable by all.
umask 022
lib=$root/usr/lib/$name
share=$root/usr/share
doc=$share/doc/$name
mkdir -p "$lib" "$root/usr/bin" "$share/$name" "$share/applications" "$share/xsessions" \
  "$share/icons/hicolor/256x256/apps" "$share/man/man1" "$doc" "$root/etc/default"
install -m 755 --strip "$program" "$lib/$name"
ln -s "/var/lib/$name" "$lib/zy"
ln -s "../lib/$name/$name" "$root/usr/bin/$name"
install -m 755 resources/deb/ombrik-countdown-session "$lib/$name-session"
install -m 644 resources/opt.ini "$share/$name/opt.ini"
install -m 644 resources/icon.png "$share/icons/hicolor/256x256/apps/$name.png"
# On PATH and in the icon theme, the entry names both by name.
install -m 644 resources/ombrik-countdown.desktop "$share/applications/$name.desktop"
install -m 644 resources/deb/ombrik-countdown-session.desktop "$share/xsessions/$name.desktop"
install -m 644 resources/deb/default "$root/etc/default/$name"
install -m 644 resources/deb/copyright "$doc/copyright"
install -m 644 resources/deb/README.Debian "$doc/README.Debian"
gzip -9n <resources/deb/ombrik-countdown.1 >"$share/man/man1/$name.1.gz"
# The changelog's date, and so the package's bytes, are those of the last commit where there is one.
date=$(git log -1 --format=%cD 2>/dev/null || date -R)
printf '%s (%s) stable; urgency=medium\n\n  * Version %s.\n\n -- %s  %s\n' \
  "$name" "$version" "$version" "$maintainer" "$date" | gzip -9n >"$doc/changelog.gz"

# dpkg-shlibdeps reads a source package's control file; this one exists only for it.
mkdir -p "$work/shlibs/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$name" "$name" >"$work/shlibs/debian/control"
libraries=$(cd "$work/shlibs" && dpkg-shlibdeps -O "$lib/$name" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[[ -n $libraries ]] || { echo "deb-build: dpkg-shlibdeps found no libraries for $program" >&2; exit 1; }

mkdir -p "$root/DEBIAN"
install -m 755 resources/deb/postinst resources/deb/postrm "$root/DEBIAN/"
echo "/etc/default/$name" >"$root/DEBIAN/conffiles"
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
cat >"$root/DEBIAN/control" <<CONTROL
Package: $name
Version: $version
Architecture: $architecture
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)
Depends: $libraries, fonts-noto-cjk
Section: x11
Priority: optional
Description: full-screen countdown display for schools and offices
 A background picture, a title, and the days, hours, minutes and seconds left
 until a set moment (天, 小时, 分, 秒), then an end text, on a big screen
 before an exam or an event. The settings panel opens with a double click on
 the title; a school's boards may follow one settings file on a shared folder.
 .
 The package brings a desktop entry and an X session that runs the countdown
 alone and starts it again whenever it ends, for kiosks.
CONTROL

mkdir -p "$output"
package=$output/${name}_${version}_$architecture.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$package" >/dev/null
echo "$package"
