"""The level kit on small sources of its own: what it computes for the author,
the mistakes it names, and the check of committed scenes against sources."""

import json
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "levels"))

import levelkit  # noqa: E402
from levelbuild import build  # noqa: E402
from levelsource import LevelError, parse  # noqa: E402


def source(**changes):
    level = {
        "decks": [{"name": "Start", "z": [-3, 14], "top": 0},
                  {"name": "Upper", "z": [14, 30], "top": 3, "x": 1, "width": 6}],
        "obstacles": [{"kind": "ladder", "name": "Ladder", "x": 0, "z": 14}],
        "opponents": [{"name": "A", "x": 0, "z": 8}, {"name": "B", "kind": "patroller", "x": 1, "z": 20,
                                                       "path": [[0, 0], [1, 2]]}],
        "finish": {"z": 26},
        "routes": {"finish": {"steps": [["to", 0, 5], ["attack", "A"], ["hold", "up", 2], ["expect", "won"]]}},
    }
    level.update(changes)
    return level


def objects(scene):
    found = {}

    def walk(obj):
        found[obj["name"]] = obj
        for child in obj.get("children", []):
            walk(child)

    for obj in scene["objects"]:
        walk(obj)
    return found


def component(obj, kind):
    return next(c for c in obj["components"] if c["type"] == kind)


class ComputedForTheAuthor(unittest.TestCase):
    def setUp(self):
        self.scene, self.meshes, _ = build(source(), "Level T")
        self.objects = objects(self.scene)

    def test_points_of_a_perfect_run_are_one_per_opponent(self):
        root = self.scene["objects"][0]
        self.assertEqual(component(root, "LevelController")["fields"]["maximumAttainablePoints"], 2)

    def test_finish_sits_on_the_level_centre_line_and_its_deck(self):
        # Decks span x -4..4 and -2..4: the centre is 0, not the upper deck's 1.
        self.assertEqual(self.objects["Finish"]["position"], [0, 3, 26])

    def test_kill_zone_lies_under_every_deck_and_the_water_under_it(self):
        kill = self.objects["Kill Zone"]
        size = component(kill, "BoxCollider")["fields"]["size"]
        top = kill["position"][1] + size[1] / 2
        self.assertLess(top, 0 - 1.0)
        self.assertTrue(component(kill, "BoxCollider")["fields"]["isTrigger"])
        z0, z1 = kill["position"][2] - size[2] / 2, kill["position"][2] + size[2] / 2
        self.assertLess(z0, -3)
        self.assertGreater(z1, 30)
        self.assertLess(self.objects["Water"]["position"][1], top)

    def test_bounds_hold_the_level_with_room_to_fall_off_the_side(self):
        bounds = self.objects["Level Bounds"]
        size = component(bounds, "BoxCollider")["fields"]["size"]
        x, y, z = bounds["position"]
        self.assertIn("LevelBounds", [c["type"] for c in bounds["components"]])
        self.assertLessEqual(x - size[0] / 2, -4 - 5)
        self.assertGreaterEqual(x + size[0] / 2, 4 + 5)
        self.assertEqual((z - size[2] / 2, z + size[2] / 2), (-3, 30))
        kill = self.objects["Kill Zone"]
        self.assertLessEqual(y - size[1] / 2, kill["position"][1] - 2.9)

    def test_a_climb_cuts_its_slot_into_the_deck_it_reaches(self):
        left, right = self.objects["Upper Left"], self.objects["Upper Right"]
        self.assertEqual(component(left, "BoxCollider")["fields"]["size"][0], 0.48)  # -2 .. -1.52
        self.assertEqual(component(right, "BoxCollider")["fields"]["size"][0], 2.48)  # 1.52 .. 4
        self.assertEqual(self.objects["Ladder"]["position"], [0, 0, 14])
        main = self.objects["Upper"]
        self.assertAlmostEqual(main["position"][2] - component(main, "BoxCollider")["fields"]["size"][2] / 2,
                               17.04, places=2)

    def test_walkable_pieces_are_ground_and_every_mesh_is_written(self):
        for name in ("Start", "Upper", "Upper Left"):
            self.assertEqual(self.objects[name]["layer"], "Ground")
        for obj in self.objects.values():
            for c in obj.get("components", []):
                if c["type"] == "MeshFilter" and c["fields"]["mesh"].startswith("Meshes/Levels/Kit/"):
                    self.assertIn(c["fields"]["mesh"], self.meshes)

    def test_the_root_stays_at_the_origin_and_holds_no_camera(self):
        root = self.scene["objects"][0]
        self.assertNotIn("position", root)
        self.assertNotIn("Camera", [c["type"] for o in self.objects.values() for c in o.get("components", [])])

    def test_patrol_paths_and_steps_become_the_game_records(self):
        patrol = self.objects["B"]
        self.assertEqual(patrol["overrides"][0]["fields"]["points"], [[0, 0, 0], [1, 0, 2]])
        steps = component(self.scene["objects"][0], "AutopilotRoute")["fields"]["steps"]
        self.assertEqual(steps[0], {"kind": "Waypoint", "position": [0, 0, 5], "radius": 1.0})
        self.assertEqual(steps[1], {"kind": "Attack", "target": "A", "seconds": 10.0})
        self.assertEqual(steps[2], {"kind": "Hold", "direction": [0, 1], "seconds": 2.0})

    def test_the_same_source_gives_the_same_bytes(self):
        again, _, _ = build(source(), "Level T")
        self.assertEqual(json.dumps(again), json.dumps(self.scene))


