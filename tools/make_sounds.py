#!/usr/bin/env python3
"""Writes the game's sound recipes (content/audio/**.json) for the engine's synthesiser.

Each sound is a few lines of Python below: layers of tones and noise with envelopes, placed in
time. Long clips (music, breathing, drones) use a lower rate, since every clip is synthesised
when a scene loads. Loops are built so that their ends meet: whole cycles of every steady tone,
nothing sounding across the seam but steady layers.

    tools/make_sounds.py          write the files
    tools/make_sounds.py --check  exit 1 when a committed recipe differs from what this writes
"""
import json
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generated import Outputs  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "audio")


def env(a=0.0, d=0.0, s=1.0, r=0.0):
    return {"attack": a, "decay": d, "sustain": s, "release": r}


def tone(freq, wave="sine", end=None, gain=1.0, start=None, dur=None, e=None, lp=None, hp=None, sweep=None):
    layer = {"source": "tone", "wave": wave, "frequency": round(freq, 3)}
    if end is not None:
        layer["frequencyEnd"] = round(end, 3)
    if sweep:
        layer["sweep"] = sweep
    return _common(layer, gain, start, dur, e, lp, hp)


def noise(color="white", gain=1.0, start=None, dur=None, e=None, lp=None, hp=None):
    return _common({"source": "noise", "color": color}, gain, start, dur, e, lp, hp)


def _common(layer, gain, start, dur, e, lp, hp):
    layer["gain"] = round(gain, 3)
    if start is not None:
        layer["start"] = round(start, 4)
    if dur is not None:
        layer["duration"] = round(dur, 4)
    if e is not None:
        layer["envelope"] = {k: round(v, 4) for k, v in e.items()}
    if lp is not None:
        layer["lowpass"] = lp
    if hp is not None:
        layer["highpass"] = hp
    return layer


def recipe(duration, layers, seed=1, gain=0.8, rate=22050, normalize=True):
    return {"rate": rate, "duration": round(duration, 4), "seed": seed, "gain": gain, "normalize": normalize,
            "layers": layers}


# ---------------------------------------------------------------- steps, one recipe per surface

def step(surface, variant):
    rnd = random.Random(len(surface) * 100 + variant)
    p = 1 + (rnd.random() - 0.5) * 0.12
    if surface == "Wood":
        layers = [noise("brown", 1.0, e=env(0.004, 0.06, 0.2, 0.08), lp=900),
                  tone(75 * p, end=50 * p, gain=0.5, dur=0.09, e=env(0.002, 0.05, 0.0)),
                  tone(190 * p, "triangle", end=150 * p, gain=0.12 * variant, start=0.03, dur=0.12,
                       e=env(0.02, 0.05, 0.3, 0.05), lp=1200)]
        return recipe(0.2, layers, 60 + variant, 0.7)
    if surface == "Tile":
        layers = [noise("white", 0.6, dur=0.05, e=env(0.001, 0.02, 0.1, 0.02), hp=2200),
                  tone(2600 * p, "triangle", gain=0.12, dur=0.04, e=env(0.001, 0.03, 0.0)),
                  noise("brown", 0.7, e=env(0.003, 0.04, 0.1, 0.05), lp=600)]
        return recipe(0.15, layers, 70 + variant, 0.7)
    if surface == "Carpet":
        layers = [noise("brown", 1.0, e=env(0.012, 0.06, 0.2, 0.08), lp=420),
                  noise("pink", 0.15, e=env(0.01, 0.05, 0.1, 0.05), lp=1500, hp=300)]
        return recipe(0.2, layers, 80 + variant, 0.5)
    # Stone: a hard heel and grit under the sole
    layers = [noise("pink", 0.8, e=env(0.002, 0.05, 0.15, 0.06), lp=2500, hp=250),
              noise("white", 0.25, start=0.02, dur=0.1, e=env(0.01, 0.04, 0.3, 0.04), hp=3500),
              tone(95 * p, end=70 * p, gain=0.4, dur=0.07, e=env(0.001, 0.04, 0.0))]
    return recipe(0.18, layers, 90 + variant, 0.7)


# ---------------------------------------------------------------- doors and furniture

