#!/usr/bin/env python3
"""Builds level scenes from their sources.

    tools/levels/levelkit.py                 build every assets/Levels/*.level
    tools/levels/levelkit.py "Level 06"      build one (its scene, its meshes)
    tools/levels/levelkit.py --preview ...   also draw docs/levels/<name>.png
    tools/levels/levelkit.py --check         fail when a committed scene or mesh differs from its source
    tools/levels/levelkit.py --overview      draw docs/levels.png (every level of the catalogue)
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from levelbuild import MESH_FOLDER, build, dump  # noqa: E402
from levelpreview import svg  # noqa: E402
from levelsource import LevelError, parse  # noqa: E402

DEFAULT_ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


class Kit:
    def __init__(self, root):
        self.root = root
        self.assets = os.path.join(root, "assets")
        self.sources = os.path.join(self.assets, "Levels")

    def source_names(self):
        if not os.path.isdir(self.sources):
            return []
        return sorted(f[:-len(".level")] for f in os.listdir(self.sources) if f.endswith(".level"))

    def source_path(self, name):
        # Names come from the command line: keep them to plain file names, so
        # no name reaches outside the levels folder.
        if os.path.basename(name) != name or name in ("", ".", ".."):
            raise LevelError(f"\"{name}\" is not a level name")
        return os.path.join(self.sources, name + ".level")

    def scene_path(self, name):
        return os.path.join(self.assets, "Scenes", "Levels", name + ".json")

    def mesh_path(self, mesh):
        return os.path.join(self.assets, mesh + ".json")

    def compile(self, name):
        path = self.source_path(name)
        if not os.path.isfile(path):
            raise LevelError(f"no level source \"{name}\" ({os.path.relpath(path, self.root)})")
        with open(path, encoding="utf-8") as f:
            source = parse(f.read(), os.path.relpath(path, self.root))
        return build(source, name)

    def write(self, name):
        scene, meshes, builder = self.compile(name)
        os.makedirs(os.path.dirname(self.scene_path(name)), exist_ok=True)
        with open(self.scene_path(name), "w", encoding="utf-8") as f:
            f.write(dump(scene))
        for mesh, record in meshes.items():
            os.makedirs(os.path.dirname(self.mesh_path(mesh)), exist_ok=True)
            with open(self.mesh_path(mesh), "w", encoding="utf-8") as f:
                f.write(dump(record))
        return scene, meshes, builder

    def check(self, names):
        """Problems as text lines: scenes or meshes that differ from what their sources give."""
        problems = []
        used = set()
        for name in names:
            try:
                scene, meshes, _ = self.compile(name)
            except LevelError as error:
                problems.append(str(error))
                continue
            used.update(meshes)
            problems += self.compare(self.scene_path(name), dump(scene), f"level \"{name}\"")
            for mesh, record in sorted(meshes.items()):
                problems += self.compare(self.mesh_path(mesh), dump(record), f"level \"{name}\" mesh {mesh}")
        folder = os.path.join(self.assets, MESH_FOLDER)
        if os.path.isdir(folder) and names == self.source_names():
            for f in sorted(os.listdir(folder)):
                mesh = f"{MESH_FOLDER}/{f[:-5]}"
                if f.endswith(".json") and mesh not in used:
                    problems.append(f"{mesh}: no level uses it any more; rebuild with tools/levels/levelkit.py")
        return problems

    def compare(self, path, expected, what):
        rel = os.path.relpath(path, self.root)
        if not os.path.isfile(path):
            return [f"{what}: {rel} is missing; build it with tools/levels/levelkit.py"]
        with open(path, encoding="utf-8") as f:
            actual = f.read()
        if actual == expected:
            return []
        actual_lines, expected_lines = actual.splitlines(), expected.splitlines()
        line = next((i for i, (a, b) in enumerate(zip(actual_lines, expected_lines)) if a != b),
                    min(len(actual_lines), len(expected_lines)))
        return [f"{what}: {rel} differs from its source from line {line + 1}; edit the source, not the "
                f"scene, and rebuild with tools/levels/levelkit.py"]


def render_png(svg_text, path, width=None):
    converter = shutil.which("rsvg-convert")
    if not converter:
        raise LevelError("rsvg-convert (librsvg2-bin) is needed for the pictures")
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(svg_text)
        temp = f.name
    try:
        command = [converter, "-o", path] + (["-w", str(width)] if width else []) + [temp]
        subprocess.run(command, check=True)
    finally:
        os.unlink(temp)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("names", nargs="*", help="level names (default: every source)")
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    parser.add_argument("--preview", action="store_true", help="also draw docs/levels/<name>.png")
    parser.add_argument("--overview", action="store_true", help="draw docs/levels.png")
    parser.add_argument("--root", default=DEFAULT_ROOT, help=argparse.SUPPRESS)
    args = parser.parse_args(argv)
    kit = Kit(args.root)
    names = args.names or kit.source_names()
    try:
        if args.check:
            problems = kit.check(names)
            for problem in problems:
                print(problem, file=sys.stderr)
            print(f"{len(names)} level sources checked, {len(problems)} problems")
            return 1 if problems else 0
        for name in names:
            scene, meshes, builder = kit.write(name)
            print(f"{name}: {os.path.relpath(kit.scene_path(name), kit.root)} "
                  f"({len(meshes)} meshes, {scene['objects'][0]['components'][0]['fields']['maximumAttainablePoints']} "
                  f"points for a perfect run)")
            if args.preview:
                folder = os.path.join(kit.root, "docs", "levels")
                os.makedirs(folder, exist_ok=True)
                render_png(svg(scene, builder), os.path.join(folder, name + ".png"))
        if args.overview:
            from leveloverview import overview
            render_png(overview(kit), os.path.join(kit.root, "docs", "levels.png"))
    except (LevelError, subprocess.CalledProcessError) as error:
        print(error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
