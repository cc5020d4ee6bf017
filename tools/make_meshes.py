#!/usr/bin/env python3
"""Builds the house's low-poly meshes into content/meshes/*.obj.

Conventions every mesh keeps, so level files can place them without guessing:
- sizes in metres at scale 1; +Y up, the front faces +Z;
- floor furniture stands on y = 0, centred on x and z;
- wall pieces (Painting, Safe) have their back on z = 0 and stand out toward +Z;
- a hanging Lamp has its ceiling mount at y = 0 and hangs down;
- Stairs and DoorLeaf fill the unit box (x and z in -0.5..0.5, y in 0..1) and are sized by the
  object's scale; Stairs climb toward +Z;
- monster parts have their joint at the origin (see the monster template).
Texture coordinates are in metres along each face, so a tiling texture keeps its size.

    tools/make_meshes.py          write the files
    tools/make_meshes.py --check  exit 1 when a committed file differs from what this builds
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generated import Outputs  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "meshes")


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def norm(a):
    length = math.sqrt(dot(a, a))
    return (a[0] / length, a[1] / length, a[2] / length) if length > 1e-9 else (0.0, 1.0, 0.0)


def planar_uv(p, n):
    ax, ay, az = abs(n[0]), abs(n[1]), abs(n[2])
    if ax >= ay and ax >= az:
        return (p[2], p[1])
    if ay >= az:
        return (p[0], p[2])
    return (p[0], p[1])


class Mesh:
    def __init__(self, comment):
        self.comment = comment
        self.v, self.vt, self.vn, self.f = [], [], [], []
        self._seen = {}

    def _index(self, table, value):
        # shared corners are written once; rounding as written keeps equal values equal
        key = (id(table),) + tuple(fmt(x) for x in value)
        found = self._seen.get(key)
        if found is None:
            table.append(value)
            found = self._seen[key] = len(table)
        return found

    def poly(self, points, normal=None, uvs=None):
        """A flat polygon; wound so that cross(b - a, c - a) points away from its normal, as
        the renderer's primitives are."""
        if normal is None:
            normal = norm(cross(sub(points[2], points[0]), sub(points[1], points[0])))
        if dot(cross(sub(points[1], points[0]), sub(points[2], points[0])), normal) > 0:
            points = list(reversed(points))
            if uvs is not None:
                uvs = list(reversed(uvs))
        ni = self._index(self.vn, normal)
        face = []
        for k, p in enumerate(points):
            vi = self._index(self.v, p)
            ti = self._index(self.vt, uvs[k] if uvs is not None else planar_uv(p, normal))
            face.append((vi, ti, ni))
        self.f.append(face)

    def smooth_quad(self, points, normals, uvs):
        """A quad with a normal per corner (curved surfaces); points wound as in poly()."""
        avg = norm(tuple(sum(n[i] for n in normals) for i in range(3)))
        if dot(cross(sub(points[1], points[0]), sub(points[2], points[0])), avg) > 0:
            points, normals, uvs = (list(reversed(x)) for x in (points, normals, uvs))
        face = []
        for p, n, t in zip(points, normals, uvs):
            face.append((self._index(self.v, p), self._index(self.vt, t), self._index(self.vn, norm(n))))
        self.f.append(face)

    def box(self, lo, hi, skip=()):
        """An axis-aligned box from corner lo to corner hi; `skip` names faces left open
        ("+x", "-x", "+y", "-y", "+z", "-z")."""
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        faces = {
            "+x": ([(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)], (1, 0, 0)),
            "-x": ([(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)], (-1, 0, 0)),
            "+y": ([(x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0)], (0, 1, 0)),
            "-y": ([(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)], (0, -1, 0)),
            "+z": ([(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)], (0, 0, 1)),
            "-z": ([(x0, y0, z0), (x0, y1, z0), (x1, y1, z0), (x1, y0, z0)], (0, 0, -1)),
        }
        for key, (pts, n) in faces.items():
            if key not in skip:
                self.poly(pts, n)

    def cbox(self, centre, size, skip=()):
        cx, cy, cz = centre
        sx, sy, sz = size[0] / 2, size[1] / 2, size[2] / 2
        self.box((cx - sx, cy - sy, cz - sz), (cx + sx, cy + sy, cz + sz), skip)

    def frustum(self, y0, y1, bottom, top, offset0=(0, 0), offset1=(0, 0), caps=True):
        """A tapered box between heights y0 and y1: bottom and top are (width, depth); the
        offsets shift each end's centre in x and z."""
        def ring(y, size, off):
            w, d = size[0] / 2, size[1] / 2
            return [(off[0] - w, y, off[1] - d), (off[0] + w, y, off[1] - d),
                    (off[0] + w, y, off[1] + d), (off[0] - w, y, off[1] + d)]
        lo, hi = ring(y0, bottom, offset0), ring(y1, top, offset1)
        centre = ((offset0[0] + offset1[0]) / 2, (y0 + y1) / 2, (offset0[1] + offset1[1]) / 2)
        for k in range(4):
            a, b = lo[k], lo[(k + 1) % 4]
            c, d = hi[(k + 1) % 4], hi[k]
            n = norm(cross(sub(b, a), sub(d, a)))
            mid = tuple((a[i] + c[i]) / 2 for i in range(3))
            if dot(n, sub(mid, centre)) < 0:
                n = (-n[0], -n[1], -n[2])
            self.poly([a, b, c, d], n)
        if caps:
            self.poly(lo, (0, -1, 0) if y1 > y0 else (0, 1, 0))
            self.poly(hi, (0, 1, 0) if y1 > y0 else (0, -1, 0))

    def cylinder(self, centre, radius, height, segments=10, axis="y", radius_top=None, caps=True):
        """A smooth-sided cylinder (or cone with radius_top) centred on `centre`, along an axis."""
        rt = radius if radius_top is None else radius_top
        h = height / 2

        def place(a, r, y):
            c, s = math.cos(a) * r, math.sin(a) * r
            if axis == "y":
                return (centre[0] + c, centre[1] + y, centre[2] + s)
            if axis == "x":
                return (centre[0] + y, centre[1] + c, centre[2] + s)
            return (centre[0] + c, centre[1] + s, centre[2] + y)

        def direction(a, slope):
            c, s = math.cos(a), math.sin(a)
            if axis == "y":
                return (c, slope, s)
            if axis == "x":
                return (slope, c, s)
            return (c, s, slope)

        slope = (radius - rt) / height if height > 0 else 0
        for k in range(segments):
            a0 = 2 * math.pi * k / segments
            a1 = 2 * math.pi * (k + 1) / segments
            pts = [place(a0, radius, -h), place(a1, radius, -h), place(a1, rt, h), place(a0, rt, h)]
            ns = [direction(a0, slope), direction(a1, slope), direction(a1, slope), direction(a0, slope)]
            u0, u1 = a0 * radius, a1 * radius
            self.smooth_quad(pts, ns, [(u0, 0), (u1, 0), (u1, height), (u0, height)])
        if caps:
            up = {"y": (0, 1, 0), "x": (1, 0, 0), "z": (0, 0, 1)}[axis]
            down = (-up[0], -up[1], -up[2])
            steps = range(segments)
            if rt > 0:
                self.poly([place(2 * math.pi * k / segments, rt, h) for k in steps], up)
            if radius > 0:
                self.poly([place(2 * math.pi * k / segments, radius, -h) for k in steps], down)

    def ellipsoid(self, centre, radii, rings=6, segments=10):
        """A smooth ellipsoid (low-poly sphere stretched by `radii`)."""
        def point(r, g):
            th = math.pi * r / rings
            ph = 2 * math.pi * g / segments
            n = (math.sin(th) * math.cos(ph), math.cos(th), math.sin(th) * math.sin(ph))
            p = tuple(centre[i] + radii[i] * n[i] for i in range(3))
            # the normal of a stretched sphere: divide by the radii
            return p, norm(tuple(n[i] / radii[i] for i in range(3))), (ph * radii[0], th * radii[1])
        for r in range(rings):
            for g in range(segments):
                corners = [point(r, g), point(r, g + 1), point(r + 1, g + 1), point(r + 1, g)]
                if r == 0:
                    corners = [corners[0], corners[2], corners[3]]
                elif r == rings - 1:
                    corners = [corners[0], corners[1], corners[2]]
                pts = [c[0] for c in corners]
                ns = [c[1] for c in corners]
                uvs = [c[2] for c in corners]
                self.smooth_quad(pts, ns, uvs)

    def text(self):
        lines = [f"# {line}" for line in self.comment.splitlines()]
        lines.append("# made by tools/make_meshes.py; edit the script, not this file")
        lines += [f"v {fmt(p[0])} {fmt(p[1])} {fmt(p[2])}" for p in self.v]
        lines += [f"vt {fmt(t[0])} {fmt(t[1])}" for t in self.vt]
        lines += [f"vn {fmt(n[0])} {fmt(n[1])} {fmt(n[2])}" for n in self.vn]
        lines += ["f " + " ".join(f"{a}/{b}/{c}" for a, b, c in face) for face in self.f]
        return "\n".join(lines) + "\n"


