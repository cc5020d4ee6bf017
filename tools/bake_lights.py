#!/usr/bin/env python3
"""Bakes the house's lamps into its room shells (content/lightmaps/Development_scene.json).

The walls, floors and ceilings of each room (boxes that never move) are merged into one mesh
per room and material, and faces nobody can see are dropped (inside walls, under floors, out
of the house). Every face gets a patch of the lightmap (content/lightmaps/Development_scene.png)
with a texel every TEXEL metres: in red and green the share of the room's first two lamps that
reaches it, in blue the share of the others (soft shadows of the walls and furniture
included), in alpha how open it is to the ambient light (occlusion). The game multiplies the
shares by each lamp's colour and intensity as it stands that frame, so a flickering or
switched-off lamp still shows on the walls, while the walls cost no light per pixel.

    tools/bake_lights.py          bake and write the file
    tools/bake_lights.py --check  exit 1 when the file was baked from other sources than the
                                  scene's rooms, walls, lamps and furniture, the materials,
                                  meshes and this script as they stand (run it after
                                  tools/make_house.py when the house changes)
    tools/bake_lights.py --jobs N bake on N processes (default 4)

Only the standard library is used.
"""
import hashlib
import json
import math
import multiprocessing
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngfile  # noqa: E402

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
CONTENT = os.path.join(ROOT, "content")
SCENE_NAME = "Development_scene"
SCENE = os.path.join(CONTENT, "scenes", SCENE_NAME + ".json")
OUT = os.path.join(CONTENT, "lightmaps", SCENE_NAME + ".json")

TEXEL = 0.16  # metres between lightmap texels
ATLAS = 1024  # the lightmap's width in texels
AO_RAYS = 24
AO_REACH = 0.9  # metres: what stands further off darkens nothing
SHADOW_SAMPLES = 8
LAMP_RADIUS = 0.12  # a bulb with its shade: the penumbra's size
BOUNCE = 0.22  # light a lamp sends round its room off the walls, for shadows that are not black
STATIC = {"MeshRenderer", "BoxCollider"}
ROOM = {"Room", "RenderRoom", "BoxCollider"}


# --- transforms -------------------------------------------------------------------------------


def euler(e):
    """Rotation matrix (rows) of Euler degrees, yaw . pitch . roll as the engine composes them."""
    x, y, z = (math.radians(a) for a in e)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rx = ((1, 0, 0), (0, cx, -sx), (0, sx, cx))
    ry = ((cy, 0, sy), (0, 1, 0), (-sy, 0, cy))
    rz = ((cz, -sz, 0), (sz, cz, 0), (0, 0, 1))
    return mul(ry, mul(rx, rz))


def mul(a, b):
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))


def apply(m, v):
    return tuple(m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2] for i in range(3))


def inverse(m):
    a, b, c = m
    det = a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0])
    if abs(det) < 1e-12:
        return None
    d = 1.0 / det
    return (
        ((b[1] * c[2] - b[2] * c[1]) * d, (a[2] * c[1] - a[1] * c[2]) * d, (a[1] * b[2] - a[2] * b[1]) * d),
        ((b[2] * c[0] - b[0] * c[2]) * d, (a[0] * c[2] - a[2] * c[0]) * d, (a[2] * b[0] - a[0] * b[2]) * d),
        ((b[0] * c[1] - b[1] * c[0]) * d, (a[1] * c[0] - a[0] * c[1]) * d, (a[0] * b[1] - a[1] * b[0]) * d),
    )


