#!/usr/bin/env python3
"""Fails when an include points up the layers.

The order of the engine's folders is written once, in docs/ARCHITECTURE.md, as
a fenced block tagged `layers`: one level per line, lowest first; folders on
one line are peers and may include each other. A nested folder ("ui/text")
may have a level of its own; a file belongs to the longest listed folder that
contains it. The rules:

- an engine file may include its own level and the levels below it;
- every engine folder that holds code must be listed (a new folder has to be
  placed in the order before it can be used);
- engine/ includes nothing from library/, game/ or samples/; library/ nothing
  from game/ or samples/; game/ nothing from samples/.

Usage: check_layers.py [ROOT]   (ROOT defaults to the repository holding this
script). Prints one line per violation and exits 1 when there is any.
"""

from __future__ import annotations

import os
import re
import sys
from dataclasses import dataclass
from pathlib import Path

ARCHITECTURE = Path("docs/ARCHITECTURE.md")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
# What each top-level tree may not include, besides the engine's own order.
FORBIDDEN = {
    "engine": ("library", "game", "samples"),
    "library": ("game", "samples"),
    "game": ("samples",),
}


class OrderError(Exception):
    pass


@dataclass(frozen=True)
class Violation:
    file: str
    line: int
    message: str

    def __str__(self) -> str:
        return f"{self.file}:{self.line}: {self.message}"


def read_order(root: Path) -> dict[str, int]:
    """Folder (relative to engine/) -> level, from the `layers` block."""
    path = root / ARCHITECTURE
    try:
        text = path.read_text(encoding="utf-8")
    except OSError as error:
        raise OrderError(f"{ARCHITECTURE}: cannot read the layer order ({error.strerror})") from None
    match = re.search(r"^```layers[ \t]*\n(.*?)^```", text, re.MULTILINE | re.DOTALL)
    if not match:
        raise OrderError(f"{ARCHITECTURE}: no ```layers block")
    order: dict[str, int] = {}
    level = 0
    for raw in match.group(1).splitlines():
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        for folder in line.split():
            folder = folder.strip("/")
            if folder in order:
                raise OrderError(f"{ARCHITECTURE}: folder '{folder}' is listed twice")
            order[folder] = level
        level += 1
    if not order:
        raise OrderError(f"{ARCHITECTURE}: the ```layers block is empty")
    return order


def folder_of(relative: str, order: dict[str, int]) -> str | None:
    """The longest listed folder holding `relative` (a path below engine/)."""
    parts = relative.split("/")[:-1]
    for length in range(len(parts), 0, -1):
        candidate = "/".join(parts[:length])
        if candidate in order:
            return candidate
    return None


def resolve(include: str, including: Path, root: Path) -> str:
    """The include as a path from the root: quoted includes are looked up
    next to the including file first, as the compiler does."""
    local = including.parent / include
    if local.is_file():
        return os.path.relpath(os.path.normpath(local), root).replace(os.sep, "/")
    return os.path.normpath(include).replace(os.sep, "/")


def source_files(root: Path, tree: str):
    base = root / tree
    if not base.is_dir():
        return
    for directory, subdirectories, files in os.walk(base):
        subdirectories.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield Path(directory) / name


def check(root: Path) -> list[Violation]:
    root = root.resolve()
    order = read_order(root)
    violations: list[Violation] = []
    reported_unlisted: set[str] = set()

    for tree, forbidden in FORBIDDEN.items():
        for path in source_files(root, tree):
            shown = path.relative_to(root).as_posix()
            own_folder = None
            if tree == "engine":
                own_folder = folder_of(shown[len("engine/"):], order)
                if own_folder is None and "/" in shown[len("engine/"):]:
                    top = shown.split("/")[1]
                    if top not in reported_unlisted:
                        reported_unlisted.add(top)
                        violations.append(Violation(shown, 1, f"engine folder '{top}' is not in the layer order "
                                                    f"of {ARCHITECTURE}"))
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, text in enumerate(source, 1):
                    match = INCLUDE.match(text)
                    if not match:
                        continue
                    target = resolve(match.group(1), path, root)
                    target_tree = target.split("/", 1)[0]
                    if target_tree in forbidden:
                        violations.append(Violation(shown, number, f"{tree}/ includes {target_tree}/ ({target})"))
                        continue
                    if tree != "engine" or target_tree != "engine" or own_folder is None:
                        continue
                    target_folder = folder_of(target[len("engine/"):], order)
                    if target_folder is None:
                        violations.append(Violation(shown, number, f"{target} is in no folder of the layer order"))
                    elif order[target_folder] > order[own_folder]:
                        violations.append(Violation(shown, number, f"engine/{own_folder} includes engine/{target_folder}, "
                                                    f"which is above it ({target})"))
    return violations


def main(argv: list[str]) -> int:
    root = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parents[2]
    try:
        violations = check(root)
    except OrderError as error:
        print(error, file=sys.stderr)
        return 2
    for violation in violations:
        print(violation)
    if violations:
        print(f"{len(violations)} include(s) against the layer order", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
