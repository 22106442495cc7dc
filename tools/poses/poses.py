#!/usr/bin/env python3
"""Expands key-pose files into the engine's animation clips.

A clip is authored as a handful of poses (per-bone Euler rotations at a few
times, an optional offset of the hips from their rest height, events and
parameter curves); this writes the clip JSON the engine loads. The committed
clips are generated files: `poses.py --check` fails when one differs from
what its pose file gives, so nobody edits a clip by hand and loses it at the
next regeneration.

    tools/poses/poses.py            # write every clip
    tools/poses/poses.py --check    # compare, write nothing
    tools/poses/poses.py Run Idle   # only these pose files
"""

import argparse
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
POSES = os.path.join(HERE, "clips")
ASSETS = os.path.join(ROOT, "assets")
RIG = "Characters/Humanoid"

# Loops are baked at this rate: the engine's smooth curve leaves the first key
# and reaches the last one flat, which makes a visible hitch at the seam of a
# cycle whose limbs are moving there (a stride). Baked samples of a cyclic
# curve are seamless; one-shot clips keep their few keys.
DEFAULT_RATE = 30.0


class PoseError(Exception):
    pass


def load_rig(assets=ASSETS):
    with open(os.path.join(assets, RIG + ".json"), encoding="utf-8") as f:
        rig = json.load(f)
    return {bone["name"]: bone.get("position", [0, 0, 0]) for bone in rig["bones"]}


def mirror_name(bone):
    if bone.startswith("Left"):
        return "Right" + bone[4:]
    if bone.startswith("Right"):
        return "Left" + bone[5:]
    return bone


def mirror_pose(pose):
    """The other side's pose: left and right swap, and a reflection in the
    body's mid plane (x) keeps pitch (x) and negates yaw (y) and roll (z)."""
    bones = {}
    for bone, (x, y, z) in pose.get("bones", {}).items():
        bones[mirror_name(bone)] = [x, -y, -z]
    out = {"bones": bones}
    if "hips" in pose:
        hx, hy, hz = pose["hips"]
        out["hips"] = [-hx, hy, hz]
    return out


def vector(value, where, count=3):
    if not isinstance(value, list) or len(value) != count:
        raise PoseError(f"{where}: expected {count} numbers")
    for v in value:
        if isinstance(v, bool) or not isinstance(v, (int, float)) or not math.isfinite(v):
            raise PoseError(f"{where}: expected {count} finite numbers")
    return [float(v) for v in value]


def resolve_poses(source, name, bones):
    """Poses with times, each a dict bone -> [x, y, z] and maybe hips, with
    `mirror` and `same` references expanded. Times must rise inside 0..length."""
    raw = source.get("poses")
    if not isinstance(raw, list) or not raw:
        raise PoseError(f"{name}: no poses")
    length = float(source["length"])
    resolved = []
    previous = -1.0
    for i, pose in enumerate(raw):
        where = f"{name}: pose {i}"
        if "time" not in pose:
            raise PoseError(f"{where}: no time")
        time = float(pose["time"])
        if time <= previous:
            raise PoseError(f"{where}: times must rise")
        if time < 0 or time > length + 1e-9:
            raise PoseError(f"{where}: time {time} lies outside 0..{length}")
        if source.get("loop", False) and time >= length - 1e-9:
            raise PoseError(f"{where}: a loop closes on its first pose by itself; no pose at its end")
        previous = time
        base = {"bones": {}}
        for key in ("same", "mirror"):
            if key in pose:
                ref = pose[key]
                if not isinstance(ref, int) or ref < 0 or ref >= i:
                    raise PoseError(f"{where}: {key} must name an earlier pose by index")
                base = resolved[ref][1] if key == "same" else mirror_pose(resolved[ref][1])
        merged = {"bones": dict(base["bones"])}
        if "hips" in base:
            merged["hips"] = list(base["hips"])
        for bone, value in pose.get("bones", {}).items():
            if bone not in bones:
                raise PoseError(f"{where}: the rig has no bone \"{bone}\"")
            merged["bones"][bone] = vector(value, f"{where}: {bone}")
        if "hips" in pose:
            merged["hips"] = vector(pose["hips"], f"{where}: hips")
        resolved.append((time, merged))
    return resolved


def catmull_rom(p0, p1, p2, p3, t):
    t2 = t * t
    t3 = t2 * t
    return 0.5 * (2 * p1 + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 + (-p0 + 3 * p1 - 3 * p2 + p3) * t3)


