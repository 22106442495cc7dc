#!/usr/bin/env bash
# Shared by ./play and ./run-tests: install what is missing, then configure
# and build one of the two build kinds.
set -euo pipefail

VL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

vl_install_packages() {
    local list="$VL_ROOT/deps/debian-packages.txt"
    local missing=()
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done <"$list"
    if ((${#missing[@]} == 0)); then
        return 0
    fi
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    if [[ "$(id -u)" != 0 ]]; then
        sudo=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# vl_build KIND: KIND is "release" (optimised) or "checked" (sanitizers).
vl_build() {
    local kind="$1"
    local dir="$VL_ROOT/build/$kind"
    local args=(-G Ninja -S "$VL_ROOT" -B "$dir")
    case "$kind" in
    release) args+=(-DCMAKE_BUILD_TYPE=Release -DVL_CHECKED=OFF -DVL_BUILD_TESTS=OFF) ;;
    checked) args+=(-DCMAKE_BUILD_TYPE=Debug -DVL_CHECKED=ON) ;;
    *) echo "unknown build kind $kind" >&2; return 1 ;;
    esac
    if [[ ! -f "$dir/build.ninja" ]]; then
        cmake "${args[@]}" >/dev/null
    fi
    cmake --build "$dir" -j "$(nproc)"
    ln -sf "$dir/compile_commands.json" "$VL_ROOT/compile_commands.json"
}
