#!/usr/bin/env bash
# Compiles the peer into OUT (a path ending in Assembly-CSharp.exe: the file
# name is the assembly name the formatter writes and resolves).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$1"
[[ "$(basename "$out")" == Assembly-CSharp.exe ]] || { echo "output must be named Assembly-CSharp.exe" >&2; exit 2; }
mkdir -p "$(dirname "$out")"
mcs -nologo -warnaserror -target:exe -out:"$out" "$here/CareerTypes.cs" "$here/NrbfPeer.cs"