class Pose:
    """A world transform as the engine keeps it: translation and a linear part (rotation, scale)."""

    def __init__(self, t=(0, 0, 0), m=((1, 0, 0), (0, 1, 0), (0, 0, 1))):
        self.t, self.m = tuple(t), m

    def child(self, transform):
        p = transform.get("position", [0, 0, 0])
        r = euler(transform.get("rotation", [0, 0, 0]))
        s = transform.get("scale", [1, 1, 1])
        local = tuple(tuple(r[i][j] * s[j] for j in range(3)) for i in range(3))
        moved = apply(self.m, p)
        return Pose(tuple(self.t[i] + moved[i] for i in range(3)), mul(self.m, local))

    def point(self, p):
        q = apply(self.m, p)
        return (self.t[0] + q[0], self.t[1] + q[1], self.t[2] + q[2])

    def scale(self):
        return tuple(math.sqrt(sum(self.m[i][j] ** 2 for i in range(3))) for j in range(3))


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def scaled(a, k):
    return (a[0] * k, a[1] * k, a[2] * k)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(a):
    n = math.sqrt(dot(a, a))
    return scaled(a, 1.0 / n) if n > 1e-12 else (0.0, 0.0, 0.0)


# --- reading the scene ------------------------------------------------------------------------


class Sources:
    """Every file the bake reads, for the staleness digest."""

    def __init__(self):
        self.files = {}

    def json(self, path):
        with open(path, "rb") as f:
            data = f.read()
        self.files[os.path.relpath(path, ROOT)] = data
        return json.loads(data)

    def text(self, path):
        with open(path, "rb") as f:
            data = f.read()
        self.files[os.path.relpath(path, ROOT)] = data
        return data.decode("utf-8")

    def digest(self, scene):
        """What the bake was made from: the rooms, shells, lamps and occluders it took from the
        scene and its templates (not their bytes: a change to a quest or a monster leaves the
        light as it was), and the materials, meshes and script it read."""
        h = hashlib.sha256()
        # The scene and its templates count by what the bake took from them (the summary).
        taken = (os.path.relpath(SCENE, ROOT), os.path.join("content", "Resources") + os.sep)
        for name in sorted(self.files):
            if name != taken[0] and not name.startswith(taken[1]):
                h.update(name.encode() + b"\0" + hashlib.sha256(self.files[name]).digest())
        h.update(json.dumps(scene.summary(), sort_keys=True).encode())
        return h.hexdigest()


