#!/usr/bin/env python3
"""Writes the monster's animator (content/assets/animators/Monster.json): its parameters, the
pose clips of the figure in Prefabs/Monster and the transitions the game's triggers take.

Every clip keys every part it poses, so leaving a clip half-way (a blow that cuts into a rage)
never leaves a limb where the old clip had it.

    tools/make_monster_animator.py          write the file
    tools/make_monster_animator.py --check  exit 1 when the committed file differs
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generated import Outputs  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "assets", "animators",
                   "Monster.json")

# The template's parts (paths below the monster) and their rest pose.
BODY, SPINE, HEAD = "Body", "Body/Spine", "Body/Spine/Head"
ARM_L, ARM_R = "Body/Spine/Arm Left", "Body/Spine/Arm Right"
LEG_L, LEG_R = "Body/Leg Left", "Body/Leg Right"
REST = {
    SPINE: (8, 0, 0), HEAD: (0, 0, 0),
    ARM_L: (-6, 0, 5), ARM_R: (-6, 0, -5),
    LEG_L: (0, 0, 0), LEG_R: (0, 0, 0),
}
PARTS = [SPINE, HEAD, ARM_L, ARM_R, LEG_L, LEG_R]


def r(v):
    return round(v, 3)


def add(a, b):
    return tuple(r(a[i] + b[i]) for i in range(3))


def clip(length, loop, poses, bob=None, events=()):
    """poses: {part: [(time, offset from rest)]}; parts left out hold the rest pose. bob: keys
    of the body's height."""
    tracks = [{"path": BODY, "position": [[r(t), [0, r(y), 0]] for t, y in (bob or [(0, 0), (length, 0)])]}]
    for part in PARTS:
        keys = poses.get(part, [(0, (0, 0, 0)), (length, (0, 0, 0))])
        tracks.append({"path": part, "rotation": [[r(t), list(add(REST[part], off))] for t, off in keys]})
    out = {"length": length, "loop": loop, "tracks": tracks}
    if events:
        out["events"] = [{"time": t, "function": f} for t, f in events]
    return out


def stride(length, leg, arm, lean, bob, reach=0.0):
    """A walking cycle: legs swing by `leg` degrees, arms against them by `arm` around a forward
    `reach`, the spine leans `lean` more and the body rises `bob` twice a cycle."""
    q = length / 4
    legs_l = [(0, (leg, 0, 0)), (2 * q, (-leg, 0, 0)), (length, (leg, 0, 0))]
    legs_r = [(0, (-leg, 0, 0)), (2 * q, (leg, 0, 0)), (length, (-leg, 0, 0))]
    arms_l = [(0, (-reach - arm, 0, 0)), (2 * q, (-reach + arm, 0, 0)), (length, (-reach - arm, 0, 0))]
    arms_r = [(0, (-reach + arm, 0, 0)), (2 * q, (-reach - arm, 0, 0)), (length, (-reach + arm, 0, 0))]
    spine = [(0, (lean, 0, 3)), (2 * q, (lean, 0, -3)), (length, (lean, 0, 3))]
    head = [(0, (-lean * 0.5, 0, -2)), (2 * q, (-lean * 0.5, 0, 2)), (length, (-lean * 0.5, 0, -2))]
    body = [(0, 0), (q, bob), (2 * q, 0), (3 * q, bob), (length, 0)]
    return clip(length, True, {LEG_L: legs_l, LEG_R: legs_r, ARM_L: arms_l, ARM_R: arms_r, SPINE: spine,
                               HEAD: head}, body)


def idle():
    breathe = [(0, (0, 0, 0)), (1.0, (3, 0, 0)), (2.0, (0, 0, 0))]
    sway = [(0, (0, 0, 0)), (1.0, (-4, 0, 0)), (2.0, (0, 0, 0))]
    tilt = [(0, (0, 0, 0)), (0.7, (4, 0, 8)), (1.6, (2, 0, 6)), (2.0, (0, 0, 0))]
    return clip(2.0, True, {SPINE: breathe, ARM_L: sway, ARM_R: sway, HEAD: tilt})


def attack():
    # Rears back with the right arm up, then brings it down hard; the blow lands at 0.6 s.
    return clip(1.2, False, {
        SPINE: [(0, (0, 0, 0)), (0.4, (-12, 0, 0)), (0.6, (28, 0, 0)), (0.9, (22, 0, 0)), (1.2, (0, 0, 0))],
        ARM_R: [(0, (0, 0, 0)), (0.4, (-160, 0, -10)), (0.6, (-40, 0, 5)), (0.9, (-30, 0, 0)), (1.2, (0, 0, 0))],
        ARM_L: [(0, (0, 0, 0)), (0.4, (-40, 0, 20)), (0.6, (-20, 0, 10)), (1.2, (0, 0, 0))],
        HEAD: [(0, (0, 0, 0)), (0.4, (-20, 0, 0)), (0.6, (10, 0, 0)), (1.2, (0, 0, 0))],
    }, [(0, 0), (0.6, -0.06), (1.2, 0)], [(0.6, "OnEnemyAttack")])


