#!/usr/bin/env python3
"""Draws the item and level-slot icons into content/sprites/**.png, and points the sprite
descriptions the content names (sprites/items/Key.json, ...) at them; and the game's own icon,
for the web page's manifest, into web/icons/icon-192.png and icon-512.png.

Shapes are signed distances in a square from -1 to 1 (y up), filled with a colour each and
smoothed over about one pixel.

    tools/make_icons.py          write the files
    tools/make_icons.py --check  exit 1 when a committed file differs from what this draws
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generated import Outputs  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
WEB_ICONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web", "icons")
SIZE = 128


# ---------------------------------------------------------------- distance shapes

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, w):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - w


def box(cx, cy, hx, hy, round_=0.0, angle=0.0):
    c, s = math.cos(angle), math.sin(angle)

    def d(x, y):
        x, y = x - cx, y - cy
        x, y = x * c + y * s, -x * s + y * c
        dx, dy = abs(x) - hx + round_, abs(y) - hy + round_
        return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0) - round_
    return d


def polygon(points):
    def d(x, y):
        best, inside = 1e9, False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(x - ax - ex * t, y - ay - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def cut(shape, *holes):
    return lambda x, y: max(shape(x, y), *(-h(x, y) for h in holes))


def gear_shape(teeth, r_in, r_out, hole):
    def d(x, y):
        a = math.atan2(y, x)
        r = math.hypot(x, y)
        k = (a / (2 * math.pi) * teeth) % 1.0
        tooth = r_out if 0.25 < k < 0.75 else r_in
        return max(r - tooth, -(r - hole))
    return d


# ---------------------------------------------------------------- drawing

def draw(layers, outline=(0.05, 0.04, 0.03), width=SIZE, height=SIZE, alpha=1.0):
    """layers: [(shape, (r, g, b))], later on top; a dark outline under all of them (none when
    `outline` is None). y runs from -1 to 1, x as far as the picture's aspect takes it."""
    out = bytearray(width * height * 4)
    px = 2.0 / height
    for j in range(height):
        for i in range(width):
            x = ((i + 0.5) / width * 2 - 1) * width / height
            y = 1 - (j + 0.5) / height * 2
            r = g = b = a = 0.0
            dist = [shape(x, y) for shape, _ in layers]
            if outline is not None:
                cover = max(0.0, min(1.0, 0.5 - (min(dist) - 0.05) / px))
                if cover > 0:
                    r, g, b = outline
                    a = cover
            for d, (_, colour) in zip(dist, layers):
                c = max(0.0, min(1.0, 0.5 - d / px))
                if c > 0:
                    r = r + (colour[0] - r) * c
                    g = g + (colour[1] - g) * c
                    b = b + (colour[2] - b) * c
                    a = max(a, c)
            k = (j * width + i) * 4
            out[k:k + 4] = bytes(int(max(0.0, min(1.0, v)) * 255 + 0.5) for v in (r, g, b, a * alpha))
    return bytes(out)


def key():
    brass, dark = (0.86, 0.68, 0.30), (0.55, 0.40, 0.16)
    bow = cut(circle(-0.5, 0.0, 0.36), circle(-0.5, 0.0, 0.16))
    shaft = box(0.25, 0.0, 0.5, 0.09)
    bits = union(box(0.55, -0.17, 0.06, 0.14), box(0.72, -0.2, 0.06, 0.18))
    return draw([(union(bow, shaft, bits), brass), (box(0.25, 0.03, 0.46, 0.025), dark)])


def fuse():
    glass, wire, cap = (0.70, 0.80, 0.82), (0.95, 0.55, 0.20), (0.72, 0.72, 0.74)
    angle = 0.6
    body = box(0, 0, 0.45, 0.22, 0.08, angle)
    caps = union(box(-0.55 * math.cos(angle), -0.55 * math.sin(angle), 0.2, 0.27, 0.05, angle),
                 box(0.55 * math.cos(angle), 0.55 * math.sin(angle), 0.2, 0.27, 0.05, angle))
    filament = box(0, 0, 0.45, 0.03, 0, angle)
    return draw([(body, glass), (filament, wire), (caps, cap)])


def gear():
    steel, dark = (0.70, 0.72, 0.76), (0.40, 0.42, 0.46)
    return draw([(gear_shape(10, 0.62, 0.82, 0.22), steel), (ring(0, 0, 0.42, 0.04), dark)])


