"""The house generator: level files' "place", their checks, walls around openings."""
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import make_house as mh  # noqa: E402


def house(rooms=None, openings=None, objects=None):
    doc = {
        "floors": {"ground": 0, "upper": 3.2},
        "materials": {n: f"materials/sandbox/{n}.json" for n in ("Plaster", "Floorboards", "Ceiling", "Wood")},
        "rooms": rooms or [
            {"name": "Hall", "floor": "ground", "rect": [0, 0, 10, 4]},
            {"name": "Study", "floor": "upper", "rect": [0, 4, 4, 8]},
        ],
        "openings": openings or [],
        "objects": objects or [{"id": "controller", "components": [{"type": "LevelController"}]}],
    }
    return mh.House(doc, [])


def goal(n, *extra, children=None):
    root = {"id": f"l{n}_goal", "components": [{"type": "LevelGoal"}]}
    if children:
        root["children"] = children
    return [root, *extra]


class PlaceTest(unittest.TestCase):
    def test_place_becomes_the_local_pose_under_its_parent(self):
        h = house()
        cases = [
            # parent transform, place, wanted local position, wanted local rotation
            ({}, {"room": "Hall", "at": [0.5, 0.5]}, [5, 0, 2], None),
            ({}, {"room": "Study", "at": [0, 1], "y": 0.9, "yaw": 90}, [0, 4.1, 8], [0, 90, 0]),
            # metres from the room's corner of least x and z
            ({}, {"room": "Hall", "m": [2.5, 1]}, [2.5, 0, 1], None),
            ({}, {"room": "Study", "m": [4, 4], "y": 1}, [4, 4.2, 8], None),
            ({"position": [5, 0, 2]}, {"room": "Hall", "at": [1, 0.5], "y": 1}, [5, 1, 0], None),
            # a parent turned a quarter right sees the world's +x as its own +z
            ({"position": [5, 0, 2], "rotation": [0, 90, 0]}, {"room": "Hall", "at": [1, 0.5], "yaw": 90},
             [0, 0, 5], None),
            ({"position": [0, 0, 0], "scale": [2, 2, 2]}, {"room": "Hall", "at": [0.5, 0]}, [2.5, 0, 0], None),
        ]
        for parent, place, position, rotation in cases:
            with self.subTest(parent=parent, place=place):
                obj = {"id": "p", "transform": parent, "children": [{"id": "c", "place": place}]}
                out = mh.resolve_places(obj, mh.Pose(), h, "t")
                child = out["children"][0]
                self.assertNotIn("place", child)
                for got, want in zip(child["transform"]["position"], position):
                    self.assertAlmostEqual(got, want, places=3)
                self.assertEqual(child["transform"].get("rotation"), rotation)

    def test_everything_but_place_is_copied_untouched(self):
        obj = {"id": "l1_x", "name": "X", "template": "Secret", "overrides": {"secret": {"active": False}},
               "transform": {"scale": [2, 2, 2]}, "place": {"room": "Hall", "at": [0, 0]}}
        out = mh.resolve_places(obj, mh.Pose(), house(), "t", "l1_")
        self.assertEqual(out["overrides"], obj["overrides"])
        self.assertEqual(out["transform"]["scale"], [2, 2, 2])
        self.assertEqual(out["template"], "Secret")

    def test_bad_places_are_told_with_the_file_and_object(self):
        cases = [
            ({"id": "l1_a", "place": {"room": "Kitchn", "at": [0, 0]}}, "unknown room 'Kitchn'"),
            ({"id": "l1_a", "place": {"room": "Hall", "at": [1.5, 0]}}, "outside the room"),
            ({"id": "l1_a", "place": {"room": "Hall", "at": [0]}}, "must be [u, v]"),
            ({"id": "l1_a", "place": {"room": "Hall", "m": [10.5, 0]}}, "lies outside the room (10 x 4 m)"),
            ({"id": "l1_a", "place": {"room": "Hall", "m": [1, 1], "at": [0, 0]}}, "one of them"),
            ({"id": "l1_a", "place": {"room": "Hall"}}, "one of them"),
            ({"id": "l1_a", "place": {"room": "Hall", "at": [0, 0], "pitch": 3}}, "unknown keys"),
            ({"id": "l1_a", "place": {"room": "Hall", "at": [0, 0]}, "transform": {"position": [0, 0, 0]}},
             "not both"),
            ({"id": "x_a"}, "start with 'l1_'"),
        ]
        for obj, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(mh.LayoutError) as e:
                    mh.resolve_places(obj, mh.Pose(), house(), "levels/level1.json", "l1_")
                self.assertIn("levels/level1.json: object", str(e.exception))
                self.assertIn(message, str(e.exception))


