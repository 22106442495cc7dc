#!/usr/bin/env python3
"""Writes assets/Scenes/Bench/LevelRender.json: the scene `vaultline --bench level-render` draws.

A level's worth of content made of the pieces the game's scenes use: 300 static props in the three world
materials, 30 rigged characters, laser turrets, the sky, fog and an in-game interface. The layout comes
from a fixed seed, so the file only changes when this script does. Run from the repository root.
"""
import json
import random

rng = random.Random(1234)
PALETTE = {"object": [0.9, 0.7, 0.35], "accent": [0.3, 0.5, 0.9], "ground": [0.5, 0.55, 0.45]}


def shape(kind, size, color, **extra):
    fields = {"kind": kind, "size": size, "color": color}
    fields.update(extra)
    return {"type": "Shape", "fields": fields}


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
     "components": [shape("Sphere", [800, 800, 800], [0.38, 0.62, 0.92], look="Sky", castShadows=False)]},
    {"name": "Ground", "layer": "Ground", "position": [0, 0, 70],
     "components": [{"type": "BoxCollider", "fields": {"size": [30, 1, 160], "center": [0, -0.5, 0]}},
                    shape("Plane", [30, 1, 160], PALETTE["ground"], castShadows=False, isStatic=True,
                          shareMaterial=True)]},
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
        color = PALETTE["accent"] if index % 3 == 0 else PALETTE["object"]
        size = [round(s, 2), round(h, 2), round(s, 2)]
        props.append({"name": f"Prop {index:03d}", "layer": "Ground", "position": [x, round(h / 2, 2), z],
                      "rotation": [0, yaw, 0],
                      "components": [shape(kind, size, color, isStatic=True, shareMaterial=True)]})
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
                                                          "range": 30, "turnSpeed": 40}}],
        "children": [
            {"name": "Base", "position": [0, 0.6, 0],
             "components": [shape("Cylinder", [1, 1.2, 1], [0.3, 0.32, 0.36], isStatic=True, shareMaterial=True)]},
            {"name": "Head", "position": [0, 1.35, 0], "rotation": [0, -90 * side, 0],
             "components": [shape("Box", [0.6, 0.3, 0.8], [0.16, 0.17, 0.2])],
             "children": [{"name": "Muzzle", "position": [0, 0, 0.45]}]},
            {"name": "Beam", "components": [{"type": "LineRenderer", "fields": {
                "useWorldSpace": True, "startWidth": 0.07, "endWidth": 0.05}}]},
        ]})
objects.append({"name": "Turrets", "children": turrets})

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
