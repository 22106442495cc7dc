#!/usr/bin/env python3
"""Lists file-local functions (anonymous namespace, file-scope static) that
two sources of one unity batch both define.

A clash of the same kind (two variables, two classes, two functions with one
signature) stops the compiler, but two file-local functions that differ only
in their parameters become one overload set in the batch, and a call in one
file may then bind to the other file's function without a word. Every name
listed here is such a pair to look at (or to rename).

    tools/unity/shared_local_names.py BUILD_DIR
"""
import json
import re
import sys
from collections import defaultdict
from pathlib import Path

FUNCTION = re.compile(
    r"^\s*(?:template\s*<.*>\s*)?(?:static\s+|inline\s+|constexpr\s+|\[\[nodiscard\]\]\s+)*"
    r"[\w:<>,\*&]+(?:\s+[\w:<>,\*&]+)*?[\s\*&]+([A-Za-z_]\w*)\s*\(")
NOT_A_FUNCTION = re.compile(r"^\s*(?:using|return|typedef|struct|class|enum|namespace|[A-Z_]+\()\b")


def local_names(path):
    """Names declared directly inside an anonymous namespace, or static at
    file scope, of one source file (a line-based reading: enough for our
    formatting, which opens every block on its own line)."""
    names = set()
    depth = 0
    anonymous = []  # brace depths at which an anonymous namespace opened
    pending_anonymous = False
    for raw in path.read_text(errors="replace").splitlines():
        line = re.sub(r"//.*", "", raw)
        line = re.sub(r'"(?:\\.|[^"\\])*"', '""', line)
        stripped = line.strip()
        if re.fullmatch(r"namespace\s*\{?", stripped):
            pending_anonymous = True
        inside = anonymous and depth == anonymous[-1] + 1
        static_at_file_scope = depth == 0 and stripped.startswith("static ")
        if (inside or static_at_file_scope) and not stripped.startswith(("#", "}", "{", "return")):
            match = FUNCTION.match(line)
            if match and not NOT_A_FUNCTION.match(line) and "=" not in line.split("(")[0]:
                names.add(match.group(1))
        for char in line:
            if char == "{":
                if pending_anonymous:
                    anonymous.append(depth)
                    pending_anonymous = False
                depth += 1
            elif char == "}":
                depth -= 1
                if anonymous and depth == anonymous[-1]:
                    anonymous.pop()
    return names


def main():
    build = Path(sys.argv[1] if len(sys.argv) > 1 else "build/checked").resolve()
    source_root = Path(__file__).resolve().parents[2]
    found = 0
    # Only the batches the build compiles (a re-configure leaves old ones).
    commands = json.loads((build / "compile_commands.json").read_text())
    batches = sorted({Path(c["file"]) for c in commands if re.search(r"/unity/[^/]+/batch_\d+\.cpp$", c["file"])})
    for batch in batches:
        owners = defaultdict(list)
        for include in re.findall(r'#include "([^"]+)"', batch.read_text()):
            for name in local_names(source_root / include):
                owners[name].append(include)
        for name, files in sorted(owners.items()):
            if len(files) > 1:
                found += 1
                print(f"{batch.relative_to(build)}: {name}: {', '.join(files)}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
