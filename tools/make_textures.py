#!/usr/bin/env python3
"""Draws the house's tiling textures into content/textures/*.png.

Every picture wraps at its edges (noise lattices, stripes and cells repeat with the image), so a
surface can repeat it as often as it likes. Same script, same pixels: the random sources are
seeded per texture.

    tools/make_textures.py          write the files
    tools/make_textures.py --check  exit 1 when a committed file differs from what this draws
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generated import Outputs  # noqa: E402

SIZE = 128
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "textures")


# ---------------------------------------------------------------- noise that wraps at SIZE

def lattice(cells, seed):
    rnd = random.Random(seed)
    return [[rnd.random() for _ in range(cells)] for _ in range(cells)]


def smooth(t):
    return t * t * (3 - 2 * t)


def value_noise(cells_x, cells_y, seed):
    """SIZE*SIZE floats in [0, 1]; the lattice has cells_x by cells_y cells over the image."""
    grid = lattice(max(cells_x, cells_y), seed)
    out = [0.0] * (SIZE * SIZE)
    for y in range(SIZE):
        fy = y * cells_y / SIZE
        iy = int(fy)
        ty = smooth(fy - iy)
        y0, y1 = iy % cells_y, (iy + 1) % cells_y
        for x in range(SIZE):
            fx = x * cells_x / SIZE
            ix = int(fx)
            tx = smooth(fx - ix)
            x0, x1 = ix % cells_x, (ix + 1) % cells_x
            a = grid[y0][x0] + (grid[y0][x1] - grid[y0][x0]) * tx
            b = grid[y1][x0] + (grid[y1][x1] - grid[y1][x0]) * tx
            out[y * SIZE + x] = a + (b - a) * ty
    return out


def fbm(seed, base=4, octaves=4, stretch=(1, 1)):
    total = [0.0] * (SIZE * SIZE)
    amp, norm = 1.0, 0.0
    for o in range(octaves):
        cells = base << o
        n = value_noise(max(1, cells * stretch[0]), max(1, cells * stretch[1]), seed * 131 + o)
        for i in range(len(total)):
            total[i] += n[i] * amp
        norm += amp
        amp *= 0.5
    return [v / norm for v in total]


def grain(seed, amount):
    rnd = random.Random(seed)
    return [(rnd.random() - 0.5) * amount for _ in range(SIZE * SIZE)]


def voronoi(points, seed):
    """Distance to the nearest and second nearest of `points` wrapped seeds, and the nearest's id."""
    rnd = random.Random(seed)
    pts = [(rnd.random() * SIZE, rnd.random() * SIZE) for _ in range(points)]
    near, second, ident = [0.0] * (SIZE * SIZE), [0.0] * (SIZE * SIZE), [0] * (SIZE * SIZE)
    for y in range(SIZE):
        for x in range(SIZE):
            d1 = d2 = 1e9
            best = 0
            for k, (px, py) in enumerate(pts):
                dx = abs(x - px)
                dy = abs(y - py)
                dx = min(dx, SIZE - dx)
                dy = min(dy, SIZE - dy)
                d = math.sqrt(dx * dx + dy * dy)
                if d < d1:
                    d2, d1, best = d1, d, k
                elif d < d2:
                    d2 = d
            i = y * SIZE + x
            near[i], second[i], ident[i] = d1, d2, best
    return near, second, ident


def mix(a, b, t):
    return tuple(a[k] + (b[k] - a[k]) * t for k in range(3))


def scale(c, s):
    return tuple(v * s for v in c)


def to_bytes(pixels):
    out = bytearray()
    for p in pixels:
        a = p[3] if len(p) > 3 else 1.0
        out += bytes(max(0, min(255, int(v * 255 + 0.5))) for v in (p[0], p[1], p[2], a))
    return out


# ---------------------------------------------------------------- the textures

def plaster(seed=1, base=(0.80, 0.76, 0.68), stain=(0.55, 0.48, 0.36)):
    low = fbm(seed, 2, 4)
    spots = fbm(seed + 7, 3, 3)
    g = grain(seed, 0.06)
    out = []
    for i in range(SIZE * SIZE):
        c = scale(base, 0.86 + 0.22 * low[i] + g[i])
        s = max(0.0, spots[i] - 0.62) * 2.2
        out.append(mix(c, stain, min(s, 0.6)))
    return out


def ceiling():
    return plaster(11, (0.74, 0.72, 0.68), (0.50, 0.44, 0.34))