def house():
    wall, roof, window = (0.80, 0.76, 0.68), (0.45, 0.20, 0.18), (1.0, 0.82, 0.35)
    body = box(0, -0.35, 0.6, 0.45)
    top = polygon([(-0.8, 0.05), (0.8, 0.05), (0, 0.75)])
    chimney = box(0.45, 0.5, 0.08, 0.2)
    door = box(-0.2, -0.55, 0.14, 0.25)
    lit = box(0.28, -0.25, 0.14, 0.12)
    return draw([(union(body, chimney), wall), (top, roof), (door, (0.25, 0.16, 0.10)), (lit, window)])


def basement():
    stone, dark, light = (0.62, 0.60, 0.56), (0.10, 0.09, 0.10), (0.95, 0.75, 0.35)
    steps = [box(-0.55 + 0.22 * k, 0.45 - 0.22 * k, 0.12, 0.12 + 0.11 * k) for k in range(5)]
    arch = union(box(0.45, -0.35, 0.3, 0.45), circle(0.45, 0.1, 0.3))
    return draw([(box(0, 0, 0.9, 0.9, 0.12), dark), (union(*steps), stone), (arch, (0.20, 0.16, 0.14)),
                 (circle(0.45, -0.1, 0.07), light)])


def extra():
    bone, dark = (0.88, 0.86, 0.80), (0.08, 0.06, 0.06)
    skull = union(circle(0, 0.15, 0.58), box(0, -0.45, 0.32, 0.25, 0.1))
    eyes = union(circle(-0.22, 0.1, 0.16), circle(0.22, 0.1, 0.16))
    nose = polygon([(0, -0.08), (-0.08, -0.22), (0.08, -0.22)])
    teeth = union(*[box(-0.18 + 0.12 * k, -0.55, 0.03, 0.1) for k in range(4)])
    return draw([(skull, bone), (union(eyes, nose, teeth), dark)])


def lock():
    metal, body, hole = (0.72, 0.72, 0.74), (0.78, 0.62, 0.28), (0.10, 0.08, 0.06)
    shackle = cut(ring(0, 0.25, 0.36, 0.09), box(0, -0.2, 0.6, 0.3))
    case = box(0, -0.35, 0.55, 0.42, 0.1)
    slot = union(circle(0, -0.25, 0.1), box(0, -0.45, 0.04, 0.15))
    return draw([(shackle, metal), (case, body), (slot, hole)])


def loading():
    # a ring with a gap, so it reads as turning
    def gapped(x, y):
        a = math.atan2(y, x)
        d = ring(0, 0, 0.75, 0.1)(x, y)
        return d if a > -1.0 or a < -2.2 else max(d, 0.2)
    return draw([(gapped, (0.92, 0.88, 0.80))])


# ---------------------------------------------------------------- action button icons (white: tinted by the button)

def hide():
    # A closed eye with its lashes: keep still, keep quiet.
    lid = cut(circle(0, 0.55, 0.95), circle(0, 0.75, 0.95))
    lid = cut(lid, box(0, 0.9, 1.0, 0.45))
    lashes = union(*[box(0.62 * math.sin(a), -0.28 - 0.2 * math.cos(a), 0.035, 0.14, 0.02, a)
                     for a in (-0.9, -0.45, 0.0, 0.45, 0.9)])
    return draw([(union(lid, lashes), (1.0, 1.0, 1.0))], outline=None)


def leave():
    # An open door and an arrow out of it.
    frame = cut(box(-0.35, 0, 0.45, 0.8), box(-0.35, -0.05, 0.33, 0.75))
    leaf = polygon([(-0.68, -0.8), (-0.38, -0.62), (-0.38, 0.62), (-0.68, 0.8)])
    shaft = box(0.3, 0, 0.32, 0.1)
    head = polygon([(0.55, 0.32), (0.92, 0.0), (0.55, -0.32)])
    return draw([(union(frame, leaf, shaft, head), (1.0, 1.0, 1.0))], outline=None)


# ---------------------------------------------------------------- the girl who screams

