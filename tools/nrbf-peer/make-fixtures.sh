#!/usr/bin/env bash
# Regenerates the career save fixtures with Mono's BinaryFormatter (Debian's
# mono-devel). Each NAME.bin comes with NAME.txt, the peer's description of
# the object it serialized, which the reader tests compare against.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../../tests/game/Career/fixtures"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$here/build.sh" "$work/Assembly-CSharp.exe"
mono "$work/Assembly-CSharp.exe" fixtures "$out"
echo "fixtures written to $(cd "$out" && pwd)"
