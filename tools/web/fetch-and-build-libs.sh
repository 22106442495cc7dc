#!/usr/bin/env bash
# Fetches the Debian source packages of Bullet and FreeType and builds them
# as static wasm libraries into $WEB_OUT/prefix, for build-engine-tests.sh
# (physics) and a future text backend.
#
# The machines' apt has no deb-src entry; rather than edit the system's apt
# configuration this uses a private list and state directory under
# $WEB_OUT/apt. apt checks the source index against Debian's signed Release
# file and dpkg-source checks every tarball against the .dsc's checksums, so
# nothing unverified is built.
source "$(dirname "$0")/common.sh"

APT_DIR="$WEB_OUT/apt"
SRC_DIR="$WEB_OUT/src"
PREFIX="$WEB_OUT/prefix"
mkdir -p "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial" "$APT_DIR/parts" "$SRC_DIR"
cat >"$APT_DIR/parts/debian-src.sources" <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$APT_DIR/parts"
    -o Dir::State::Lists="$APT_DIR/lists" -o Dir::Cache="$APT_DIR/cache")
apt-get "${apt_opts[@]}" update
cd "$SRC_DIR"
apt-get "${apt_opts[@]}" source --download-only bullet freetype
rm -rf bullet freetype
dpkg-source -x bullet_*.dsc bullet
dpkg-source -x freetype_*.dsc freetype

# Bullet 2 only (what the engine uses), static, single precision like
# Debian's desktop build.
emcmake cmake -G Ninja -S bullet -B bullet-web -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON
cmake --build bullet-web -j "$WEB_JOBS"
cmake --install bullet-web

# FreeType without its optional codecs: our fonts are plain OpenType, and
# each codec would be one more library to port.
emcmake cmake -G Ninja -S freetype -B freetype-web -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake --build freetype-web -j "$WEB_JOBS"
cmake --install freetype-web
ls -l "$PREFIX/lib"/*.a