class Scene:
    def __init__(self, sources):
        self.sources = sources
        self.materials = {}
        self.meshes = {}
        self.rooms = []  # (name, centre, half size)
        self.shells = {}  # room name -> [(pose, material path)]
        self.lamps = {}  # room name -> [(position, range)]
        self.occluders = {}  # room name -> [Box or Mesh]
        doc = sources.json(SCENE)
        for obj in doc["objects"]:
            self.walk(obj, Pose(), None, True, True)

    def material(self, path):
        if path not in self.materials:
            self.materials[path] = self.sources.json(os.path.join(CONTENT, path))
        return self.materials[path]

    def mesh_triangles(self, path):
        if path not in self.meshes:
            vs, tris = [], []
            for line in self.sources.text(os.path.join(CONTENT, path)).splitlines():
                parts = line.split()
                if not parts:
                    continue
                if parts[0] == "v":
                    vs.append(tuple(float(x) for x in parts[1:4]))
                elif parts[0] == "f":
                    idx = [int(p.split("/")[0]) for p in parts[1:]]
                    idx = [i - 1 if i > 0 else len(vs) + i for i in idx]
                    for k in range(1, len(idx) - 1):
                        tris.append((vs[idx[0]], vs[idx[k]], vs[idx[k + 1]]))
            self.meshes[path] = tris
        return self.meshes[path]

    def walk(self, obj, parent, room, static, active):
        if "template" in obj:
            base = self.sources.json(os.path.join(CONTENT, "Resources", obj["template"] + ".json"))
            merged = dict(base)
            merged.update({k: v for k, v in obj.items() if k != "template"})
            obj = merged
        pose = parent.child(obj.get("transform", {}))
        active = active and obj.get("active", True)
        comps = {c["type"]: c.get("fields", {}) for c in obj.get("components", [])}
        if "RenderRoom" in comps:
            room = obj["name"]
            size = comps["RenderRoom"].get("size", [1, 1, 1])
            self.rooms.append((room, pose.t, tuple(abs(s) * 0.5 for s in size)))
            self.shells.setdefault(room, [])
            self.lamps.setdefault(room, [])
            self.occluders.setdefault(room, [])
            static = static and set(comps) <= ROOM
        else:
            static = static and set(comps) <= STATIC
        if room and active and "Light" in comps:
            light = comps["Light"]
            if light.get("type", "Point") == "Point":
                self.lamps[room].append((pose.t, float(light.get("range", 10)), float(light.get("intensity", 1))))
        if room and active and static and "MeshRenderer" in comps:
            r = comps["MeshRenderer"]
            if "mesh" in r:
                self.occluders[room].append(Mesh(pose, self.mesh_triangles(r["mesh"])))
            elif r.get("primitive", "Box") == "Box" and "material" in r and self.bakeable(r["material"]):
                self.shells[room].append((pose, r["material"]))
                self.occluders[room].append(Box(pose))
        elif room and active and static and "BoxCollider" in comps and not comps["BoxCollider"].get("isTrigger"):
            c = comps["BoxCollider"]
            centre, size = c.get("center", [0, 0, 0]), c.get("size", [1, 1, 1])
            self.occluders[room].append(Box(Pose(pose.point(centre), tuple(
                tuple(pose.m[i][j] * size[j] for j in range(3)) for i in range(3)))))
        for child in obj.get("children", []):
            self.walk(child, pose, room, static, active)

    def summary(self):
        def r(v):
            return [round(x, 4) for x in v]
        return {
            "rooms": [[n, r(c), r(h)] for n, c, h in self.rooms],
            "shells": {k: [[r(p.t), [r(row) for row in p.m], m] for p, m in v] for k, v in self.shells.items()},
            "lamps": {k: [[r(p), round(reach, 4), round(i, 4)] for p, reach, i in v] for k, v in self.lamps.items()},
            "occluders": {k: [[r(o.lo), r(o.hi), len(getattr(o, "tris", []))] for o in v]
                          for k, v in self.occluders.items()},
        }

    def bakeable(self, path):
        m = self.material(path)
        colour = m.get("color", "#ffffff")
        opaque = not (len(colour) == 9 and colour[7:] != "ff")
        tiled = "texture" not in m or m.get("floats", {}).get("_TileSize", 0) > 0
        return opaque and tiled and not m.get("transparent") and "_Transparency" not in m.get("floats", {})

    def in_room(self, p, grow=0.0):
        for _, c, h in self.rooms:
            if all(abs(p[i] - c[i]) <= h[i] + grow for i in range(3)):
                return True
        return False


# --- rays -------------------------------------------------------------------------------------


class Box:
    """A unit box under a pose (an oriented box of any size)."""

    def __init__(self, pose):
        self.t = pose.t
        self.inv = inverse(pose.m)
        corners = [pose.point((x, y, z)) for x in (-0.5, 0.5) for y in (-0.5, 0.5) for z in (-0.5, 0.5)]
        self.lo = tuple(min(c[i] for c in corners) for i in range(3))
        self.hi = tuple(max(c[i] for c in corners) for i in range(3))

    def contains(self, p, inset=0.0):
        if self.inv is None:
            return False
        q = apply(self.inv, sub(p, self.t))
        return all(abs(v) < 0.5 - inset for v in q)

    def hit(self, o, d, far):
        """True when the segment o + d*t, 0 < t < far, enters the box (a ray from inside passes)."""
        if self.inv is None:
            return False
        lo, hi = 0.0, far
        q = apply(self.inv, sub(o, self.t))
        e = apply(self.inv, d)
        for i in range(3):
            if abs(e[i]) < 1e-12:
                if abs(q[i]) > 0.5:
                    return False
                continue
            a = (-0.5 - q[i]) / e[i]
            b = (0.5 - q[i]) / e[i]
            if a > b:
                a, b = b, a
            if a > lo:
                lo = a
            if b < hi:
                hi = b
            if lo > hi:
                return False
        return lo > 1e-4  # starting inside (a wall under the corner of a floor) hides nothing


