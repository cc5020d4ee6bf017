"""Checks that game/'s folders include one way: a file includes from its own folder or from
folders below it in ORDER, or a header above that declares an `Instance` singleton (the design's
upward calls), apart from the EXCEPTIONS listed with their reasons.

    python3 tools/check_include_order.py        # exit 1 on an include that runs upward

docs/ARCHITECTURE.md explains the order; a change to either changes both.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Bottom first. host/ is the floor (singleton patterns, enum and tag helpers, debug switches)
# save its frame host, Run, listed below as the top's one way down into the rest.
ORDER = ["host", "settings", "tutorial", "input", "interaction", "hud", "player", "enemies", "quests",
         "hazards", "level", "props", "services", "content"]

# An upward call goes through the design's named singletons: a header that declares a type's
# `Instance` (a per-world slot, SingletonBehaviour, or a per-world service's accessor) may be
# included from below. So may these, which hold no behaviour a lower folder would tangle with.
SINGLETON = re.compile(r"WorldInstance<|SingletonBehaviour<|&\s*Instance\(\)")
UPWARD_HEADERS = {
    "game/level/PlayerData.h": "the player's stored progress, read where the design reads it",
    "game/level/PlayerOptions.h": "the player's stored options",
    "game/input/InputType.h": "an enum of input modes",
}

FRAME_HOST = "the frame host makes each world's key navigation"
QUEST_PEER = "works with the QuestObject on its own object"

EXCEPTIONS = {
    ("game/host/Run.cpp", "game/input/KeyNavigation.h"): FRAME_HOST,
    ("game/enemies/DoorBlocker.cpp", "game/quests/QuestObject.h"): QUEST_PEER,
    ("game/tutorial/TutorialKey.cpp", "game/quests/QuestObject.h"): QUEST_PEER,
    ("game/hud/PausePanel.cpp", "game/quests/LevelGoal.h"): "the pause panel shows the current level goal",
    ("game/level/DebriefPanel.h", "game/content/LevelPlan.h"): "the death debrief draws the level's plan",
    ("game/level/MainMenu.cpp", "game/services/GdprPanel.h"):
        "the menu shows the consent panel before the first game",
    ("game/player/RoomDetector.h", "game/enemies/Room.h"): "the player's room detector links the Room it stands in",
    ("game/player/Character.h", "game/hazards/BeetleParticles.h"):
        "the character keeps a link to its beetle particles",
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"(game/([^/"]+)/[^"]+)"', re.M)


def singleton_header(root, include):
    try:
        with open(os.path.join(root, include), encoding="utf-8") as f:
            return bool(SINGLETON.search(f.read()))
    except OSError:
        return False


def upward_includes(root=ROOT):
    """(file, include) pairs whose include's folder lies above the file's folder, save includes
    of singleton headers and of UPWARD_HEADERS."""
    rank = {name: i for i, name in enumerate(ORDER)}
    found = []
    game = os.path.join(root, "game")
    for folder in sorted(os.listdir(game)):
        path = os.path.join(game, folder)
        if not os.path.isdir(path):
            continue
        for dirpath, _, files in os.walk(path):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                file = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                with open(os.path.join(dirpath, name), encoding="utf-8") as f:
                    text = f.read()
                for include, target in INCLUDE.findall(text):
                    if target == folder:
                        continue
                    if folder not in rank or target not in rank:
                        found.append((file, include))  # a folder the order does not name yet
                    elif rank[target] > rank[folder] and include not in UPWARD_HEADERS and \
                            not singleton_header(root, include):
                        found.append((file, include))
    return found


def main():
    ups = upward_includes()
    wrong = [pair for pair in ups if pair not in EXCEPTIONS]
    for file, include in wrong:
        print(f"{file}: includes {include}, which lies above it in tools/check_include_order.py's ORDER; "
              "call up through an Instance singleton's small header, move the code, or list the "
              "exception with its reason", file=sys.stderr)
    for file, include in sorted(set(EXCEPTIONS) - set(ups)):
        print(f"note: the listed exception {file} -> {include} is gone; drop it from the list")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
