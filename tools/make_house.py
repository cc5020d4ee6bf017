#!/usr/bin/env python3
"""Builds the house scene (content/scenes/Development_scene.json) from its layout description
(tools/house/house.json) and the level files (tools/house/levels/levelN.json).

    python3 tools/make_house.py            write the scene
    python3 tools/make_house.py --check    exit 1 when the committed scene is not what the
                                           sources make (the scene is stale)

The layout format is described in tools/house/README.md. Only the standard library is used.
"""
import argparse
import json
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generated  # noqa: E402

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
HOUSE = os.path.join(TOOLS, "house", "house.json")
LEVELS = os.path.join(TOOLS, "house", "levels")
PIECES = os.path.join(TOOLS, "house", "pieces.json")
CONTENT = os.path.join(ROOT, "content")
SCENE = os.path.join(CONTENT, "scenes", "Development_scene.json")

SIDES = ("north", "south", "east", "west")
PLACE_KEYS = {"room", "at", "m", "y", "yaw"}


class LayoutError(Exception):
    """A problem in a source file, told as 'file: where: what'."""


def fail(where, message):
    raise LayoutError(f"{where}: {message}")


# --- numbers and transforms -------------------------------------------------------------------


def num(v):
    """Rounds for a stable file: millimetres and below are noise."""
    r = round(float(v), 4)
    if r == int(r):
        return int(r)
    return r


def vec(v):
    return [num(x) for x in v]