class Mesh:
    """A mesh's triangles in world space, behind its bounding box."""

    def __init__(self, pose, triangles):
        self.tris = []
        for a, b, c in triangles:
            pa, pb, pc = pose.point(a), pose.point(b), pose.point(c)
            self.tris.append((pa, sub(pb, pa), sub(pc, pa)))
        pts = [p for t in triangles for p in t] or [(0, 0, 0)]
        pts = [pose.point(p) for p in pts]
        self.lo = tuple(min(p[i] for p in pts) for i in range(3))
        self.hi = tuple(max(p[i] for p in pts) for i in range(3))

    def hit(self, o, d, far):
        for p, e1, e2 in self.tris:
            h = cross(d, e2)
            a = dot(e1, h)
            if -1e-9 < a < 1e-9:
                continue
            f = 1.0 / a
            s = sub(o, p)
            u = f * dot(s, h)
            if u < 0.0 or u > 1.0:
                continue
            q = cross(s, e1)
            v = f * dot(d, q)
            if v < 0.0 or u + v > 1.0:
                continue
            t = f * dot(e2, q)
            if 1e-4 < t < far:
                return True
        return False


def blocked(occluders, o, d, far):
    end = (o[0] + d[0] * far, o[1] + d[1] * far, o[2] + d[2] * far)
    lo = (min(o[0], end[0]), min(o[1], end[1]), min(o[2], end[2]))
    hi = (max(o[0], end[0]), max(o[1], end[1]), max(o[2], end[2]))
    for occ in occluders:
        a, b = occ.lo, occ.hi
        if a[0] > hi[0] or a[1] > hi[1] or a[2] > hi[2] or b[0] < lo[0] or b[1] < lo[1] or b[2] < lo[2]:
            continue
        if occ.hit(o, d, far):
            return True
    return False


def hemisphere(n):
    """AO_RAYS cosine-weighted directions round the normal, the same every run."""
    t = unit(cross(n, (0, 1, 0) if abs(n[1]) < 0.9 else (1, 0, 0)))
    b = cross(n, t)
    dirs = []
    golden = math.pi * (3 - math.sqrt(5))
    for i in range(AO_RAYS):
        r = math.sqrt((i + 0.5) / AO_RAYS)
        phi = i * golden
        x, y = r * math.cos(phi), r * math.sin(phi)
        z = math.sqrt(max(0.0, 1 - x * x - y * y))
        dirs.append(unit(add(add(scaled(t, x), scaled(b, y)), scaled(n, z))))
    return dirs


BULB = [
    scaled(unit((math.cos(i * 2.399963) * math.sqrt(1 - (1 - 2 * (i + 0.5) / SHADOW_SAMPLES) ** 2),
                 1 - 2 * (i + 0.5) / SHADOW_SAMPLES,
                 math.sin(i * 2.399963) * math.sqrt(1 - (1 - 2 * (i + 0.5) / SHADOW_SAMPLES) ** 2))), LAMP_RADIUS)
    for i in range(SHADOW_SAMPLES)
]