def wallpaper():
    # Faded sage stripes with a small motif between them; old paste stains over all.
    age = fbm(21, 2, 4)
    g = grain(22, 0.05)
    band, line, motif = (0.50, 0.56, 0.44), (0.70, 0.68, 0.52), (0.36, 0.42, 0.32)
    out = []
    for y in range(SIZE):
        for x in range(SIZE):
            u = x % 32
            c = band
            if u in (0, 1, 30, 31) or u in (14, 17):
                c = line
            elif 4 <= u <= 27:
                # a diamond motif every 32 pixels down, centred in the band
                dx, dy = abs(u - 15.5), abs((y % 32) - 15.5)
                if dx / 7 + dy / 11 < 1 and dx / 7 + dy / 11 > 0.55:
                    c = motif
            i = y * SIZE + x
            c = scale(c, 0.82 + 0.26 * age[i] + g[i])
            out.append(mix(c, (0.52, 0.44, 0.30), max(0.0, age[i] - 0.6) * 1.2))
    return out


def wallpaper_dark():
    # Deep wine paper with a gilt lattice that has mostly worn away.
    age = fbm(31, 2, 4)
    wear = fbm(32, 4, 3)
    g = grain(33, 0.05)
    paper, gilt = (0.36, 0.10, 0.12), (0.62, 0.46, 0.26)
    out = []
    for y in range(SIZE):
        for x in range(SIZE):
            a = (x + y) % 32
            b = (x - y) % 32
            on_line = a < 2 or b < 2
            cx, cy = (x % 32) - 16, (y % 32) - 16
            dot = cx * cx + cy * cy < 9
            i = y * SIZE + x
            c = paper
            if (on_line or dot) and wear[i] > 0.35:
                c = mix(paper, gilt, 0.75)
            c = scale(c, 0.80 + 0.30 * age[i] + g[i])
            out.append(c)
    return out