def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def mat_vec(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def transpose(m):
    return [[m[j][i] for j in range(3)] for i in range(3)]


def euler_matrix(e):
    """Rotation of Euler angles in degrees, yaw (Y) . pitch (X) . roll (Z) as the engine composes them."""
    x, y, z = (math.radians(a) for a in e)
    rx = [[1, 0, 0], [0, math.cos(x), -math.sin(x)], [0, math.sin(x), math.cos(x)]]
    ry = [[math.cos(y), 0, math.sin(y)], [0, 1, 0], [-math.sin(y), 0, math.cos(y)]]
    rz = [[math.cos(z), -math.sin(z), 0], [math.sin(z), math.cos(z), 0], [0, 0, 1]]
    return mat_mul(ry, mat_mul(rx, rz))


def matrix_euler(m):
    """The engine's Euler angles (degrees, 0..360) of a rotation matrix."""
    s = max(-1.0, min(1.0, -m[1][2]))
    if abs(s) < 0.99999:
        x = math.asin(s)
        y = math.atan2(m[0][2], m[2][2])
        z = math.atan2(m[1][0], m[1][1])
    else:
        x = math.copysign(math.pi / 2, s)
        y = math.atan2(-m[2][0], m[0][0])
        z = 0.0
    out = []
    for a in (x, y, z):
        d = math.degrees(a) % 360.0
        out.append(0.0 if d > 360.0 - 1e-4 else d)
    return out


class Pose:
    """A world transform: position, rotation matrix, scale (scale applies before rotation)."""

    def __init__(self, position=(0, 0, 0), rotation=None, scale=(1, 1, 1)):
        self.position = list(position)
        self.rotation = rotation or [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
        self.scale = list(scale)

    def child(self, transform):
        p = transform.get("position", [0, 0, 0])
        r = euler_matrix(transform.get("rotation", [0, 0, 0]))
        s = transform.get("scale", [1, 1, 1])
        scaled = [p[i] * self.scale[i] for i in range(3)]
        moved = mat_vec(self.rotation, scaled)
        return Pose([self.position[i] + moved[i] for i in range(3)], mat_mul(self.rotation, r),
                    [self.scale[i] * s[i] for i in range(3)])

    def local_of(self, world_position, world_rotation):
        """The local position and Euler rotation that put a child at this world pose."""
        d = [world_position[i] - self.position[i] for i in range(3)]
        back = mat_vec(transpose(self.rotation), d)
        for i in range(3):
            if abs(self.scale[i]) < 1e-9:
                raise ValueError("the parent has a zero scale")
            back[i] /= self.scale[i]
        return back, matrix_euler(mat_mul(transpose(self.rotation), world_rotation))


# --- the layout -------------------------------------------------------------------------------


def slug(name):
    return re.sub(r"[^a-z0-9]+", "_", name.lower()).strip("_")


class Room:
    def __init__(self, spec, house, where):
        self.spec = spec
        self.name = spec.get("name")
        if not isinstance(self.name, str) or not self.name:
            fail(where, "a room needs a name")
        where = f"{where} '{self.name}'"
        self.where = where
        floor = spec.get("floor")
        if floor not in house.floors:
            fail(where, f"unknown floor {floor!r} (floors: {', '.join(house.floors)})")
        self.y = float(house.floors[floor])
        rect = spec.get("rect")
        if not (isinstance(rect, list) and len(rect) == 4 and all(isinstance(v, (int, float)) for v in rect)):
            fail(where, "rect must be [x0, z0, x1, z1]")
        self.x0, self.z0, self.x1, self.z1 = (float(v) for v in rect)
        if self.x1 - self.x0 < 1 or self.z1 - self.z0 < 1:
            fail(where, "rect must be at least 1 m each way, x0 < x1 and z0 < z1")
        self.height = float(spec.get("height", house.storey["height"]))
        self.id = spec.get("id", "room_" + slug(self.name))
        self.holes = {side: [] for side in SIDES}
        self.windows = []
        self.house = house

    @property
    def top(self):
        return self.y + self.height

    def point(self, u, v, y=0.0):
        return [self.x0 + (self.x1 - self.x0) * u, self.y + y, self.z0 + (self.z1 - self.z0) * v]

    @property
    def centre(self):
        return [(self.x0 + self.x1) / 2, self.y + self.height / 2, (self.z0 + self.z1) / 2]

    def side_line(self, side):
        """(axis along the side, its coordinate across, start, end) of one side of the floor."""
        if side == "north":
            return "x", self.z1, self.x0, self.x1
        if side == "south":
            return "x", self.z0, self.x0, self.x1
        if side == "east":
            return "z", self.x1, self.z0, self.z1
        return "z", self.x0, self.z0, self.z1


class House:
    def __init__(self, doc, levels, pieces=None):
        self.doc = doc
        self.pieces = pieces or {}
        self.file = "tools/house/house.json"
        self.storey = {"height": 3.0, "slab": 0.2, "wall": 0.2, "ceiling": 0.05}
        self.storey.update(doc.get("storey", {}))
        self.floors = doc.get("floors", {"ground": 0})
        self.materials = doc.get("materials", {})
        self.meshes = doc.get("meshes", {})
        self.culling = bool(doc.get("culling", False))
        self.rooms = {}
        for i, spec in enumerate(doc.get("rooms", [])):
            room = Room(spec, self, f"{self.file}: rooms[{i}]")
            if room.name in self.rooms:
                fail(room.where, "a second room of that name")
            self.rooms[room.name] = room
        self.levels = levels
        self._auto = {}

    def auto_id(self, base):
        """A fresh id for an object the layout leaves unnamed: base1, base2, ..."""
        n = self._auto.get(base, 0) + 1
        self._auto[base] = n
        return f"{base}{n}"

    # Materials and meshes by their shared names, through the tables at the top of the layout:
    # switching the house to new art is editing those tables.
    def material(self, name, where):
        if name.endswith(".json"):
            return name
        if name not in self.materials:
            fail(where, f"no material {name!r} in \"materials\"")
        return self.materials[name]

    def mesh(self, name, where):
        """(content path, bounds) of a shared mesh the table names, else None (a box is drawn)."""
        path = self.meshes.get(name) if name else None
        if not path:
            return None
        return (path, *self.mesh_bounds(path, f"{where}: mesh {name!r}"))

    def mesh_bounds(self, path, where):
        """(lowest, highest) corner of a content mesh's vertices."""
        full = os.path.join(CONTENT, path)
        lo, hi = [math.inf] * 3, [-math.inf] * 3
        try:
            with open(full, encoding="utf-8") as f:
                for line in f:
                    if line.startswith("v "):
                        p = [float(v) for v in line.split()[1:4]]
                        lo = [min(lo[i], p[i]) for i in range(3)]
                        hi = [max(hi[i], p[i]) for i in range(3)]
        except (OSError, ValueError) as e:
            fail(where, f"cannot read content/{path}: {e}")
        if lo[0] == math.inf:
            fail(where, f"content/{path} has no vertices")
        return lo, hi

    def room(self, name, where):
        if name not in self.rooms:
            fail(where, f"unknown room {name!r} (rooms: {', '.join(self.rooms)})")
        return self.rooms[name]


# --- placing objects ("place") ----------------------------------------------------------------


def resolve_places(obj, parent_pose, house, where, id_prefix=None):
    """Turns every "place" in `obj` and its children into a local transform; returns a copy."""
    if not isinstance(obj, dict):
        fail(where, "an object must be a JSON object")
    out = dict(obj)
    oid = obj.get("id")
    label = f"{where}: object {oid or obj.get('name') or '?'}"
    if oid is not None:
        if not isinstance(oid, str):
            fail(label, "\"id\" must be a string")
        if id_prefix and not oid.startswith(id_prefix):
            fail(label, f"ids in this file start with {id_prefix!r}")
    transform = dict(obj.get("transform", {}))
    if not isinstance(obj.get("transform", {}), dict):
        fail(label, "\"transform\" must be an object")
    if "place" in obj:
        place = obj["place"]
        if not isinstance(place, dict):
            fail(label, "\"place\" must be an object")
        unknown = set(place) - PLACE_KEYS
        if unknown:
            fail(label, f"\"place\" has unknown keys {sorted(unknown)} (allowed: room, at, m, y, yaw)")
        if "position" in transform or "rotation" in transform:
            fail(label, "an object has either \"place\" or a transform position and rotation, not both")
        room = house.room(place.get("room"), label)
        if ("at" in place) == ("m" in place):
            fail(label, "\"place\" has either \"at\": [u, v] or \"m\": [x, z], one of them")
        if "m" in place:
            # Metres from the room's corner of least x and z: what a designer measures on the plan.
            m = place["m"]
            if not (isinstance(m, list) and len(m) == 2 and all(isinstance(v, (int, float)) for v in m)):
                fail(label, "\"place\".\"m\" must be [x, z] in metres")
            width, depth = room.x1 - room.x0, room.z1 - room.z0
            if not (-1e-9 <= m[0] <= width + 1e-9 and -1e-9 <= m[1] <= depth + 1e-9):
                fail(label, f"\"place\".\"m\" {m} lies outside the room ({num(width)} x {num(depth)} m)")
            at = [m[0] / width, m[1] / depth]
        else:
            at = place.get("at")
        if not (isinstance(at, list) and len(at) == 2 and all(isinstance(v, (int, float)) for v in at)):
            fail(label, "\"place\".\"at\" must be [u, v]")
        if not all(-1e-9 <= v <= 1 + 1e-9 for v in at):
            fail(label, f"\"place\".\"at\" {at} lies outside the room (u and v run 0..1)")
        y = place.get("y", 0)
        yaw = place.get("yaw", 0)
        if not isinstance(y, (int, float)) or not isinstance(yaw, (int, float)):
            fail(label, "\"place\".\"y\" and \"yaw\" are numbers")
        world = room.point(at[0], at[1], y)
        try:
            local, euler = parent_pose.local_of(world, euler_matrix([0, yaw, 0]))
        except ValueError as e:
            fail(label, str(e))
        transform["position"] = vec(local)
        if any(abs(a) > 1e-6 for a in euler):
            transform["rotation"] = vec(euler)
        del out["place"]
    if transform:
        out["transform"] = transform
    pose = parent_pose.child(transform)
    if "children" in obj:
        if not isinstance(obj["children"], list):
            fail(label, "\"children\" must be a list")
        out["children"] = [resolve_places(c, pose, house, where, id_prefix) for c in obj["children"]]
    return out


# --- building the rooms -----------------------------------------------------------------------


# Sides the player brushes along are frictionless, or a walk at a slant into them sticks.
SLIPPERY = {"friction": 0}
# The stair ramp grips a player standing on it; the floors keep the default, lower friction,
# which a walk at 20 frames a second (an impulse a frame) still overcomes.
GRIPPY = {"friction": 1.2}


def box(oid, name, centre, size, material, collider=True, layer=None, extra=None):
    o = {"id": oid, "name": name, "transform": {"position": vec(centre), "scale": vec(size)}}
    if layer:
        o["layer"] = layer
    comps = [{"type": "MeshRenderer", "fields": {"primitive": "Box", "material": material}}] if material else []
    if collider:
        comps.append({"type": "BoxCollider", "fields": dict(SLIPPERY)} if layer == "Wall" else {"type": "BoxCollider"})
    comps += extra or []
    o["components"] = comps
    return o


def cut_openings(house):
    """Records each opening as a hole in the walls of the rooms it joins."""
    for i, op in enumerate(house.doc.get("openings", [])):
        where = f"{house.file}: openings[{i}]"
        names = op.get("rooms")
        if not (isinstance(names, list) and 1 <= len(names) <= 2):
            fail(where, "\"rooms\" names one room (an outer wall, with \"side\") or two")
        rooms = [house.room(n, where) for n in names]
        width = float(op.get("width", 1.2))
        height = float(op.get("height", 2.2))
        at = float(op.get("at", 0.5))
        if len(rooms) == 1:
            side = op.get("side")
            if side not in SIDES:
                fail(where, f"an outer opening needs a \"side\" ({', '.join(SIDES)})")
            sides = [(rooms[0], side)]
            axis, across, s0, s1 = rooms[0].side_line(side)
        else:
            a, b = rooms
            sides = None
            for sa, sb in (("north", "south"), ("south", "north"), ("east", "west"), ("west", "east")):
                la, lb = a.side_line(sa), b.side_line(sb)
                if abs(la[1] - lb[1]) < 1e-6:
                    s0, s1 = max(la[2], lb[2]), min(la[3], lb[3])
                    if s1 - s0 > 1e-6:
                        sides = [(a, sa), (b, sb)]
                        axis, across = la[0], la[1]
                        break
            if not sides:
                fail(where, f"rooms {names[0]!r} and {names[1]!r} share no wall")
        centre = s0 + (s1 - s0) * at
        if centre - width / 2 < s0 - 1e-6 or centre + width / 2 > s1 + 1e-6:
            fail(where, f"an opening {width} m wide at {at} does not fit the {s1 - s0:.2f} m of shared wall")
        base = max(r.y for r, _ in sides) + float(op.get("sill", 0))
        for room, side in sides:
            if base + height > room.top + 1e-6:
                fail(where, f"the opening is taller than room {room.name!r}")
            room.holes[side].append((centre - width / 2, centre + width / 2, base, base + height))
        point = [centre, base, across] if axis == "x" else [across, base, centre]
        op["_point"] = point
        op["_width"], op["_height"] = width, height
        if "window" in op:
            if len(rooms) != 1:
                fail(where, "a window is an opening in one room's outer wall")
            rooms[0].windows.append(op)
        op["_yaw"] = 0 if axis == "x" else 90
        op["_rooms"] = rooms


def wall_pieces(room, side, thickness):
    """Boxes (centre, size) of one side's wall, inside the room's rectangle, around its holes."""
    axis, across, s0, s1 = room.side_line(side)
    inward = {"north": -1, "south": 1, "east": -1, "west": 1}[side]
    mid = across + inward * thickness / 2
    holes = sorted(room.holes[side])
    for a, b in zip(holes, holes[1:]):
        if b[0] < a[1] - 1e-6:
            raise LayoutError(f"room {room.name!r}: openings overlap on its {side} wall")
    cuts = sorted({s0, s1} | {h[0] for h in holes} | {h[1] for h in holes})
    pieces = []
    for lo, hi in zip(cuts, cuts[1:]):
        if hi - lo < 1e-6:
            continue
        hole = next((h for h in holes if h[0] <= lo + 1e-6 and h[1] >= hi - 1e-6), None)
        spans = [(room.y, room.top)] if not hole else [(room.y, hole[2]), (hole[3], room.top)]
        for y0, y1 in spans:
            if y1 - y0 < 1e-3:
                continue
            c = (lo + hi) / 2
            if axis == "x":
                pieces.append(([c, (y0 + y1) / 2, mid], [hi - lo, y1 - y0, thickness]))
            else:
                pieces.append(([mid, (y0 + y1) / 2, c], [thickness, y1 - y0, hi - lo]))
    return pieces


def build_room(room, house):
    mats = room.spec.get("materials", {})
    where = room.where
    floor_mat = house.material(mats.get("floor", "Floorboards"), where)
    wall_mat = house.material(mats.get("walls", "Plaster"), where)
    ceil_mat = house.material(mats.get("ceiling", "Ceiling"), where)
    c = room.centre
    w, d = room.x1 - room.x0, room.z1 - room.z0
    slab = house.storey["slab"]
    children = []

    def local(p):
        return [p[i] - c[i] for i in range(3)]

    children.append(box(f"{room.id}_floor", "Floor", local([c[0], room.y - slab / 2, c[2]]), [w, slab, d], floor_mat))
    if room.spec.get("ceiling", True):
        t = house.storey["ceiling"]
        children.append(box(f"{room.id}_ceiling", "Ceiling", local([c[0], room.top - t / 2, c[2]]), [w, t, d],
                            ceil_mat, collider=False))
    half = house.storey["wall"] / 2
    for side in SIDES:
        if side in room.spec.get("open", []):
            continue
        for n, (centre, size) in enumerate(wall_pieces(room, side, half)):
            children.append(box(f"{room.id}_wall_{side}_{n}", f"Wall {side.title()}", local(centre), size,
                                wall_mat, layer="Wall"))
    key_points = []
    for n, kp in enumerate(room.spec.get("keyPoints", [])):
        if not (isinstance(kp, list) and len(kp) in (2, 3)):
            fail(where, f"keyPoints[{n}] must be [u, v] or [u, v, y]")
        kid = f"{room.id}_kp{n}"
        p = room.point(kp[0], kp[1], kp[2] if len(kp) == 3 else 0)
        children.append({"id": kid, "name": "Key Point", "transform": {"position": vec(local(p))}})
        key_points.append(kid)
    if "stairs" in room.spec:
        children.append(stairs_object(room, room.spec["stairs"], house, local))
    for n, pl in enumerate(room.spec.get("platforms", [])):
        x0, z0, x1, z1 = pl["rect"]
        top = float(pl["top"])
        children.append(box(f"{room.id}_platform{n}", "Platform", local([(x0 + x1) / 2, top - slab / 2, (z0 + z1) / 2]),
                            [x1 - x0, slab, z1 - z0], house.material(pl.get("material", "Floorboards"), where)))
    for n, light in enumerate(room.spec.get("lights", [])):
        children.append(light_object(f"{room.id}_light{n}", room, light, local, where))
    for n, op in enumerate(room.windows):
        children.append(window_object(f"{room.id}_window{n}", op, house, local, where))
    pose = Pose(c)
    for n, obj in enumerate(room.spec.get("objects", [])):
        obj = expand(obj, house, f"{where}: objects[{n}]", room)
        children.append(resolve_places(obj, pose, house, f"{where}: objects[{n}]"))
    comps = [
        {"type": "BoxCollider", "fields": {"size": vec([w, room.height, d]), "isTrigger": True}},
        {"type": "Room", "fields": {"KeyPoints": key_points}},
    ]
    if house.culling:
        # The culling box takes in the room's own half of its walls, so an eye in a doorway is inside.
        comps.append({"type": "RenderRoom", "fields": {"size": vec([w + 0.1, room.height, d + 0.1])}})
    comps += room.spec.get("components", [])
    return {"id": room.id, "name": room.name, "tag": "Room", "layer": "Room",
            "transform": {"position": vec(c)}, "components": comps, "children": children}


def stairs_object(room, spec, house, local):
    """A walkable ramp (a box collider the player and the navigation mesh climb) under drawn steps."""
    (xa, za), (xb, zb) = spec["from"], spec["to"]
    width, rise, steps = float(spec.get("width", 2)), float(spec["rise"]), int(spec.get("steps", 16))
    run = math.hypot(xb - xa, zb - za)
    if run < 1 or steps < 1:
        fail(room.where, "stairs need a run of at least 1 m and a step")
    yaw = math.degrees(math.atan2(xb - xa, zb - za))
    pitch = -math.degrees(math.atan2(rise, run))
    # Longer than the flight only at its foot, where the extra sinks into the floor: at its head
    # it ends flush with the landing, since a lip standing up there tilts the ground under the
    # feet of whoever walks down and throws them into the air.
    extra = 0.2
    length = math.hypot(run, rise) + extra
    thick = 0.2
    slope = math.hypot(run, rise)
    along = [(xb - xa) / slope, rise / slope, (zb - za) / slope]
    mid = [(xa + xb) / 2 - along[0] * extra / 2, room.y + rise / 2 - along[1] * extra / 2,
           (za + zb) / 2 - along[2] * extra / 2]
    normal = mat_vec(euler_matrix([pitch, yaw, 0]), [0, 1, 0])
    centre = [mid[i] - normal[i] * thick / 2 for i in range(3)]
    mat = house.material(spec.get("material", "Wood"), room.where)
    ramp = {"id": f"{room.id}_ramp", "name": "Ramp",
            "transform": {"position": vec(local(centre)), "rotation": vec([pitch % 360, yaw % 360, 0]),
                          "scale": vec([width, thick, length])},
            "components": [{"type": "BoxCollider", "fields": dict(GRIPPY)}]}
    drawn = []
    mesh = house.mesh("Stairs", room.where)
    d = [(xb - xa) / run, (zb - za) / run]
    if mesh:
        path, lo, hi = mesh
        ext = [max(hi[i] - lo[i], 1e-6) for i in range(3)]
        scale = [width / ext[0], rise / ext[1], run / ext[2]]
        base = [xa, room.y, za]
        drawn.append({"id": f"{room.id}_stairs_model", "name": "Model", "transform": {"position": vec(local(base)), "rotation": [0, num(yaw % 360), 0],
                                                     "scale": vec(scale)},
                      "components": [{"type": "MeshRenderer", "fields": {"mesh": path, "material": mat}}]})
    else:
        step_run = run / steps
        step_rise = rise / steps
        for i in range(steps):
            # A tread's top meets the ramp at its middle, so feet neither float nor sink far.
            top = room.y + (i + 0.5) * step_rise
            along = (i + 0.5) * step_run
            c = [xa + d[0] * along, top - step_rise, za + d[1] * along]
            drawn.append({"id": f"{room.id}_step{i}", "name": "Step", "transform": {"position": vec(local(c)), "rotation": [0, num(yaw % 360), 0],
                                                        "scale": vec([width, step_rise * 2, step_run])},
                          "components": [{"type": "MeshRenderer", "fields": {"primitive": "Box", "material": mat}}]})
    return {"id": f"{room.id}_stairs", "name": "Stairs", "children": [ramp] + drawn}


def window_object(oid, op, house, local, where):
    """A pane in a window's hole, solid so nobody climbs out, with a cross of frame bars."""
    spec = op["window"] if isinstance(op["window"], dict) else {}
    w, h = op["_width"], op["_height"]
    p = op["_point"]
    centre = [p[0], p[1] + h / 2, p[2]]
    pane = house.material(spec.get("pane", "Glass"), where)
    frame = house.material(spec.get("frame", "DarkWood"), where)
    bar = 0.06
    parts = [("pane", "Pane", [0, 0, 0], [w, h, 0.02], pane, True),
             ("bar_v", "Frame", [0, 0, 0], [bar, h, 0.08], frame, False),
             ("bar_h", "Frame", [0, 0, 0], [w, bar, 0.08], frame, False),
             ("sill", "Frame", [0, -h / 2 - bar / 2, 0], [w + 0.1, bar, 0.2], frame, False)]
    kids = []
    for key, name, at, size, mat, solid in parts:
        o = box(f"{oid}_{key}", name, at, size, mat, collider=solid)
        o["components"][0]["fields"]["castShadows"] = False
        kids.append(o)
    obj = {"id": oid, "name": "Window", "transform": {"position": vec(local(centre))}, "children": kids}
    if op["_yaw"]:
        obj["transform"]["rotation"] = [0, op["_yaw"], 0]
    return obj


def light_object(oid, room, light, local, where):
    at = light.get("at", [0.5, 0.5])
    p = room.point(at[0], at[1], light.get("y", room.height - 0.35))
    fields = {"type": light.get("type", "Point"), "color": light.get("color", "#ffd9a0"),
              "intensity": light.get("intensity", 1.0), "range": light.get("range", 8)}
    comps = [{"type": "Light", "fields": fields}]
    if "flicker" in light:
        comps.append({"type": "LightFlickerEffect", "fields": light["flicker"]})
    obj = {"id": oid, "name": light.get("name", "Lamp"), "transform": {"position": vec(local(p))}, "components": comps}
    if light.get("bulb", True):
        obj["children"] = [{"id": f"{oid}_bulb", "name": "Bulb", "transform": {"position": [0, 0.12, 0], "scale": [0.14, 0.18, 0.14]},
                            "components": [{"type": "MeshRenderer", "fields": {
                                "primitive": "Sphere", "material": room.house.material("Bulb", where), "castShadows": False}}]}]
    return obj


def name_materials(obj, house, where):
    """In the house's own objects a MeshRenderer may name a shared material instead of a file."""
    for c in obj.get("components", []):
        if isinstance(c, dict) and c.get("type") == "MeshRenderer":
            f = c.get("fields", {})
            if isinstance(f.get("material"), str):
                f["material"] = house.material(f["material"], where)


def expand(obj, house, where, room=None):
    """Shorthands of the layout: {"furniture": NAME, "size": [x, y, z], "material": M} is a solid
    piece standing on the floor, drawn with the shared mesh NAME once it exists."""
    if not isinstance(obj, dict):
        fail(where, "an object must be a JSON object")
    if "furniture" not in obj:
        out = dict(obj)
        if "components" in obj:
            out["components"] = json.loads(json.dumps(obj["components"]))
            name_materials(out, house, where)
        if room and "place" in out and "room" not in out["place"]:
            out["place"] = dict(out["place"], room=room.name)
        if "children" in obj:
            out["children"] = [expand(ch, house, where, room) for ch in obj["children"]]
        return out
    kind = obj["furniture"]
    size = obj.get("size")
    if not (isinstance(size, list) and len(size) == 3):
        fail(where, f"furniture {kind!r} needs \"size\": [x, y, z]")
    mat = house.material(obj.get("material", "Wood"), where)
    out = {k: v for k, v in obj.items() if k not in ("furniture", "size", "material", "solid", "mesh")}
    out.setdefault("name", kind)
    out.setdefault("id", house.auto_id(f"{room.id if room else 'house'}_{slug(kind)}"))
    if room and "place" in out and "room" not in out["place"]:
        out["place"] = dict(out["place"], room=room.name)
    comps = list(obj.get("components", []))
    if obj.get("solid", True):
        comps.insert(0, {"type": "BoxCollider",
                         "fields": {"size": vec(size), "center": vec([0, size[1] / 2, 0]), **SLIPPERY}})
    out["components"] = comps
    mesh = house.mesh(obj.get("mesh", kind), where)
    if mesh:
        path, lo, hi = mesh
        ext = [max(hi[i] - lo[i], 1e-6) for i in range(3)]
        scale = [size[i] / ext[i] for i in range(3)]
        # Fit the model's bounds to the box, standing on the floor.
        pos = [-(lo[0] + hi[0]) / 2 * scale[0], -lo[1] * scale[1], -(lo[2] + hi[2]) / 2 * scale[2]]
        visual = {"name": "Model", "transform": {"position": vec(pos), "scale": vec(scale)},
                  "components": [{"type": "MeshRenderer", "fields": {"mesh": path, "material": mat}}]}
    else:
        visual = {"name": "Model", "transform": {"position": vec([0, size[1] / 2, 0]), "scale": vec(size)},
                  "components": [{"type": "MeshRenderer", "fields": {"primitive": "Box", "material": mat}}]}
    visual["id"] = out["id"] + "_model"
    out["children"] = [visual] + [expand(ch, house, where, room) for ch in obj.get("children", [])]
    return out


# --- quest pieces -----------------------------------------------------------------------------

PIECE_KEYS = {"piece", "id", "name", "place", "active", "component", "focusable", "quest", "text", "sprite",
              "item", "time", "noise", "fields", "size", "model", "components", "children"}
MODEL_KEYS = {"mesh", "primitive", "size", "material"}


def read_pieces():
    doc = read_json(PIECES, "tools/house/pieces.json")
    if not isinstance(doc, dict) or not all(isinstance(v, dict) for v in doc.values()):
        fail("tools/house/pieces.json", "the pieces are one JSON object of named pieces")
    return doc


def fitted_model(oid, model, size, house, where):
    """The piece's drawn model: a mesh fitted into its box, or a primitive filling it, standing
    on the object's floor."""
    unknown = set(model) - MODEL_KEYS
    if unknown:
        fail(where, f"\"model\" has unknown keys {sorted(unknown)} (allowed: {', '.join(sorted(MODEL_KEYS))})")
    box = model.get("size", size)
    if not (isinstance(box, list) and len(box) == 3 and all(isinstance(v, (int, float)) for v in box)):
        fail(where, "a piece needs \"size\": [x, y, z] in metres")
    mat = house.material(model.get("material", "Wood"), where)
    if "mesh" in model:
        path = model["mesh"]
        lo, hi = house.mesh_bounds(path, where)
        ext = [max(hi[i] - lo[i], 1e-6) for i in range(3)]
        scale = [box[i] / ext[i] for i in range(3)]
        pos = [-(lo[0] + hi[0]) / 2 * scale[0], -lo[1] * scale[1], -(lo[2] + hi[2]) / 2 * scale[2]]
        fields = {"mesh": path, "material": mat}
    else:
        scale, pos = box, [0, box[1] / 2, 0]
        fields = {"primitive": model.get("primitive", "Box"), "material": mat}
    return {"id": oid + "_mesh", "name": "Model", "transform": {"position": vec(pos), "scale": vec(scale)},
            "components": [{"type": "MeshRenderer", "fields": fields}]}


def expand_pieces(obj, house, where):
    """{"piece": "pickup" | "part" | "secret" | "held", ...} in a level file becomes the quest
    object it stands for: a collider box standing on the floor, the interactable, the quest
    component with its item, text, hold time and noise, and its model. The piece's defaults come
    from tools/house/pieces.json; the object's own keys override them."""
    if not isinstance(obj, dict):
        return obj
    if "piece" not in obj:
        if isinstance(obj.get("children"), list):
            obj = dict(obj, children=[expand_pieces(c, house, where) for c in obj["children"]])
        return obj
    label = f"{where}: object {obj.get('id', '?')}"
    kind = obj["piece"]
    if kind not in house.pieces:
        fail(label, f"unknown piece {kind!r} (pieces: {', '.join(house.pieces)})")
    spec = dict(house.pieces[kind])
    spec.update(obj)
    # A model's keys override the piece's one by one (a secret keeps its sphere in a new colour).
    # "model": false leaves it out: the object's children draw it.
    if obj.get("model") is not False:
        spec["model"] = {**house.pieces[kind].get("model", {}), **obj.get("model", {})}
    unknown = set(spec) - PIECE_KEYS
    if unknown:
        fail(label, f"a piece has unknown keys {sorted(unknown)}")
    for key in ("id", "text", "size"):
        if key not in spec:
            fail(label, f"a {kind} piece needs \"{key}\"")
    size = spec["size"]
    if not (isinstance(size, list) and len(size) == 3 and all(isinstance(v, (int, float)) for v in size)):
        fail(label, "\"size\" is the collider box [x, y, z] in metres")
    fields = {"Type": spec["quest"], "Description": spec["text"], "InterractionSprite": spec["sprite"]}
    if spec.get("item"):
        fields["ItemToAdd"] = {"Item": f"assets/items/{spec['item']}.json", "Amount": 1}
    if "time" in spec:
        fields["InteractionTime"] = spec["time"]
    if "noise" in spec:
        fields["_noizePower"] = spec["noise"]
    fields.update(spec.get("fields", {}))
    out = {"id": spec["id"], "name": spec.get("name", spec.get("item") or kind)}
    for key in ("active", "place"):
        if key in spec:
            out[key] = spec[key]
    out["components"] = [
        {"type": "BoxCollider", "fields": {"size": vec(size), "center": vec([0, size[1] / 2, 0])}},
        {"type": "InteractableObject"},
    ] + ([{"type": "FocusableObject"}] if spec.get("focusable") else []) + [
        {"type": spec.get("component", "QuestPickUpObject"), "fields": fields},
    ] + list(spec.get("components", []))
    model = [] if spec["model"] is False else [fitted_model(spec["id"], spec["model"], size, house, label)]
    out["children"] = model + [expand_pieces(c, house, where) for c in spec.get("children", [])]
    return out


# --- level files ------------------------------------------------------------------------------


def read_json(path, shown):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except OSError as e:
        fail(shown, f"cannot read: {e.strerror}")
    except json.JSONDecodeError as e:
        fail(f"{shown}:{e.lineno}", f"not valid JSON: {e.msg}")


def read_levels():
    levels = []
    if not os.path.isdir(LEVELS):
        return levels
    for entry in sorted(os.listdir(LEVELS)):
        if not entry.endswith(".json"):
            continue
        shown = f"tools/house/levels/{entry}"
        m = re.fullmatch(r"level([1-9][0-9]*)\.json", entry)
        if not m:
            fail(shown, "level files are named levelN.json")
        n = int(m.group(1))
        doc = read_json(os.path.join(LEVELS, entry), shown)
        if not isinstance(doc, dict) or set(doc) != {"level", "objects"}:
            fail(shown, "a level file is {\"level\": N, \"objects\": [...]}")
        if doc["level"] != n:
            fail(shown, f"\"level\" is {doc['level']!r} but the file is level{n}.json")
        objs = doc["objects"]
        if not isinstance(objs, list) or not objs:
            fail(shown, "\"objects\" must list the level's objects, its LevelGoal root first")
        first = objs[0]
        comps = first.get("components", []) if isinstance(first, dict) else []
        if not any(isinstance(c, dict) and c.get("type") == "LevelGoal" for c in comps):
            fail(shown, "the first object must carry the level's LevelGoal")
        if not isinstance(first.get("id"), str):
            fail(shown, "the LevelGoal root needs an id")
        # Only the goal being played is active: a monster outside it would stand in every level.
        for other in objs[1:]:
            for oid in placements_of(other, MONSTER):
                fail(shown, f"monster {oid!r} lies outside the LevelGoal root (put it under {first['id']!r})")
        levels.append((n, shown, objs))
    levels.sort()
    return levels


# --- the scene --------------------------------------------------------------------------------


def build_scene():
    doc = read_json(HOUSE, "tools/house/house.json")
    if not isinstance(doc, dict):
        fail("tools/house/house.json", "the layout is one JSON object")
    house = House(doc, read_levels(), read_pieces())
    cut_openings(house)
    objects = []
    for name in house.rooms:
        room = house.rooms[name]
        objects.append(build_room(room, house))
    doors, doorways = [], []
    for i, op in enumerate(doc.get("openings", [])):
        if "door" in op:
            doors.append(door_object(op, i, house))
        elif house.culling and len(op["_rooms"]) == 2:
            doorways.append(doorway_object(op, house))
    if doors:
        objects.append({"id": "doors", "name": "Doors", "children": doors})
    if doorways:
        objects.append({"id": "doorways", "name": "Doorways", "children": doorways})
    origin = Pose()
    level_monsters = [oid for _, _, objs in house.levels for o in objs for oid in placements_of(o, MONSTER)]
    for n, obj in enumerate(doc.get("objects", [])):
        where = f"{house.file}: objects[{n}]"
        if not isinstance(obj, dict):
            fail(where, "an object must be a JSON object")
        if obj.get("unlessLevelsHave") == MONSTER and level_monsters:
            continue
        obj = {k: v for k, v in obj.items() if k != "unlessLevelsHave"}
        objects.append(resolve_places(expand(obj, house, where), origin, house, where))
    roots = []
    for n, shown, objs in house.levels:
        for obj in objs:
            objects.append(resolve_places(expand_pieces(obj, house, shown), origin, house, shown,
                                          id_prefix=f"l{n}_"))
        roots.append(objs[0]["id"])
    controllers = [c for o in objects for c in o.get("components", []) if c.get("type") == "LevelController"]
    if len(controllers) != 1:
        fail(house.file, "the house needs exactly one top-level object with a LevelController")
    controllers[0].setdefault("fields", {})["Levels"] = roots
    # Every monster roams under the one EnemyController: the house's and the levels' own.
    present = {o.get("id") for o in objects}
    for o in objects:
        for c in o.get("components", []):
            if c.get("type") == "EnemyController":
                fields = c.setdefault("fields", {})
                own = [e for e in fields.get("Enemies", []) if e in present]
                fields["Enemies"] = own + level_monsters
    check_ids(objects)
    return {"objects": objects}


def check_ids(objects):
    seen = set()

    def walk(o):
        oid = o.get("id")
        if oid is not None:
            if oid in seen:
                fail("tools/house", f"id {oid!r} is used twice in the house (rename one)")
            seen.add(oid)
        for ch in o.get("children", []):
            walk(ch)

    for o in objects:
        walk(o)


MONSTER = "Prefabs/Monster"


def placements_of(obj, template):
    """Ids of the placements of `template` in an object tree."""
    found = []
    if isinstance(obj, dict):
        if obj.get("template") == template and isinstance(obj.get("id"), str):
            found.append(obj["id"])
        for ch in obj.get("children", []) if isinstance(obj.get("children"), list) else []:
            found += placements_of(ch, template)
    return found


def portal(op, house):
    """The culling portal of an opening, in the opening's own frame (x along the wall)."""
    return {"type": "RenderPortal", "fields": {
        "size": vec([op["_width"], op["_height"], house.storey["wall"] + 0.1]),
        "rooms": [r.id for r in op["_rooms"]], "open": True}}


def doorway_object(op, house):
    names = [r.name for r in op["_rooms"]]
    p = op["_point"]
    obj = {"id": "doorway_" + "_".join(slug(n) for n in names), "name": "Doorway " + " - ".join(names),
           "transform": {"position": vec([p[0], p[1] + op["_height"] / 2, p[2]])}, "components": [portal(op, house)]}
    if op["_yaw"]:
        obj["transform"]["rotation"] = [0, op["_yaw"], 0]
    return obj


def door_object(op, i, house):
    spec = op["door"] if isinstance(op["door"], dict) else {}
    names = [r.name for r in op["_rooms"]]
    oid = spec.get("id", "door_" + "_".join(slug(n) for n in names))
    yaw = op["_yaw"] + spec.get("yaw", 0)
    obj = {"id": oid, "template": spec.get("template", "Prefabs/Door"),
           "name": spec.get("name", "Door " + " - ".join(names)),
           "transform": {"position": vec(op["_point"])}}
    if yaw:
        obj["transform"]["rotation"] = [0, num(yaw), 0]
    for key in ("overrides", "children", "active"):
        if key in spec:
            obj[key] = spec[key]
    if house.culling and len(op["_rooms"]) == 2:
        # The door opens and closes the portal it finds below itself.
        obj["children"] = list(obj.get("children", [])) + [
            {"id": oid + "_portal", "name": "Portal", "transform": {"position": [0, num(op["_height"] / 2), 0]},
             "components": [portal(op, house)]}]
    return obj


def render(scene):
    return generated.dumps(scene) + "\n"


def main(argv=None):
    ap = argparse.ArgumentParser(description="Builds the house scene from tools/house.")
    ap.add_argument("--check", action="store_true", help="exit 1 when the committed scene is stale")
    ap.add_argument("--out", default=SCENE, help="where to write the scene (default: the shipped one)")
    args = ap.parse_args(argv)
    try:
        text = render(build_scene())
    except LayoutError as e:
        print(f"make_house: {e}", file=sys.stderr)
        return 2
    if args.check:
        try:
            with open(args.out, encoding="utf-8") as f:
                current = f.read()
        except OSError:
            current = None
        if current != text:
            print(f"make_house: {os.path.relpath(args.out, ROOT)} is stale: run python3 tools/make_house.py "
                  "and commit the result", file=sys.stderr)
            return 1
        return 0
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