def light_corner(args):
    """Occlusion and lamp shares of one grid corner: (ao, [share per lamp])."""
    p, n, room = args
    occ = OCCLUDERS[room]
    o = add(p, scaled(n, 0.01))
    open_rays = sum(1 for d in HEMI[n] if not blocked(occ, o, d, AO_REACH))
    ao = open_rays / AO_RAYS
    shares = []
    for lamp, reach, _ in LAMPS[room]:
        to = sub(lamp, p)
        dist2 = dot(to, to)
        k = max(0.0, 1.0 - dist2 / (reach * reach))
        if k <= 0:
            shares.append(0.0)
            continue
        ndl = dot(n, to) / math.sqrt(max(dist2, 1e-8))
        lit = 0.0
        if ndl > 0:
            seen = 0
            for jitter in BULB:
                target = add(lamp, jitter)
                d = sub(target, o)
                length = math.sqrt(dot(d, d))
                if not blocked(occ, o, scaled(d, 1.0 / length), length - 0.02):
                    seen += 1
            lit = ndl * seen / SHADOW_SAMPLES
        shares.append(k * k * (lit + BOUNCE * ao))
    return ao, shares


OCCLUDERS, LAMPS, HEMI = {}, {}, {}


def init_worker(occluders, lamps):
    OCCLUDERS.update(occluders)
    LAMPS.update(lamps)
    for n in NORMALS:
        HEMI[n] = hemisphere(n)


NORMALS = [(1.0, 0.0, 0.0), (-1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, -1.0, 0.0), (0.0, 0.0, 1.0), (0.0, 0.0, -1.0)]


# --- faces ------------------------------------------------------------------------------------

# A box's faces as (axis, sign, in-plane axes u, v), like the renderer's unit box.
FACES = [(0, 1, 2, 1), (0, -1, 2, 1), (1, 1, 0, 2), (1, -1, 0, 2), (2, 1, 0, 1), (2, -1, 0, 1)]


def snap_normal(n):
    """Shell boxes stand square to the house: their faces' normals are the six axis ones."""
    i = max(range(3), key=lambda k: abs(n[k]))
    out = [0.0, 0.0, 0.0]
    out[i] = 1.0 if n[i] > 0 else -1.0
    return tuple(out)


def face_corners(pose, axis, sign, u, v, a, b):
    local = [0.0, 0.0, 0.0]
    local[axis] = 0.5 * sign
    local[u] = a - 0.5
    local[v] = b - 0.5
    return pose.point(local), local


def hidden(scene, boxes, pose, axis, sign, u, v, normal):
    """A face is never seen when all of it lies against another shell box, or it looks out of
    every room (out of the house, into the ground)."""
    probes = []
    for a, b in ((0.5, 0.5), (0.02, 0.02), (0.98, 0.02), (0.98, 0.98), (0.02, 0.98)):
        p, _ = face_corners(pose, axis, sign, u, v, a, b)
        probes.append(p)
    against = all(any(box.contains(add(p, scaled(normal, 0.02)), 0.0) for box in boxes) for p in probes)
    outside = all(not scene.in_room(add(p, scaled(normal, 0.05))) for p in probes)
    return against or outside


def texels(length):
    """Texels along a face edge: one on each edge and at most TEXEL metres apart."""
    return max(2, int(math.ceil(length / TEXEL - 1e-6)) + 1)


def build_room(scene, room, all_boxes):
    """The room's kept faces grouped by material: {material: {boxes, faces}}, a face being its
    four corners (position, uv), normal, and its texel grid's sample points."""
    groups = {}
    for pose, material in scene.shells[room]:
        mat = scene.material(material)
        tile = float(mat.get("floats", {}).get("_TileSize", 0)) if "texture" in mat else 0.0
        scale = pose.scale()
        g = groups.setdefault(material, {"boxes": [], "faces": []})
        g["boxes"].append(pose)
        others = [b[1] for b in all_boxes if b[0] is not pose]
        normal_matrix = tuple(zip(*inverse(pose.m)))  # normals go by the inverse transpose
        for axis, sign, u, v in FACES:
            ln = [0.0, 0.0, 0.0]
            ln[axis] = float(sign)
            normal = snap_normal(unit(apply(normal_matrix, ln)))
            if hidden(scene, others, pose, axis, sign, u, v, normal):
                continue
            lu = math.sqrt(sum(pose.m[i][u] ** 2 for i in range(3)))
            lv = math.sqrt(sum(pose.m[i][v] ** 2 for i in range(3)))
            nu, nv = texels(lu), texels(lv)
            corners = []
            for a, b in ((0, 0), (1, 0), (1, 1), (0, 1)):
                p, local = face_corners(pose, axis, sign, u, v, a, b)
                # The texture as the renderer's planar projection puts it on the box.
                q = [local[k] * scale[k] for k in range(3)]
                planar = (q[2], q[1]) if axis == 0 else ((q[0], q[2]) if axis == 1 else (q[0], q[1]))
                uv = (planar[0] / tile, planar[1] / tile) if tile > 0 else (0.0, 0.0)
                corners.append((p, uv, (a, b)))
            samples = [face_corners(pose, axis, sign, u, v, i / (nu - 1), j / (nv - 1))[0]
                       for j in range(nv) for i in range(nu)]
            g["faces"].append({"corners": corners, "normal": normal, "size": (nu, nv), "samples": samples})
    return {m: g for m, g in groups.items() if g["faces"]}