def fmt(x):
    s = f"{x:.4f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


# ---------------------------------------------------------------- furniture

def table():
    m = Mesh("Table: 1.4 x 0.78 x 0.8, stands on the floor")
    m.cbox((0, 0.755, 0), (1.4, 0.05, 0.8))
    m.cbox((0, 0.69, 0), (1.28, 0.08, 0.68), skip=("+y",))
    for x in (-0.63, 0.63):
        for z in (-0.33, 0.33):
            m.frustum(0, 0.73, (0.045, 0.045), (0.065, 0.065), (x, z), (x, z))
    return m


def chair():
    m = Mesh("Chair: 0.45 x 1.0 x 0.47, the back at -Z")
    m.cbox((0, 0.46, 0), (0.45, 0.045, 0.45))
    for x in (-0.19, 0.19):
        m.cbox((x, 0.22, 0.19), (0.04, 0.44, 0.04))
        m.cbox((x, 0.5, -0.2), (0.045, 1.0, 0.045))
    for y in (0.62, 0.74, 0.86):
        m.cbox((0, y, -0.2), (0.36, 0.06, 0.025))
    m.cbox((0, 0.98, -0.2), (0.46, 0.05, 0.05))
    m.cbox((0, 0.15, 0), (0.36, 0.03, 0.03))
    return m


