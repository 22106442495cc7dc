#!/usr/bin/env python3
"""Writes the playground's barrel prop, assets/Props/Barrel.gltf: a glTF 2.0
file with its buffer embedded. Two primitives (the staves, then the iron hoops
and lids) so a renderer gives them two material slots; colours are the
primitives' base colour factors. glTF's own frame: right-handed, +y up,
counter-clockwise front faces, metres.

    python3 tools/props/barrel.py
"""
import base64
import json
import math
import os
import struct

SEGMENTS = 20
RADIUS = 0.34
HEIGHT = 0.95


def ring(y0, y1, r0, r1, positions, normals, indices):
    """A band of quads around +y from (y0, r0) to (y1, r1), facing out."""
    first = len(positions) // 3
    slope = (r0 - r1) / (y1 - y0)
    for i in range(SEGMENTS + 1):
        a = 2 * math.pi * i / SEGMENTS
        c, s = math.cos(a), math.sin(a)
        n = (c, slope, s)
        length = math.sqrt(sum(v * v for v in n))
        for y, r in ((y0, r0), (y1, r1)):
            positions += [r * c, y, r * s]
            normals += [n[0] / length, n[1] / length, n[2] / length]
    for i in range(SEGMENTS):
        b = first + 2 * i
        # Counter-clockwise seen from outside.
        indices += [b, b + 1, b + 3, b, b + 3, b + 2]


def disc(y, r, up, positions, normals, indices):
    first = len(positions) // 3
    positions += [0, y, 0]
    normals += [0, 1 if up else -1, 0]
    for i in range(SEGMENTS + 1):
        a = 2 * math.pi * i / SEGMENTS
        positions += [r * math.cos(a), y, r * math.sin(a)]
        normals += [0, 1 if up else -1, 0]
    for i in range(SEGMENTS):
        if up:
            indices += [first, first + 2 + i, first + 1 + i]
        else:
            indices += [first, first + 1 + i, first + 2 + i]


def main():
    staves = ([], [], [])
    bulge = RADIUS * 1.08
    ring(0.0, HEIGHT * 0.5, RADIUS, bulge, *staves)
    ring(HEIGHT * 0.5, HEIGHT, bulge, RADIUS, *staves)
    iron = ([], [], [])
    for centre in (0.12, HEIGHT * 0.5, HEIGHT - 0.12):
        r = RADIUS + (bulge - RADIUS) * (1 - abs(centre - HEIGHT * 0.5) / (HEIGHT * 0.5)) + 0.012
        ring(centre - 0.035, centre + 0.035, r, r, *iron)
    disc(HEIGHT - 0.01, RADIUS * 0.97, True, *iron)
    disc(0.0, RADIUS, False, *iron)

    blob = b""
    views, accessors, primitives = [], [], []
    for (positions, normals, indices), material in ((staves, 0), (iron, 1)):
        attributes = {}
        for name, values in (("POSITION", positions), ("NORMAL", normals)):
            data = struct.pack("<%df" % len(values), *values)
            views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data)})
            accessor = {"bufferView": len(views) - 1, "componentType": 5126, "count": len(values) // 3,
                        "type": "VEC3"}
            if name == "POSITION":
                accessor["min"] = [min(values[i::3]) for i in range(3)]
                accessor["max"] = [max(values[i::3]) for i in range(3)]
            accessors.append(accessor)
            attributes[name] = len(accessors) - 1
            blob += data
        data = struct.pack("<%dH" % len(indices), *indices)
        views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data)})
        accessors.append({"bufferView": len(views) - 1, "componentType": 5123, "count": len(indices),
                          "type": "SCALAR"})
        blob += data + b"\0" * (-len(data) % 4)
        primitives.append({"attributes": attributes, "indices": len(accessors) - 1, "material": material})

    gltf = {
        "asset": {"version": "2.0", "generator": "tools/props/barrel.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "Barrel", "mesh": 0}],
        "meshes": [{"name": "Barrel", "primitives": primitives}],
        "materials": [
            {"name": "Staves", "pbrMetallicRoughness": {"baseColorFactor": [0.62, 0.2, 0.14, 1]}},
            {"name": "Iron", "pbrMetallicRoughness": {"baseColorFactor": [0.22, 0.22, 0.25, 1]}},
        ],
        "buffers": [{"byteLength": len(blob),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(blob).decode()}],
        "bufferViews": views,
        "accessors": accessors,
    }
    out = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Props", "Barrel.gltf")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as f:
        json.dump(gltf, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