def pack(rects, width):
    """Shelf packing, tallest first: the top-left texel of each rect, and the atlas height."""
    order = sorted(range(len(rects)), key=lambda i: (-rects[i][1], -rects[i][0], i))
    at = [None] * len(rects)
    x = y = shelf = 0
    for i in order:
        w, h = rects[i]
        if x + w > width:
            x, y, shelf = 0, y + shelf, 0
        at[i] = (x, y)
        x += w
        shelf = max(shelf, h)
    height = y + shelf
    return at, 1 << max(0, (height - 1).bit_length())


def wind(points, normal, tri):
    """Front faces as the renderer's primitives wind them (see MeshData.cpp)."""
    a, b, c = tri
    if dot(cross(sub(points[b], points[a]), sub(points[c], points[a])), normal) > 0:
        return (a, c, b)
    return tri


def mm(v):
    return int(round(v * 1000))


def channels_of(lamps):
    """Lamps to the lightmap's three colour channels: the first two alone, the rest sharing the
    third (weighted by their baked intensity), so a landing of four lamps still fits."""
    return [[0], [1], list(range(2, len(lamps)))][:max(0, min(len(lamps), 3))]


def encode(share):
    """A share of 0..2 in a byte, square-root coded: dim light gets the finer steps."""
    return max(0, min(255, int(round(math.sqrt(max(share, 0.0) / 2.0) * 255))))


