#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs each over a
# scratch copy of its seeds (the committed seeds are never modified).
#   scripts/fuzz.sh SECONDS [CORPUS_ROOT] [extra libFuzzer flags...]
# SECONDS is per target. With CORPUS_ROOT each target's corpus is kept in
# CORPUS_ROOT/NAME between runs. VL_FUZZ_TARGETS="rig animation" runs only
# those. libFuzzer's output goes to build/fuzz/NAME.log; the final figures
# are printed. Exits non-zero when a fuzzer finds a crash, a leak, a timeout
# or an oversized allocation; the reproducer is left in build/fuzz/findings/.
set -euo pipefail
source "$(dirname "$0")/common.sh"

seconds="${1:-10}"
corpus_root="${2:-}"
shift $(( $# > 2 ? 2 : $# ))

# name, seeds, dictionary
targets=(
    "nrbf_career tests/engine/serialization/nrbf/fixtures fuzz/nrbf.dict"
    "scene_reader fuzz/seeds/scene_reader fuzz/json.dict"
    "preferences fuzz/seeds/preferences fuzz/json.dict"
    "animation fuzz/seeds/animation fuzz/json.dict"
    "rig fuzz/seeds/rig fuzz/json.dict"
    "sprite_atlas fuzz/seeds/sprite_atlas fuzz/json.dict"
    "font_asset fuzz/seeds/font_asset fuzz/json.dict"
    "phrase_table fuzz/seeds/phrase_table fuzz/json.dict"
    "career_catalogues fuzz/seeds/career_catalogues fuzz/xml.dict"
    "gltf fuzz/seeds/gltf fuzz/json.dict 256"
    "material fuzz/seeds/material fuzz/json.dict"
)
wanted="${VL_FUZZ_TARGETS:-}"

dir="$VL_ROOT/build/fuzz"
if [[ ! -f "$dir/build.ninja" ]]; then
    CC=clang-14 CXX=clang++-14 cmake -G Ninja -S "$VL_ROOT" -B "$dir" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVL_BUILD_FUZZ=ON -DVL_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$dir" --target fuzz_targets -j "$(nproc)"
mkdir -p "$dir/findings"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Runs one target; its status goes to $scratch/NAME.status.
run_target() {
    local name="$1" seeds="$2" dict="$3" malloc_limit="${4:-64}"
    local corpus="${corpus_root:+$corpus_root/$name}"
    corpus="${corpus:-$scratch/$name}"
    mkdir -p "$corpus"
    find "$VL_ROOT/$seeds" -type f ! -name '*.md' -exec cp -n {} "$corpus/" \;
    local log="$dir/$name.log"
    # Every reader needs at most a few MiB (the glTF reader takes buffers up
    # to its own 64 MiB cap): a larger single allocation is a finding, not a
    # slow input.
    local result=0
    "$dir/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=5 -malloc_limit_mb="$malloc_limit" -rss_limit_mb=1024 \
        -max_len=65536 -dict="$VL_ROOT/$dict" -artifact_prefix="$dir/findings/$name-" \
        -print_final_stats=1 "${extra[@]}" "$corpus" >"$log" 2>&1 || result=$?
    echo "$result" >"$scratch/$name.status"
}

extra=("$@")
# Two at a time: the whole stage stays short on a small machine.
parallel="${VL_FUZZ_JOBS:-2}"
names=()
for entry in "${targets[@]}"; do
    read -r name seeds dict malloc_limit <<<"$entry"
    if [[ -n "$wanted" && " $wanted " != *" $name "* ]]; then
        continue
    fi
    while (( $(jobs -rp | wc -l) >= parallel )); do
        wait -n || true
    done
    echo "fuzzing $name for ${seconds}s (log: $dir/$name.log)"
    run_target "$name" "$seeds" "$dict" "${malloc_limit:-64}" &
    names+=("$name")
done
wait

status=0
for name in "${names[@]}"; do
    result="$(cat "$scratch/$name.status")"
    if ((result != 0)); then
        tail -n 60 "$dir/$name.log"
        echo "the $name fuzzer found a problem (exit $result); reproducer in $dir/findings/" >&2
        status=$result
        continue
    fi
    echo "$name:"
    grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$dir/$name.log" | sed "s/^/  /"
done
exit "$status"