def girl():
    # Pale nightgown, long black hair hanging over the face, thin arms; 64 x 128.
    gown, skin, hair = (0.92, 0.90, 0.86), (0.80, 0.78, 0.74), (0.05, 0.04, 0.05)
    body = polygon([(-0.16, 0.45), (0.16, 0.45), (0.3, -0.98), (-0.3, -0.98)])
    arms = union(box(-0.21, 0.12, 0.035, 0.36, 0.03, -0.08), box(0.21, 0.12, 0.035, 0.36, 0.03, 0.08))
    hands = union(circle(-0.24, -0.25, 0.045), circle(0.24, -0.25, 0.045))
    head = circle(0, 0.64, 0.15)
    hair_mass = union(polygon([(-0.17, 0.7), (0.17, 0.7), (0.2, 0.2), (-0.2, 0.2)]), circle(0, 0.68, 0.17))
    feet = union(box(-0.08, -0.97, 0.05, 0.03), box(0.08, -0.97, 0.05, 0.03))
    return draw([(union(arms, hands, feet), skin), (body, gown), (head, skin), (hair_mass, hair)],
                outline=None, width=64, height=128)


def girl_back():
    # The dark shape behind her: hair and shadow, soft at the edges; 64 x 128.
    shape = union(circle(0, 0.62, 0.2), polygon([(-0.22, 0.6), (0.22, 0.6), (0.36, -1.0), (-0.36, -1.0)]))
    return draw([(shape, (1.0, 1.0, 1.0))], outline=None, width=64, height=128)


def ellipse(cx, cy, rx, ry):
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * min(rx, ry)


def face():
    # The face that jumps at you: long and white, hollow eyes that run, a mouth stretched open.
    skin, dark, red = (0.90, 0.89, 0.86), (0.02, 0.01, 0.02), (0.30, 0.02, 0.04)
    head = ellipse(0, 0.0, 0.62, 0.92)
    eyes = union(ellipse(-0.25, 0.22, 0.15, 0.22), ellipse(0.25, 0.22, 0.15, 0.22))
    tears = union(box(-0.27, -0.05, 0.025, 0.2, 0.02), box(0.24, -0.02, 0.02, 0.16, 0.02))
    mouth = ellipse(0, -0.5, 0.17, 0.3)
    throat = ellipse(0, -0.55, 0.08, 0.16)
    hair = cut(union(ellipse(0, 0.1, 0.78, 0.95), box(0, -0.4, 0.78, 0.6)), ellipse(0, -0.02, 0.5, 0.88))
    return draw([(head, skin), (union(eyes, tears), dark), (mouth, dark), (throat, red),
                 (hair, (0.03, 0.02, 0.03))], outline=None)


def app_icon(size):
    # The house at night with one window lit, on a square of sky a launcher may round or cut:
    # everything that matters stays inside the middle 80%.
    sky, wall, roof, window = (0.04, 0.05, 0.09), (0.30, 0.28, 0.26), (0.16, 0.08, 0.08), (1.0, 0.80, 0.32)
    body = box(0, -0.3, 0.42, 0.32)
    top = polygon([(-0.56, 0.02), (0.56, 0.02), (0, 0.5)])
    chimney = box(0.32, 0.3, 0.06, 0.14)
    door = box(-0.14, -0.44, 0.1, 0.18)
    lit = box(0.2, -0.22, 0.1, 0.09)
    moon = cut(circle(-0.5, 0.6, 0.14), circle(-0.44, 0.64, 0.12))
    return draw([(box(0, 0, 1.0, 1.0), sky), (moon, (0.85, 0.85, 0.80)), (union(body, chimney), wall),
                 (top, roof), (door, (0.08, 0.05, 0.04)), (lit, window)], outline=None, width=size, height=size)


ICONS = {
    "sprites/items/Key": key, "sprites/items/Fuse": fuse, "sprites/items/Gear": gear,
    "sprites/levels/visit": house, "sprites/levels/basement": basement, "sprites/levels/extra": extra,
    "sprites/levels/lock": lock, "sprites/levels/loading": loading,
    "sprites/icons/hide": hide, "sprites/icons/leave": leave,
    "sprites/scare/Girl": girl, "sprites/scare/GirlBack": girl_back, "sprites/scare/Face": face,
}


def description(name):
    return json.dumps({"image": name + ".png"}) + "\n"


def main(argv):
    out = Outputs("make_icons.py", argv)
    for name, make in ICONS.items():
        pixels = make()
        side = SIZE if len(pixels) == SIZE * SIZE * 4 else None
        width, height = (side, side) if side else (64, 128)
        out.png(os.path.join(ROOT, name + ".png"), width, height, pixels)
        out.text(os.path.join(ROOT, name + ".json"), description(name))
    for size in (192, 512):
        out.png(os.path.join(WEB_ICONS, f"icon-{size}.png"), size, size, app_icon(size))
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
