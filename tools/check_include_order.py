"""Checks that game/'s folders include one way: a file includes from its own folder or from
folders below it in ORDER, apart from the EXCEPTIONS listed with their reasons.

    python3 tools/check_include_order.py        # exit 1 on an include that runs upward

docs/ARCHITECTURE.md explains the order; a change to either changes both.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Bottom first. host/ is the floor (singleton patterns, enum and tag helpers, debug switches)
# save its frame host, Run, listed below as the top's one way down into the rest.
ORDER = ["host", "tutorial", "input", "interaction", "level", "hud", "player", "enemies", "quests",
         "hazards", "props", "services", "content", "autoplay"]

FRAME_HOST = "the frame host builds each world's input, player control and notifications"
SINGLETON = "an upward call through the design's named Instance singleton"
LEVEL_LINKS = "the level controller's fields link the scene's goal, exit door and hint"
QUEST_PEER = "works with the QuestObject on its own object"
DEBUG = "the debug stage puts the player and the monster where a check needs them"

EXCEPTIONS = {
    ("game/host/Run.h", "game/input/InputType.h"): FRAME_HOST,
    ("game/host/Run.cpp", "game/input/ControlView.h"): FRAME_HOST,
    ("game/host/Run.cpp", "game/input/InputSystem.h"): FRAME_HOST,
    ("game/host/Run.cpp", "game/player/PlayerControlSystem.h"): FRAME_HOST,
    ("game/host/Run.cpp", "game/services/NotificationSystem.h"): FRAME_HOST,
    ("game/input/ControlView.cpp", "game/player/Character.h"): SINGLETON,
    ("game/interaction/SavePlace.cpp", "game/player/Character.h"): SINGLETON,
    ("game/interaction/Inventory.cpp", "game/player/Character.h"): SINGLETON,
    ("game/player/Character.cpp", "game/enemies/EnemyController.h"): SINGLETON,
    ("game/player/Footsteps.cpp", "game/enemies/EnemyController.h"): SINGLETON,
    ("game/level/LevelController.cpp", "game/hud/SoundManager.h"): SINGLETON,
    ("game/tutorial/TutorialPanel.cpp", "game/hud/PausePanel.h"): SINGLETON,
    ("game/tutorial/TutorialPanel.cpp", "game/input/InputSystem.h"): SINGLETON,
    ("game/tutorial/TutorialPanel.cpp", "game/level/DeathPanel.h"): SINGLETON,
    ("game/tutorial/TutorialPanel.cpp", "game/level/EndLevelPanel.h"): SINGLETON,
    ("game/level/LevelController.h", "game/quests/LevelGoal.h"): LEVEL_LINKS,
    ("game/level/LevelController.h", "game/quests/MainDoorObject.h"): LEVEL_LINKS,
    ("game/level/LevelController.h", "game/quests/QuestHint.h"): LEVEL_LINKS,
    ("game/enemies/DoorBlocker.cpp", "game/quests/QuestObject.h"): QUEST_PEER,
    ("game/level/Medals.cpp", "game/quests/QuestObject.h"): QUEST_PEER,
    ("game/tutorial/TutorialKey.cpp", "game/quests/QuestObject.h"): QUEST_PEER,
    ("game/hud/PausePanel.cpp", "game/quests/LevelGoal.h"): "the pause panel shows the current level goal",
    ("game/level/DebugStage.cpp", "game/enemies/ChaseEnemyState.h"): DEBUG,
    ("game/level/DebugStage.cpp", "game/enemies/Door.h"): DEBUG,
    ("game/level/DebugStage.cpp", "game/enemies/Enemy.h"): DEBUG,
    ("game/level/DebugStage.cpp", "game/enemies/EnemyController.h"): DEBUG,
    ("game/level/DebugStage.cpp", "game/enemies/Room.h"): DEBUG,
    ("game/level/DebugStage.cpp", "game/player/Character.h"): DEBUG,
    ("game/level/MainMenu.cpp", "game/services/GdprPanel.h"):
        "the menu shows the consent panel before the first game",
    ("game/tutorial/TutorialHelper.cpp", "game/level/PlayerData.h"):
        "the tutorial is stored as completed in the player's progress",
    ("game/player/RoomDetector.h", "game/enemies/Room.h"): "the player's room detector links the Room it stands in",
    ("game/player/Character.h", "game/hazards/BeetleParticles.h"):
        "the character keeps a link to its beetle particles",
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"(game/([^/"]+)/[^"]+)"', re.M)


def upward_includes(root=ROOT):
    """(file, include) pairs whose include's folder lies above the file's folder."""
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
                    elif rank[target] > rank[folder]:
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
