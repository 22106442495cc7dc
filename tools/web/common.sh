# Shared by the web build scripts: where things go and the flags every
# translation unit gets. Sourced, not run.
set -euo pipefail
VL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
WEB_OUT="${WEB_OUT:-$VL_ROOT/build/web}"
WEB_JOBS="${WEB_JOBS:-4}"
# Emscripten's JavaScript optimiser needs acorn, which Debian installs
# outside node's default module path.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
command -v em++ >/dev/null || { echo "em++ not found: apt-get install emscripten" >&2; exit 1; }

# Emscripten has its own libc and libc++; pointing it at /usr/include would
# mix in glibc's headers. Only the header-only libraries are exposed, each
# through a link in a directory of its own.
WEB_INCLUDE="$WEB_OUT/include"
mkdir -p "$WEB_INCLUDE"
for lib in fmt spdlog glm nlohmann; do
    ln -sfn "/usr/include/$lib" "$WEB_INCLUDE/$lib"
done

# fmt and spdlog in their header-only modes: there is no wasm build of the
# Debian libraries to link against. Clang (unlike GCC) warns on typeid of a
# dereferenced pointer, which the scene's duplicate-component check uses
# deliberately; it is silenced here rather than -Werror failing the port.
WEB_CXXFLAGS=(-std=c++20 -O2 -fexceptions -Wall -Wextra -Werror
    -DFMT_HEADER_ONLY -DSPDLOG_FMT_EXTERNAL -DSPDLOG_HEADER_ONLY
    -Wno-potentially-evaluated-expression
    -I"$VL_ROOT" -isystem "$WEB_INCLUDE" -isystem "$VL_ROOT/tools/web/shim")

# Compiles each source to $WEB_OUT/obj/<path>.o (skipping ones newer than
# their source) and leaves the object paths in WEB_OBJECTS; stops the script
# on the first failure. Extra flags after "--".
web_compile() {
    local sources=() extra=()
    while (($#)); do
        if [[ $1 == -- ]]; then shift; extra=("$@"); break; fi
        sources+=("$1"); shift
    done
    local src obj pending=()
    for src in "${sources[@]}"; do
        obj="$WEB_OUT/obj/${src#"$VL_ROOT"/}.o"
        if [[ ! -f $obj || $src -nt $obj ]]; then pending+=("$src"); fi
    done
    if ((${#pending[@]})); then
        printf '%s\0' "${pending[@]}" | xargs -0 -P "$WEB_JOBS" -I{} bash -c '
            src="$1"; shift; root="$1"; shift; out="$1"; shift
            obj="$out/obj/${src#"$root"/}.o"; mkdir -p "$(dirname "$obj")"
            em++ "$@" -c "$src" -o "$obj" || { rm -f "$obj"; exit 255; }' _ {} "$VL_ROOT" "$WEB_OUT" \
            "${WEB_CXXFLAGS[@]}" "${extra[@]}"
    fi
    WEB_OBJECTS=()
    for src in "${sources[@]}"; do WEB_OBJECTS+=("$WEB_OUT/obj/${src#"$VL_ROOT"/}.o"); done
}
