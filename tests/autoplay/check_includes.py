"""The bot reaches the game only through a short list of headers: its senses (what the
camera shows, the HUD as drawn, what is heard), the house's map and content, and the fingers
and screens it plays with. Any other include in autoplay/ fails this check; widen the list
here, knowingly, or read the thing through the senses instead.

Usage: check_includes.py AUTOPLAY_DIR
"""

import pathlib
import re
import sys

# Everywhere: the bot's own parts, maths, the navigation mesh (the house's map) and the world.
COMMON = [
    r"autoplay/.*",
    r"engine/math/.*",
    r"engine/nav/.*",
    r"engine/core/Ref\.h",
    r"engine/core/World\.h",
]

# File by file, what else it may include.
ALLOWED = {
    # The senses: the camera's view of the monsters; the HUD as drawn (heart, arrow, ear, goal
    # line, inventory row, action button, hint marker); the chase music as heard.
    "Senses.cpp": [
        r"engine/audio/AudioSource\.h", r"engine/physics/Physics\.h", r"engine/render/Camera\.h",
        r"engine/render/Light\.h", r"engine/render/Sprite\.h", r"engine/render/SpriteRenderer\.h", r"engine/ui/.*",
        r"game/enemies/ArrowToEnemy\.h", r"game/enemies/Enemy\.h", r"game/enemies/HeartbeatController\.h",
        r"game/hud/MainGamePanel\.h", r"game/hud/SoundManager\.h", r"game/input/ControlView\.h",
        r"game/interaction/InventorySlot\.h", r"game/interaction/InventoryUI\.h",
        r"game/quests/PlaceUiElementAtWorldPosition\.h", r"game/quests/QuestHint\.h",
    ],
    # What a player knows from having played: the monster's tuning in the content.
    "HouseKnowledge.cpp": [r"engine/serial/Assets\.h", r"game/enemies/EnemyData\.h"],
    # The fingers: platform touches on widgets.
    "TouchFingers.cpp": [r"engine/core/GameObject\.h", r"engine/input/InputState\.h", r"engine/ui/.*"],
    # The menu and the panels between levels, as shown.
    "MenuPilot.cpp": [
        r"engine/ui/.*", r"game/level/LevelSelector\.h", r"game/level/LevelSlotUI\.h", r"game/level/MainMenu\.h",
        r"game/level/SceneLoader\.h", r"game/services/GdprPanel\.h", r"game/services/GhostToggle\.h",
    ],
    "AutoplayDriver.cpp": [
        r"engine/core/SceneManager\.h", r"engine/input/InputState\.h", r"engine/ui/.*", r"game/hud/MainGamePanel\.h",
        r"game/hud/PausePanel\.h", r"game/level/DeathPanel\.h", r"game/level/EndLevelPanel\.h",
        r"game/level/LevelController\.h", r"game/level/SceneLoader\.h", r"game/player/Character\.h",
    ],
    # A trial: a fresh store with a level unlocked, as a player who has played the one before.
    "LevelTrial.cpp": [
        r"engine/boot/ContentSetup\.h", r"engine/serial/ComponentRegistry\.h", r"engine/store/EncryptedPlayerPrefs\.h",
        r"engine/time/TimeSpan\.h", r"game/GameSetup\.h", r"game/input/InputSystem\.h", r"game/level/PlayerData\.h",
    ],
    # Still read from the game's objects, not yet through the senses: the tutorial panels and
    # the body's state (LevelPilot); the quest's target, props and the inventory slots it taps
    # (QuestPlay); the body, its focus and the action button (PilotBody);
    # beds, cupboards and doors (Evasion); traps and the old woman (Pitfalls).
    "LevelPilot.cpp": [
        r"engine/ui/.*", r"game/level/PlayerData\.h",
        r"game/player/Character\.h", r"game/player/CharacterState\.h", r"game/tutorial/TutorialPanel\.h",
    ],
    "QuestPlay.h": [r"engine/physics/Bounds\.h"],
    "QuestPlay.cpp": [
        r"engine/physics/.*", r"engine/ui/Button\.h", r"game/hud/MainGamePanel\.h", r"game/hud/ProgressBar\.h",
        r"game/interaction/GeneralInteractionObject\.h", r"game/interaction/InteractableObject\.h",
        r"game/interaction/InventorySlot\.h", r"game/interaction/InventoryUI\.h", r"game/level/LevelController\.h",
        r"game/player/Character\.h", r"game/quests/CompositeQuestObject\.h", r"game/quests/LevelGoal\.h",
        r"game/quests/QuestAggregator\.h", r"game/quests/QuestObject\.h", r"game/quests/QuestPickUpObject\.h",
    ],
    "PilotBody.cpp": [
        r"engine/physics/.*", r"engine/ui/Button\.h", r"engine/ui/RectTransform\.h", r"game/input/ControlView\.h",
        r"game/input/Joystick\.h", r"game/input/TouchPad\.h", r"game/interaction/InteractableObject\.h",
        r"game/player/Character\.h",
    ],
    "Evasion.cpp": [
        r"engine/physics/Collider\.h", r"game/enemies/Door\.h", r"game/interaction/InteractableObject\.h",
        r"game/interaction/SavePlace\.h", r"game/player/Character\.h",
    ],
    # The line of sight a chaser would have (walls), and the body's health (the HUD's blood).
    "ThreatGuess.cpp": [r"engine/core/Layers\.h", r"engine/physics/Physics\.h", r"game/player/Character\.h"],
    "Pitfalls.cpp": [
        r"engine/physics/.*", r"game/hazards/Granny\.h", r"game/hazards/Trap\.h", r"game/hud/MainGamePanel\.h",
        r"game/hud/ProgressBar\.h", r"game/player/Character\.h",
    ],
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def problems(folder: pathlib.Path):
    found = []
    for path in sorted(folder.glob("*.[hc]*")):
        allowed = [re.compile(p + r"$") for p in COMMON + ALLOWED.get(path.name, [])]
        for header in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if not any(a.match(header) for a in allowed):
                found.append(f"{path.name} includes {header}")
    return found


if __name__ == "__main__":
    folder = pathlib.Path(sys.argv[1])
    if not any(folder.glob("*.cpp")):
        print(f"no sources in {folder}")
        sys.exit(1)
    bad = problems(folder)
    for line in bad:
        print("not on the bot's list: " + line)
    sys.exit(1 if bad else 0)