def attack_bed():
    # Stoops to the bed and drives both arms under it; the blow lands at 0.7 s.
    return clip(1.4, False, {
        SPINE: [(0, (0, 0, 0)), (0.5, (55, 0, 0)), (0.7, (70, 0, 0)), (1.0, (60, 0, 0)), (1.4, (0, 0, 0))],
        ARM_L: [(0, (0, 0, 0)), (0.5, (-120, 0, 10)), (0.7, (-20, 0, 5)), (1.4, (0, 0, 0))],
        ARM_R: [(0, (0, 0, 0)), (0.5, (-120, 0, -10)), (0.7, (-20, 0, -5)), (1.4, (0, 0, 0))],
        HEAD: [(0, (0, 0, 0)), (0.7, (-40, 0, 0)), (1.4, (0, 0, 0))],
        LEG_L: [(0, (0, 0, 0)), (0.7, (-25, 0, 0)), (1.4, (0, 0, 0))],
        LEG_R: [(0, (0, 0, 0)), (0.7, (-25, 0, 0)), (1.4, (0, 0, 0))],
    }, [(0, 0), (0.7, -0.25), (1.4, 0)], [(0.7, "OnEnemyAttack")])


def rage():
    # Throws its arms wide, head back, and shakes.
    shake = [(0, (0, 0, 0)), (0.4, (-20, 0, 0))]
    for k in range(8):
        shake.append((0.5 + k * 0.12, (-22, (8 if k % 2 else -8), (4 if k % 2 else -4))))
    shake.append((2.0, (0, 0, 0)))
    return clip(2.0, False, {
        SPINE: [(0, (0, 0, 0)), (0.4, (-18, 0, 0)), (1.5, (-15, 0, 0)), (2.0, (0, 0, 0))],
        HEAD: shake,
        ARM_L: [(0, (0, 0, 0)), (0.4, (-30, 0, -115)), (1.0, (-40, 0, -125)), (1.5, (-30, 0, -115)),
                (2.0, (0, 0, 0))],
        ARM_R: [(0, (0, 0, 0)), (0.4, (-30, 0, 115)), (1.0, (-40, 0, 125)), (1.5, (-30, 0, 115)),
                (2.0, (0, 0, 0))],
    }, [(0, 0), (0.4, 0.05), (1.5, 0.05), (2.0, 0)])


def animator():
    return {
        "parameters": [
            {"name": "Run", "type": "bool"},
            {"name": "Speed", "type": "float"},
            {"name": "Distance", "type": "float", "default": 1},
            {"name": "Angle", "type": "float"},
            {"name": "Attack", "type": "trigger"},
            {"name": "AttackBed", "type": "trigger"},
            {"name": "Rage", "type": "trigger"},
        ],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": idle()},
            {"name": "Walk", "clip": stride(1.1, 22, 14, 4, 0.04)},
            {"name": "Run", "clip": stride(0.7, 40, 30, 18, 0.07, reach=35)},
            {"name": "Attack", "clip": attack()},
            {"name": "AttackBed", "clip": attack_bed()},
            {"name": "Rage", "clip": rage()},
        ],
        "transitions": [
            {"from": "Any", "to": "Attack", "conditions": [{"parameter": "Attack"}]},
            {"from": "Any", "to": "AttackBed", "conditions": [{"parameter": "AttackBed"}]},
            {"from": "Any", "to": "Rage", "conditions": [{"parameter": "Rage"}]},
            {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Run"}]},
            {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.1}]},
            {"from": "Walk", "to": "Run", "conditions": [{"parameter": "Run"}]},
            {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "less", "threshold": 0.1}]},
            {"from": "Run", "to": "Walk", "conditions": [{"parameter": "Run", "mode": "ifNot"}]},
            {"from": "Attack", "to": "Idle", "exitTime": 1.0},
            {"from": "AttackBed", "to": "Idle", "exitTime": 1.0},
            {"from": "Rage", "to": "Idle", "exitTime": 1.0},
        ],
    }


def main(argv):
    doc = animator()
    # one parameter, state or transition a line: readable diffs without a line per number
    parts = []
    for key in ("parameters", "defaultState", "states", "transitions"):
        value = doc[key]
        if isinstance(value, list):
            items = ",\n".join("  " + json.dumps(v) for v in value)
            parts.append(f' "{key}": [\n{items}\n ]')
        else:
            parts.append(f' "{key}": {json.dumps(value)}')
    text = "{\n" + ",\n".join(parts) + "\n}\n"
    out = Outputs("make_monster_animator.py", argv)
    out.text(OUT, text)
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