def shelf():
    m = Mesh("Shelf: open bookcase 1.0 x 1.8 x 0.35")
    w, h, d = 1.0, 1.8, 0.35
    m.cbox((-w / 2 + 0.02, h / 2, 0), (0.04, h, d))
    m.cbox((w / 2 - 0.02, h / 2, 0), (0.04, h, d))
    m.cbox((0, h / 2, -d / 2 + 0.01), (w - 0.08, h, 0.02), skip=("+x", "-x"))
    for y in (0.05, 0.48, 0.9, 1.32, 1.78):
        m.cbox((0, y, 0.005), (w - 0.08, 0.03, d - 0.03), skip=("+x", "-x"))
    m.cbox((0, h + 0.03, 0.01), (w + 0.04, 0.05, d + 0.04))
    # a few leaning books so the shelves are not bare
    x = -0.44
    for k, (bw, bh) in enumerate([(0.05, 0.3), (0.04, 0.26), (0.06, 0.32), (0.05, 0.24), (0.04, 0.3)]):
        m.cbox((x + bw / 2, 0.495 + bh / 2, 0.02), (bw, bh, 0.22))
        x += bw + 0.005
    m.cbox((0.3, 0.915 + 0.12, 0.02), (0.22, 0.24, 0.2))
    m.cbox((-0.2, 1.335 + 0.08, 0.02), (0.3, 0.16, 0.24))
    return m


def sofa():
    m = Mesh("Sofa: 2.0 x 0.9 x 0.9, the back at -Z")
    m.cbox((0, 0.22, 0.02), (1.7, 0.28, 0.78))
    for x in (-0.43, 0.43):
        m.cbox((x, 0.44, 0.06), (0.84, 0.16, 0.7))
    m.frustum(0.1, 0.9, (1.7, 0.24), (1.7, 0.18), (0, -0.34), (0, -0.38))
    for x in (-0.92, 0.92):
        m.cbox((x, 0.34, 0), (0.16, 0.6, 0.9))
        m.cylinder((x, 0.64, 0), 0.09, 0.9, 8, axis="z")
    for x in (-0.85, 0.85):
        for z in (-0.38, 0.38):
            m.cbox((x, 0.04, z), (0.06, 0.08, 0.06))
    return m


def bath():
    m = Mesh("Bath: clawfoot tub 1.7 x 0.75 x 0.75, long along X, open on top")
    L, W, H, t = 1.7, 0.75, 0.62, 0.05
    y0 = 0.13
    m.box((-L / 2, y0, -W / 2), (L / 2, y0 + H, W / 2), skip=("+y",))
    m.box((-L / 2 + t, y0 + 0.06, -W / 2 + t), (L / 2 - t, y0 + H, W / 2 - t), skip=("+y",))
    # the rim between the outer and the inner wall
    rim = y0 + H
    for a, b in (((-L / 2, -W / 2), (L / 2, -W / 2 + t)), ((-L / 2, W / 2 - t), (L / 2, W / 2)),
                 ((-L / 2, -W / 2 + t), (-L / 2 + t, W / 2 - t)), ((L / 2 - t, -W / 2 + t), (L / 2, W / 2 - t))):
        m.poly([(a[0], rim, a[1]), (a[0], rim, b[1]), (b[0], rim, b[1]), (b[0], rim, a[1])], (0, 1, 0))
    m.cylinder((L / 2 - 0.02, rim + 0.02, 0), 0.05, 0.04, 8, axis="x")
    for x in (-0.68, 0.68):
        for z in (-0.26, 0.26):
            m.frustum(0, y0, (0.07, 0.07), (0.1, 0.1), (x * 1.04, z * 1.1), (x, z))
    # taps
    m.cylinder((L / 2 - 0.12, rim + 0.12, 0), 0.018, 0.24, 6)
    m.cbox((L / 2 - 0.18, rim + 0.22, 0), (0.12, 0.03, 0.03))
    return m


def coffin():
    m = Mesh("Coffin: 0.7 x 0.5 x 2.0 closed coffin lying along Z, the head toward -Z")
    # six-sided outline: narrow at the feet (+Z), widest at the shoulders
    outline = [(-0.22, 1.0), (0.22, 1.0), (0.35, -0.45), (0.25, -1.0), (-0.25, -1.0), (-0.35, -0.45)]
    for y0, y1, grow in ((0.0, 0.38, 0.0), (0.38, 0.5, 0.03)):
        lo = [(x * (1 + grow), y0, z) for x, z in outline]
        hi = [(x * (1 + grow), y1, z) for x, z in outline]
        for k in range(len(outline)):
            a, b = lo[k], lo[(k + 1) % 6]
            c, d = hi[(k + 1) % 6], hi[k]
            n = norm(cross(sub(b, a), (0, 1, 0)))
            if dot(n, (a[0] + b[0], 0, a[2] + b[2])) < 0:
                n = (-n[0], -n[1], -n[2])
            m.poly([a, b, c, d], n)
        m.poly(lo, (0, -1, 0))
        m.poly(hi, (0, 1, 0))
    # a cross on the lid
    m.cbox((0, 0.515, -0.2), (0.06, 0.03, 0.7))
    m.cbox((0, 0.515, -0.38), (0.32, 0.03, 0.06))
    return m


