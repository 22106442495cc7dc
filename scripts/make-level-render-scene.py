#!/usr/bin/env python3
"""Writes assets/Scenes/Bench/LevelRender.json: the scene `vaultline --bench level-render` draws.

A level's worth of content made of the pieces the game's scenes use: 300 static props in the three world
materials, 30 rigged characters, laser turrets with their beams and sparks, two spark fountains (500
particles between them), the sky, fog and an in-game interface. The layout comes from a fixed seed, so the
files only change when this script does. Run from the repository root.

The meshes and materials the scene names are written too, into assets/Meshes/Bench and
assets/Materials/Bench; those two folders belong to this script (files it no longer writes are removed).
Props are a few unit meshes scaled by their objects, as a level's set dressing is: a prop's scale is
its bounding box.
"""
import json
import math
import os
import random

rng = random.Random(1234)
PALETTE = {"object": [0.9, 0.7, 0.35], "accent": [0.3, 0.5, 0.9], "ground": [0.5, 0.55, 0.45]}
MESH_DIR = "assets/Meshes/Bench"
MATERIAL_DIR = "assets/Materials/Bench"
written = {MESH_DIR: set(), MATERIAL_DIR: set()}


def write_asset(folder, name, data):
    """Writes folder/name.json and returns its asset path (what scene files name)."""
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as out:
        json.dump(data, out, indent=2)
        out.write("\n")
    written[folder].add(name + ".json")
    return folder[len("assets/"):] + "/" + name


def mesh(name, shape, size, **extra):
    fields = {"kind": "mesh", "shape": shape, "size": size}
    fields.update(extra)
    return write_asset(MESH_DIR, name, fields)


def material(name, shader, properties=None, **extra):
    fields = {"kind": "material", "shader": shader}
    fields.update(extra)
    if properties:
        fields["properties"] = properties
    return write_asset(MATERIAL_DIR, name, fields)


def rendered(mesh_path, material_path, cast_shadows=True, receive_shadows=True, static=False):
    renderer = {"materials": [material_path]}
    if not cast_shadows:
        renderer["castShadows"] = False
    if not receive_shadows:
        renderer["receiveShadows"] = False
    if static:
        renderer["isStatic"] = True
    return [{"type": "MeshFilter", "fields": {"mesh": mesh_path}},
            {"type": "MeshRenderer", "fields": renderer}]


# Level pieces are seen from metres away and the look is low-poly: a few hundred triangles a piece at
# most (16-sided round shapes, one-step rounded edges), since every vertex is shaded on the main thread
# of a software rasteriser.
MATERIALS = {
    "object": material("Object", "Lit", {"_Color": PALETTE["object"]}),
    "accent": material("Accent", "Lit", {"_Color": PALETTE["accent"]}),
    "ground": material("Ground", "Lit", {"_Color": PALETTE["ground"]}),
    # Seen from inside: both faces, and the horizon a paler tone of the top.
    "sky": material("Sky", "Sky", {"_Color": [0.38, 0.62, 0.92], "_HorizonColor": [0.85, 0.9, 0.95]},
                    cull="Off"),
    "turret_base": material("TurretBase", "Lit", {"_Color": [0.3, 0.32, 0.36]}),
    "turret_head": material("TurretHead", "Lit", {"_Color": [0.16, 0.17, 0.2]}),
    "fountain": material("Fountain", "Particle", blend="Additive"),
}
PROP_MESHES = {
    "Box": mesh("PropBox", "Box", [1, 1, 1]),
    "Cylinder": mesh("PropCylinder", "Cylinder", [1, 1, 1], segments=16),
    "Sphere": mesh("PropSphere", "Sphere", [1, 1, 1], segments=16, rings=10),
}


def proportioned(name, shape, width, height, **extra):
    """A unit-wide mesh of about the prop's proportions and the scale that makes it the prop's size.

    Capsule caps and rounded edges are as wide as the shape's thinnest side: a stretched unit mesh would
    flatten them, so these shapes come in proportions a quarter octave apart (height over width) and each
    prop stretches its own by under a tenth in y.
    """
    steps = round(4 * math.log2(height / width))
    proportion = 2 ** (steps / 4)
    path = mesh(f"{name}{round(100 * proportion)}", shape, [1, round(proportion, 4), 1], **extra)
    return path, [width, round(height / proportion, 4), width]


def prop_look(kind, size):
    """The mesh and scale that draw a prop of this kind filling `size` ([width, height, width])."""
    width, height = size[0], size[1]
    if kind == "Sphere":
        # Round all ways: as wide as the prop, whatever its height.
        return PROP_MESHES["Sphere"], [width, width, width]
    if kind == "Capsule":
        # Never shorter than its width: then it is a ball.
        return proportioned("PropCapsule", "Capsule", width, max(height, width), segments=12, rings=6)
    if kind == "RoundedBox":
        # A single bevel a tenth of the thinnest side wide (the mesh file's default radius).
        return proportioned("PropRoundedBox", "RoundedBox", width, height, segments=1)
    return PROP_MESHES[kind], list(size)