def sample_cyclic(keys, length, time):
    """A closed Catmull-Rom curve through (time, [values]) keys over one
    period: the key after the last is the first one a period later."""
    n = len(keys)
    if n == 1:
        return list(keys[0][1])
    times = [k[0] for k in keys]
    # Before the first key: the segment from the last key, one period back.
    i = max((j for j in range(n) if times[j] <= time), default=-1)

    def at(j):
        wraps, k = divmod(j, n)
        return times[k] + wraps * length, keys[k][1]

    t1, v1 = at(i)
    t2, v2 = at(i + 1)
    v0 = at(i - 1)[1]
    v3 = at(i + 2)[1]
    f = (time - t1) / (t2 - t1)
    return [catmull_rom(a, b, c, d, f) for a, b, c, d in zip(v0, v1, v2, v3)]


def number(value, digits):
    v = round(value, digits)
    if v == 0:
        return 0
    if v == int(v):
        return int(v)
    return v


def tracks_of(poses, bones, length, loop, rate, interpolation):
    """Per bone the keys of the poses that name it; the hips offset becomes
    the hips' position (rest plus offset)."""
    channels = {}
    for time, pose in poses:
        for bone, value in pose["bones"].items():
            channels.setdefault((bone, "rotation"), []).append((time, value))
        if "hips" in pose:
            rest = bones["Hips"]
            channels.setdefault(("Hips", "position"), []).append(
                (time, [rest[0] + pose["hips"][0], rest[1] + pose["hips"][1], rest[2] + pose["hips"][2]]))
    order = {name: i for i, name in enumerate(bones)}
    tracks = []
    for (bone, prop) in sorted(channels, key=lambda c: (order[c[0]], c[1] != "position")):
        keys = channels[(bone, prop)]
        digits = 2 if prop == "rotation" else 4
        if loop:
            count = max(2, int(round(length * rate)))
            baked = []
            for s in range(count + 1):
                t = length * s / count
                baked.append([number(t, 4)] + [number(v, digits) for v in sample_cyclic(keys, length, t % length)])
            track = {"node": bone, "property": prop, "interpolation": "linear", "keys": baked}
        else:
            track = {
                "node": bone,
                "property": prop,
                "interpolation": interpolation,
                "keys": [[number(t, 4)] + [number(v, digits) for v in value] for t, value in keys],
            }
        tracks.append(track)
    return tracks


def read_source(name):
    path = os.path.join(POSES, name + ".json")
    if not os.path.exists(path):
        raise PoseError(f"no pose file {name}")
    with open(path, encoding="utf-8") as f:
        try:
            return json.load(f)
        except json.JSONDecodeError as e:
            raise PoseError(f"{path}: {e}") from None


def mirrored_source(source, name, read):
    """A clip that is another one with the sides swapped (a left jab from the
    right one): its poses mirrored, its events' limbs swapped, its own "out"."""
    other_name = source["mirrorOf"]
    other = read(other_name)
    if "mirrorOf" in other:
        raise PoseError(f"{name}: mirrors {other_name}, which is a mirror itself")
    out = dict(other)
    out["out"] = source.get("out")
    out["mirrored"] = True
    out["events"] = [dict(e, argument=mirror_name(e["argument"])) if "argument" in e else e
                     for e in other.get("events", [])]
    return out


def reversed_source(source, name, bones, read):
    """A clip that is another one played backwards (down a ladder from the
    climb up): every pose and event at length - t (a loop's first pose stays
    at 0, where it closes)."""
    other_name = source["reverseOf"]
    other = read(other_name)
    if "mirrorOf" in other or "reverseOf" in other:
        raise PoseError(f"{name}: reverses {other_name}, which is derived itself")
    out = dict(other)
    out["out"] = source.get("out")
    length = float(other.get("length", 0))
    loop = bool(other.get("loop", False))
    resolved = resolve_poses(other, other_name, bones)
    flipped = [((length - t) % length if loop else length - t, pose) for t, pose in resolved]
    out["poses"] = [dict(pose, time=t) for t, pose in sorted(flipped, key=lambda p: p[0])]
    out["events"] = sorted(
        (dict(e, time=(length - float(e["time"])) % length if loop else length - float(e["time"]))
         for e in other.get("events", [])), key=lambda e: e["time"])
    return out