def floorboards():
    # Eight long boards across, each of its own tone with one staggered end joint; the grain
    # runs along x.
    grain_low = fbm(41, 1, 4, (2, 16))
    grain_fine = fbm(42, 2, 3, (1, 24))
    g = grain(43, 0.04)
    rnd = random.Random(44)
    tones = [0.75 + 0.35 * rnd.random() for _ in range(16)]
    joints = [rnd.randrange(SIZE) for _ in range(8)]
    wood = (0.50, 0.34, 0.21)
    out = []
    for y in range(SIZE):
        board = y // 16
        v = y % 16
        for x in range(SIZE):
            i = y * SIZE + x
            along = (x - joints[board]) % SIZE
            tone = tones[board * 2 + (1 if along >= SIZE // 2 else 0)]
            stripes = 0.5 + 0.5 * math.sin((grain_low[i] * 9 + v * 0.3) * math.pi)
            c = scale(wood, tone * (0.80 + 0.18 * stripes + 0.12 * grain_fine[i] + g[i]))
            if v == 15 or along == 0:
                c = scale(c, 0.4)
            elif v == 0 or along == 1:
                c = scale(c, 0.85)
            out.append(c)
    return out


def tiles():
    # Cream and slate chequer of 4x4 tiles, grey grout, a little crazing and dirt.
    dirt = fbm(51, 2, 4)
    craze = voronoi(40, 52)
    g = grain(53, 0.04)
    rnd = random.Random(54)
    vary = [0.9 + 0.2 * rnd.random() for _ in range(16)]
    cream, slate, grout = (0.80, 0.78, 0.70), (0.30, 0.34, 0.36), (0.42, 0.40, 0.36)
    out = []
    for y in range(SIZE):
        for x in range(SIZE):
            tx, ty = x // 32, y // 32
            i = y * SIZE + x
            if x % 32 < 2 or y % 32 < 2:
                c = scale(grout, 0.8 + 0.3 * dirt[i])
            else:
                c = cream if (tx + ty) % 2 == 0 else slate
                c = scale(c, vary[ty * 4 + tx] * (0.92 + 0.1 * dirt[i] + g[i]))
                if craze[1][i] - craze[0][i] < 0.8:
                    c = scale(c, 0.9)
            out.append(mix(c, (0.30, 0.26, 0.18), max(0.0, dirt[i] - 0.55)))
    return out


def carpet():
    # Worn wine carpet with a medallion repeat and a thin border line per repeat.
    fibre = grain(61, 0.12)
    wear = fbm(62, 2, 4)
    base, pattern, dark = (0.42, 0.12, 0.12), (0.64, 0.46, 0.24), (0.20, 0.06, 0.08)
    out = []
    for y in range(SIZE):
        for x in range(SIZE):
            i = y * SIZE + x
            cx, cy = (x % 64) - 32, (y % 64) - 32
            r = math.sqrt(cx * cx + cy * cy)
            d = abs(cx) + abs(cy)
            c = base
            if 18 < d < 22 or 8 < r < 10:
                c = pattern
            elif d < 6:
                c = dark
            if x % 64 in (1, 2) or y % 64 in (1, 2):
                c = dark
            c = scale(c, 0.85 + fibre[i] + 0.2 * wear[i])
            out.append(mix(c, (0.45, 0.36, 0.30), max(0.0, wear[i] - 0.62) * 1.5))
    return out


def fabric():
    # Plain weave in a neutral tone; materials tint it (bed covers, sofa, curtains).
    slub = fbm(71, 4, 3, (1, 4))
    g = grain(72, 0.05)
    out = []
    for y in range(SIZE):
        for x in range(SIZE):
            i = y * SIZE + x
            warp = (x // 2 + y // 2) % 2
            thread = 0.85 + 0.12 * warp + 0.1 * math.sin(x * math.pi) * 0.0
            c = scale((0.78, 0.76, 0.72), thread * (0.9 + 0.15 * slub[i] + g[i]))
            out.append(c)
    return out


def rust():
    # Old iron: grey-brown plate, rust running down in streaks, a few deep pits.
    blotch = fbm(81, 2, 4)
    streak = fbm(84, 1, 4, (8, 1))
    pits = fbm(82, 8, 3)
    g = grain(83, 0.07)
    metal, orange, deep = (0.36, 0.34, 0.32), (0.50, 0.29, 0.16), (0.24, 0.13, 0.08)
    out = []
    for i in range(SIZE * SIZE):
        t = min(1.0, max(0.0, (0.55 * blotch[i] + 0.45 * streak[i] - 0.35) * 2.0))
        c = mix(metal, orange, t * 0.85)
        if pits[i] > 0.64:
            c = mix(c, deep, min(1.0, (pits[i] - 0.64) * 4))
        out.append(scale(c, 0.9 + g[i]))
    return out


def wood():
    # Furniture wood: long rings running up the picture with a slow wobble (doors, carcasses
    # and plank walls show their grain upright).
    flat = wood_across()
    return [flat[x * SIZE + y] for y in range(SIZE) for x in range(SIZE)]


def wood_across():
    wobble = fbm(91, 1, 4, (2, 6))
    fine = fbm(92, 2, 3, (1, 16))
    g = grain(93, 0.03)
    light, dark = (0.56, 0.38, 0.22), (0.34, 0.21, 0.11)
    out = []
    for y in range(SIZE):
        for x in range(SIZE):
            i = y * SIZE + x
            rings = 0.5 + 0.5 * math.sin((y / SIZE * 12 + wobble[i] * 3) * 2 * math.pi)
            c = mix(dark, light, rings ** 1.6 * 0.8 + 0.2 * fine[i])
            out.append(scale(c, 0.95 + g[i]))
    return out


def stone():
    near, second, ident = voronoi(14, 101)
    rough = fbm(102, 4, 4)
    g = grain(103, 0.07)
    rnd = random.Random(104)
    tone = [0.8 + 0.35 * rnd.random() for _ in range(14)]
    rock, mortar = (0.46, 0.45, 0.42), (0.22, 0.21, 0.19)
    out = []
    for i in range(SIZE * SIZE):
        edge = second[i] - near[i]
        c = scale(rock, tone[ident[i]] * (0.8 + 0.3 * rough[i] + g[i]))
        if edge < 2.5:
            c = mix(mortar, c, edge / 2.5 * 0.5)
        out.append(c)
    return out


def metal():
    streak = fbm(111, 1, 4, (1, 32))
    spots = fbm(112, 3, 3)
    g = grain(113, 0.03)
    out = []
    for i in range(SIZE * SIZE):
        c = scale((0.58, 0.60, 0.62), 0.85 + 0.2 * streak[i] + g[i])
        out.append(mix(c, (0.36, 0.30, 0.24), max(0.0, spots[i] - 0.66) * 2))
    return out


def skin():
    # The monster: grey, bloodless skin with dark veins and bruised patches.
    near, second, _ = voronoi(48, 121)
    mottle = fbm(122, 3, 4)
    g = grain(123, 0.06)
    pale, bruise, vein = (0.66, 0.64, 0.58), (0.42, 0.36, 0.38), (0.24, 0.20, 0.24)
    out = []
    for i in range(SIZE * SIZE):
        c = mix(pale, bruise, min(1.0, max(0.0, mottle[i] - 0.45) * 2.5))
        edge = second[i] - near[i]
        if edge < 1.0:
            c = mix(vein, c, 0.75 + 0.25 * edge)
        out.append(scale(c, 0.92 + g[i]))
    return out


def painting():
    # Not a tile: a gilt frame round a dim portrait, a pale face and dark eyes that follow you.
    age = fbm(131, 2, 4)
    g = grain(132, 0.05)
    out = []
    for y in range(SIZE):
        for x in range(SIZE):
            i = y * SIZE + x
            edge = min(x, y, SIZE - 1 - x, SIZE - 1 - y)
            if edge < 12:
                bevel = 0.75 + 0.35 * math.sin(edge / 12 * math.pi)
                c = scale((0.62, 0.46, 0.22), bevel * (0.85 + 0.2 * age[i]))
            else:
                u, v = (x - 64) / 52, (y - 58) / 52
                c = mix((0.10, 0.12, 0.10), (0.22, 0.20, 0.14), 1 - v * 0.5)
                head = (u / 0.42) ** 2 + ((v + 0.12) / 0.55) ** 2
                body = (u / 0.9) ** 2 + ((v - 1.0) / 0.6) ** 2
                if body < 1:
                    c = (0.08, 0.07, 0.08)
                if head < 1:
                    c = mix((0.70, 0.64, 0.56), (0.45, 0.38, 0.32), head)
                    for ex in (-0.16, 0.16):
                        if ((u - ex) / 0.09) ** 2 + ((v + 0.2) / 0.06) ** 2 < 1:
                            c = (0.04, 0.03, 0.03)
                    if (u / 0.12) ** 2 + ((v - 0.18) / 0.03) ** 2 < 1:
                        c = (0.30, 0.12, 0.12)
                hair = (u / 0.5) ** 2 + ((v + 0.25) / 0.6) ** 2
                if hair < 1 and head >= 1:
                    c = (0.06, 0.05, 0.05)
                c = mix(c, (0.30, 0.26, 0.12), 0.25 * age[i])
            out.append(scale(c, 1 + g[i]))
    return out


def web():
    # Cobweb: spokes from one corner-ish hub and sagging rings; transparent between the threads.
    rnd = random.Random(141)
    hub = (50.0, 44.0)
    spokes = [k * 2 * math.pi / 13 + rnd.uniform(-0.1, 0.1) for k in range(13)]
    out = []
    for y in range(SIZE):
        for x in range(SIZE):
            dx, dy = x - hub[0], y - hub[1]
            r = math.sqrt(dx * dx + dy * dy)
            a = math.atan2(dy, dx) % (2 * math.pi)
            thread = 0.0
            for s in spokes:
                d = abs((a - s + math.pi) % (2 * math.pi) - math.pi) * r
                thread = max(thread, 1 - d / 0.9)
            ring = (r + 3 * math.sin(a * 13)) % 9
            if r > 4:
                thread = max(thread, 1 - abs(ring - 4.5) / 0.7)
            fade = max(0.0, 1 - r / 90)
            alpha = max(0.0, min(1.0, thread)) * fade * 0.9
            out.append((0.86, 0.86, 0.84, alpha))
    return out


TEXTURES = {
    "Plaster": plaster,
    "Ceiling": ceiling,
    "Wallpaper": wallpaper,
    "WallpaperDark": wallpaper_dark,
    "Floorboards": floorboards,
    "Tiles": tiles,
    "Carpet": carpet,
    "Fabric": fabric,
    "Rust": rust,
    "Wood": wood,
    "Stone": stone,
    "Metal": metal,
    "Skin": skin,
    "Painting": painting,
    "Web": web,
}


def render_all():
    return {name: bytes(to_bytes(fn())) for name, fn in TEXTURES.items()}


def main(argv):
    out = Outputs("make_textures.py", argv)
    for name, pixels in render_all().items():
        out.png(os.path.join(OUT, name + ".png"), SIZE, SIZE, pixels)
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