def rect(anchor_min, anchor_max, position, size):
    return {"type": "RectTransform", "fields": {"anchorMin": anchor_min, "anchorMax": anchor_max,
                                                "anchoredPosition": position, "sizeDelta": size}}


def text(key_text, size, alignment="MiddleCenter"):
    return {"type": "Text", "fields": {"text": key_text, "fontSize": size, "alignment": alignment,
                                       "color": [1, 1, 1, 1], "raycastTarget": False, "outline": True,
                                       "outlineColor": [0.05, 0.08, 0.2, 0.85], "outlineWidth": 3}}


def image(sprite, color=None, **extra):
    fields = {"sprite": sprite, "raycastTarget": False}
    if color:
        fields["color"] = color
    fields.update(extra)
    return {"type": "UiImage", "fields": fields}


objects = [
    {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 9, -4], "rotation": [45, 0, 0],
     "components": [{"type": "Camera", "fields": {"fieldOfView": 55, "farClipPlane": 400}}]},
    {"name": "Sun", "rotation": [50, -35, 0],
     "components": [{"type": "Light", "fields": {"intensity": 1.05, "shadowStrength": 0.7}}]},
    {"name": "Sky", "position": [0, 0, 60],
     "components": rendered(mesh("Sky", "Sphere", [800, 800, 800], segments=16, rings=10), MATERIALS["sky"],
                            cast_shadows=False, receive_shadows=False)},
    {"name": "Ground", "layer": "Ground", "position": [0, 0, 70],
     "components": [{"type": "BoxCollider", "fields": {"size": [30, 1, 160], "center": [0, -0.5, 0]}},
                    *rendered(mesh("Ground", "Plane", [30, 1, 160], subdivisions=4), MATERIALS["ground"],
                              cast_shadows=False, static=True)]},
]

kinds = [("Box", 120), ("RoundedBox", 80), ("Cylinder", 60), ("Capsule", 20), ("Sphere", 20)]
props = []
index = 0
for kind, count in kinds:
    for _ in range(count):
        s = rng.uniform(0.6, 2.4)
        h = rng.uniform(0.6, 2.4)
        x = round(rng.uniform(-7.0, 7.0), 2)
        z = round(rng.uniform(0.0, 140.0), 2)
        yaw = round(rng.uniform(0.0, 360.0), 1)
        look = MATERIALS["accent"] if index % 3 == 0 else MATERIALS["object"]
        size = [round(s, 2), round(h, 2), round(s, 2)]
        prop_mesh, scale = prop_look(kind, size)
        props.append({"name": f"Prop {index:03d}", "layer": "Ground", "position": [x, round(h / 2, 2), z],
                      "rotation": [0, yaw, 0], "scale": scale,
                      "components": rendered(prop_mesh, look, static=True)})
        index += 1
objects.append({"name": "Props", "children": props})

