"""The pose tool: how poses become keys, loops close without a seam, mirrors
swap sides, and malformed pose files are refused with the file named."""

import json
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "poses"))
import poses  # noqa: E402

BONES = {"Root": [0, 0, 0], "Hips": [0, 0.95, 0], "Chest": [0, 0.1, 0],
         "LeftUpperArm": [-0.2, 0.2, 0], "RightUpperArm": [0.2, 0.2, 0]}


def track(clip, node, prop="rotation"):
    return next(t for t in clip["tracks"] if t["node"] == node and t["property"] == prop)


class ExpandTest(unittest.TestCase):
    def test_one_shot_keeps_its_poses_as_smooth_keys_and_sparse_bones(self):
        clip = poses.expand({"length": 0.5, "poses": [
            {"time": 0, "hips": [0, -0.1, 0.05], "bones": {"Chest": [10, 0, 0], "LeftUpperArm": [0, 0, -8]}},
            {"time": 0.2, "bones": {"Chest": [20, 5, 0]}},
            {"time": 0.5, "hips": [0, 0, 0], "bones": {"Chest": [0, 0, 0], "LeftUpperArm": [-90, 0, -8]}}],
            "parameters": {"kickVelocity": [[0, 0], [0.2, 1]]},
            "events": [{"time": 0.2, "function": "OnMelee", "argument": "RightHandPoint"}]}, "T", BONES)
        self.assertEqual(clip["length"], 0.5)
        self.assertFalse(clip["loop"])
        chest = track(clip, "Chest")
        self.assertEqual(chest["interpolation"], "smooth")
        self.assertEqual(chest["keys"], [[0, 10, 0, 0], [0.2, 20, 5, 0], [0.5, 0, 0, 0]])
        # A bone left out of a pose has no key there: it moves between the poses that name it.
        self.assertEqual(track(clip, "LeftUpperArm")["keys"], [[0, 0, 0, -8], [0.5, -90, 0, -8]])
        # The hips offset is from the rest position of the rig.
        self.assertEqual(track(clip, "Hips", "position")["keys"], [[0, 0, 0.85, 0.05], [0.5, 0, 0.95, 0]])
        self.assertEqual(clip["parameters"], [{"name": "kickVelocity", "keys": [[0, 0], [0.2, 1]]}])
        self.assertEqual(clip["events"], [{"time": 0.2, "function": "OnMelee", "argument": "RightHandPoint"}])
        # Tracks follow the rig's bone order, the hips' position before any rotation.
        self.assertEqual([(t["node"], t["property"]) for t in clip["tracks"]],
                         [("Hips", "position"), ("Chest", "rotation"), ("LeftUpperArm", "rotation")])

    def test_a_loop_is_baked_through_its_poses_and_closes_without_a_seam(self):
        clip = poses.expand({"length": 1.0, "loop": True, "rate": 20, "poses": [
            {"time": 0, "bones": {"Chest": [0, 0, 0]}},
            {"time": 0.25, "bones": {"Chest": [40, 0, 0]}},
            {"time": 0.5, "bones": {"Chest": [0, 0, 0]}},
            {"time": 0.75, "bones": {"Chest": [-40, 0, 0]}}]}, "L", BONES)
        chest = track(clip, "Chest")
        self.assertEqual(chest["interpolation"], "linear")
        keys = chest["keys"]
        self.assertEqual(len(keys), 21)
        self.assertEqual(keys[0][0], 0)
        self.assertEqual(keys[-1][0], 1)
        by_time = {k[0]: k[1] for k in keys}
        for t, x in ((0.25, 40), (0.5, 0), (0.75, -40)):
            self.assertAlmostEqual(by_time[t], x, places=2)
        self.assertEqual(keys[0][1:], keys[-1][1:])
        # The curve keeps moving through the seam: no flat spot at the first pose.
        step_in = keys[1][1] - keys[0][1]
        step_out = keys[-1][1] - keys[-2][1]
        self.assertGreater(step_in, 5)
        self.assertAlmostEqual(step_in, step_out, places=2)

    def test_mirror_and_same_reuse_earlier_poses(self):
        clip = poses.expand({"length": 1.0, "poses": [
            {"time": 0, "hips": [0.05, -0.02, 0], "bones": {"LeftUpperArm": [30, 10, -20], "Chest": [5, 12, 3]}},
            {"time": 0.5, "mirror": 0},
            {"time": 1.0, "same": 0, "bones": {"Chest": [0, 0, 0]}}]}, "M", BONES)
        self.assertEqual(track(clip, "RightUpperArm")["keys"], [[0.5, 30, -10, 20]])
        self.assertEqual(track(clip, "LeftUpperArm")["keys"], [[0, 30, 10, -20], [1, 30, 10, -20]])
        self.assertEqual(track(clip, "Chest")["keys"], [[0, 5, 12, 3], [0.5, 5, -12, -3], [1, 0, 0, 0]])
        self.assertEqual(track(clip, "Hips", "position")["keys"],
                         [[0, 0.05, 0.93, 0], [0.5, -0.05, 0.93, 0], [1, 0.05, 0.93, 0]])

    def test_a_mirrored_clip_swaps_the_sides_of_its_poses_and_its_event_limbs(self):
        right = {"out": "A/Right", "length": 0.3, "poses": [
            {"time": 0, "bones": {"RightUpperArm": [-90, 5, 10]}}],
            "events": [{"time": 0.1, "function": "OnMelee", "argument": "RightHandPoint"}]}
        left = poses.expand({"out": "A/Left", "mirrorOf": "Right"}, "Left", BONES, read=lambda name: right)
        self.assertEqual(left["length"], 0.3)
        self.assertEqual(track(left, "LeftUpperArm")["keys"], [[0, -90, -5, -10]])
        self.assertEqual(left["events"], [{"time": 0.1, "function": "OnMelee", "argument": "LeftHandPoint"}])
        with self.assertRaisesRegex(poses.PoseError, "a mirror itself"):
            poses.expand({"mirrorOf": "Left"}, "Twice", BONES, read=lambda name: {"mirrorOf": "Right"})

    def test_a_reversed_clip_plays_the_poses_and_events_backwards(self):
        up = {"length": 1.0, "loop": True, "rate": 4, "poses": [
            {"time": 0, "bones": {"Chest": [0, 0, 0]}},
            {"time": 0.25, "bones": {"Chest": [30, 0, 0]}},
            {"time": 0.5, "bones": {"Chest": [0, 0, 0]}}],
            "events": [{"time": 0, "function": "OnStep"}, {"time": 0.25, "function": "OnGrab"}]}
        down = poses.expand({"out": "A/Down", "reverseOf": "Up"}, "Down", BONES, read=lambda name: up)
        forward = {k[0]: k[1] for k in track(poses.expand(up, "Up", BONES), "Chest")["keys"]}
        backward = {k[0]: k[1] for k in track(down, "Chest")["keys"]}
        for t in (0, 0.25, 0.5, 0.75, 1):
            self.assertAlmostEqual(backward[t], forward[round(1 - t, 4)], places=2)
        self.assertEqual(down["events"], [{"time": 0, "function": "OnStep"}, {"time": 0.75, "function": "OnGrab"}])
        with self.assertRaisesRegex(poses.PoseError, "derived itself"):
            poses.expand({"reverseOf": "Down"}, "Twice", BONES, read=lambda name: {"reverseOf": "Up"})

    def test_malformed_pose_files_are_refused_naming_the_clip(self):
        pose = {"time": 0, "bones": {"Chest": [0, 0, 0]}}
        cases = [
            ({"poses": [pose]}, "no length"),
            ({"length": 0, "poses": [pose]}, "positive"),
            ({"length": 1, "poses": []}, "no poses"),
            ({"length": 1, "poses": [{"bones": {}}]}, "no time"),
            ({"length": 1, "poses": [pose, dict(pose)]}, "times must rise"),
            ({"length": 1, "poses": [{"time": 2, "bones": {}}]}, "outside"),
            ({"length": 1, "loop": True, "poses": [pose, {"time": 1, "bones": {}}]}, "closes on its first pose"),
            ({"length": 1, "poses": [{"time": 0, "bones": {"Tail": [0, 0, 0]}}]}, "no bone \"Tail\""),
            ({"length": 1, "poses": [{"time": 0, "bones": {"Chest": [0, 0]}}]}, "3 numbers"),
            ({"length": 1, "poses": [{"time": 0, "bones": {"Chest": [0, float("nan"), 0]}}]}, "finite"),
            ({"length": 1, "poses": [{"time": 0, "mirror": 0}]}, "earlier pose"),
            ({"length": 1, "poses": [pose], "interpolation": "cubic"}, "interpolation"),
            ({"length": 1, "poses": [pose], "events": [{"time": 3, "function": "OnStep"}]}, "outside"),
            ({"length": 1, "poses": [pose], "events": [{"time": 0}]}, "needs a time and a function"),
            ({"length": 1, "poses": [pose], "parameters": {"kickVelocity": [[0.5, 1], [0.2, 0]]}}, "rise"),
        ]
        for source, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(poses.PoseError) as caught:
                    poses.expand(source, "Broken", BONES)
                self.assertIn("Broken", str(caught.exception))
                self.assertIn(message, str(caught.exception))


