"""A top-down picture of a built level: decks shaded by height, pieces as
marks, the `finish` route as a line. SVG here; `rsvg-convert` makes the PNG."""

import html
import math

SCALE = 9.0  # pixels per metre
PAD = 3.0


def shade(top, low, high):
    t = 0.5 if high - low < 1e-6 else (top - low) / (high - low)
    a, b = (96, 128, 168), (196, 222, 170)
    return "#%02x%02x%02x" % tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


MARKS = {
    "Obstacles": ("#f29c38", "rect"),
    "Decorations": ("#9aa0a8", "rect"),
    "Opponents": ("#e0443c", "circle"),
    "Combat": ("#8a5cd6", "diamond"),
}


def svg(scene, builder, title=None, width_px=None):
    decks = builder.decks
    x0 = min(d["x0"] for d in decks) - PAD - 4
    x1 = max(d["x1"] for d in decks) + PAD + 4
    z0 = min(d["z0"] for d in decks) - PAD
    z1 = max(d["z1"] for d in decks) + PAD
    low = min(d["top"] for d in decks)
    high = max(d["top"] for d in decks)
    w = (x1 - x0) * SCALE
    h = (z1 - z0) * SCALE + 34

    def px(x):
        return (x - x0) * SCALE

    def pz(z):
        return (z1 - z) * SCALE + 34

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:.0f}" height="{h:.0f}" viewBox="0 0 {w:.1f} {h:.1f}">',
           f'<rect width="{w:.1f}" height="{h:.1f}" fill="#2f5f86"/>']
    for deck in sorted(decks, key=lambda d: d["top"]):
        for _, a, b, c, e in builder.deck_pieces(deck):
            out.append(f'<rect x="{px(a):.1f}" y="{pz(e):.1f}" width="{(b - a) * SCALE:.1f}" height="{(e - c) * SCALE:.1f}" '
                       f'fill="{shade(deck["top"], low, high)}" stroke="#1d2a38" stroke-width="1"/>')
        out.append(f'<text x="{px(deck["x1"]) - 3:.1f}" y="{pz(deck["z0"]) - 3:.1f}" font-family="sans-serif" '
                   f'font-size="10" fill="#1d2a38" text-anchor="end">{deck["top"]:g} m</text>')
    for a, b, c, e in builder.slabs:
        out.append(f'<rect x="{px(a):.1f}" y="{pz(e):.1f}" width="{(b - a) * SCALE:.1f}" height="{(e - c) * SCALE:.1f}" '
                   f'fill="#e8a35a" stroke="#1d2a38" stroke-width="1"/>')
    root = scene["objects"][0]
    for group in root["children"]:
        mark = MARKS.get(group["name"])
        if not mark:
            continue
        colour, shape = mark
        for obj in group["children"]:
            x, _, z = obj["position"]
            cx, cy = px(x), pz(z)
            if shape == "circle":
                face = math.radians(obj.get("rotation", [0, 0, 0])[1])
                out.append(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="5" fill="{colour}" stroke="#fff" stroke-width="1.2"/>')
                out.append(f'<line x1="{cx:.1f}" y1="{cy:.1f}" x2="{cx + math.sin(face) * 11:.1f}" '
                           f'y2="{cy - math.cos(face) * 11:.1f}" stroke="{colour}" stroke-width="2"/>')
            elif shape == "diamond":
                out.append(f'<path d="M{cx:.1f} {cy - 5:.1f} L{cx + 5:.1f} {cy:.1f} L{cx:.1f} {cy + 5:.1f} L{cx - 5:.1f} {cy:.1f} Z" '
                           f'fill="{colour}" stroke="#fff" stroke-width="1"/>')
            else:
                out.append(f'<rect x="{cx - 12:.1f}" y="{cy - 3:.1f}" width="24" height="6" fill="{colour}" stroke="#1d2a38"/>')
            out.append(f'<text x="{cx + 8:.1f}" y="{cy + 3:.1f}" font-family="sans-serif" font-size="9" '
                       f'fill="#ffffff">{html.escape(obj["name"])}</text>')
    finish = next(o for o in root["children"] if o["name"] == "Finish")
    fx, _, fz = finish["position"]
    out.append(f'<circle cx="{px(fx):.1f}" cy="{pz(fz):.1f}" r="8" fill="#ffd23f" stroke="#7a5a00" stroke-width="2"/>')
    player = next(o for o in root["children"] if o["name"] == "Player")
    sx, _, sz = player["position"]
    route = next((c["fields"] for c in root["components"]
                  if c["type"] == "AutopilotRoute" and c["fields"]["routeName"] == "finish"), None)
    if route:
        line = [(px(sx), pz(sz))]
        positions = {}
        for group in root["children"]:
            for obj in group.get("children", []):
                if "position" in obj:
                    positions[obj["name"]] = obj["position"]
        for step in route["steps"]:
            if "position" in step:
                line.append((px(step["position"][0]), pz(step["position"][2])))
            elif step.get("target") in positions:
                p = positions[step["target"]]
                line.append((px(p[0]), pz(p[2])))
        out.append('<polyline points="' + " ".join(f"{a:.1f},{b:.1f}" for a, b in line) +
                   '" fill="none" stroke="#ffffff" stroke-width="2" stroke-dasharray="5 3" opacity="0.85"/>')
    out.append(f'<circle cx="{px(sx):.1f}" cy="{pz(sz):.1f}" r="6" fill="#3cc0ff" stroke="#fff" stroke-width="1.5"/>')
    out.append(f'<rect width="{w:.1f}" height="30" fill="#1d2a38"/>')
    out.append(f'<text x="8" y="20" font-family="sans-serif" font-size="15" font-weight="bold" fill="#fff">'
               f'{html.escape(title or scene["name"])}</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"
