#!/usr/bin/env bash
# What `cmake --install` puts beside the programs for the desktop and for
# man: the desktop entry, the AppStream data and the manual pages pass their
# validators, point at what is installed, and describe every option the
# programs' own --help lists, so that a new option cannot go undocumented.
#
#   install_files_test.sh BUILD_DIR CMAKE
set -u
build=$1
cmake=$2
. "$(dirname "$0")/lib.sh"

for tool in desktop-file-validate appstreamcli groff; do
  command -v $tool >/dev/null || { echo "$tool is missing (scripts/deps.sh installs it)"; exit 77; }
done

prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null || { echo "install failed"; exit 1; }
share="$prefix/share"
desktop="$share/applications/ostrel.desktop"
version=$("$prefix/bin/ostrel" --version | sed -n 's/^Ostrel //p')

# The desktop entry.
check "desktop-file-validate accepts ostrel.desktop" desktop-file-validate "$desktop"
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
check "Exec names an installed program ($exec_program)" test -x "$prefix/bin/$exec_program"
icon=$(sed -n 's/^Icon=//p' "$desktop")
check "Icon names the installed scalable icon ($icon)" \
  test -s "$share/icons/hicolor/scalable/apps/$icon.svg"
for size in 16 32 48 64 128 256; do
  png="$share/icons/hicolor/${size}x${size}/apps/$icon.png"
  check "the ${size}px icon is a PNG of that size" \
    grep -q "PNG image data, $size x $size" <<<"$(file "$png")"
done

# The AppStream data.
metainfo=$(ls "$share"/metainfo/*.metainfo.xml)
check "appstreamcli accepts the AppStream data" \
  bash -c 'appstreamcli validate --no-net "$1" >/dev/null || appstreamcli validate --no-net "$1"' \
  _ "$metainfo"
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
check "the AppStream launchable is the installed desktop entry ($launchable)" \
  test -f "$share/applications/$launchable"
check "the AppStream release is the program's version ($version)" \
  grep -qF "<release version=\"$version\"" "$metainfo"

# The manual pages: groff has nothing to warn about, and the header carries
# the version.
man1="$share/man/man1"
for page in ostrel ostrel-ftp ostrel-gui; do
  check "$page.1.gz is installed" test -s "$man1/$page.1.gz"
  warnings=$(zcat "$man1/$page.1.gz" | groff -man -Tutf8 -ww 2>&1 >/dev/null)
  check "groff -ww has no warning for $page.1${warnings:+: $warnings}" test -z "$warnings"
  check "$page.1 carries version $version" \
    grep -q "^\.TH .*\"Ostrel $version\"" <<<"$(zcat "$man1/$page.1.gz")"
done

# Each item of the page: the lines of a tagged paragraph begin with the tag.
rendered() { zcat "$1" | groff -man -Tascii -P-cbou -rLL=200n 2>/dev/null; }
documents() {  # documents PAGE_TEXT TAG [END]: the page has an item for TAG
  grep -qE "^ {7}$(sed 's/[][\.*^$?+(){}|/]/\\&/g' <<<"$2")${3:-}" <<<"$1"
}
ostrel_page=$(rendered "$man1/ostrel.1.gz")
# Every parameter and option --help lists: "/J=Jobname" gives /J=, "--help" --help.
ostrel_tags=$("$prefix/bin/ostrel" --help |
  sed -n -e 's:^ *\(/[A-Z]=\{0,1\}\).*:\1:p' -e 's:^ *\(/<\).*:\1:p' \
         -e 's:^ *\(--[a-z]*=\{0,1\}\).*:\1:p')
check "ostrel --help lists parameters and options" test "$(wc -l <<<"$ostrel_tags")" -ge 10
for tag in $ostrel_tags /S /A= /?; do
  check "ostrel.1 has an item for $tag" documents "$ostrel_page" "$tag"
done
for status in 0 1 2 3 128+N; do
  check "ostrel.1 explains exit status $status" documents "$ostrel_page" "$status"
done
ftp_page=$(rendered "$man1/ostrel-ftp.1.gz")
ftp_tags=$("$prefix/bin/ostrel-ftp" --help | sed -n 's/^  \(-[a-z]\)  .*/\1/p')
check "ostrel-ftp --help lists options" test "$(wc -l <<<"$ftp_tags")" -ge 5
for tag in $ftp_tags -s: --help; do
  check "ostrel-ftp.1 has an item for $tag" documents "$ftp_page" "$tag"
done
for variable in OSTREL_LOG OSTREL_TERMINAL OSTREL_FTP_CLIENT OSTREL_HELP_DIR XDG_CONFIG_HOME \
                XDG_STATE_HOME TMPDIR; do
  check "ostrel.1 explains $variable" documents "$ostrel_page" "$variable" '(,| |$)'
done

# The package's relations as CPack writes them: Qt's Wayland plugin lets the
# window open on a Wayland session that has no XWayland.
recommends=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "\(.*\)")$/\1/p' \
  "$build/CPackConfig.cmake")
check "the package recommends qt6-wayland ($recommends)" \
  grep -qE '(^|, )qt6-wayland(,|$)' <<<"$recommends"

check "Lanshare.txt is installed" test -s "$share/doc/ostrel/Lanshare.txt"
check "the copyright file is installed" test -s "$share/doc/ostrel/copyright"
finish
