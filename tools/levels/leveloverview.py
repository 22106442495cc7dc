"""docs/levels.png: every level of the catalogue as a top-down thumbnail with
its name, world and mechanics, in play order."""

import html
import json
import os
import re

from levelpreview import svg
from levelsource import LevelError

THUMB_W, THUMB_H, CAPTION = 150, 300, 58
COLUMNS = 6


def catalogue(kit):
    with open(os.path.join(kit.assets, "Settings", "LevelManagementInstaller.json"), encoding="utf-8") as f:
        ordered = json.load(f)["fields"]["levelManagementSettings"]["orderedLevels"]
    with open(os.path.join(kit.assets, "Settings", "Settings.json"), encoding="utf-8") as f:
        per_world = json.load(f)["fields"]["settings"].get("levelsPerWorld", [10])
    worlds, world, left = [], 0, per_world[0]
    for _ in ordered:
        if left == 0:
            world += 1
            left = per_world[min(world, len(per_world) - 1)]
        worlds.append(world + 1)
        left -= 1
    return [(entry["sceneName"], worlds[i]) for i, entry in enumerate(ordered)]


def overview(kit):
    entries = catalogue(kit)
    rows = (len(entries) + COLUMNS - 1) // COLUMNS
    width, height = COLUMNS * (THUMB_W + 10) + 10, rows * (THUMB_H + CAPTION + 10) + 50
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">',
           f'<rect width="{width}" height="{height}" fill="#1d2a38"/>',
           '<text x="10" y="32" font-family="sans-serif" font-size="22" font-weight="bold" fill="#fff">'
           'vaultline levels</text>']
    for i, (name, world) in enumerate(entries):
        x = 10 + (i % COLUMNS) * (THUMB_W + 10)
        y = 50 + (i // COLUMNS) * (THUMB_H + CAPTION + 10)
        try:
            scene, _, builder = kit.compile(name)
            source = builder.src
            inner = svg(scene, builder, title=name)
            view = re.search(r'viewBox="([^"]+)"', inner).group(1)
            body = inner[inner.index(">") + 1:inner.rindex("</svg>")]
            out.append(f'<svg x="{x}" y="{y}" width="{THUMB_W}" height="{THUMB_H}" viewBox="{view}" '
                       f'preserveAspectRatio="xMidYMax meet">{body}</svg>')
            mechanics = ", ".join(source.get("mechanics", []))
            teaches = source.get("teaches", "")
        except LevelError:
            # A level still written by hand has no source to draw from.
            out.append(f'<rect x="{x}" y="{y}" width="{THUMB_W}" height="{THUMB_H}" fill="#2f5f86"/>')
            out.append(f'<text x="{x + THUMB_W / 2}" y="{y + THUMB_H / 2}" font-family="sans-serif" font-size="12" '
                       f'fill="#fff" text-anchor="middle">{html.escape(name)}</text>')
            mechanics, teaches = "", "(a hand-written scene)"
        cy = y + THUMB_H + 16
        out.append(f'<text x="{x}" y="{cy}" font-family="sans-serif" font-size="13" font-weight="bold" '
                   f'fill="#fff">{html.escape(name)} · world {world}</text>')
        out.append(f'<text x="{x}" y="{cy + 16}" font-family="sans-serif" font-size="11" fill="#ffd23f">'
                   f'new: {html.escape(teaches)}</text>')
        out.append(f'<text x="{x}" y="{cy + 31}" font-family="sans-serif" font-size="9" fill="#c8d4e0">'
                   f'{html.escape(mechanics[:38])}</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"