def door_open():
    return recipe(0.8, [tone(310, "triangle", end=240, gain=0.5, e=env(0.04, 0.2, 0.5, 0.3), sweep="exponential"),
                        tone(520, "saw", end=610, gain=0.12, start=0.05, dur=0.5, e=env(0.1, 0.2, 0.5, 0.2), lp=1800),
                        noise("pink", 0.35, e=env(0.01, 0.15, 0.3, 0.3), lp=1800, hp=200),
                        noise("white", 0.4, dur=0.03, e=env(0.001, 0.02, 0.0), hp=1500)], 11)


def door_close():
    return recipe(0.6, [noise("brown", 0.7, e=env(0.003, 0.12, 0.2, 0.25), lp=900),
                        tone(90, end=55, gain=0.6, e=env(0.002, 0.15, 0.1, 0.2), sweep="exponential"),
                        noise("white", 0.3, dur=0.04, e=env(0.001, 0.02, 0.0), hp=1200)], 12)


def door_creak():
    return recipe(1.4, [tone(300, "saw", end=520, gain=0.4, e=env(0.1, 0.4, 0.6, 0.5), lp=1500, sweep="linear"),
                        tone(452, "saw", end=380, gain=0.25, start=0.3, dur=0.9, e=env(0.1, 0.3, 0.5, 0.3), lp=2000),
                        noise("pink", 0.12, e=env(0.1, 0.4, 0.3, 0.4), lp=2500, hp=600)], 13)


def door_locked():
    layers = []
    for k, t in enumerate((0.0, 0.09, 0.2, 0.31)):
        layers.append(noise("white", 0.7 - 0.1 * k, start=t, dur=0.06, e=env(0.001, 0.03, 0.1, 0.02), hp=900,
                            lp=5000))
        layers.append(tone(320 + 25 * k, "square", start=t, dur=0.08, gain=0.2, e=env(0.001, 0.05, 0.0), lp=1400))
    layers.append(noise("brown", 0.4, dur=0.45, e=env(0.002, 0.1, 0.2, 0.2), lp=500))
    return recipe(0.5, layers, 14)


def creak():
    return recipe(0.9, [tone(420, "saw", end=610, gain=0.4, e=env(0.08, 0.3, 0.4, 0.4), sweep="linear"),
                        noise("pink", 0.2, e=env(0.05, 0.3, 0.2, 0.3), lp=2500, hp=400)], 31)


def cupboard_hide():
    return recipe(0.6, [tone(380, "saw", end=330, gain=0.3, dur=0.35, e=env(0.03, 0.15, 0.4, 0.15), lp=1800),
                        noise("brown", 0.7, start=0.3, dur=0.25, e=env(0.002, 0.08, 0.2, 0.1), lp=800),
                        noise("white", 0.3, start=0.3, dur=0.03, e=env(0.001, 0.02, 0.0), hp=1500)], 15)


def bed_hide():
    return recipe(0.8, [noise("pink", 0.6, dur=0.35, e=env(0.05, 0.15, 0.4, 0.15), lp=3000, hp=400),
                        noise("pink", 0.5, start=0.35, dur=0.4, e=env(0.05, 0.15, 0.4, 0.2), lp=2600, hp=500),
                        tone(900, "triangle", end=700, gain=0.15, start=0.1, dur=0.3, e=env(0.02, 0.1, 0.4, 0.1)),
                        noise("brown", 0.4, start=0.25, dur=0.2, e=env(0.01, 0.08, 0.1, 0.1), lp=400)], 16)


# ---------------------------------------------------------------- the player and the HUD

def heartbeat(first):
    # The thump itself is below what a phone speaker plays; a knock an octave up carries it.
    if first:
        return recipe(0.2, [tone(62, end=44, gain=0.9, e=env(0.004, 0.08, 0.2, 0.08), sweep="exponential"),
                            tone(130, "triangle", end=92, gain=0.35, dur=0.12, e=env(0.003, 0.06, 0.1, 0.04),
                                 lp=600),
                            noise("brown", 0.3, dur=0.08, e=env(0.002, 0.04, 0.1, 0.03), lp=400)], 51, 0.9)
    return recipe(0.22, [tone(52, end=36, gain=0.9, e=env(0.004, 0.1, 0.15, 0.09), sweep="exponential"),
                         tone(110, "triangle", end=78, gain=0.3, dur=0.13, e=env(0.003, 0.07, 0.1, 0.04), lp=550),
                         noise("brown", 0.25, dur=0.08, e=env(0.002, 0.04, 0.1, 0.03), lp=350)], 52, 0.8)


