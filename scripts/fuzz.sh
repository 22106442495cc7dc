#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs one over a
# scratch copy of its seeds (the committed seeds are never modified).
#   scripts/fuzz.sh SECONDS [CORPUS_DIR] [extra libFuzzer flags...]
# With CORPUS_DIR the corpus is kept there between runs. libFuzzer's output
# goes to build/fuzz/fuzz.log; its final figures are printed. Exits non-zero
# when the fuzzer finds a crash, a leak, a timeout or an oversized
# allocation; the reproducer is left in build/fuzz/findings/.
set -euo pipefail
source "$(dirname "$0")/common.sh"

seconds="${1:-25}"
corpus="${2:-}"
shift $(( $# > 2 ? 2 : $# ))

dir="$VL_ROOT/build/fuzz"
if [[ ! -f "$dir/build.ninja" ]]; then
    CC=clang-14 CXX=clang++-14 cmake -G Ninja -S "$VL_ROOT" -B "$dir" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVL_BUILD_FUZZ=ON -DVL_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$dir" --target fuzz_nrbf_career -j "$(nproc)"

seeds="$VL_ROOT/tests/game/Career/fixtures"
if [[ -z "$corpus" ]]; then
    corpus="$(mktemp -d)"
    trap 'rm -rf "$corpus"' EXIT
fi
mkdir -p "$corpus" "$dir/findings"
find "$seeds" -name '*.bin' -exec cp -n {} "$corpus/" \;

# The reader never needs more than a few MiB: a larger single allocation is
# a finding, not a slow input.
log="$dir/fuzz.log"
echo "fuzzing the career save reader for ${seconds}s (log: $log)"
status=0
"$dir/fuzz/fuzz_nrbf_career" -max_total_time="$seconds" -timeout=5 -malloc_limit_mb=64 -rss_limit_mb=1024 \
    -max_len=65536 -dict="$VL_ROOT/fuzz/nrbf.dict" -artifact_prefix="$dir/findings/" \
    -print_final_stats=1 "$@" "$corpus" >"$log" 2>&1 || status=$?
if ((status != 0)); then
    tail -n 60 "$log"
    echo "the fuzzer found a problem (exit $status); reproducer in $dir/findings/" >&2
    exit "$status"
fi
grep -E '^(Done|stat::)' "$log"
