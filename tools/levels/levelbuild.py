"""Turns a level source into its scene: geometry, pieces, the finish, the kill
zone, the bounds, the water, the routes and the points of a perfect run.

The output is a pure function of the source: the same source always gives the
same bytes, so a committed scene can be checked against its source.
"""

import json
import math

from levelsource import (CLIMB_HEIGHT, CLIMB_NOTCH, DECORATIONS, OBSTACLES, OPPONENTS, PICKUPS, THROWABLES,
                         LevelError, number, pair, step_record)

MESH_FOLDER = "Meshes/Levels/Kit"
DECK_THICKNESS = 1.0
# The kill volume's top sits this far below the lowest deck: a fall is seen
# for a moment before it ends, and no walkable top ever touches it.
KILL_BELOW_LOWEST = 3.0
KILL_HEIGHT = 6.0
WATER_BELOW_KILL_TOP = 3.5
# Invisible side walls stand this far beyond the outermost walkable edge: a
# player who runs off the side must reach the kill zone before any wall,
# since pressing into a wall holds him up by its friction.
BOUNDS_MARGIN = 8.0
BOUNDS_HEADROOM = 10.0
ISLAND_DROP = 1.2
ISLAND_OUTSET = 3.2
ISLAND_SPACING = 9.0
TOLERANCE = 1e-6


def r(value, digits=4):
    value = round(float(value), digits)
    if value == 0:
        value = 0.0
    return int(value) if value == int(value) else value


def vec(*values):
    return [r(v) for v in values]


def mesh_name(size):
    text = "x".join(("%g" % round(v, 2)).replace(".", "_") for v in size)
    return f"{MESH_FOLDER}/Box_{text}"


def mesh_asset(size):
    size = [r(v, 2) for v in size]
    radius = min(0.12, min(size) * 0.25)
    return {"kind": "mesh", "shape": "RoundedBox", "size": size, "radius": r(radius, 4), "segments": 3}