def breath(hidden):
    # In and out through the mouth; hidden: slower, held back, quieter.
    cycle = 3.2 if hidden else 2.0
    inhale, exhale = (1.1, 1.3) if hidden else (0.7, 0.9)
    gain = 0.45 if hidden else 0.7
    layers = [noise("pink", 0.8, dur=inhale, e=env(inhale * 0.5, 0.1, 0.6, inhale * 0.35), lp=2400, hp=500),
              noise("pink", 0.9, start=inhale + 0.15, dur=exhale, e=env(0.08, exhale * 0.3, 0.5, exhale * 0.5),
                    lp=1400, hp=250)]
    if not hidden:
        layers.append(tone(140, "saw", end=120, gain=0.04, start=inhale + 0.15, dur=exhale * 0.6,
                           e=env(0.05, 0.2, 0.3, 0.2), lp=600))
    return recipe(cycle, layers, 17 if hidden else 18, gain, rate=16000)


def pain():
    return recipe(0.7, [tone(190, "saw", end=120, gain=0.6, e=env(0.01, 0.2, 0.5, 0.3), lp=1100),
                        tone(285, "saw", end=170, gain=0.25, e=env(0.01, 0.2, 0.4, 0.3), lp=1500),
                        noise("pink", 0.4, e=env(0.005, 0.15, 0.3, 0.3), lp=2500, hp=300)], 19)


def insects():
    rnd = random.Random(20)
    layers = [noise("white", 0.15, e=env(0.3, 0.5, 0.6, 0.8), hp=3500, lp=7000)]
    for _ in range(40):
        t = rnd.uniform(0, 2.3)
        layers.append(tone(rnd.uniform(3500, 6500), "square", start=t, dur=rnd.uniform(0.01, 0.03),
                           gain=rnd.uniform(0.1, 0.25), e=env(0.001, 0.01, 0.0), lp=8000))
        layers.append(noise("white", rnd.uniform(0.2, 0.4), start=t + 0.01, dur=0.015, e=env(0.001, 0.01, 0.0),
                            hp=5000))
    return recipe(2.5, layers, 20)


def quest_pickup():
    return recipe(0.9, [tone(880, "sine", gain=0.5, dur=0.6, e=env(0.005, 0.3, 0.2, 0.3)),
                        tone(1320, "sine", gain=0.4, start=0.12, dur=0.7, e=env(0.005, 0.3, 0.2, 0.4)),
                        tone(1760, "triangle", gain=0.1, start=0.12, dur=0.4, e=env(0.005, 0.2, 0.0))], 21)


def quest_complete():
    notes = [(523.25, 0.0), (659.25, 0.16), (783.99, 0.32), (1046.5, 0.48)]
    layers = [tone(f, "triangle", gain=0.45, start=t, dur=0.9 - t * 0.5, e=env(0.005, 0.3, 0.3, 0.3))
              for f, t in notes]
    layers.append(tone(261.63, gain=0.3, start=0.48, dur=0.8, e=env(0.02, 0.3, 0.4, 0.4)))
    return recipe(1.4, layers, 22)


def item_installed():
    return recipe(0.7, [noise("brown", 0.8, dur=0.25, e=env(0.002, 0.08, 0.2, 0.1), lp=700),
                        tone(610, "square", gain=0.15, dur=0.2, e=env(0.001, 0.08, 0.1, 0.05), lp=1800),
                        tone(1240, gain=0.3, start=0.06, dur=0.6, e=env(0.002, 0.25, 0.2, 0.3)),
                        noise("white", 0.4, dur=0.03, e=env(0.001, 0.02, 0.0), hp=2000)], 23)


def generator_start():
    # Pull cord, a few coughs, then the engine catching and settling into its run.
    layers = [noise("pink", 0.6, dur=0.35, e=env(0.02, 0.2, 0.3, 0.1), lp=3000, hp=600)]
    for k, t in enumerate((0.6, 0.85, 1.05)):
        layers.append(noise("brown", 0.7, start=t, dur=0.15, e=env(0.005, 0.08, 0.1, 0.05), lp=500))
        layers.append(tone(40 + 5 * k, "saw", start=t, dur=0.15, gain=0.4, e=env(0.005, 0.08, 0.1, 0.05), lp=400))
    layers.append(tone(30, "saw", end=48, start=1.3, gain=0.6, e=env(0.3, 0.5, 0.8, 0.6), lp=450, sweep="linear"))
    layers.append(tone(60, "square", end=96, start=1.3, gain=0.2, e=env(0.3, 0.5, 0.7, 0.6), lp=700))
    layers.append(noise("brown", 0.5, start=1.3, e=env(0.3, 0.5, 0.7, 0.6), lp=900))
    return recipe(4.0, layers, 24, rate=11025)