def bake(jobs):
    sources = Sources()
    scene = Scene(sources)
    sources.text(os.path.join(TOOLS, "bake_lights.py"))
    all_boxes = [(pose, Box(pose)) for room in scene.shells for pose, _ in scene.shells[room]]
    rooms = []
    work = []
    rects = []
    for room, _, _ in scene.rooms:
        groups = build_room(scene, room, all_boxes)
        rooms.append((room, groups))
        for g in groups.values():
            for face in g["faces"]:
                face["first"] = len(work)
                rects.append(face["size"])
                work.extend((p, face["normal"], room) for p in face["samples"])
    lamps = {room: scene.lamps[room] for room in scene.lamps}
    with multiprocessing.Pool(jobs, init_worker, (scene.occluders, lamps)) as pool:
        lit = pool.map(light_corner, work, chunksize=64)
    at, height = pack(rects, ATLAS)
    pixels = bytearray(ATLAS * height * 4)
    out = {"inputs": sources.digest(scene), "lightmap": "lightmaps/" + SCENE_NAME + ".png", "rooms": []}
    k = 0
    for room, groups in rooms:
        room_lamps = lamps[room]
        chans = channels_of(room_lamps)
        entry = {"room": room, "channels": [[[mm(c) for c in room_lamps[i][0]] + [mm(room_lamps[i][2])]
                                             for i in ch] for ch in chans], "meshes": []}
        for material, g in groups.items():
            vertices, indices = [], []
            for face in g["faces"]:
                nu, nv = face["size"]
                x0, y0 = at[k]
                k += 1
                for j in range(nv):
                    for i in range(nu):
                        ao, shares = lit[face["first"] + j * nu + i]
                        texel = [0, 0, 0, int(round(ao * 255))]
                        for c, ch in enumerate(chans):
                            weight = sum(room_lamps[l][2] for l in ch)
                            texel[c] = encode(sum(shares[l] * room_lamps[l][2] for l in ch) / weight if weight > 0 else 0)
                        o = ((y0 + j) * ATLAS + x0 + i) * 4
                        pixels[o:o + 4] = bytes(texel)
                base = len(vertices) // 10
                points = []
                for p, uv, (a, b) in face["corners"]:
                    lm = ((x0 + a * (nu - 1) + 0.5) / ATLAS, (y0 + b * (nv - 1) + 0.5) / height)
                    n = face["normal"]
                    vertices.extend([mm(p[0]), mm(p[1]), mm(p[2]), int(n[0]), int(n[1]), int(n[2]),
                                     mm(uv[0]), mm(uv[1]), int(round(lm[0] * 1e6)), int(round(lm[1] * 1e6))])
                    points.append(p)
                for tri in ((0, 1, 2), (0, 2, 3)):
                    indices.extend(base + i for i in wind(points, face["normal"], tri))
            entry["meshes"].append({
                "material": material,
                "name": scene.material(material).get("name", ""),
                "boxes": [[mm(c) for c in b.t] + [mm(s) for s in b.scale()] for b in g["boxes"]],
                "vertices": vertices,
                "indices": indices,
            })
        out["rooms"].append(entry)
    return out, (ATLAS, height, bytes(pixels))


def inputs_digest():
    sources = Sources()
    scene = Scene(sources)
    sources.text(os.path.join(TOOLS, "bake_lights.py"))
    return sources.digest(scene)


def to_text(doc):
    lines = ["{", f' "inputs": "{doc["inputs"]}",', f' "lightmap": "{doc["lightmap"]}",',
             ' "format": "vertices: x y z mm, normal, u v /1000, lightmap u v /1e6; channels: lamps as x y z intensity /1000",',
             ' "rooms": [']
    for r, room in enumerate(doc["rooms"]):
        lines.append(f'  {{"room": {json.dumps(room["room"])}, "channels": {json.dumps(room["channels"], separators=(",", ":"))}, "meshes": [')
        for m, mesh in enumerate(room["meshes"]):
            lines.append(f'   {{"material": {json.dumps(mesh["material"])}, "name": {json.dumps(mesh["name"])},')
            lines.append(f'    "boxes": {json.dumps(mesh["boxes"], separators=(",", ":"))},')
            lines.append(f'    "vertices": {json.dumps(mesh["vertices"], separators=(",", ":"))},')
            lines.append(f'    "indices": {json.dumps(mesh["indices"], separators=(",", ":"))}}}'
                         + ("," if m + 1 < len(room["meshes"]) else ""))
        lines.append("  ]}" + ("," if r + 1 < len(doc["rooms"]) else ""))
    lines.append(" ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


def main(argv):
    if "--check" in argv:
        try:
            with open(OUT, encoding="utf-8") as f:
                recorded = json.load(f).get("inputs")
        except (OSError, ValueError):
            recorded = None
        if recorded != inputs_digest():
            print(f"{os.path.relpath(OUT)}: baked from other sources; run tools/bake_lights.py and commit")
            return 1
        return 0
    jobs = 4
    if "--jobs" in argv:
        jobs = max(1, int(argv[argv.index("--jobs") + 1]))
    doc, (width, height, pixels) = bake(jobs)
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(to_text(doc))
    with open(os.path.join(CONTENT, doc["lightmap"]), "wb") as f:
        f.write(pngfile.encode(width, height, pixels))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