def stairs():
    m = Mesh("Stairs: unit flight, x and z in -0.5..0.5, y 0..1, climbing toward +Z; scale to fit")
    steps = 12
    rise, run = 1.0 / steps, 1.0 / steps
    for k in range(steps):
        z0 = -0.5 + k * run
        y1 = (k + 1) * rise
        m.box((-0.5, y1 - rise, z0), (0.5, y1, z0 + run), skip=("-y", "+x", "-x", "+z"))
        m.poly([(-0.5, y1, z0), (0.5, y1, z0), (0.5, y1, z0 + run), (-0.5, y1, z0 + run)], (0, 1, 0))
    # the sides (stepped profile) and the soffit under the flight
    for x, n in ((-0.5, (-1, 0, 0)), (0.5, (1, 0, 0))):
        for k in range(steps):
            z0 = -0.5 + k * run
            top = (k + 1) * rise
            m.poly([(x, max(0.0, top - 2 * rise), z0), (x, top, z0), (x, top, z0 + run), (x, max(0.0, top - 2 * rise), z0 + run)], n)
    m.poly([(-0.5, 0, -0.5), (0.5, 0, -0.5), (0.5, 1 - 2 * rise, 0.5), (-0.5, 1 - 2 * rise, 0.5)],
           norm((0, -1, 1 - 2 * rise)))
    m.poly([(-0.5, 1 - 2 * rise, 0.5), (0.5, 1 - 2 * rise, 0.5), (0.5, 1, 0.5), (-0.5, 1, 0.5)], (0, 0, 1))
    return m


def painting():
    m = Mesh("Painting: 0.8 x 0.6 framed picture, back on z = 0, 0.05 deep. Every upright side maps\n"
             "the whole picture (frame included) to texture coordinates 0..1 the right way round,\n"
             "so the picture shows whichever way a piece's box squashes it flat against a wall")
    w, h, d = 0.4, 0.3, 0.05
    v = lambda y: (y + h) / (2 * h)  # noqa: E731
    front = [(-w, -h, d), (w, -h, d), (w, h, d), (-w, h, d)]
    m.poly(front, (0, 0, 1), [((w - p[0]) / (2 * w), v(p[1])) for p in front])
    back = [(-w, -h, 0), (-w, h, 0), (w, h, 0), (w, -h, 0)]
    m.poly(back, (0, 0, -1), [((p[0] + w) / (2 * w), v(p[1])) for p in back])
    east = [(w, -h, 0), (w, h, 0), (w, h, d), (w, -h, d)]
    m.poly(east, (1, 0, 0), [(p[2] / d, v(p[1])) for p in east])
    west = [(-w, -h, 0), (-w, -h, d), (-w, h, d), (-w, h, 0)]
    m.poly(west, (-1, 0, 0), [((d - p[2]) / d, v(p[1])) for p in west])
    for y, n in ((h, (0, 1, 0)), (-h, (0, -1, 0))):
        m.poly([(-w, y, 0), (w, y, 0), (w, y, d), (-w, y, d)], n, [(0.02, 0.02)] * 4)  # the gilt edge
    return m


def safe():
    m = Mesh("Safe: 0.5 x 0.45 x 0.2 wall safe body, centred, back on z = -0.1, its door opening\n"
             "left in the front (the door is SafeDoor)")
    w, h, d, t = 0.25, 0.225, 0.1, 0.04
    m.box((-w, -h, -d), (w, h, -d + 0.02))
    m.box((-w, -h, -d), (-w + t, h, d))
    m.box((w - t, -h, -d), (w, h, d))
    m.box((-w + t, -h, -d), (w - t, -h + t, d))
    m.box((-w + t, h - t, -d), (w - t, h, d))
    m.cbox((0.05, 0, -d + 0.06), (0.2, 0.08, 0.08))  # something inside worth finding
    return m


def safe_door():
    m = Mesh("SafeDoor: 0.42 x 0.37 x 0.03 door plate with dial and handle, its top edge at y = 0.22\n"
             "above the hinge's centre line below (centred on its origin)")
    m.cbox((0, 0, 0), (0.42, 0.37, 0.03))
    m.cylinder((0.08, 0.02, 0.03), 0.05, 0.03, 12, axis="z")
    m.cbox((-0.1, 0, 0.03), (0.03, 0.12, 0.03))
    for y in (-0.12, 0.12):
        m.cbox((-0.19, y, 0.02), (0.03, 0.07, 0.02))
    return m