def thunder():
    layers = [noise("white", 0.7, dur=0.15, e=env(0.002, 0.08, 0.2, 0.05), hp=800),
              noise("brown", 1.0, start=0.05, e=env(0.05, 1.2, 0.4, 2.5), lp=300)]
    for k, t in enumerate((0.4, 1.1, 1.9)):
        layers.append(noise("brown", 0.7 - 0.15 * k, start=t, dur=1.4, e=env(0.1, 0.4, 0.4, 0.8), lp=200))
    layers.append(tone(38, gain=0.3, start=0.1, dur=3.0, e=env(0.1, 1.0, 0.4, 1.5)))
    return recipe(4.0, layers, 25, rate=11025)


def distant_growl():
    return recipe(2.6, [tone(72, "saw", end=54, gain=0.6, e=env(0.5, 0.8, 0.6, 1.0), lp=380),
                        tone(108, "saw", end=82, gain=0.2, e=env(0.6, 0.8, 0.5, 1.0), lp=500),
                        noise("brown", 0.6, e=env(0.5, 0.8, 0.5, 1.0), lp=260)], 26, rate=16000)


# ---------------------------------------------------------------- music

def ambient():
    # 12 s of drone: every steady tone makes whole cycles in 12 s, so the loop seam is silent.
    L = 12.0
    layers = [tone(55, "sine", gain=0.5), tone(82.5, "sine", gain=0.1),
              noise("brown", 0.35, e=env(0.05, 0.0, 1.0, 0.05), lp=260)]
    # slow swells of a minor second that come and go
    for f, t in [(110, 0.5), (116.5, 3.5), (164.75, 6.5), (155.5, 8.5)]:
        layers.append(tone(f, "triangle", gain=0.18, start=t, dur=3.2, e=env(1.2, 0.6, 0.6, 1.2), lp=700))
    layers.append(tone(1480, "sine", end=1400, gain=0.04, start=5.0, dur=2.5, e=env(0.8, 0.5, 0.5, 1.0)))
    return recipe(L, layers, 27, 0.5, rate=8000)


