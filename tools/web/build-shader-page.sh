#!/usr/bin/env bash
# Builds the WebGL 2 shader page (shader-page/) from the renderer's GLES
# sources and program builder, serves it on the loopback interface, loads it
# in headless Chromium and keeps a screenshot and the page's result line.
# Exits non-zero when any program fails to build in the browser.
source "$(dirname "$0")/common.sh"

sources=("$VL_ROOT/tools/web/shader-page/ShaderPage.cpp"
    "$VL_ROOT/engine/render/backend/GlProgram.cpp"
    "$VL_ROOT/engine/render/backend/GlShaderSources.cpp"
    "$VL_ROOT/engine/render/ShaderRegistry.cpp"
    "$VL_ROOT/engine/log/Log.cpp"
    "$VL_ROOT/engine/core/Assert.cpp")
web_compile "${sources[@]}"
PAGE="$WEB_OUT/page"
mkdir -p "$PAGE"
# The page is a static file next to the script: Debian's emcc cannot write
# an optimised .html itself (its HTML minifier call is broken).
em++ -O2 -fexceptions -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 \
    "${WEB_OBJECTS[@]}" -o "$PAGE/index.js"
cp "$VL_ROOT/tools/web/shader-page/index.html" "$PAGE/index.html"
ls -l "$PAGE"

[[ ${WEB_RUN:-1} == 1 ]] || exit 0
BROWSER="$(command -v chromium || true)"
[[ -n $BROWSER ]] || { echo "chromium not found: apt-get install chromium" >&2; exit 1; }

# Browsers refuse to fetch a .wasm from file://, so the page is served over
# HTTP, bound to loopback only and stopped when the script ends.
PORT="${WEB_PORT:-8765}"
python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$PAGE" >"$WEB_OUT/http.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $PORT), 1)" 2>/dev/null && break
    sleep 0.1
done

# No GPU on a build machine: WebGL 2 runs on SwiftShader, Chromium's
# software rasteriser, which it only allows when asked.
flags=(--headless --no-sandbox --disable-gpu-sandbox --use-angle=swiftshader --enable-unsafe-swiftshader
    --window-size=540,560 --virtual-time-budget=10000 --hide-scrollbars)
url="http://127.0.0.1:$PORT/index.html"
"$BROWSER" "${flags[@]}" --dump-dom "$url" 2>"$WEB_OUT/chromium.log" >"$WEB_OUT/page-dom.html"
"$BROWSER" "${flags[@]}" --screenshot="$WEB_OUT/shader-page.png" "$url" 2>>"$WEB_OUT/chromium.log"
result="$(sed -n 's/.*\(VL_RESULT[^<]*\).*/\1/p' "$WEB_OUT/page-dom.html" | head -1)"
echo "${result:-VL_RESULT missing (see $WEB_OUT/chromium.log)}"
echo "screenshot: $WEB_OUT/shader-page.png"
[[ $result == *" failed=0"* ]]