def trap_jaw():
    m = Mesh("TrapJaw: unit jaw of a leg-hold trap, -0.5..0.5 on x and y, thin on z: a bar with teeth\n"
             "along its top; scale it to the jaw's size")
    m.cbox((0, -0.35, 0), (1, 0.3, 1))
    teeth = 7
    for k in range(teeth):
        x0 = -0.5 + k / teeth
        x1 = x0 + 1 / teeth
        mid = (x0 + x1) / 2
        for z, n in ((0.5, (0, 0, 1)), (-0.5, (0, 0, -1))):
            m.poly([(x0, -0.2, z), (x1, -0.2, z), (mid, 0.5, z)], n)
        left = norm((-(0.7), (x1 - x0) / 2, 0))
        m.poly([(x0, -0.2, -0.5), (x0, -0.2, 0.5), (mid, 0.5, 0.5), (mid, 0.5, -0.5)], left)
        right = norm((0.7, (x1 - x0) / 2, 0))
        m.poly([(x1, -0.2, -0.5), (mid, 0.5, -0.5), (mid, 0.5, 0.5), (x1, -0.2, 0.5)], right)
    return m


def generator():
    m = Mesh("Generator: 1.0 x 0.85 x 0.6 petrol generator on a tube frame")
    for x in (-0.48, 0.48):
        m.cbox((x, 0.4, -0.27), (0.04, 0.8, 0.04))
        m.cbox((x, 0.4, 0.27), (0.04, 0.8, 0.04))
        m.cbox((x, 0.02, 0), (0.04, 0.04, 0.58))
        m.cbox((x, 0.8, 0), (0.04, 0.04, 0.58))
    m.cbox((0, 0.3, 0), (0.6, 0.4, 0.46))
    m.cbox((-0.12, 0.55, 0), (0.22, 0.1, 0.3))
    m.cylinder((0.08, 0.66, 0), 0.18, 0.7, 12, axis="x")
    m.cylinder((0.08, 0.86, 0), 0.045, 0.05, 8)
    m.cylinder((0.38, 0.3, 0.1), 0.06, 0.2, 8, axis="x")
    m.cylinder((-0.36, 0.26, 0.12), 0.1, 0.06, 10, axis="x")
    m.cbox((0.2, 0.35, 0.24), (0.14, 0.1, 0.04))
    return m


def wardrobe():
    m = Mesh("Wardrobe: 1.0 x 2.0 x 0.56 carcass, open front (its door is a separate leaf)")
    w, h, d = 1.0, 2.0, 0.56
    z0 = -0.3
    m.box((-w / 2, 0.08, z0), (-w / 2 + 0.03, h, z0 + d))
    m.box((w / 2 - 0.03, 0.08, z0), (w / 2, h, z0 + d))
    m.box((-w / 2, 0.08, z0), (w / 2, h, z0 + 0.02))
    m.box((-w / 2 + 0.03, 0.08, z0 + 0.02), (w / 2 - 0.03, 0.12, z0 + d))
    m.box((-w / 2 + 0.03, h - 0.04, z0 + 0.02), (w / 2 - 0.03, h, z0 + d))
    m.frustum(h, h + 0.08, (w + 0.02, d + 0.02), (w + 0.1, d + 0.06), (0, z0 + d / 2), (0, z0 + d / 2 + 0.02))
    m.box((-w / 2 + 0.02, 0, z0 + 0.02), (w / 2 - 0.02, 0.08, z0 + d - 0.02))
    m.cylinder((0, 1.7, z0 + 0.3), 0.012, w - 0.06, 6, axis="x")
    return m


def door_leaf():
    m = Mesh("DoorLeaf: unit leaf filling -0.5..0.5 on every axis (a box's room) with a lipped edge;\n"
             "scale it to the leaf's size")
    m.cbox((0, 0, 0), (1, 1, 1))
    # a thin rail across the middle on each face, where a real door has its lock rail
    for z in (0.56, -0.56):
        m.cbox((0, 0, z), (1, 0.06, 0.12), skip=("-z",) if z > 0 else ("+z",))
    return m


def chest():
    m = Mesh("Chest: 0.9 x 0.45 x 0.5 body, open on top (the lid is ChestLid)")
    w, h, d, t = 0.9, 0.45, 0.5, 0.03
    m.box((-w / 2, 0, -d / 2), (w / 2, h, d / 2), skip=("+y",))
    m.box((-w / 2 + t, t, -d / 2 + t), (w / 2 - t, h, d / 2 - t), skip=("+y",))
    m.poly([(-w / 2, h, -d / 2), (w / 2, h, -d / 2), (w / 2, h, -d / 2 + t), (-w / 2, h, -d / 2 + t)], (0, 1, 0))
    m.poly([(-w / 2, h, d / 2 - t), (w / 2, h, d / 2 - t), (w / 2, h, d / 2), (-w / 2, h, d / 2)], (0, 1, 0))
    for x in (-0.3, 0.3):
        m.cbox((x, h / 2, 0), (0.05, h + 0.01, d + 0.02), skip=("+y",))
    m.cbox((0, h - 0.06, d / 2 + 0.015), (0.08, 0.1, 0.02))
    return m