class Builder:
    def __init__(self, source, name):
        self.src = source
        self.name = name
        self.meshes = {}
        self.solids = []  # (x0, x1, y0, y1, z0, z1) of walkable or solid level geometry
        self.decks = []
        self.named = {}
        self.slabs = []  # (x0, x1, z0, z1) of ramps and blocks, for the preview

    # -- helpers -----------------------------------------------------------------------------------------

    def fail(self, text):
        raise LevelError(f"level \"{self.name}\": {text}")

    def box(self, name, center, size, layer, material_type, material, collider=True, shadows=True):
        size = [r(v, 2) for v in size]
        mesh = mesh_name(size)
        self.meshes[mesh] = mesh_asset(size)
        components = []
        if collider:
            components.append({"type": "BoxCollider", "fields": {"size": size}})
        if material_type:
            components.append({"type": "WorldMaterialView", "fields": {"materialTypes": [material_type]}})
        components.append({"type": "MeshFilter", "fields": {"mesh": mesh}})
        components.append({"type": "MeshRenderer", "fields": {"materials": [material], "castShadows": shadows}})
        return {"name": name, "layer": layer, "position": vec(*center), "components": components}

    def top_at(self, x, z, what):
        tops = [d["top"] for d in self.decks if d["x0"] - TOLERANCE <= x <= d["x1"] + TOLERANCE
                and d["z0"] - TOLERANCE <= z <= d["z1"] + TOLERANCE]
        if not tops:
            self.fail(f"{what} at x {r(x)}, z {r(z)} stands on no deck; give it a deck or an explicit \"y\"")
        return max(tops)

    def place_y(self, item, x, z, what):
        return number(item["y"], what) if "y" in item else self.top_at(x, z, what)

    def register(self, name, what):
        if name in self.named:
            self.fail(f"two pieces are named \"{name}\" ({self.named[name]} and {what}); routes find pieces by name")
        self.named[name] = what

    # -- geometry ----------------------------------------------------------------------------------------

    def read_decks(self):
        decks = self.src.get("decks")
        if not isinstance(decks, list) or not decks:
            self.fail("\"decks\" must list at least one deck")
        for i, deck in enumerate(decks):
            what = f"deck {i + 1}"
            z0, z1 = pair(deck.get("z"), what + " z")
            if z1 <= z0:
                self.fail(f"{what}: its z range must grow along +z")
            width = number(deck.get("width", self.src.get("width", 8)), what + " width")
            x = number(deck.get("x", 0), what + " x")
            self.decks.append({"name": deck.get("name", f"Deck {i + 1}"), "z0": z0, "z1": z1,
                               "top": number(deck.get("top", 0), what + " top"), "x": x, "width": width,
                               "x0": x - width / 2, "x1": x + width / 2, "rails": bool(deck.get("rails", False)),
                               "edge": deck.get("edge", True), "notches": []})

    def notch_climbs(self):
        # A ladder's or a ledge's wall block stands in a slot cut into the deck
        # it climbs to, flush with that deck's top.
        for item in self.src.get("obstacles", []):
            kind = item.get("kind")
            if kind not in CLIMB_NOTCH:
                continue
            x, z = number(item.get("x", 0), kind), number(item.get("z"), kind + " z")
            base = number(item["y"], kind) if "y" in item else self.top_at(x, z - 0.5, f"the {kind}'s foot")
            width, depth = CLIMB_NOTCH[kind]
            target = None
            for deck in self.decks:
                if abs(deck["z0"] - z) < 0.05 and deck["x0"] <= x <= deck["x1"]:
                    if abs(deck["top"] - (base + CLIMB_HEIGHT)) < 0.05:
                        target = deck
            if target is None:
                self.fail(f"the {kind} at z {r(z)} needs a deck starting at z {r(z)} whose top is "
                          f"{r(CLIMB_HEIGHT)} m above the {kind}'s foot")
            if depth >= target["z1"] - target["z0"]:
                self.fail(f"the deck \"{target['name']}\" is too short for the {kind} climbing to it")
            target["notches"].append((x, width, depth))

    def deck_pieces(self, deck):
        """The deck as boxes: whole, or cut around the climbs that end in it."""
        pieces = []
        z0 = deck["z0"]
        for x, width, depth in deck["notches"]:
            left = (deck["x0"], x - width / 2)
            right = (x + width / 2, deck["x1"])
            for side, (a, b) in (("Left", left), ("Right", right)):
                if b - a > 0.05:
                    pieces.append((f" {side}", a, b, z0 + 0.02, z0 + depth))
            z0 = max(z0, deck["z0"] + depth)
        pieces.insert(0, ("", deck["x0"], deck["x1"], z0 + (0.02 if deck["notches"] else 0), deck["z1"]))
        return pieces

    def build_decks(self, water_y):
        objects = []
        for deck in self.decks:
            top = deck["top"]
            for suffix, x0, x1, z0, z1 in self.deck_pieces(deck):
                size = (x1 - x0, DECK_THICKNESS, z1 - z0)
                center = ((x0 + x1) / 2, top - DECK_THICKNESS / 2, (z0 + z1) / 2)
                objects.append(self.box(deck["name"] + suffix, center, size, "Ground", "Ground",
                                        "Materials/Levels/Ground"))
                self.solids.append((x0, x1, top - DECK_THICKNESS, top, z0, z1))
            # The side of the block, down into the water, so no deck floats.
            length = deck["z1"] - deck["z0"]
            bottom = top - DECK_THICKNESS
            depth = bottom - (water_y - 0.5)
            skirt = (deck["width"] - 0.3, depth, length - 0.3)
            objects.append(self.box(deck["name"] + " Skirt", (deck["x"], bottom - depth / 2, (deck["z0"] + deck["z1"]) / 2),
                                    skirt, "Ground", "Object", "Materials/Levels/GroundSide", collider=False))
            if deck["edge"] and self.drops_after(deck):
                stripe = (deck["width"] - 0.5, 0.02, 0.3)
                objects.append(self.box(deck["name"] + " Edge", (deck["x"], top + 0.005, deck["z1"] - 0.35), stripe,
                                        "Ground", None, "Materials/Levels/Stripe", collider=False, shadows=False))
            if deck["rails"]:
                for side, x in (("L", deck["x0"] - 0.15), ("R", deck["x1"] + 0.15)):
                    rail = (0.3, 0.6, length - 0.6)
                    objects.append(self.box(f"{deck['name']} Rail {side}", (x, top + 0.3, (deck["z0"] + deck["z1"]) / 2),
                                            rail, "Default", "Accent", "Materials/Levels/Wall"))
                    self.solids.append((x - 0.15, x + 0.15, top, top + 0.6, deck["z0"], deck["z1"]))
        return objects

    def drops_after(self, deck):
        """True unless another deck continues this one at the same height."""
        for other in self.decks:
            if other is not deck and abs(other["z0"] - deck["z1"]) < 0.05 and abs(other["top"] - deck["top"]) < 0.05:
                return False
        return True

    def build_ramps(self):
        objects = []
        for i, ramp in enumerate(self.src.get("ramps", [])):
            what = f"ramp {i + 1}"
            z0, z1 = pair(ramp.get("z"), what + " z")
            y0, y1 = number(ramp.get("from"), what + " from"), number(ramp.get("to"), what + " to")
            x = number(ramp.get("x", 0), what + " x")
            width = number(ramp.get("width", 3.5), what + " width")
            thickness = 0.6
            dz, dy = z1 - z0, y1 - y0
            length = math.hypot(dz, dy)
            angle = math.atan2(dy, dz)
            # The box hangs below its walking surface by half its thickness.
            cy = (y0 + y1) / 2 - math.cos(angle) * thickness / 2
            cz = (z0 + z1) / 2 + math.sin(angle) * thickness / 2
            obj = self.box(ramp.get("name", f"Ramp {i + 1}"), (x, cy, cz), (width, thickness, length), "Ground", "Accent",
                           "Materials/Levels/Accent")
            obj["rotation"] = vec(-math.degrees(angle), 0, 0)
            objects.append(obj)
            self.solids.append((x - width / 2, x + width / 2, min(y0, y1) - thickness, max(y0, y1), z0, z1))
            self.slabs.append((x - width / 2, x + width / 2, z0, z1))
        return objects

    def build_blocks(self):
        objects = []
        for i, block in enumerate(self.src.get("blocks", [])):
            what = f"block {i + 1}"
            x, z = number(block.get("x", 0), what + " x"), number(block.get("z"), what + " z")
            size = block.get("size")
            if not isinstance(size, list) or len(size) != 3:
                self.fail(f"{what}: \"size\" is [width, height, depth]")
            w, h, d = (number(v, what + " size") for v in size)
            y = self.place_y(block, x, z, what)
            objects.append(self.box(block.get("name", f"Block {i + 1}"), (x, y + h / 2, z), (w, h, d), "Ground", "Accent",
                                    "Materials/Levels/Wall"))
            self.solids.append((x - w / 2, x + w / 2, y, y + h, z - d / 2, z + d / 2))
            self.slabs.append((x - w / 2, x + w / 2, z - d / 2, z + d / 2))
        return objects

    # -- pieces from templates ---------------------------------------------------------------------------

    def instance(self, name, template, position, face=0.0, overrides=None):
        obj = {"name": name, "instance": template, "position": vec(*position)}
        if face:
            obj["rotation"] = vec(0, face, 0)
        if overrides:
            obj["overrides"] = overrides
        return obj

    def build_obstacles(self):
        objects = []
        for i, item in enumerate(self.src.get("obstacles", [])):
            kind = item.get("kind")
            if kind not in OBSTACLES:
                self.fail(f"obstacle {i + 1}: kind is one of {', '.join(OBSTACLES)}; got {kind!r}")
            name = item.get("name", f"{kind.replace('-', ' ').title()} {i + 1}")
            self.register(name, f"the {kind}")
            x, z = number(item.get("x", 0), name), number(item.get("z"), name + " z")
            # A beam spans a gap and a climb starts on the deck before it: both
            # stand at the height of what comes before them.
            if kind == "beam" and "y" not in item:
                y = self.top_at(x, z - 3.2, name)
            elif kind in CLIMB_NOTCH and "y" not in item:
                y = self.top_at(x, z - 0.5, name)
            else:
                y = self.place_y(item, x, z, name)
            overrides = []
            links = {k: {"ref": f"root/Obstacles/{v}"} for k, v in
                     (("transitionToRight", item.get("right")), ("transitionToLeft", item.get("left"))) if v}
            if links:
                overrides.append({"component": "CoverController", "fields": links})
            objects.append(self.instance(name, OBSTACLES[kind], (x, y, z), number(item.get("face", 0), name),
                                         overrides))
        return objects

    def build_decorations(self):
        objects = []
        for i, item in enumerate(self.src.get("decorations", [])):
            kind = item.get("kind")
            if kind not in DECORATIONS:
                self.fail(f"decoration {i + 1}: kind is one of {', '.join(DECORATIONS)}; got {kind!r}")
            name = item.get("name", f"{kind.replace('-', ' ').title()} {i + 1}")
            x, z = number(item.get("x", 0), name), number(item.get("z"), name + " z")
            y = self.place_y(item, x, z, name)
            objects.append(self.instance(name, DECORATIONS[kind], (x, y, z), number(item.get("face", 0), name)))
            if kind == "stairs":
                self.solids.append((x - 1.5, x + 1.5, y, y + 1.5, z, z + 3))
        return objects

    def build_islands(self):
        """Prop spots on pillars beside the lane: the world's props, out of reach."""
        spec = self.src.get("props", "auto")
        spots = []
        if spec == "auto":
            z = self.decks[0]["z0"] + 3
            side = -1
            end = max(d["z1"] for d in self.decks)
            while z < end - 1:
                decks = [d for d in self.decks if d["z0"] <= z <= d["z1"]]
                if decks:
                    deck = max(decks, key=lambda d: d["top"])
                    edge = min(d["x0"] for d in decks) if side < 0 else max(d["x1"] for d in decks)
                    spots.append((edge + side * ISLAND_OUTSET, deck["top"] - ISLAND_DROP, z))
                side = -side
                z += ISLAND_SPACING / 2 if side > 0 else ISLAND_SPACING / 2 + 0.5
        elif isinstance(spec, list):
            for i, spot in enumerate(spec):
                x, z = pair(spot[:2] if isinstance(spot, list) else spot, f"prop {i + 1}")
                y = number(spot[2], f"prop {i + 1}") if isinstance(spot, list) and len(spot) > 2 else \
                    self.top_at(x, z, f"prop {i + 1}") if self.covered(x, z) else self.nearest_top(z) - ISLAND_DROP
                spots.append((x, y, z))
        elif spec != "none":
            self.fail("\"props\" is \"auto\", \"none\" or a list of [x, z]")
        return [self.instance(f"Island {i + 1}", DECORATIONS["island"], spot) for i, spot in enumerate(spots)]

    def covered(self, x, z):
        return any(d["x0"] <= x <= d["x1"] and d["z0"] <= z <= d["z1"] for d in self.decks)

    def nearest_top(self, z):
        return min(self.decks, key=lambda d: 0 if d["z0"] <= z <= d["z1"] else min(abs(z - d["z0"]), abs(z - d["z1"])))["top"]

    def build_opponents(self):
        objects = []
        for i, item in enumerate(self.src.get("opponents", [])):
            kind = item.get("kind", "guard")
            if kind not in OPPONENTS:
                self.fail(f"opponent {i + 1}: kind is one of {', '.join(OPPONENTS)}; got {kind!r}")
            name = item.get("name", f"{kind.title()} {i + 1}")
            self.register(name, f"the {kind}")
            x, z = number(item.get("x", 0), name), number(item.get("z"), name + " z")
            y = self.place_y(item, x, z, name)
            overrides = None
            if kind == "patroller":
                path = item.get("path", [[0, 0], [2, 2.5], [0, 5]])
                if not isinstance(path, list) or len(path) < 2:
                    self.fail(f"{name}: \"path\" lists at least two [dx, dz] points from where it starts")
                points = []
                for p in path:
                    dx, dz = pair(p, name + " path")
                    self.top_at(x + dx, z + dz, f"{name}'s path point")
                    points.append(vec(dx, 0, dz))
                overrides = [{"path": "Patrol Path", "component": "SplinePath", "fields": {"points": points}}]
            objects.append(self.instance(name, OPPONENTS[kind], (x, y, z), number(item.get("face", 0), name), overrides))
        return objects

    def build_combat(self):
        objects = []
        for group, table in (("pickups", PICKUPS), ("throwables", THROWABLES)):
            for i, item in enumerate(self.src.get(group, [])):
                kind = item.get("kind")
                if kind not in table:
                    self.fail(f"{group} {i + 1}: kind is one of {', '.join(table)}; got {kind!r}")
                name = item.get("name", f"{kind.title()} {i + 1}")
                self.register(name, f"the {kind}")
                x, z = number(item.get("x", 0), name), number(item.get("z"), name + " z")
                objects.append(self.instance(name, table[kind], (x, self.place_y(item, x, z, name), z),
                                             number(item.get("face", 0), name)))
        for i, item in enumerate(self.src.get("pads", [])):
            ident = int(number(item.get("id", i + 1), f"pad {i + 1} id"))
            pad_name = item.get("name", "Detonator Pad" if i == 0 else f"Detonator Pad {i + 1}")
            bomb_name = item.get("bombName", "Bomb" if i == 0 else f"Bomb {i + 1}")
            for name in (pad_name, bomb_name):
                self.register(name, "a pad and its bomb")
            px, pz = pair(item.get("pad"), pad_name)
            bx, bz = pair(item.get("bomb"), bomb_name)
            objects.append(self.instance(pad_name, "Templates/Combat/DetonatorPad", (px, self.top_at(px, pz, pad_name), pz),
                                         overrides=[{"component": "RemoteController", "fields": {"ID": ident}}]))
            objects.append(self.instance(bomb_name, "Templates/Combat/Bomb", (bx, self.top_at(bx, bz, bomb_name), bz),
                                         overrides=[{"component": "BombController", "fields": {"ID": ident}}]))
        return objects

    def build_tutorial(self):
        """Footprints from the start along the first stretch of the run."""
        tutorial = self.src.get("footprints")
        if not tutorial:
            return []
        points = tutorial if isinstance(tutorial, list) else []
        if len(points) < 2:
            self.fail("\"footprints\" lists the [x, z] points of the trail, at least two")
        prints = []
        for a, b in zip(points, points[1:]):
            (x0, z0), (x1, z1) = pair(a, "footprints"), pair(b, "footprints")
            length = math.hypot(x1 - x0, z1 - z0)
            steps = max(1, int(length / 0.7))
            yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
            for s in range(steps):
                t = s / steps
                x, z = x0 + (x1 - x0) * t, z0 + (z1 - z0) * t
                side = 0.14 if len(prints) % 2 == 0 else -0.14
                cx = x + math.cos(math.radians(yaw)) * side
                cz = z - math.sin(math.radians(yaw)) * side
                prints.append({"name": f"Print {len(prints) + 1}", "layer": "Default",
                               "position": vec(cx, self.top_at(cx, cz, "footprint") + 0.03, cz),
                               "rotation": vec(90, yaw, 0),
                               "components": [{"type": "SpriteRenderer",
                                               "fields": {"sprite": "Textures/Tutorial/Footprint",
                                                          "size": [0.22, 0.36], "color": [1, 1, 1, 0.25]}}]})
        return [{"name": "Footprints", "components": [{"type": "FootstepsView"}], "children": prints}]

    # -- the routes --------------------------------------------------------------------------------------

    def build_routes(self):
        routes = self.src.get("routes")
        if not isinstance(routes, dict) or "finish" not in routes:
            self.fail("\"routes\" must hold at least the \"finish\" route the autopilot wins the level with")
        components = []
        for route_name, route in routes.items():
            what = f"route \"{route_name}\""
            steps = route.get("steps") if isinstance(route, dict) else None
            if not isinstance(steps, list) or not steps:
                self.fail(f"{what}: \"steps\" lists its steps")
            records = []
            for i, step in enumerate(steps):
                try:
                    record = step_record(step, f"{what} step {i + 1}")
                except LevelError as error:
                    self.fail(str(error))
                if "target" in record and record["target"] not in self.named:
                    self.fail(f"{what} step {i + 1}: no piece is named \"{record['target']}\"")
                records.append(record)
            components.append({"type": "AutopilotRoute",
                               "fields": {"routeName": route_name, "timeout": r(number(route.get("timeout", 60), what)),
                                          "steps": records}})
        return components

    # -- the level ---------------------------------------------------------------------------------------

    def build(self):
        self.read_decks()
        self.notch_climbs()
        lowest = min(d["top"] for d in self.decks)
        kill_top = min(0.0, lowest) - KILL_BELOW_LOWEST
        water_y = kill_top - WATER_BELOW_KILL_TOP

        start = self.src.get("start", {})
        sx, sz = number(start.get("x", 0), "start x"), number(start.get("z", 0), "start z")
        sy = self.top_at(sx, sz, "the player's start")

        geometry = self.build_decks(water_y) + self.build_ramps() + self.build_blocks()
        obstacles = self.build_obstacles()
        decorations = self.build_decorations()
        opponents = self.build_opponents()
        combat = self.build_combat()
        routes = self.build_routes()

        x0 = min(s[0] for s in self.solids)
        x1 = max(s[1] for s in self.solids)
        z0 = min(s[4] for s in self.solids)
        z1 = max(s[5] for s in self.solids)
        top = max(s[3] for s in self.solids)
        center_x = (x0 + x1) / 2

        finish = self.src.get("finish")
        if not isinstance(finish, dict) or "z" not in finish:
            self.fail("\"finish\" gives the z of the chest")
        fz = number(finish["z"], "finish z")
        # The next level is laid at the player's x at the chest: a chest off
        # the level's centre would walk the levels sideways, away from the sky.
        fy = self.top_at(center_x, fz, "the finish chest (on the level's centre line)")

        scenery = self.build_islands()
        tutorial = self.build_tutorial()
        kill_z = (z0 - 40, z1 + 40)
        bounds_y0 = kill_top - KILL_HEIGHT
        bounds_y1 = top + BOUNDS_HEADROOM
        # One point a kill (nothing here is felled in a chain for two); at least
        # one, since the fever is the points over this number.
        points = max(1, len(self.src.get("opponents", [])))

        children = [
            {"name": "Camera Point", "position": vec(sx, sy + 6, sz - 8)},
            {"name": "Player", "instance": "Templates/Player", "position": vec(sx, sy, sz)},
            {"name": "Geometry", "children": geometry},
        ]
        for name, group in (("Obstacles", obstacles), ("Decorations", decorations), ("Opponents", opponents),
                            ("Combat", combat), ("Scenery", scenery), ("Tutorial", tutorial)):
            if group:
                children.append({"name": name, "children": group})
        children += [
            {"name": "Finish", "instance": "Templates/Finish", "position": vec(center_x, fy, fz)},
            {"name": "Water", "layer": "Water", "position": vec(0, water_y, (z0 + z1) / 2),
             "components": [{"type": "MeshFilter", "fields": {"mesh": "Meshes/Levels/Water"}},
                            {"type": "MeshRenderer", "fields": {"materials": ["Materials/Levels/Water"],
                                                                "castShadows": False}}]},
            {"name": "Kill Zone", "layer": "Trigger",
             "position": vec(center_x, kill_top - KILL_HEIGHT / 2, (kill_z[0] + kill_z[1]) / 2),
             "components": [{"type": "BoxCollider", "fields": {"size": vec(x1 - x0 + 80, KILL_HEIGHT, kill_z[1] - kill_z[0]),
                                                               "isTrigger": True}},
                            {"type": "LevelEndController"}]},
            {"name": "Level Bounds", "layer": "Trigger",
             "position": vec(center_x, (bounds_y0 + bounds_y1) / 2, (z0 + z1) / 2),
             "components": [{"type": "BoxCollider",
                             "fields": {"size": vec(x1 - x0 + 2 * BOUNDS_MARGIN, bounds_y1 - bounds_y0, z1 - z0),
                                        "isTrigger": True}},
                            {"type": "LevelBounds", "fields": {"offset": 0, "thickness": 1, "makeFloor": False,
                                                               "makeCeil": False}}]},
        ]
        root_components = [
            {"type": "LevelController", "bind": True,
             "fields": {"cameraPosition": {"ref": "root/Camera Point"}, "humanPlayerController": {"ref": "root/Player"},
                        "maximumAttainablePoints": points}},
            {"type": "HumanPlayerTrackController", "fields": {"humanPlayerController": {"ref": "root/Player"}}},
        ] + routes
        scene = {
            "kind": "scene",
            "name": self.name,
            "installers": [{"type": "LevelInstaller"}, {"asset": "Settings/StandaloneLevelInstaller"}],
            "objects": [{"id": "root", "name": self.name, "components": root_components, "children": children}],
        }
        return scene


def build(source, name):
    """(scene, meshes) for a parsed source; meshes maps asset names to mesh records."""
    builder = Builder(source, name)
    scene = builder.build()
    return scene, builder.meshes, builder


def dump(record):
    return json.dumps(record, indent=1, ensure_ascii=False) + "\n"