class WallTest(unittest.TestCase):
    def test_a_door_cuts_both_rooms_walls_and_leaves_a_lintel(self):
        h = house(rooms=[{"name": "A", "floor": "ground", "rect": [0, 0, 4, 4]},
                         {"name": "B", "floor": "ground", "rect": [4, 0, 8, 4]}],
                  openings=[{"rooms": ["A", "B"], "at": 0.5, "width": 1, "height": 2}])
        mh.cut_openings(h)
        for name, side in (("A", "east"), ("B", "west")):
            pieces = mh.wall_pieces(h.rooms[name], side, 0.1)
            spans = sorted((round(c[2] - s[2] / 2, 3), round(c[2] + s[2] / 2, 3), round(c[1] - s[1] / 2, 3))
                           for c, s in pieces)
            self.assertEqual(spans, [(0, 1.5, 0), (1.5, 2.5, 2), (2.5, 4, 0)], name)

    def test_openings_that_do_not_fit(self):
        cases = [
            ([{"name": "A", "floor": "ground", "rect": [0, 0, 4, 4]},
              {"name": "B", "floor": "ground", "rect": [5, 0, 8, 4]}], {"rooms": ["A", "B"]}, "share no wall"),
            ([{"name": "A", "floor": "ground", "rect": [0, 0, 4, 4]},
              {"name": "B", "floor": "ground", "rect": [4, 3, 8, 6]}], {"rooms": ["A", "B"], "width": 1.2},
             "does not fit"),
            ([{"name": "A", "floor": "ground", "rect": [0, 0, 4, 4]}], {"rooms": ["A"]}, "needs a \"side\""),
        ]
        for rooms, opening, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(mh.LayoutError) as e:
                    mh.cut_openings(house(rooms=rooms, openings=[opening]))
                self.assertIn(message, str(e.exception))


class LevelFileTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.old = mh.LEVELS
        mh.LEVELS = self.dir.name

    def tearDown(self):
        mh.LEVELS = self.old
        self.dir.cleanup()

    def write(self, name, doc):
        with open(os.path.join(self.dir.name, name), "w", encoding="utf-8") as f:
            f.write(doc if isinstance(doc, str) else json.dumps(doc))

    def test_levels_come_in_the_order_of_their_numbers(self):
        self.write("level10.json", {"level": 10, "objects": goal(10)})
        self.write("level2.json", {"level": 2, "objects": goal(2)})
        self.assertEqual([n for n, _, _ in mh.read_levels()], [2, 10])

    def test_broken_level_files(self):
        cases = [
            ("level1.json", "{\"level\": 1,", "level1.json:1: not valid JSON"),
            ("level1.json", {"level": 2, "objects": goal(1)}, "but the file is level1.json"),
            ("level1.json", {"level": 1, "objects": []}, "LevelGoal root first"),
            ("level1.json", {"level": 1, "objects": [{"id": "l1_x"}]}, "must carry the level's LevelGoal"),
            ("level1.json", {"level": 1}, "is {\"level\": N"),
            ("first.json", {"level": 1, "objects": goal(1)}, "named levelN.json"),
            ("level1.json", {"level": 1, "objects": goal(1, {"id": "l1_props", "children": [
                {"id": "l1_monster", "template": "Prefabs/Monster"}]})}, "'l1_monster' lies outside"),
        ]
        for name, doc, message in cases:
            with self.subTest(message=message):
                for f in os.listdir(self.dir.name):
                    os.remove(os.path.join(self.dir.name, f))
                self.write(name, doc)
                with self.assertRaises(mh.LayoutError) as e:
                    mh.read_levels()
                self.assertIn(message, str(e.exception))