def chest_lid():
    m = Mesh("ChestLid: 0.92 x 0.2 x 0.52 rounded lid; its hinge edge is at z = -0.26, y = 0")
    w, d = 0.46, 0.26
    seg = 6
    for k in range(seg):
        a0 = math.pi * k / seg
        a1 = math.pi * (k + 1) / seg
        p = [(-w, math.sin(a0) * 0.2, -math.cos(a0) * d), (w, math.sin(a0) * 0.2, -math.cos(a0) * d),
             (w, math.sin(a1) * 0.2, -math.cos(a1) * d), (-w, math.sin(a1) * 0.2, -math.cos(a1) * d)]
        ns = [(0, math.sin(a0), -math.cos(a0)), (0, math.sin(a0), -math.cos(a0)),
              (0, math.sin(a1), -math.cos(a1)), (0, math.sin(a1), -math.cos(a1))]
        m.smooth_quad(p, ns, [(-w, a0 * d), (w, a0 * d), (w, a1 * d), (-w, a1 * d)])
    for x, n in ((-w, (-1, 0, 0)), (w, (1, 0, 0))):
        m.poly([(x, math.sin(math.pi * k / seg) * 0.2, -math.cos(math.pi * k / seg) * d) for k in range(seg + 1)], n)
    m.poly([(-w, 0, -d), (w, 0, -d), (w, 0, d), (-w, 0, d)], (0, -1, 0))
    return m


def drawer():
    m = Mesh("Drawer: chest of drawers 0.8 x 0.9 x 0.46; the top slot is left for DrawerBox")
    w, h, d = 0.8, 0.9, 0.46
    z0 = -0.25
    m.box((-w / 2, 0.06, z0), (-w / 2 + 0.03, h, z0 + d))
    m.box((w / 2 - 0.03, 0.06, z0), (w / 2, h, z0 + d))
    m.box((-w / 2, 0.06, z0), (w / 2, h, z0 + 0.02))
    m.box((-w / 2 - 0.01, h, z0 - 0.01), (w / 2 + 0.01, h + 0.03, z0 + d + 0.02))
    m.box((-w / 2 + 0.03, 0.06, z0 + 0.02), (w / 2 - 0.03, 0.6, z0 + d))
    for y in (0.12, 0.33):
        m.box((-w / 2 + 0.04, y, z0 + d), (w / 2 - 0.04, y + 0.19, z0 + d + 0.02), skip=("-z",))
        m.cbox((0, y + 0.1, z0 + d + 0.035), (0.14, 0.025, 0.025))
    for x in (-0.36, 0.36):
        m.cbox((x, 0.03, 0), (0.05, 0.06, 0.42))
    return m


def drawer_box():
    m = Mesh("DrawerBox: the pull-out drawer, 0.7 x 0.18 x 0.44, drawn 0.7 above its origin so that\n"
             "the drawer object can sit at the chest's foot")
    w, h, d, t = 0.7, 0.18, 0.44, 0.02
    y0 = 0.61
    m.box((-w / 2, y0, -d / 2), (w / 2, y0 + h, d / 2), skip=("+y",))
    m.box((-w / 2 + t, y0 + t, -d / 2 + t), (w / 2 - t, y0 + h, d / 2 - t), skip=("+y",))
    m.box((-w / 2 - 0.03, y0 - 0.005, d / 2), (w / 2 + 0.03, y0 + h + 0.01, d / 2 + 0.02))
    m.cbox((0, y0 + h / 2, d / 2 + 0.035), (0.14, 0.025, 0.025))
    return m


def cupboard():
    m = Mesh("Cupboard: 1.2 x 2.1 x 0.56 hollow carcass, open front (the doors are leaves); there is\n"
             "room inside for a person")
    w, h, d = 1.2, 2.1, 0.56
    z0 = -0.3
    m.box((-w / 2, 0, z0), (-w / 2 + 0.03, h, z0 + d))
    m.box((w / 2 - 0.03, 0, z0), (w / 2, h, z0 + d))
    m.box((-w / 2, 0, z0), (w / 2, h, z0 + 0.02))
    m.box((-w / 2 + 0.03, 0, z0 + 0.02), (w / 2 - 0.03, 0.06, z0 + d))
    m.box((-w / 2 + 0.03, h - 0.05, z0 + 0.02), (w / 2 - 0.03, h, z0 + d))
    m.frustum(h, h + 0.06, (w + 0.02, d + 0.02), (w + 0.08, d + 0.06), (0, z0 + d / 2), (0, z0 + d / 2 + 0.02))
    m.cylinder((0, 1.85, z0 + 0.28), 0.012, w - 0.06, 6, axis="x")
    return m


def bed():
    m = Mesh("Bed: 1.0 x 1.1 x 2.0 wooden frame on legs, head at -Z; the mattress is Mattress;\n"
             "open below for hiding")
    w, l = 1.0, 2.0
    for x in (-w / 2 + 0.03, w / 2 - 0.03):
        m.cbox((x, 0.42, 0), (0.05, 0.14, l))
    for z in (-l / 2 + 0.03, l / 2 - 0.03):
        m.cbox((0, 0.42, z), (w, 0.14, 0.05))
    for k in range(5):
        m.cbox((0, 0.47, -0.8 + k * 0.4), (w - 0.08, 0.02, 0.08))
    for x in (-w / 2 + 0.03, w / 2 - 0.03):
        m.cbox((x, 0.55, -l / 2 + 0.03), (0.07, 1.1, 0.07))
        m.cbox((x, 0.35, l / 2 - 0.03), (0.07, 0.7, 0.07))
    m.cbox((0, 0.8, -l / 2 + 0.03), (w - 0.07, 0.5, 0.04))
    m.cbox((0, 1.08, -l / 2 + 0.03), (w + 0.06, 0.05, 0.08))
    m.cbox((0, 0.58, l / 2 - 0.03), (w - 0.07, 0.22, 0.04))
    return m


