"""Reads a level source (`assets/Levels/<name>.level`) into plain records.

A level source is a JSON object (comments allowed: a line whose first
non-blank characters are `//`). Everything is laid out along +z from the
player's start; x is across the lane, y is up. The README of this folder
describes every key.
"""

import json
import re

OBSTACLES = {
    "cover": "Templates/Obstacles/CoverWall",
    "movable-cover": "Templates/Obstacles/MovableCoverWall",
    "ledge": "Templates/Obstacles/Ledge",
    "ladder": "Templates/Obstacles/Ladder",
    "beam": "Templates/Obstacles/BalanceBeam",
    "vault": "Templates/Obstacles/Vault Wall",
    "vault-wide": "Templates/Obstacles/Vault Wall Wide",
    "slide": "Templates/Obstacles/Slide Bar",
    "slide-wide": "Templates/Obstacles/Slide Bar Wide",
    "swing": "Templates/Obstacles/Swing Bar",
    "swing-wide": "Templates/Obstacles/Swing Bar Wide",
    "zipline": "Templates/Obstacles/Zipline",
    "zipline-long": "Templates/Obstacles/Zipline Long",
}

# How far up a climb takes the player: the ladder's and the ledge's own wall
# blocks are 3 m tall, and their footprint is cut out of the deck they lead to.
CLIMB_HEIGHT = 3.0
CLIMB_NOTCH = {"ladder": (3.04, 3.02), "ledge": (4.04, 3.02)}

OPPONENTS = {
    "guard": "Templates/Opponents/Guard",
    "crouched": "Templates/Opponents/Crouched",
    "patroller": "Templates/Opponents/Patroller",
}

PICKUPS = {
    "shield": "Templates/Pickups/Shield",
    "shoes": "Templates/Pickups/Shoes",
    "handwraps": "Templates/Pickups/HandCloth",
}

THROWABLES = {
    "crate": "Templates/Combat/Crate",
    "barrel": "Templates/Combat/Barrel",
    "vase": "Templates/Combat/Vase",
}

DECORATIONS = {
    "stairs": "Templates/Level/Stairs",
    "barrier": "Templates/Level/Barrier",
    "crate-stack": "Templates/Level/Crate Stack",
    "island": "Templates/Level/Island",
}

# Step shorthands: [kind, positional fields...] -> the autopilot's record.
STEP_KINDS = {
    "to": "Waypoint",
    "hold": "Hold",
    "release": "Release",
    "wait": "Wait",
    "tap": "Tap",
    "expect": "ExpectState",
    "revive": "Revive",
    "attack": "Attack",
    "pickup": "PickUp",
    "stepon": "StepOn",
    "waitlaser": "WaitOutLaser",
}
DIRECTIONS = {"up": [0, 1], "down": [0, -1], "left": [-1, 0], "right": [1, 0]}
STATES = {"dead", "alive", "ragdoll", "grounded", "won", "lost", "DefaultMove", "CoverMove", "EdgeHang",
          "Balance", "ClimbLadder", "Vault", "Slide", "Swing", "Zipline"}


class LevelError(Exception):
    """A source that cannot become a level; the text names the level and the piece."""


def strip_comments(text):
    return "\n".join("" if re.match(r"^\s*//", line) else line for line in text.splitlines())


def parse(text, origin="<level>"):
    try:
        data = json.loads(strip_comments(text))
    except json.JSONDecodeError as error:
        raise LevelError(f"{origin}: not a level source: {error}") from None
    if not isinstance(data, dict):
        raise LevelError(f"{origin}: a level source is one JSON object")
    return data


def number(value, what):
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise LevelError(f"{what}: expected a number, got {value!r}")
    return float(value)


def pair(value, what):
    if not isinstance(value, list) or len(value) != 2:
        raise LevelError(f"{what}: expected [a, b], got {value!r}")
    return number(value[0], what), number(value[1], what)


def step_record(step, what):
    """One route step from its shorthand list or its full record."""
    if isinstance(step, dict):
        if step.get("kind") not in STEP_KINDS.values():
            raise LevelError(f"{what}: unknown step kind {step.get('kind')!r}")
        return dict(step)
    if not isinstance(step, list) or not step or step[0] not in STEP_KINDS:
        raise LevelError(f"{what}: a step is [kind, ...] with kind one of {', '.join(STEP_KINDS)}; got {step!r}")
    kind, args = step[0], step[1:]

    def arg(i, default=None):
        return args[i] if i < len(args) else default

    record = {"kind": STEP_KINDS[kind]}
    if kind == "to":
        if len(args) < 2:
            raise LevelError(f"{what}: [\"to\", x, z, radius?, seconds?]")
        record["position"] = [number(arg(0), what), 0, number(arg(1), what)]
        record["radius"] = number(arg(2, 1.0), what)
        if arg(3) is not None:
            record["seconds"] = number(arg(3), what)
    elif kind == "hold":
        direction = arg(0)
        if isinstance(direction, str):
            if direction not in DIRECTIONS:
                raise LevelError(f"{what}: direction is one of {', '.join(DIRECTIONS)} or [x, y]")
            direction = DIRECTIONS[direction]
        record["direction"] = list(pair(direction, what))
        record["seconds"] = number(arg(1, 1.0), what)
        if arg(2) is not None:
            record["magnitude"] = number(arg(2), what)
    elif kind in ("release", "wait", "tap", "waitlaser"):
        record["seconds"] = number(arg(0, 0.5), what)
    elif kind == "expect":
        if arg(0) not in STATES:
            raise LevelError(f"{what}: state is one of {', '.join(sorted(STATES))}")
        record["state"] = arg(0)
        record["seconds"] = number(arg(1, 3.0), what)
    elif kind in ("attack", "pickup", "stepon"):
        if not isinstance(arg(0), str):
            raise LevelError(f"{what}: [\"{kind}\", target name, seconds?, magnitude?]")
        record["target"] = arg(0)
        record["seconds"] = number(arg(1, 10.0), what)
        if arg(2) is not None:
            record["magnitude"] = number(arg(2), what)
    return record