class PieceTest(unittest.TestCase):
    PIECES = {"part": {"quest": "GeneratorParts", "text": "#parts", "sprite": "hand.json", "noise": 10},
              "secret": {"quest": "Secret", "text": "#found", "sprite": "eye.json", "noise": 0,
                         "fields": {"_makeNoize": False}, "size": [0.2, 0.2, 0.2],
                         "model": {"primitive": "Sphere", "material": "Wood"}}}

    def expand(self, obj):
        h = house()
        h.pieces = self.PIECES
        return mh.expand_pieces(obj, h, "t")

    def test_a_piece_is_the_whole_quest_object_and_its_keys_override_the_defaults(self):
        out = self.expand({"piece": "part", "id": "l1_fuse", "item": "Fuse", "noise": 4, "size": [0.4, 0.2, 0.4],
                           "place": {"room": "Hall", "at": [0.5, 0.5]},
                           "model": {"mesh": "meshes/ItemKey.obj", "size": [0.25, 0.08, 0.12], "material": "Wood"},
                           "components": [{"type": "Medals"}]})
        self.assertEqual(out["name"], "Fuse")
        self.assertEqual(out["place"], {"room": "Hall", "at": [0.5, 0.5]})
        self.assertEqual([c["type"] for c in out["components"]],
                         ["BoxCollider", "InteractableObject", "QuestPickUpObject", "Medals"])
        self.assertEqual(out["components"][0]["fields"], {"size": [0.4, 0.2, 0.4], "center": [0, 0.1, 0]})
        self.assertEqual(out["components"][2]["fields"], {
            "Type": "GeneratorParts", "Description": "#parts", "InterractionSprite": "hand.json",
            "ItemToAdd": {"Item": "assets/items/Fuse.json", "Amount": 1}, "_noizePower": 4})
        model = out["children"][0]
        self.assertEqual(model["id"], "l1_fuse_mesh")
        # The key's mesh (0.05 x 0.006 x 0.1388 m) fitted into the box, standing on the floor.
        self.assertEqual(model["transform"], {"position": [0, 0.04, -0.0005], "scale": [5, 13.3333, 0.8646]})
        self.assertEqual(model["components"][0]["fields"]["material"], "materials/sandbox/Wood.json")

        secret = self.expand({"piece": "secret", "id": "l1_s", "model": {"material": "Plaster"}})
        self.assertEqual(secret["name"], "secret")
        self.assertEqual(secret["components"][2]["fields"]["_makeNoize"], False)
        self.assertNotIn("ItemToAdd", secret["components"][2]["fields"])
        self.assertEqual(secret["children"][0]["components"][0]["fields"],
                         {"primitive": "Sphere", "material": "materials/sandbox/Plaster.json"})
        self.assertEqual(secret["children"][0]["transform"], {"position": [0, 0.1, 0], "scale": [0.2, 0.2, 0.2]})

    def test_a_held_piece_is_focusable_and_timed_and_may_draw_itself(self):
        held = {"component": "QuestLongInteractionObject", "focusable": True, "quest": "Sequence",
                "sprite": "hand.json", "time": 5}
        h = house()
        h.pieces = {"held": held}
        stick = {"id": "l7_candle_stick", "name": "Candle"}
        out = mh.expand_pieces({"piece": "held", "id": "l7_candle", "text": "#goal_7_1", "time": 4.5,
                                "size": [0.3, 0.4, 0.3], "model": False, "children": [stick]}, h, "t")
        self.assertEqual([c["type"] for c in out["components"]],
                         ["BoxCollider", "InteractableObject", "FocusableObject", "QuestLongInteractionObject"])
        self.assertEqual(out["components"][3]["fields"], {"Type": "Sequence", "Description": "#goal_7_1",
                                                          "InterractionSprite": "hand.json", "InteractionTime": 4.5})
        self.assertEqual(out["children"], [stick])

    def test_bad_pieces_are_told_with_the_file_and_object(self):
        cases = [
            ({"piece": "chest", "id": "l1_x"}, "unknown piece 'chest'"),
            ({"piece": "part", "id": "l1_x", "colour": 1, "size": [1, 1, 1]}, "unknown keys ['colour']"),
            ({"piece": "part", "id": "l1_x"}, "a part piece needs \"size\""),
            ({"piece": "part", "id": "l1_x", "size": [1, 1]}, "collider box [x, y, z]"),
            ({"piece": "part", "id": "l1_x", "size": [1, 1, 1], "model": {"mesh": "meshes/None.obj"}},
             "cannot read content/meshes/None.obj"),
        ]
        for obj, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(mh.LayoutError) as e:
                    self.expand(obj)
                self.assertIn(message, str(e.exception))
                self.assertIn("t: object l1_x", str(e.exception))


if __name__ == "__main__":
    unittest.main()
