#!/usr/bin/env python3
"""Writes the worlds' skyline silhouettes (assets/Textures/Worlds/Skyline*.png).

Each is a white shape on transparent ground, soft at its top edge; the
skyline material tints it, so one texture serves any colour. Deterministic:
run it again after changing a shape and commit the images.
"""
import math
import os
import random
import struct
import zlib

W, H = 1024, 256
OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "Textures", "Worlds")


def png(path, heights, layers=2):
    rows = []
    for y in range(H):
        row = bytearray([0])
        v = H - 1 - y  # height above the bottom edge, pixels
        for x in range(W):
            alpha = 0.0
            for layer, (top, strength) in enumerate(heights[x]):
                # A soft two-pixel edge so the silhouette is not jagged.
                a = max(0.0, min(1.0, (top - v) / 2.0 + 0.5)) * strength
                alpha = max(alpha, a)
            row += bytes([255, 255, 255, int(alpha * 255 + 0.5)])
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def hills(seed, base, amp, waves, strength):
    rnd = random.Random(seed)
    phases = [(rnd.uniform(0, math.tau), rnd.uniform(0.6, 1.4) * (i + 1)) for i in range(waves)]
    out = []
    for x in range(W):
        t = x / W * math.tau
        h = base + sum(math.sin(t * f + p) * amp / (i + 1) for i, (p, f) in enumerate(phases))
        out.append((h, strength))
    return out


def towers(seed, strength):
    rnd = random.Random(seed)
    out = [(0.0, strength)] * W
    x = 0
    while x < W:
        width = rnd.randint(18, 60)
        height = rnd.uniform(50, 200)
        for i in range(x, min(W, x + width)):
            out[i] = (height, strength)
        x += width + rnd.randint(0, 10)
    return out


def mesas(seed, strength):
    rnd = random.Random(seed)
    out = []
    x, level = 0, 50.0
    while len(out) < W:
        span = rnd.randint(60, 180)
        target = rnd.choice([40.0, 60.0, 110.0, 140.0])
        ramp = rnd.randint(12, 30)
        for i in range(span):
            h = level + (target - level) * min(1.0, i / ramp)
            out.append((h, strength))
        level = target
    return out[:W]


def combine(*layers):
    return [tuple(layer[x] for layer in layers) for x in range(W)]


def main():
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "SkylineMeadow.png"),
        combine(hills(1, 120, 40, 4, 0.55), hills(2, 70, 30, 5, 1.0)))
    png(os.path.join(OUT, "SkylineDesert.png"), combine(mesas(3, 0.55), hills(4, 40, 12, 3, 1.0)))
    png(os.path.join(OUT, "SkylineNight.png"), combine(towers(5, 0.5), towers(6, 1.0)))


if __name__ == "__main__":
    main()
