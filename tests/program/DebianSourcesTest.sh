#!/usr/bin/env bash
# Debian's source packages reached on a fresh Debian root, whose apt has deb entries alone: in the
# one-line sources.list or in a deb822 .sources file. Runs ensure_sources against an apt folder of
# its own (APT_CONFIG), with stand-ins for id (root) and apt-get, which notes its calls and finds a
# source package only where a deb-src entry was there at the last apt-get update.
#   DebianSourcesTest.sh <source folder>
set -euo pipefail
source_folder=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/bin"
printf '#!/bin/sh\necho "${ID_SAYS:-0}"\n' >"$work/bin/id"
cat >"$work/bin/apt-get" <<STANDIN
#!/bin/sh
echo "\$*" >>"$work/apt-get.log"
case "\$*" in
  *update*) cat "$work/etc/apt/sources.list" "$work/etc/apt/sources.list.d/"* 2>/dev/null >"$work/read" || true ;;
  *print-uris*) grep -Eq '^(deb-src |Types: deb-src)' "$work/read" 2>/dev/null ;;
esac
STANDIN
chmod +x "$work/bin/"*
printf 'Dir::Etc "%s/etc/apt/";\n' "$work" >"$work/apt.conf"

one_line='deb http://archive.example/debian bookworm main
# deb-src http://archive.example/debian bookworm main
deb [signed-by=/usr/share/keyrings/archive.gpg] http://archive.example/debian-security bookworm-security main'
deb822='Types: deb
URIs: http://archive.example/debian
Suites: bookworm bookworm-updates
Components: main

Types: deb
URIs: http://archive.example/other
Suites: bookworm
Components: main
Enabled: no'

# Sets up the apt folder of one case and runs ensure_sources in it; its messages go to $work/said.
run_case() {
  rm -rf "$work/etc" "$work/read" "$work/apt-get.log"
  mkdir -p "$work/etc/apt/sources.list.d" "$work/etc/apt/apt.conf.d"
  : >"$work/apt-get.log"
  case $1 in
    one-line) echo "$one_line" >"$work/etc/apt/sources.list" ;;
    deb822) echo "$deb822" >"$work/etc/apt/sources.list.d/debian.sources" ;;
    unread) printf '%s\ndeb-src http://archive.example/debian bookworm main\n' "$one_line" >"$work/etc/apt/sources.list" ;;
    read)
      printf '%s\ndeb-src http://archive.example/debian bookworm main\n' "$one_line" >"$work/etc/apt/sources.list"
      cp "$work/etc/apt/sources.list" "$work/read" ;;
  esac
  (cd "$source_folder" && PATH=$work/bin:$PATH APT_CONFIG=$work/apt.conf ID_SAYS=${2:-0} \
    bash -c '. tools/debian-source.sh && ensure_sources qt6-base') 2>"$work/said"
}

updates() { grep -c update "$work/apt-get.log" || true; }
said_lines() { wc -l <"$work/said"; }

run_case one-line || fail "one-line sources: $(cat "$work/said")"
[[ $(cat "$work/etc/apt/sources.list.d/ombrik-countdown-src.list") == "deb-src http://archive.example/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/archive.gpg] http://archive.example/debian-security bookworm-security main" ]] ||
  fail "one-line sources: wrote $(cat "$work/etc/apt/sources.list.d/ombrik-countdown-src.list")"
[[ $(updates) == 1 && $(said_lines) == 1 ]] || fail "one-line sources: $(updates) updates, said $(cat "$work/said")"
grep -q 'adding deb-src entries.*apt-get update' "$work/said" || fail "one-line sources: said $(cat "$work/said")"

run_case deb822 || fail "deb822 sources: $(cat "$work/said")"
[[ $(cat "$work/etc/apt/sources.list.d/ombrik-countdown-src.sources") == "Types: deb-src
URIs: http://archive.example/debian
Suites: bookworm bookworm-updates
Components: main" ]] || fail "deb822 sources: wrote $(cat "$work/etc/apt/sources.list.d/ombrik-countdown-src.sources")"
[[ ! -e $work/etc/apt/sources.list.d/ombrik-countdown-src.list ]] || fail "deb822 sources: an empty one-line list was left"
[[ $(updates) == 1 && $(said_lines) == 1 ]] || fail "deb822 sources: $(updates) updates, said $(cat "$work/said")"

run_case unread || fail "deb-src entries never read: $(cat "$work/said")"
[[ -z $(ls "$work/etc/apt/sources.list.d") ]] || fail "deb-src entries never read: entries were added"
[[ $(updates) == 1 ]] || fail "deb-src entries never read: $(updates) updates"

run_case read || fail "sources reachable: $(cat "$work/said")"
[[ $(updates) == 0 && ! -s $work/said ]] || fail "sources reachable: $(updates) updates, said $(cat "$work/said")"

if run_case one-line 1000; then fail "not root: it went on"; fi
grep -q 'apt-get update' "$work/said" || fail "not root: said $(cat "$work/said")"
[[ -z $(ls "$work/etc/apt/sources.list.d") && $(updates) == 0 ]] || fail "not root: it changed apt's sources"
echo "PASS: deb-src entries added for one-line and deb822 sources, and apt's lists read"