class DumpTest(unittest.TestCase):
    def test_rows_of_numbers_stay_on_one_line_and_the_text_is_json(self):
        value = {"kind": "animationClip", "tracks": [{"node": "Hips", "keys": [[0, 0.5, -1, 2]]}], "loop": False}
        text = poses.dump(value)
        self.assertIn("[0, 0.5, -1, 2]", text)
        self.assertEqual(json.loads(text), value)

    def test_numbers_are_rounded_without_negative_zero(self):
        self.assertEqual(poses.number(-0.00001, 2), 0)
        self.assertEqual(str(poses.number(-0.00001, 2)), "0")
        self.assertEqual(poses.number(12.0, 2), 12)
        self.assertEqual(poses.number(0.123456, 4), 0.1235)


class OutputPathTest(unittest.TestCase):
    def test_out_must_stay_inside_the_assets_folder(self):
        for out in ("/etc/passwd", "../escape", "Animation/../../x", "", None):
            with self.subTest(out=out):
                with self.assertRaisesRegex(poses.PoseError, "inside the assets folder"):
                    poses.output_path({"out": out}, "Bad")
        self.assertTrue(poses.output_path({"out": "Animation/Player/Idle"}, "Idle").endswith(
            os.path.join("assets", "Animation", "Player", "Idle.json")))


if __name__ == "__main__":
    unittest.main()