def chase():
    # 8 s at 120 beats a minute: pulsing bass, a hit on each bar, two dissonant strings rising.
    L = 8.0
    layers = []
    for k in range(32):
        t = k * 0.25
        layers.append(tone(55 if (k // 8) % 2 == 0 else 58.27, "square", start=t, dur=0.2, gain=0.35,
                           e=env(0.005, 0.08, 0.4, 0.06), lp=420))
    for k in range(4):
        t = k * 2.0
        layers.append(noise("brown", 0.9, start=t, dur=0.35, e=env(0.002, 0.1, 0.2, 0.15), lp=300))
        layers.append(noise("white", 0.25, start=t + 1.0, dur=0.12, e=env(0.001, 0.05, 0.1, 0.05), hp=3000))
    layers.append(tone(220, "saw", end=233.08, gain=0.16, start=0.0, dur=4.0, e=env(1.0, 1.0, 0.7, 1.0),
                       lp=1400, sweep="linear"))
    layers.append(tone(233.08, "saw", end=246.94, gain=0.16, start=4.0, dur=4.0, e=env(1.0, 1.0, 0.7, 1.0),
                       lp=1500, sweep="linear"))
    for k in range(16):
        layers.append(tone(880 if k % 2 == 0 else 932.33, "triangle", start=k * 0.5 + 0.25, dur=0.12, gain=0.06,
                           e=env(0.005, 0.06, 0.2, 0.04)))
    return recipe(L, layers, 28, 0.7, rate=11025)


def aggro():
    return recipe(1.8, [tone(110, "saw", gain=0.5, e=env(0.005, 0.3, 0.5, 1.2), lp=1600),
                        tone(116.54, "saw", gain=0.5, e=env(0.005, 0.3, 0.5, 1.2), lp=1600),
                        tone(1200, "saw", end=2600, gain=0.2, dur=1.0, e=env(0.01, 0.3, 0.4, 0.5), lp=5000),
                        noise("brown", 0.9, dur=0.5, e=env(0.002, 0.2, 0.2, 0.2), lp=300),
                        noise("white", 0.3, e=env(0.005, 0.3, 0.2, 1.0), hp=2500)], 29, 0.9)


# ---------------------------------------------------------------- the monster

def monster_breath():
    return recipe(2.4, [noise("pink", 0.8, dur=1.0, e=env(0.35, 0.3, 0.4, 0.3), lp=900, hp=120),
                        tone(62, "saw", gain=0.15, dur=1.0, e=env(0.35, 0.3, 0.4, 0.3), lp=300),
                        noise("brown", 0.9, start=1.2, dur=1.1, e=env(0.2, 0.4, 0.3, 0.4), lp=600)], 41, 0.6,
                  rate=11025)


def monster_growl():
    return recipe(1.6, [tone(85, "saw", end=58, gain=0.6, e=env(0.1, 0.5, 0.6, 0.5), lp=500, sweep="linear"),
                        tone(127, "square", end=90, gain=0.15, e=env(0.1, 0.5, 0.5, 0.5), lp=700),
                        noise("brown", 0.6, e=env(0.1, 0.4, 0.5, 0.5), lp=400)], 42, rate=11025)


def monster_laugh():
    # Six falling "ha"s, slowing and dropping in pitch, with breath in each.
    layers = []
    t = 0.0
    for k in range(6):
        f = 240 - 14 * k
        d = 0.16 + 0.015 * k
        layers.append(tone(f, "saw", end=f * 0.82, start=t, dur=d, gain=0.5, e=env(0.015, 0.06, 0.4, 0.06),
                           lp=1400))
        layers.append(tone(f * 2.01, "triangle", end=f * 1.6, start=t, dur=d, gain=0.15, e=env(0.015, 0.05, 0.3, 0.05)))
        layers.append(noise("pink", 0.3, start=t, dur=d, e=env(0.01, 0.06, 0.3, 0.05), lp=3000, hp=600))
        t += d + 0.07 + 0.02 * k
    return recipe(t + 0.3, layers, 43, 0.75)


def monster_chainsaw():
    # Idle putter revving up to a scream and back down; the rev is a rising sawtooth under noise.
    layers = [tone(28, "square", end=60, gain=0.35, dur=0.8, e=env(0.02, 0.2, 0.8, 0.1), lp=500)]
    layers.append(tone(60, "saw", end=140, start=0.7, dur=1.2, gain=0.5, e=env(0.05, 0.2, 0.9, 0.1), lp=2200,
                       sweep="exponential"))
    layers.append(tone(140, "saw", end=90, start=1.85, dur=0.9, gain=0.45, e=env(0.02, 0.2, 0.8, 0.4), lp=2000))
    layers.append(tone(121, "square", end=280, start=0.7, dur=1.2, gain=0.15, e=env(0.05, 0.2, 0.8, 0.1), lp=3000))
    layers.append(noise("white", 0.35, start=0.6, dur=2.1, e=env(0.1, 0.3, 0.7, 0.5), lp=3500, hp=400))
    return recipe(2.8, layers, 44, 0.85, rate=16000)


def monster_hit():
    return recipe(0.6, [noise("white", 0.8, dur=0.2, e=env(0.003, 0.08, 0.2, 0.08), lp=4000, hp=700),
                        tone(95, end=38, gain=0.9, dur=0.4, e=env(0.003, 0.2, 0.0), sweep="exponential"),
                        noise("brown", 0.7, start=0.02, dur=0.3, e=env(0.003, 0.1, 0.2, 0.1), lp=500)], 45, 0.9)


# ---------------------------------------------------------------- hazards and scares

def trap_snap():
    return recipe(0.5, [noise("white", 0.8, dur=0.2, e=env(0.001, 0.05, 0.1, 0.1), hp=900),
                        tone(1900, "square", end=650, gain=0.35, dur=0.3, e=env(0.001, 0.05, 0.2, 0.15),
                             sweep="exponential"),
                        tone(3100, "triangle", gain=0.15, start=0.01, dur=0.45, e=env(0.001, 0.1, 0.2, 0.3)),
                        noise("brown", 0.5, dur=0.15, e=env(0.001, 0.05, 0.1, 0.05), lp=600)], 46, 0.9)


def scream():
    return recipe(1.3, [tone(900, "square", end=1350, gain=0.35, e=env(0.01, 0.4, 0.6, 0.5), lp=5000),
                        tone(1210, "saw", end=1700, gain=0.25, e=env(0.02, 0.4, 0.5, 0.5), lp=6000),
                        noise("white", 0.45, e=env(0.01, 0.3, 0.5, 0.6), hp=1500)], 47, 1.0)


def whisper():
    # Breathy syllables just on the edge of words, from somewhere close.
    rnd = random.Random(48)
    layers = []
    t = 0.05
    for _ in range(5):
        d = rnd.uniform(0.12, 0.3)
        layers.append(noise("white", rnd.uniform(0.5, 0.9), start=t, dur=d, e=env(d * 0.3, d * 0.3, 0.5, d * 0.3),
                            hp=rnd.choice((1600, 2200, 3000)), lp=rnd.choice((4000, 5500))))
        t += d + rnd.uniform(0.03, 0.12)
    return recipe(t + 0.2, layers, 48, 0.6)


def girl_scream():
    return recipe(1.8, [tone(1100, "sine", end=1650, gain=0.5, e=env(0.02, 0.5, 0.7, 0.6), sweep="exponential"),
                        tone(1650, "saw", end=2300, gain=0.2, e=env(0.03, 0.5, 0.5, 0.6), lp=6000),
                        tone(830, "square", end=1000, gain=0.15, e=env(0.02, 0.4, 0.5, 0.5), lp=3000),
                        noise("white", 0.5, e=env(0.01, 0.4, 0.5, 0.7), hp=2000)], 49, 1.0)


def granny():
    # An old woman humming a lullaby, a little flat and breathy; plays on a loop while near.
    notes = [(329.6, 0.6), (293.7, 0.6), (261.6, 1.2), (293.7, 0.6), (329.6, 0.6), (329.6, 0.6), (329.6, 1.2),
             (293.7, 0.6), (293.7, 0.6), (293.7, 1.2), (329.6, 0.6), (392.0, 0.6), (392.0, 1.2)]
    layers = []
    t = 0.2
    for f, d in notes:
        f *= 0.985  # flat
        layers.append(tone(f, "triangle", end=f * 0.995, start=t, dur=d * 0.95, gain=0.5,
                           e=env(0.08, 0.1, 0.8, 0.15), lp=900))
        layers.append(noise("pink", 0.1, start=t, dur=d * 0.95, e=env(0.05, 0.1, 0.6, 0.15), lp=2500, hp=400))
        t += d
    return recipe(t + 0.4, layers, 50, 0.5, rate=11025)


SOUNDS = {
    "DoorOpen": door_open, "DoorClose": door_close, "DoorCreak": door_creak, "DoorLocked": door_locked,
    "Creak": creak, "TrapSnap": trap_snap, "Scream": scream, "Step": lambda: step("Wood", 1),
    "HeartbeatFirst": lambda: heartbeat(True), "HeartbeatSecond": lambda: heartbeat(False),
    "Insects": insects, "Thunder": thunder, "DistantGrowl": distant_growl, "GeneratorStart": generator_start,
    "Granny": granny,
    "cues/QuestPickup": quest_pickup, "cues/QuestComplete": quest_complete, "cues/ItemInstalled": item_installed,
    "cues/CupboardHide": cupboard_hide, "cues/BedHide": bed_hide,
    "music/Ambient": ambient, "music/Chase": chase, "music/Aggro": aggro,
    "player/Breath": lambda: breath(False), "player/BreathHidden": lambda: breath(True), "player/Pain": pain,
    "monster/Breath": monster_breath, "monster/Growl": monster_growl, "monster/Laugh": monster_laugh,
    "monster/Chainsaw": monster_chainsaw, "monster/Hit": monster_hit,
    "screamer/Whisper": whisper, "screamer/GirlScream": girl_scream,
}
for _surface in ("Wood", "Tile", "Carpet", "Stone"):
    for _v in (1, 2, 3):
        SOUNDS[f"steps/{_surface}{_v}"] = (lambda s, v: lambda: step(s, v))(_surface, _v)


def main(argv):
    out = Outputs("make_sounds.py", argv)
    for name, make in SOUNDS.items():
        text = json.dumps(make(), indent=None) + "\n"
        text = text.replace(', "layers": [', ',\n "layers": [\n  ').replace('}, {"source"', '},\n  {"source"')
        out.text(os.path.join(OUT, name + ".json"), text)
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