# Characters in lanes between the props' middle, where a level's opponents stand.
characters = []
for i in range(30):
    x = round(-5.0 + (i % 6) * 2.0 + rng.uniform(-0.4, 0.4), 2)
    z = round(3.0 + (i // 6) * 6.0 + rng.uniform(-1.0, 1.0), 2)
    characters.append({
        "id": f"character{i}", "name": f"Character {i:02d}", "layer": "Player", "position": [x, 0, z],
        "rotation": [0, rng.choice([0, 45, 135, 180, 225, 315]), 0],
        "components": [
            {"type": "Rigidbody", "fields": {"mass": 70, "freezeRotationX": True, "freezeRotationY": True,
                                             "freezeRotationZ": True}},
            {"type": "CapsuleCollider", "fields": {"radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]}},
            {"type": "CharacterVisual", "fields": {"rig": "Characters/Humanoid", "skin": i % 4}},
            {"type": "PlaygroundCharacter", "fields": {"maxSpeed": 3.0, "height": 1.8, "runCycleSpeed": 5.5}},
            {"type": "Animator", "fields": {"controller": "Animation/Player/Player"}},
        ]})
objects.append({"name": "Characters", "children": characters})

TURRET_BASE = mesh("TurretBase", "Cylinder", [1, 1.2, 1], segments=16)
TURRET_HEAD = mesh("TurretHead", "Box", [0.6, 0.3, 0.8])
turrets = []
for i in range(6):
    side = -1 if i % 2 == 0 else 1
    tid = f"turret{i}"
    turrets.append({
        "id": tid, "name": f"Turret {i}", "position": [side * 8.5, 0, 6.0 + i * 5.0],
        "components": [{"type": "BoxCollider", "fields": {"size": [1, 1.2, 1], "center": [0, 0.6, 0]}},
                       {"type": "LaserTurret", "fields": {"target": {"ref": f"character{i * 5}"},
                                                          "head": {"ref": f"{tid}/Head"},
                                                          "muzzle": {"ref": f"{tid}/Head/Muzzle"},
                                                          "beam": {"ref": f"{tid}/Beam"},
                                                          "sparks": {"ref": f"{tid}/Sparks"},
                                                          "range": 30, "turnSpeed": 40}}],
        "children": [
            {"name": "Base", "position": [0, 0.6, 0],
             "components": rendered(TURRET_BASE, MATERIALS["turret_base"], static=True)},
            {"name": "Head", "position": [0, 1.35, 0], "rotation": [0, -90 * side, 0],
             "components": rendered(TURRET_HEAD, MATERIALS["turret_head"]),
             "children": [{"name": "Muzzle", "position": [0, 0, 0.45]}]},
            {"name": "Beam", "components": [{"type": "LineRenderer", "fields": {
                "useWorldSpace": True, "startWidth": 0.07, "endWidth": 0.05}}]},
            {"instance": "Templates/Playground/Sparks", "name": "Sparks"},
        ]})
objects.append({"name": "Turrets", "children": turrets})

# Two fountains of sparks in the middle of the view, 250 particles each at their steady count (125 a
# second living two seconds), fixed seeds so every run draws the same particles.
fountains = []
for i in range(2):
    fountains.append({
        "name": f"Fountain {i}", "position": [-2.5 if i == 0 else 2.5, 1, 16], "rotation": [-90, 0, 0],
        "components": [{"type": "ParticleSystem", "fields": {
            "material": MATERIALS["fountain"], "looping": True, "duration": 2.0,
            "startLifetime": {"min": 2.0, "max": 2.0}, "rateOverTime": 125,
            "startSpeed": {"min": 1.0, "max": 3.0}, "startSize": {"min": 0.2, "max": 0.5},
            "startColor": {"min": [1, 0.8, 0.2, 1], "max": [1, 0.3, 0.1, 1]}, "gravityModifier": 0.2,
            "simulationSpace": "World", "randomSeed": 11 + i}}]})
objects.append({"name": "Fountains", "children": fountains})

# The in-game interface: level label, gem counter, fever bar, the joystick while the thumb is down and a
# few reports, at the phone's reference resolution.
hud_children = [
    {"name": "Level", "components": [rect([0.5, 1], [0.5, 1], [0, -140], [600, 120]), text("第3关", 84)]},
    {"name": "Gems", "components": [rect([1, 1], [1, 1], [-190, -140], [300, 110]),
                                    image("UI/Atlas/panel", [0, 0, 0, 0.3], type="Sliced")],
     "children": [
         {"name": "Icon", "components": [rect([0, 0.5], [0, 0.5], [60, 0], [90, 90]), image("UI/Atlas/gem")]},
         {"name": "Count", "components": [rect([0, 0], [1, 1], [40, 0], [-100, 0]), text("1250", 64)]}]},
    {"name": "Fever", "components": [rect([0.5, 1], [0.5, 1], [0, -260], [640, 56]),
                                     image("UI/Atlas/bar_back", type="Sliced")],
     "children": [{"name": "Fill", "components": [
         rect([0, 0], [1, 1], [0, 0], [-12, -12]),
         image("UI/Atlas/bar_fill", type="Filled", fillMethod="Horizontal", fillAmount=0.6)]}]},
    {"name": "Joystick", "components": [rect([0, 0], [0, 0], [300, 420], [320, 320]),
                                        image("UI/Atlas/joystick_ring", [1, 1, 1, 0.6])],
     "children": [{"name": "Knob", "components": [rect([0.5, 0.5], [0.5, 0.5], [40, 30], [150, 150]),
                                                  image("UI/Atlas/joystick_knob")]}]},
    {"name": "Settings", "components": [rect([0, 1], [0, 1], [110, -140], [120, 120]),
                                        image("UI/Atlas/icon_settings")]},
]
for i, report in enumerate(["连击 x3！", "+25", "完美闪避"]):
    hud_children.append({"name": f"Report {i}", "components": [
        rect([0.5, 0.5], [0.5, 0.5], [0, 300 - i * 130], [560, 110]),
        image("UI/Atlas/panel", [0.1, 0.12, 0.25, 0.55], type="Sliced")],
        "children": [{"name": "Text", "components": [rect([0, 0], [1, 1], [0, 0], [0, 0]), text(report, 56)]}]})
# A finished screen under the HUD that the level keeps switched off until it is won.
hud_children.append({"name": "Won Screen", "active": False, "components": [
    rect([0, 0], [1, 1], [0, 0], [0, 0]), image("UI/Atlas/panel", [0, 0, 0, 0.6], type="Sliced")]})
objects.append({"name": "EventSystem", "components": [{"type": "EventSystem"}]})
objects.append({"id": "hud", "name": "HUD",
                "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 10}},
                               {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920],
                                                                   "matchWidthOrHeight": 0}}],
                "children": hud_children})
objects.append({"name": "Environment", "components": [
    {"type": "SceneEnvironment", "fields": {"fogStart": 20, "fogEnd": 80, "fogColor": [0.78, 0.86, 0.95, 1]}}]})

scene = {"kind": "scene", "name": "LevelRender", "installers": [{"type": "PlaygroundInstaller"}],
         "objects": objects}
with open("assets/Scenes/Bench/LevelRender.json", "w", encoding="utf-8") as out:
    json.dump(scene, out, ensure_ascii=False, indent=1)
    out.write("\n")

for folder, names in written.items():
    for stale in sorted(set(os.listdir(folder)) - names):
        os.remove(os.path.join(folder, stale))
