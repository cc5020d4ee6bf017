"""The game folders' include order: an upward include is found unless it is of a singleton's
header or listed."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import check_include_order as order  # noqa: E402


class IncludeOrder(unittest.TestCase):
    def tree(self, files):
        root = tempfile.TemporaryDirectory()
        self.addCleanup(root.cleanup)
        for path, text in files.items():
            full = os.path.join(root.name, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        return root.name

    def test_upward_and_unknown_folders_are_found_downward_and_singleton_ones_pass(self):
        root = self.tree({
            "game/host/Run.cpp": '#include "game/host/Tags.h"\n',
            "game/player/Character.cpp": '#include "game/input/InputSystem.h"\n#include "game/host/Tags.h"\n',
            "game/input/Joystick.cpp": '#include "game/quests/QuestObject.h"\n#include "game/player/Character.h"\n',
            "game/player/Character.h": "static inline engine::WorldInstance<Character> Instance;\n",
            "game/newthing/Thing.cpp": '#include "game/host/Tags.h"\n',
        })
        self.assertEqual(order.upward_includes(root), [
            ("game/input/Joystick.cpp", "game/quests/QuestObject.h"),
            ("game/newthing/Thing.cpp", "game/host/Tags.h"),
        ])


if __name__ == "__main__":
    unittest.main()
