"""The generators' JSON layout: the same data, numbers of a vector on one line."""
import json
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import generated  # noqa: E402


class Dumps(unittest.TestCase):
    def test_reads_back_as_the_same_data_with_vectors_on_one_line(self):
        doc = {"objects": [{"id": "a", "name": "Ё", "transform": {"position": [0, 1.5, -4.25]},
                            "children": [], "fields": {}, "flags": [True, None, "x"],
                            "long": list(range(60)),
                            "deep": {"a": {"b": {"c": [1, 2]}}}}]}
        text = generated.dumps(doc)
        self.assertEqual(json.loads(text), doc)
        self.assertIn('"transform": {"position": [0, 1.5, -4.25]}', text)
        self.assertIn('"Ё"', text)
        # A long vector stays whole on its line however wide it is; deep objects open up.
        self.assertIn('"long": [' + ", ".join(map(str, range(60))) + "]", text)
        self.assertIn('"deep": {\n', text)

    def test_one_value_edit_is_one_line_of_diff(self):
        doc = {"objects": [{"id": f"o{i}", "transform": {"position": [i, 0, 0]}} for i in range(5)]}
        before = generated.dumps(doc).splitlines()
        doc["objects"][2]["transform"]["position"][1] = 2.5
        after = generated.dumps(doc).splitlines()
        self.assertEqual(len(before), len(after))
        self.assertEqual(sum(a != b for a, b in zip(before, after)), 1)


if __name__ == "__main__":
    unittest.main()