class MistakesNamed(unittest.TestCase):
    CASES = [
        ("a route target that does not exist",
         {"routes": {"finish": {"steps": [["attack", "Nobody"]]}}}, "no piece is named \"Nobody\""),
        ("no finish route", {"routes": {"other": {"steps": [["wait", 1]]}}}, "\"finish\" route"),
        ("a finish over water", {"finish": {"z": 40}}, "finish chest"),
        ("a guard in the air", {"opponents": [{"name": "A", "x": 0, "z": 50}]}, "stands on no deck"),
        ("a ladder leading nowhere", {"obstacles": [{"kind": "ladder", "x": 0, "z": 5}]}, "needs a deck starting"),
        ("two pieces with one name", {"opponents": [{"name": "A", "z": 2}, {"name": "A", "z": 4}]}, "two pieces"),
        ("an unknown step", {"routes": {"finish": {"steps": [["fly", 1]]}}}, "a step is [kind"),
        ("an unknown obstacle", {"obstacles": [{"kind": "trampoline", "z": 2}]}, "kind is one of"),
        ("a deck running backwards", {"decks": [{"z": [5, 1]}]}, "grow along +z"),
    ]

    def test_each_mistake_is_named_with_the_level(self):
        for label, change, text in self.CASES:
            with self.subTest(label):
                with self.assertRaises(LevelError) as raised:
                    build(source(**change), "Level T")
                self.assertIn("Level T", str(raised.exception))
                self.assertIn(text, str(raised.exception))

    def test_comments_are_allowed_and_broken_json_is_named(self):
        self.assertEqual(parse('// a note\n{"a": 1}'), {"a": 1})
        with self.assertRaises(LevelError) as raised:
            parse('{"a": }', "assets/Levels/Level X.level")
        self.assertIn("Level X.level", str(raised.exception))


class CheckAgainstCommitted(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        root = self.temp.name
        os.makedirs(os.path.join(root, "assets", "Levels"))
        with open(os.path.join(root, "assets", "Levels", "Level T.level"), "w") as f:
            json.dump(source(), f)
        self.kit = levelkit.Kit(root)

    def tearDown(self):
        self.temp.cleanup()

    def test_a_built_level_passes_and_a_hand_edit_or_stale_mesh_fails(self):
        self.assertTrue(self.kit.check(["Level T"]))  # nothing built yet
        self.kit.write("Level T")
        self.assertEqual(self.kit.check(["Level T"]), [])
        path = self.kit.scene_path("Level T")
        with open(path) as f:
            text = f.read()
        with open(path, "w") as f:
            f.write(text.replace('"maximumAttainablePoints": 2', '"maximumAttainablePoints": 1'))
        problems = self.kit.check(["Level T"])
        self.assertEqual(len(problems), 1)
        self.assertIn("differs from its source", problems[0])
        self.kit.write("Level T")
        with open(os.path.join(self.kit.assets, "Meshes", "Levels", "Kit", "Box_1x2x3.json"), "w") as f:
            f.write("{}")
        self.assertIn("no level uses it", " ".join(self.kit.check(["Level T"])))

    def test_names_stay_inside_the_levels_folder(self):
        for name in ("../Settings/Settings", "/etc/passwd", ".."):
            with self.subTest(name):
                with self.assertRaises(LevelError):
                    self.kit.source_path(name)


if __name__ == "__main__":
    unittest.main()