def expand(source, name, bones, read=read_source):
    """The clip JSON (a dict) for one pose file."""
    if "mirrorOf" in source:
        source = mirrored_source(source, name, read)
    elif "reverseOf" in source:
        source = reversed_source(source, name, bones, read)
    if "length" not in source:
        raise PoseError(f"{name}: no length")
    length = float(source["length"])
    if not length > 0:
        raise PoseError(f"{name}: the length must be positive")
    loop = bool(source.get("loop", False))
    rate = float(source.get("rate", DEFAULT_RATE))
    interpolation = source.get("interpolation", "smooth")
    if interpolation not in ("smooth", "linear", "step"):
        raise PoseError(f"{name}: unknown interpolation \"{interpolation}\"")
    poses = resolve_poses(source, name, bones)
    if source.get("mirrored"):
        poses = [(time, mirror_pose(pose)) for time, pose in poses]
    clip = {"kind": "animationClip", "length": number(length, 4), "loop": loop,
            "tracks": tracks_of(poses, bones, length, loop, rate, interpolation)}
    curves = source.get("parameters", {})
    if curves:
        clip["parameters"] = []
        for parameter, keys in curves.items():
            rows = [vector(k, f"{name}: parameter {parameter}", 2) for k in keys]
            if any(b[0] <= a[0] for a, b in zip(rows, rows[1:])):
                raise PoseError(f"{name}: parameter {parameter}: times must rise")
            clip["parameters"].append({"name": parameter, "keys": [[number(t, 4), number(v, 4)] for t, v in rows]})
    events = source.get("events", [])
    if events:
        clip["events"] = []
        for i, event in enumerate(events):
            if "time" not in event or "function" not in event:
                raise PoseError(f"{name}: event {i} needs a time and a function")
            time = float(event["time"])
            if time < 0 or time > length + 1e-9:
                raise PoseError(f"{name}: event {i} lies outside 0..{length}")
            out = {"time": number(time, 4), "function": event["function"]}
            if "argument" in event:
                out["argument"] = event["argument"]
            clip["events"].append(out)
    return clip


def dump(value, indent=0):
    """JSON as the assets are written (one-space indent), but a row of numbers
    stays on one line so a clip reads as a table of keys."""
    pad = " " * indent
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [f'{pad} {json.dumps(k, ensure_ascii=False)}: {dump(v, indent + 1)}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(isinstance(v, (int, float)) and not isinstance(v, bool) for v in value):
            return "[" + ", ".join(json.dumps(v) for v in value) + "]"
        items = [f"{pad} {dump(v, indent + 1)}" for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def output_path(source, name):
    """Where a pose file's clip goes: a resource path, which may not climb out
    of the assets folder (a pose file should not be able to overwrite any
    file of the checkout)."""
    out = source.get("out")
    if not isinstance(out, str) or not out or out.startswith("/") or "\\" in out or ".." in out.split("/"):
        raise PoseError(f"{name}: \"out\" must be a resource path inside the assets folder")
    return os.path.join(ASSETS, *out.split("/")) + ".json"


def render(path, bones):
    """(output path, text) for one pose file."""
    name = os.path.splitext(os.path.basename(path))[0]
    source = read_source(name)
    return output_path(source, name), dump(expand(source, name, bones)) + "\n"


def pose_files(names):
    files = sorted(f for f in os.listdir(POSES) if f.endswith(".json"))
    if names:
        wanted = {n if n.endswith(".json") else n + ".json" for n in names}
        missing = wanted - set(files)
        if missing:
            raise PoseError("no pose file " + ", ".join(sorted(missing)))
        files = [f for f in files if f in wanted]
    return [os.path.join(POSES, f) for f in files]


def main(argv):
    parser = argparse.ArgumentParser(description="Expand key-pose files into animation clips")
    parser.add_argument("--check", action="store_true", help="compare with the committed clips, write nothing")
    parser.add_argument("names", nargs="*", help="pose files (by name) to expand; all by default")
    args = parser.parse_args(argv)
    try:
        bones = load_rig()
        stale = []
        for path in pose_files(args.names):
            out, text = render(path, bones)
            current = None
            if os.path.exists(out):
                with open(out, encoding="utf-8") as f:
                    current = f.read()
            if args.check:
                if current != text:
                    stale.append(os.path.relpath(out, ROOT))
            elif current != text:
                # A character's first clip opens its folder.
                os.makedirs(os.path.dirname(out), exist_ok=True)
                with open(out, "w", encoding="utf-8") as f:
                    f.write(text)
                print("wrote", os.path.relpath(out, ROOT))
    except PoseError as e:
        print("poses:", e, file=sys.stderr)
        return 2
    if stale:
        print("poses: these clips differ from their pose files (run tools/poses/poses.py):", file=sys.stderr)
        for s in stale:
            print("  " + s, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