def mattress():
    m = Mesh("Mattress: 0.92 x 0.25 x 1.92 with a pillow and a folded blanket, on y = 0")
    m.cbox((0, 0.07, 0), (0.92, 0.14, 1.92))
    m.frustum(0.14, 0.24, (0.6, 0.34), (0.5, 0.24), (0, -0.72), (0, -0.72))
    m.cbox((0, 0.16, 0.35), (0.96, 0.05, 1.1))
    return m


def lamp_shade():
    m = Mesh("LampShade: a tin shade centred on its bulb (the origin), 0.5 across, open below,\n"
             "with a short stem")
    m.cylinder((0, 0.03, 0), 0.25, 0.16, 14, radius_top=0.06, caps=False)
    m.cylinder((0, 0.13, 0), 0.06, 0.04, 10)
    m.cylinder((0, 0.3, 0), 0.008, 0.3, 4, caps=False)
    return m


def lamp():
    m = Mesh("Lamp: a standing lamp 1.5 tall on the floor, its open shade at the top")
    m.cylinder((0, 0.015, 0), 0.16, 0.03, 14)
    m.cylinder((0, 0.05, 0), 0.05, 0.05, 10, radius_top=0.02)
    m.cylinder((0, 0.62, 0), 0.012, 1.1, 6, caps=False)
    m.cylinder((0, 1.16, 0), 0.03, 0.04, 8)
    m.cylinder((0, 1.32, 0), 0.2, 0.36, 14, radius_top=0.11, caps=False)
    return m


# ---------------------------------------------------------------- items held in the hand

def item_key():
    m = Mesh("ItemKey: an old key lying flat, 0.05 x 0.006 x 0.14, its bow toward -Z")
    m.cylinder((0, 0, -0.045), 0.025, 0.006, 10)
    m.cbox((0, 0, 0.02), (0.008, 0.006, 0.1))
    m.cbox((0.009, 0, 0.055), (0.012, 0.006, 0.01))
    m.cbox((0.011, 0, 0.066), (0.016, 0.006, 0.008))
    return m


def item_fuse():
    m = Mesh("ItemFuse: a cartridge fuse along Z, 0.03 across and 0.07 long")
    m.cylinder((0, 0, 0), 0.011, 0.05, 10, axis="z")
    for z in (-0.03, 0.03):
        m.cylinder((0, 0, z), 0.014, 0.012, 10, axis="z")
    return m


def item_gear():
    m = Mesh("ItemGear: a cog lying flat, 0.09 across and 0.012 thick")
    m.cylinder((0, 0, 0), 0.035, 0.012, 14)
    for k in range(10):
        a = 2 * math.pi * k / 10
        c, s = math.cos(a), math.sin(a)
        # a tooth is a small box turned to face out from the centre
        pts = []
        for u, v in ((-0.006, 0.03), (0.006, 0.03), (0.006, 0.045), (-0.006, 0.045)):
            pts.append((u * -s + v * c, u * c + v * s))
        for y0, y1 in ((-0.006, 0.006),):
            m.poly([(p[0], y1, p[1]) for p in pts], (0, 1, 0))
            m.poly([(p[0], y0, p[1]) for p in pts], (0, -1, 0))
            for i in range(4):
                a0, a1 = pts[i], pts[(i + 1) % 4]
                n = norm((a1[1] - a0[1], 0, -(a1[0] - a0[0])))
                mid = ((a0[0] + a1[0]) / 2, (a0[1] + a1[1]) / 2)
                if n[0] * (mid[0] - (pts[0][0] + pts[2][0]) / 2) + n[2] * (mid[1] - (pts[0][1] + pts[2][1]) / 2) < 0:
                    n = (-n[0], 0, -n[2])
                m.poly([(a0[0], y0, a0[1]), (a1[0], y0, a1[1]), (a1[0], y1, a1[1]), (a0[0], y1, a0[1])], n)
    return m


# ---------------------------------------------------------------- the monster

def monster_body():
    m = Mesh("MonsterBody: gaunt torso from the hips (origin) to the shoulders 0.75 above, hunched forward")
    m.frustum(-0.08, 0.12, (0.26, 0.16), (0.22, 0.14), (0, 0), (0, 0.01))
    m.frustum(0.12, 0.4, (0.16, 0.12), (0.3, 0.2), (0, 0.01), (0, 0.04))
    m.frustum(0.4, 0.72, (0.3, 0.2), (0.44, 0.18), (0, 0.04), (0, 0.1))
    m.frustum(0.72, 0.8, (0.44, 0.18), (0.12, 0.1), (0, 0.1), (0, 0.14))
    # ribs, a spine ridge and collarbones so the light catches the shape
    for k, y in enumerate((0.46, 0.54, 0.62)):
        m.cbox((0, y, 0.09 + k * 0.015), (0.34 + k * 0.03, 0.025, 0.03))
    m.cbox((0, 0.45, -0.08), (0.04, 0.6, 0.04))
    m.cylinder((0, 0.86, 0.15), 0.05, 0.16, 6)
    return m


