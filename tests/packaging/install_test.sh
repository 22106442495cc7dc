#!/usr/bin/env bash
# Installs the game's data into a scratch prefix beside the build's own
# executable (hard-linked: the checked executable is too big to copy per run)
# and checks what a Linux desktop needs: the launcher entry and the AppStream
# file validate, the icons exist at every size, and the executable started
# from its launcher entry, from a folder that holds no content, finds the
# installed content rather than the checkout's.
#   install_test.sh BUILD_DIR EXECUTABLE
set -euo pipefail
build=$1
executable=$2
scratch=$(mktemp -d "$build/install-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/usr

DESTDIR=$scratch cmake --install "$build" --prefix /usr --component data >/dev/null
mkdir -p "$prefix/bin"
ln "$executable" "$prefix/bin/vaultline" 2>/dev/null || cp "$executable" "$prefix/bin/vaultline"

fail() { echo "install test: $*" >&2; exit 1; }
for file in share/applications/com.vaultline.Vaultline.desktop share/metainfo/com.vaultline.Vaultline.metainfo.xml \
  share/icons/hicolor/scalable/apps/vaultline.svg share/vaultline/assets/Project/Layers.json \
  share/vaultline/assets/UI/Atlas.json share/vaultline/assets/UI/Atlas.png share/vaultline/assets/Icons/vaultline.png; do
  [[ -f $prefix/$file ]] || fail "missing $file"
done
for size in 16 24 32 48 64 128 256 512; do
  [[ -f $prefix/share/icons/hicolor/${size}x${size}/apps/vaultline.png ]] || fail "missing the ${size}px icon"
done
[[ ! -e $prefix/share/vaultline/assets/UI/Art ]] || fail "the interface art's sources were installed"
desktop-file-validate "$prefix/share/applications/com.vaultline.Vaultline.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/com.vaultline.Vaultline.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net "$prefix/share/metainfo/com.vaultline.Vaultline.metainfo.xml"

# Start it the way the desktop does: the entry's Exec line, on the PATH.
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/com.vaultline.Vaultline.desktop")
[[ $exec_line == vaultline* ]] || fail "the launcher starts '$exec_line'"
# A folder that happens to hold an "assets" tree must not take the installed
# game's place.
mkdir -p "$scratch/elsewhere/assets/Project"
echo '{}' >"$scratch/elsewhere/assets/Project/Layers.json"
cd "$scratch/elsewhere"
version=$(PATH=$prefix/bin:$PATH vaultline --version)
[[ $version == "vaultline "*"(build "*")" ]] || fail "--version printed '$version'"
output=$(PATH=$prefix/bin:$PATH $exec_line --headless --frames 5 --fixed-dt 0.016 --quiet)
grep -q "with the content in $prefix/share/vaultline/assets" <<<"$output" || fail "the installed game read its content elsewhere: $output"
echo "install test: passed ($version)"
