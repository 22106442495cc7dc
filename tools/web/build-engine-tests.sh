#!/usr/bin/env bash
# Builds the engine's platform-free core (objects, scene, tweens, promises,
# the container, routines, files) with Emscripten together with its own unit
# tests and GoogleTest, then runs the result under node. What passes here
# runs unchanged in a browser: the same wasm, only the host differs.
source "$(dirname "$0")/common.sh"

ENGINE_DIRS=(core log math curve time routine scene tween promise container io)
# Test folders of those parts; files that start a whole Runtime (window,
# renderer, physics) are left out, as those backends have no web form yet.
TEST_DIRS=(core curve promise tween scene container io log)
# With Bullet built for the web (fetch-and-build-libs.sh), physics and the
# content registry it registers its components with come along.
BULLET_PREFIX="${WEB_BULLET_PREFIX:-$WEB_OUT/prefix}"
physics_flags=() physics_libs=()
if [[ -f $BULLET_PREFIX/lib/libBulletDynamics.a ]]; then
    ENGINE_DIRS+=(physics content host)
    TEST_DIRS+=(physics)
    physics_flags=(-isystem "$BULLET_PREFIX/include/bullet")
    physics_libs=("$BULLET_PREFIX/lib/libBulletDynamics.a" "$BULLET_PREFIX/lib/libBulletCollision.a"
        "$BULLET_PREFIX/lib/libLinearMath.a")
fi

engine_sources=()
for d in "${ENGINE_DIRS[@]}"; do
    while IFS= read -r f; do engine_sources+=("$f"); done < <(find "$VL_ROOT/engine/$d" -name '*.cpp' | sort)
done
test_sources=()
for d in "${TEST_DIRS[@]}"; do
    while IFS= read -r f; do
        grep -q 'engine/app/Runtime.h' "$f" || test_sources+=("$f")
    done < <(find "$VL_ROOT/tests/engine/$d" -name '*.cpp' | sort)
done

# GoogleTest from the sources Debian ships with libgtest-dev.
GTEST=/usr/src/googletest/googletest
[[ -f $GTEST/src/gtest-all.cc ]] || { echo "no GoogleTest sources: apt-get install libgtest-dev" >&2; exit 1; }
mkdir -p "$WEB_OUT/obj/gtest"
if [[ ! -f $WEB_OUT/obj/gtest/gtest-all.o ]]; then
    em++ -std=c++20 -O2 -fexceptions -I"$GTEST/include" -I"$GTEST" -DGTEST_HAS_PTHREAD=0 \
        -c "$GTEST/src/gtest-all.cc" -o "$WEB_OUT/obj/gtest/gtest-all.o"
    em++ -std=c++20 -O2 -fexceptions -I"$GTEST/include" -DGTEST_HAS_PTHREAD=0 \
        -c "$GTEST/src/gtest_main.cc" -o "$WEB_OUT/obj/gtest/gtest_main.o"
fi

web_compile "${engine_sources[@]}" -- "${physics_flags[@]}"
engine_objects=("${WEB_OBJECTS[@]}")
web_compile "${test_sources[@]}" -- -isystem "$GTEST/include" \
    -I"$VL_ROOT/tests" -DGTEST_HAS_PTHREAD=0 -DVL_SOURCE_DIR="\"$VL_ROOT\"" "${physics_flags[@]}"
test_objects=("${WEB_OBJECTS[@]}")

# NODERAWFS: the file tests write real temporary files through node's fs.
em++ -O2 -fexceptions -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1 -sEXIT_RUNTIME=1 \
    "${engine_objects[@]}" "${test_objects[@]}" "$WEB_OUT/obj/gtest/gtest-all.o" "$WEB_OUT/obj/gtest/gtest_main.o" \
    "${physics_libs[@]}" \
    -o "$WEB_OUT/engine_tests.js"

ls -l "$WEB_OUT/engine_tests.wasm" "$WEB_OUT/engine_tests.js"
# Node 18+ has a global fetch, which this Emscripten mistakes for a browser
# and tries to fetch the .wasm by URL; without it the file is read directly.
if [[ ${WEB_RUN:-1} == 1 ]]; then node --no-experimental-fetch "$WEB_OUT/engine_tests.js" "$@"; fi