def monster_head():
    m = Mesh("MonsterHead: long bald skull from the neck (origin), face toward +Z, eye sockets at\n"
             "(+-0.06, 0.22, 0.16)")
    m.ellipsoid((0, 0.3, 0.0), (0.13, 0.17, 0.15), 7, 12)
    m.frustum(0.02, 0.22, (0.12, 0.1), (0.2, 0.16), (0, 0.06), (0, 0.05))  # gaunt cheeks and jaw
    m.frustum(-0.1, 0.04, (0.07, 0.06), (0.11, 0.09), (0, 0.12), (0, 0.09))  # the jaw hanging open
    m.cbox((0, 0.265, 0.125), (0.21, 0.03, 0.04))  # brow ridge over the sockets
    m.frustum(0.16, 0.23, (0.03, 0.04), (0.02, 0.02), (0, 0.15), (0, 0.15))  # what is left of a nose
    for x in (-0.135, 0.135):
        m.ellipsoid((x, 0.26, -0.01), (0.015, 0.05, 0.03), 3, 6)  # ears pressed flat
    m.frustum(-0.04, 0.06, (0.1, 0.1), (0.12, 0.12), (0, -0.01), (0, 0.0))  # neck into the skull
    return m


def monster_arm():
    m = Mesh("MonsterArm: long arm from the shoulder (origin) down to claws 1.05 below")
    m.frustum(0.04, -0.45, (0.1, 0.1), (0.07, 0.07))
    m.cylinder((0, -0.46, 0), 0.045, 0.06, 6)
    m.frustum(-0.47, -0.85, (0.07, 0.07), (0.05, 0.05), (0, 0), (0, 0.03))
    m.frustum(-0.85, -0.93, (0.06, 0.04), (0.09, 0.03), (0, 0.03), (0, 0.04))
    for k, x in enumerate((-0.035, -0.012, 0.012, 0.035)):
        m.frustum(-0.93, -1.05 - 0.02 * (k % 2), (0.015, 0.015), (0.004, 0.004), (x, 0.04), (x * 1.3, 0.07))
    return m


def monster_leg():
    m = Mesh("MonsterLeg: thin leg from the hip joint (origin) to the foot 1.1 below, toes toward +Z")
    m.frustum(0.04, -0.52, (0.13, 0.13), (0.08, 0.08), (0, 0), (0, 0.02))
    m.cylinder((0, -0.53, 0.02), 0.05, 0.07, 6)
    m.frustum(-0.54, -1.02, (0.07, 0.07), (0.05, 0.05), (0, 0.02), (0, -0.02))
    m.frustum(-1.02, -1.1, (0.08, 0.12), (0.07, 0.2), (0, 0.0), (0, 0.06))
    return m


def figure(name="Figure", base=0.0, what="standing on y = 0, facing +Z"):
    m = Mesh(f"{name}: a person's silhouette 1.85 tall in a long gown, {what}")
    b = base
    m.frustum(b + 0.0, b + 0.9, (0.46, 0.3), (0.34, 0.2))
    m.frustum(b + 0.9, b + 1.45, (0.34, 0.2), (0.42, 0.22))
    m.frustum(b + 1.45, b + 1.52, (0.42, 0.22), (0.12, 0.1))
    m.cylinder((0, b + 1.56, 0), 0.05, 0.1, 6)
    m.frustum(b + 1.6, b + 1.85, (0.18, 0.2), (0.14, 0.18))
    m.frustum(b + 1.5, b + 1.0, (0.22, 0.1), (0.26, 0.06), (0, -0.1), (0, -0.16))  # hair down the back
    for x in (-0.25, 0.25):
        m.frustum(b + 1.45, b + 0.72, (0.08, 0.08), (0.05, 0.05), (x, 0), (x * 1.05, 0.04))
    return m


def shadow_figure():
    return figure("ShadowFigure", -0.925, "centred on its origin")


MESHES = {
    "Table": table, "Chair": chair, "Shelf": shelf, "Sofa": sofa, "Bath": bath, "Coffin": coffin,
    "Stairs": stairs, "Painting": painting, "Safe": safe, "Generator": generator,
    "Wardrobe": wardrobe, "Chest": chest, "ChestLid": chest_lid, "Drawer": drawer,
    "DrawerBox": drawer_box, "Cupboard": cupboard, "Bed": bed, "Mattress": mattress, "Lamp": lamp, "LampShade": lamp_shade,
    "DoorLeaf": door_leaf, "Figure": figure, "ShadowFigure": shadow_figure, "SafeDoor": safe_door,
    "TrapJaw": trap_jaw, "ItemKey": item_key, "ItemFuse": item_fuse, "ItemGear": item_gear,
    "MonsterBody": monster_body, "MonsterHead": monster_head, "MonsterArm": monster_arm,
    "MonsterLeg": monster_leg,
}


def main(argv):
    out = Outputs("make_meshes.py", argv)
    for name, build in MESHES.items():
        out.text(os.path.join(OUT, name + ".obj"), build().text())
    return out.finish()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
