#!/usr/bin/env python3
"""Writes data/prefabs/World.json: the walled base the game scene is played in.

The base is laid out here in code (positions in metres, y up, +z towards the north wall) and
written as a prefab: merged scenery meshes (StaticGeometry), box colliders, navigation-mesh
floors and obstacles, lights, doors, the checkpoint and quarantine tables with their cells,
the points survivors walk between, the tutorial marker points and the night's points.

Run it after changing the layout:  python3 scripts/make_world.py
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "prefabs", "World.json")

# ---- palette: a grey, tired checkpoint -------------------------------------------------------
CONCRETE = "#8E8B84"
CONCRETE_DARK = "#6E6C67"
CONCRETE_LIGHT = "#A9A69E"
DIRT = "#6F6852"
GRAVEL = "#7C7666"
ASPHALT = "#4B4B48"
GRASS = "#5A6643"
PAINT_WHITE = "#D8D4C4"
PAINT_YELLOW = "#C9A63A"
CHAIN = "#A2A7A6"
POST = "#5E6264"
SANDBAG = "#9A8960"
SANDBAG_DARK = "#877850"
GREEN = "#4E5A39"
GREEN_LIGHT = "#65714A"
GREEN_DARK = "#3A4430"
RUST = "#8A4B2B"
RUST_DARK = "#6E3C24"
STEEL = "#6A7072"
STEEL_DARK = "#474C4F"
WOOD = "#7D6244"
WOOD_DARK = "#5E4932"
SIGN_BOARD = "#2E3A2B"
SIGN_TEXT = "#E9E3C9"
WARN = "#D4AE36"
BLACK = "#1E1F1E"
LAMP = "#FFF3CF"
RED_LAMP = "#B3261E"
CLOTH = "#6B6F5A"
MATTRESS = "#8C8A7A"
BLANKET = "#56613F"
SCREEN = "#2F5F4A"


def r3(v):
    return [round(float(x), 4) for x in v]


# ---- objects -----------------------------------------------------------------------------------
class Obj:
    def __init__(self, name, pos=(0, 0, 0), rot=(0, 0, 0), tag=None, active=True, layer=None, scale=None):
        self.name = name
        self.pos = pos
        self.rot = rot
        self.scale = scale
        self.tag = tag
        self.active = active
        self.layer = layer
        self.components = []
        self.children = []

    def add(self, child):
        self.children.append(child)
        return child

    def comp(self, type_, **fields):
        c = {"type": type_}
        c.update(fields)
        self.components.append(c)
        return c

    def json(self):
        j = {"name": self.name}
        if self.tag:
            j["tag"] = self.tag
        if self.layer is not None:
            j["layer"] = self.layer
        if not self.active:
            j["active"] = False
        if any(abs(x) > 1e-9 for x in self.pos):
            j["position"] = r3(self.pos)
        if any(abs(x) > 1e-9 for x in self.rot):
            j["rotation"] = r3(self.rot)
        if self.scale is not None:
            j["scale"] = r3(self.scale)
        j["components"] = self.components
        if self.children:
            j["children"] = [c.json() for c in self.children]
        return j


def point(name, pos, yaw=0.0):
    return Obj(name, pos, (0, yaw, 0))


class Geo:
    """Pieces merged into one StaticGeometry, plus the colliders that go with them."""

    def __init__(self):
        self.pieces = []
        self.colliders = []
        # See-through chain-link panels: drawn by an object of their own that casts no shadow
        # (a panel's shadow would be solid).
        self.wire = []
        # Signs' letters: drawn by an object of their own that no light shades, like
        # reflective paint, so a sign facing away from the evening sun still reads.
        self.letters = []

    def box(self, c, size, color, yaw=0.0, pitch=0.0, roll=0.0, surface=None):
        p = {"position": r3(c), "size": r3(size), "color": color}
        if yaw or pitch or roll:
            p["rotation"] = r3((pitch, yaw, roll))
        if surface:
            p["surface"] = surface
        (self.wire if surface == "ChainLink" else self.pieces).append(p)

    def cyl(self, c, d, h, color, seg=10, pitch=0.0, yaw=0.0, roll=0.0, shape="Cylinder"):
        p = {"shape": shape, "position": r3(c), "size": r3((d, h, d)), "color": color, "segments": seg}
        if yaw or pitch or roll:
            p["rotation"] = r3((pitch, yaw, roll))
        self.pieces.append(p)

    def sphere(self, c, d, color, seg=8, squash=1.0):
        self.pieces.append({"shape": "Sphere", "position": r3(c), "size": r3((d, d * squash, d)),
                            "color": color, "segments": seg})

    def text(self, c, s, h, color, yaw=0.0, depth=0.008):
        # Shallow letters: deep ones show their sides at an angle and the words smear.
        p = {"shape": "Text", "position": r3(c), "size": [1, h, depth], "color": color, "text": s}
        if yaw:
            p["rotation"] = [0, yaw, 0]
        self.letters.append(p)

    def collider(self, c, size, yaw=0.0, nav=True, material="Concrete", name=None, solid=True):
        self.colliders.append((name, c, size, yaw, nav, material, solid))

    def nav_obstacle(self, c, size, yaw=0.0, name=None):
        """Cut out of the navigation mesh only; nothing for physics to bump into."""
        self.collider(c, size, yaw, True, None, name, solid=False)

    def solid(self, c, size, color, yaw=0.0, nav=True, material="Concrete", surface=None):
        self.box(c, size, color, yaw, surface=surface)
        self.collider(c, size, yaw, nav, material)

    # -- composite props --
    def wall(self, a, b, h, t, color, cap=None, nav=True, base=0.0, surface="Concrete"):
        (ax, az), (bx, bz) = a, b
        length = math.hypot(bx - ax, bz - az)
        yaw = math.degrees(math.atan2(bx - ax, bz - az)) - 90.0
        c = ((ax + bx) / 2, base + h / 2, (az + bz) / 2)
        self.solid(c, (length, h, t), color, yaw, nav, surface=surface)
        if cap:
            self.box(((ax + bx) / 2, base + h + 0.06, (az + bz) / 2), (length + 0.04, 0.12, t + 0.12), cap, yaw,
                     surface=surface)

    def fence(self, a, b, h=2.4, nav=True, wire=0.3, post_every=2.5):
        """Chain-link: posts, rails and a grid of thin wires, one collider for the run."""
        (ax, az), (bx, bz) = a, b
        length = math.hypot(bx - ax, bz - az)
        if length < 0.05:
            return
        dx, dz = (bx - ax) / length, (bz - az) / length
        yaw = math.degrees(math.atan2(dx, dz)) - 90.0
        posts = max(1, int(round(length / post_every)))
        for i in range(posts + 1):
            t = i / posts
            self.box((ax + dx * length * t, h / 2, az + dz * length * t), (0.08, h, 0.08), POST, yaw)
        mid = ((ax + bx) / 2, (az + bz) / 2)
        for y in (0.08, h - 0.04, h * 0.5):
            self.box((mid[0], y, mid[1]), (length, 0.05, 0.05), POST, yaw)
        # the mesh itself: one see-through panel the shader draws the diamonds on
        self.box((mid[0], h / 2, mid[1]), (length, h - 0.1, 0.01), CHAIN, yaw, surface="ChainLink")
        # barbed top
        self.box((mid[0], h + 0.12, mid[1]), (length, 0.03, 0.03), STEEL_DARK, yaw)
        self.collider((mid[0], h / 2, mid[1]), (length, h, 0.1), yaw, nav, "Metal")

    def sandbags(self, a, b, h=1.0, rows=None, nav=True):
        (ax, az), (bx, bz) = a, b
        length = math.hypot(bx - ax, bz - az)
        dx, dz = (bx - ax) / length, (bz - az) / length
        yaw = math.degrees(math.atan2(dx, dz)) - 90.0
        rows = rows or max(1, int(round(h / 0.22)))
        bag = 0.62
        n = max(1, int(length / bag))
        for r in range(rows):
            off = 0.5 * bag if r % 2 else 0.0
            count = n if r % 2 == 0 else n - 1
            for i in range(count):
                s = (i + 0.5) * (length / n) + off - (0 if r % 2 == 0 else 0)
                if s > length:
                    continue
                col = SANDBAG if (i + r) % 3 else SANDBAG_DARK
                self.box((ax + dx * s, 0.11 + r * 0.22, az + dz * s), (bag * 0.96, 0.2, 0.4), col,
                         yaw + ((i * 7 + r * 3) % 5 - 2), surface="Sandbag")
        self.collider(((ax + bx) / 2, rows * 0.11, (az + bz) / 2), (length, rows * 0.22, 0.42), yaw, nav, "Grass")

    def floodlight(self, x, z, h=6.0, yaw=0.0):
        self.cyl((x, h / 2, z), 0.16, h, STEEL_DARK, 6)
        self.box((x, h + 0.05, z), (1.3, 0.08, 0.12), STEEL_DARK, yaw)
        for s in (-0.45, 0.45):
            ox, oz = math.cos(math.radians(yaw)) * s, -math.sin(math.radians(yaw)) * s
            self.box((x + ox, h + 0.25, z + oz), (0.4, 0.32, 0.25), STEEL, yaw)
            fx, fz = math.sin(math.radians(yaw)) * 0.13, math.cos(math.radians(yaw)) * 0.13
            self.box((x + ox + fx, h + 0.25, z + oz + fz), (0.34, 0.26, 0.02), LAMP, yaw)
        self.collider((x, h / 2, z), (0.3, h, 0.3), 0, True, "Metal")

    def sign(self, c, label, yaw=0.0, h=0.32, board=SIGN_BOARD, ink=SIGN_TEXT, posts=True, post_h=None):
        """A board with block letters read by someone facing it from its front (-z side)."""
        width = 6 * h / 7 * len(label) + 0.4
        x, y, z = c
        self.box((x, y, z), (width, h + 0.3, 0.06), board, yaw)
        fx, fz = -math.sin(math.radians(yaw)) * 0.036, -math.cos(math.radians(yaw)) * 0.036
        self.text((x + fx, y, z + fz), label, h, ink, yaw)
        if posts:
            ph = post_h if post_h is not None else y - (h + 0.3) / 2
            for s in (-width / 2 + 0.15, width / 2 - 0.15):
                ox, oz = math.cos(math.radians(yaw)) * s, -math.sin(math.radians(yaw)) * s
                self.box((x + ox, ph / 2, z + oz), (0.08, ph, 0.08), WOOD_DARK, yaw)

    def crate(self, c, s=0.6, color=WOOD, yaw=0.0):
        x, y, z = c
        self.box((x, y + s / 2, z), (s, s, s), color, yaw, surface="Wood")
        self.box((x, y + s / 2, z), (s + 0.02, 0.06, s + 0.02), WOOD_DARK, yaw)

    def barrel(self, c, color=RUST):
        x, y, z = c
        self.cyl((x, y + 0.45, z), 0.58, 0.9, color, 10)
        self.cyl((x, y + 0.3, z), 0.6, 0.04, RUST_DARK, 10)
        self.cyl((x, y + 0.62, z), 0.6, 0.04, RUST_DARK, 10)

    def table(self, x0, x1, z0, z1, h=0.9, top=WOOD, legs=STEEL_DARK, nav=True):
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        w, d = x1 - x0, z1 - z0
        self.box((cx, h - 0.03, cz), (w, 0.06, d), top)
        for lx in (x0 + 0.06, x1 - 0.06):
            for lz in (z0 + 0.06, z1 - 0.06):
                self.box((lx, (h - 0.06) / 2, lz), (0.06, h - 0.06, 0.06), legs)
        self.collider((cx, h / 2, cz), (w, h, d), 0, nav, "Wood")

    def hut(self, x0, x1, z0, z1, h, color, door=None, roof=RUST, trim=GREEN_DARK, nav=True, thick=0.15,
            surface="Corrugated"):
        """A prefab hut; door = (side, centre, width) with side in 'n','s','e','w'."""
        sides = {
            "s": ((x0, z0), (x1, z0)), "n": ((x0, z1), (x1, z1)),
            "w": ((x0, z0), (x0, z1)), "e": ((x1, z0), (x1, z1)),
        }
        for key, (a, b) in sides.items():
            if door and door[0] == key:
                dc, dw = door[1], door[2]
                horizontal = key in "ns"
                lo = a[0] if horizontal else a[1]
                hi = b[0] if horizontal else b[1]
                if dc - dw / 2 - lo > 0.05:
                    self.wall(a, (dc - dw / 2, a[1]) if horizontal else (a[0], dc - dw / 2), h, thick, color, nav=nav,
                              surface=surface)
                if hi - (dc + dw / 2) > 0.05:
                    self.wall((dc + dw / 2, a[1]) if horizontal else (a[0], dc + dw / 2), b, h, thick, color, nav=nav,
                              surface=surface)
                # lintel
                lc = (dc, h - 0.25, a[1]) if horizontal else (a[0], h - 0.25, dc)
                self.box(lc, (dw, 0.5, thick) if horizontal else (thick, 0.5, dw), color, surface=surface)
            else:
                self.wall(a, b, h, thick, color, nav=nav, surface=surface)
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        self.box((cx, h + 0.08, cz), (x1 - x0 + 0.5, 0.16, z1 - z0 + 0.5), roof, surface="Corrugated")
        self.box((cx, 0.1, cz), (x1 - x0, 0.06, z1 - z0), CONCRETE_DARK)
        self.box((cx, h - 0.05, z0 - 0.01), (x1 - x0 + 0.02, 0.1, 0.02), trim)
        self.box((cx, h - 0.05, z1 + 0.01), (x1 - x0 + 0.02, 0.1, 0.02), trim)


class Group(Obj):
    """An object carrying one StaticGeometry; its colliders become child objects."""

    def __init__(self, name, shader="Lit", shadows=True):
        super().__init__(name)
        self.geo = Geo()
        self.shader = shader
        self.shadows = shadows

    def json(self):
        if self.geo.pieces:
            comp = {"type": "StaticGeometry", "pieces": self.geo.pieces}
            if self.shader != "Lit":
                comp["shader"] = self.shader
            if not self.shadows:
                comp["castShadows"] = False
            self.components.insert(0, comp)
        wire_child(self, self.geo)
        if self.geo.colliders:
            holder = Obj("Colliders")
            for i, (name, c, size, yaw, nav, material, solid) in enumerate(self.geo.colliders):
                o = Obj(name or "Solid%d" % i, c, (0, yaw, 0))
                if solid:
                    o.comp("BoxCollider", size=r3(size), material=material)
                if nav:
                    o.comp("NavMeshSource", kind=1, size=r3(size))
                holder.add(o)
            self.children.insert(0, holder)
        j = super().json()
        return j


def wire_child(o, pieces_geo):
    """The geometry's chain-link panels and signs' letters as children casting no shadow."""
    if pieces_geo.letters:
        t = Obj("SignLetters")
        t.comp("StaticGeometry", pieces=pieces_geo.letters, shader="Unlit", castShadows=False)
        o.children.insert(0, t)
    if pieces_geo.wire:
        w = Obj("ChainLink")
        w.comp("StaticGeometry", pieces=pieces_geo.wire, castShadows=False)
        o.children.insert(0, w)


def trigger(name, c, size, tag, yaw=0.0):
    o = Obj(name, c, (0, yaw, 0), tag=tag)
    o.comp("BoxCollider", isTrigger=True, size=r3(size))
    return o


def box_collider(o, size, center=(0, 0, 0), material="Concrete", trigger_=False):
    f = {"size": r3(size)}
    if any(center):
        f["center"] = r3(center)
    if material:
        f["material"] = material
    if trigger_:
        f["isTrigger"] = True
    o.comp("BoxCollider", **f)


def geometry(o, pieces_geo, shader="Lit"):
    o.comp("StaticGeometry", pieces=pieces_geo.pieces, **({"shader": shader} if shader != "Lit" else {}))
    wire_child(o, pieces_geo)


# =================================================================================================
# Layout
# =================================================================================================
# The base: walls at x = +-22, z = -18 .. 18; the gate in the south wall at x = -3 .. 3. The
# checkpoint sits just inside the gate (desk line at z = -12.3); quarantine to the west,
# liquidation in the south-west corner, the residential block in the north-west, the player's
# quarters east of the checkpoint, the delivery shelves on the east wall with the trolley's
# charging bay in front, building plots (generators, storage) in the north-east.
WX, WZ = 22.0, 18.0
GATE_HALF = 3.0
WALL_H = 3.6
COUNTER_Z = -12.3

world = Obj("World")

# ---- environment --------------------------------------------------------------------------------
env = world.add(Obj("Environment"))
sun = env.add(Obj("Sun", (0, 30, 0), (52, 215, 0)))
sun.comp("Light", lightType=1, color="#FFF1DC", intensity=1.05, shadows=True)
env.comp("SceneEnvironment", ambientColor="#5E646E", fog=True, fogMode=1, fogColor="#9AA3A8",
         fogStartDistance=45, fogEndDistance=190, skyHorizonColor="#B7BDBE", skyZenithColor="#6D8AA6")
lamp_paths = []
for name, pos, colour, intensity, rng in [
    ("DeskLight", (0.5, 3.0, -11.6), "#FFE2B0", 1.3, 9.0),
    ("GateLight", (0, 5.0, -20.5), "#FFD9A0", 1.1, 12.0),
    ("QuarantineLight", (-13.5, 3.6, -8.5), "#FFE6BE", 1.0, 10.0),
    ("DeliveryLight", (18.5, 3.6, -8.5), "#FFE6BE", 0.9, 10.0),
    ("BlockLight", (-13.0, 4.5, 9.0), "#FFE2B0", 0.8, 12.0),
    ("QuartersLight", (8.0, 2.3, -13.5), "#FFD8A8", 0.9, 5.0),
]:
    l = env.add(Obj(name, pos))
    l.comp("Light", lightType=2, color=colour, intensity=intensity, range=rng)
    lamp_paths.append("Environment/" + name)
# The day's light and the evening's, once the desk's work is done: the sun low and warm in
# the west, blue shadow, a dusky sky, the lamps' sodium light up.
env.comp("DayLight", sun="Environment/Sun", environment="Environment", lamps=lamp_paths, blendTime=12,
         day={"sunAngles": [52, 215, 0], "sunColour": "#FFF1DC", "sunIntensity": 1.05,
              "ambient": "#5E646E", "fog": "#9AA3A8", "skyHorizon": "#B7BDBE", "skyZenith": "#6D8AA6",
              "lampColour": "#FFFFFF", "lampFactor": 1.0},
         evening={"sunAngles": [20, 78, 0], "sunColour": "#FFA45C", "sunIntensity": 1.0,
                  "ambient": "#3D4C72", "fog": "#7A8199", "skyHorizon": "#E09A68", "skyZenith": "#3A5078",
                  "lampColour": "#FFBE74", "lampFactor": 2.0})

# ---- ground -------------------------------------------------------------------------------------
ground = world.add(Group("Ground", shader="SimpleLit", shadows=False))
g = ground.geo
g.box((0, -0.05, -20), (240, 0.1, 200), GRASS, surface="Grass")   # the fields around
g.box((0, 0.005, 0), (2 * WX, 0.02, 2 * WZ), GRAVEL, surface="Gravel")  # the yard
g.box((0, 0.012, -38), (9, 0.02, 40), ASPHALT, surface="Asphalt")  # road to the gate
g.box((0, 0.012, 45), (9, 0.02, 54), ASPHALT, surface="Asphalt")   # road north, for the convoy
g.box((0, 0.012, -4), (5, 0.02, 16), DIRT, surface="Dirt")         # the trodden path in
g.box((6, 0.012, -6), (24, 0.02, 4), DIRT, surface="Dirt")
g.box((-8, 0.012, -2), (14, 0.02, 3), DIRT, surface="Dirt")
for z in range(-56, -22, 4):
    g.box((0, 0.025, z), (0.15, 0.01, 2), PAINT_WHITE)
g.box((0, 0.025, -16.8), (7.5, 0.01, 0.2), PAINT_YELLOW)            # stop line
for i in range(-3, 4):
    g.box((i * 1.0, 0.026, -19.3), (0.5, 0.01, 1.6), PAINT_YELLOW, 35)
# concrete pads of the yards
g.box((17, 0.02, -8.5), (10, 0.02, 10), CONCRETE, surface="Concrete")  # delivery bay
g.box((14, 0.02, 10), (14, 0.02, 12), CONCRETE, surface="Concrete")    # building plots
g.box((0.5, 0.03, -12.5), (9, 0.02, 6.5), CONCRETE, surface="Concrete")  # checkpoint
# The physical floor and the walkable areas of the navigation mesh.
floor = ground.add(Obj("Floor", (0, -0.5, -20)))
box_collider(floor, (240, 1, 200), material="Concrete")
walk = ground.add(Obj("Walkable"))
for name, c, size in [
    ("Yard", (0, -0.5, 0), (2 * WX, 1, 2 * WZ)),
    ("Approach", (0, -0.5, -40), (64, 1, 44)),
    ("NorthRoad", (0, -0.5, 44), (20, 1, 52)),
]:
    o = walk.add(Obj(name, c))
    o.comp("NavMeshSource", kind=0, size=r3(size))

# ---- perimeter ----------------------------------------------------------------------------------
# Supply crates belong inside the walls, from just below the floor up: one outside is lost.
bounds = world.add(Obj("SupplyBounds", (0, 19, 0)))
bounds.comp("SupplyItemBounds", size=r3((2 * WX + 1, 40, 2 * WZ + 1)))
walls = world.add(Group("Walls"))
g = walls.geo
T = 0.5
g.wall((-WX, -WZ), (-GATE_HALF - 0.6, -WZ), WALL_H, T, CONCRETE, CONCRETE_LIGHT)
g.wall((GATE_HALF + 0.6, -WZ), (WX, -WZ), WALL_H, T, CONCRETE, CONCRETE_LIGHT)
g.wall((-WX, WZ), (-GATE_HALF - 0.6, WZ), WALL_H, T, CONCRETE, CONCRETE_LIGHT)
g.wall((GATE_HALF + 0.6, WZ), (WX, WZ), WALL_H, T, CONCRETE, CONCRETE_LIGHT)
g.wall((-WX, -WZ), (-WX, WZ), WALL_H, T, CONCRETE, CONCRETE_LIGHT)
g.wall((WX, -WZ), (WX, WZ), WALL_H, T, CONCRETE, CONCRETE_LIGHT)
# panel joints, so the long walls read as slabs
for x in range(-20, 21, 3):
    for zz, s in ((-WZ, -1), (WZ, 1)):
        if abs(x) > GATE_HALF + 1:
            g.box((x, WALL_H / 2, zz + s * 0.26), (0.06, WALL_H, 0.02), CONCRETE_DARK)
for z in range(-16, 17, 3):
    for xx, s in ((-WX, -1), (WX, 1)):
        g.box((xx + s * 0.26, WALL_H / 2, z), (0.02, WALL_H, 0.06), CONCRETE_DARK)
# gate pillars and the north gate (shut: the convoy road starts there)
for x in (-GATE_HALF - 0.3, GATE_HALF + 0.3):
    g.solid((x, 2.3, -WZ), (0.9, 4.6, 0.9), CONCRETE_DARK)
    g.solid((x, 2.3, WZ), (0.9, 4.6, 0.9), CONCRETE_DARK)
g.box((0, 4.75, -WZ), (2 * GATE_HALF + 1.5, 0.4, 0.7), CONCRETE_DARK)
g.solid((0, 1.8, WZ + 0.3), (2 * GATE_HALF, 3.6, 0.15), RUST)
for x in range(-2, 3):
    g.box((x * 1.2, 1.8, WZ + 0.2), (0.1, 3.4, 0.1), RUST_DARK)
# watch towers at the corners
for (x, z) in ((-WX + 1.2, -WZ + 1.2), (WX - 1.2, -WZ + 1.2), (-WX + 1.2, WZ - 1.2), (WX - 1.2, WZ - 1.2)):
    for ox in (-0.9, 0.9):
        for oz in (-0.9, 0.9):
            g.box((x + ox, 2.5, z + oz), (0.15, 5, 0.15), WOOD_DARK)
    g.box((x, 5.05, z), (2.4, 0.12, 2.4), WOOD)
    for s in (-1.15, 1.15):
        g.box((x + s, 5.55, z), (0.1, 0.9, 2.4), WOOD)
        g.box((x, 5.55, z + s), (2.4, 0.9, 0.1), WOOD)
    g.box((x, 6.6, z), (2.8, 0.12, 2.8), RUST)
    g.collider((x, 2.5, z), (2.0, 5, 2.0), 0, True, "Wood")
# razor wire along the top of the wall
for (a, b) in (((-WX, -WZ), (WX, -WZ)), ((-WX, WZ), (WX, WZ)), ((-WX, -WZ), (-WX, WZ)), ((WX, -WZ), (WX, WZ))):
    (ax, az), (bx, bz) = a, b
    length = math.hypot(bx - ax, bz - az)
    yaw = math.degrees(math.atan2(bx - ax, bz - az)) - 90.0
    g.box(((ax + bx) / 2, WALL_H + 0.35, (az + bz) / 2), (length, 0.04, 0.04), STEEL_DARK, yaw)
    g.box(((ax + bx) / 2, WALL_H + 0.2, (az + bz) / 2), (length, 0.3, 0.02), STEEL, yaw, 0, 0)
g.floodlight(-5.5, -16.8, 6.5, 180)
g.floodlight(5.5, -16.8, 6.5, 180)
g.floodlight(-20.5, 0, 6.0, 90)
g.floodlight(20.5, 2, 6.0, 270)
g.floodlight(0, 16.5, 6.0, 0)
# outside: the approach lane fenced in chain-link, barriers and wrecks
g.fence((-1.8, -20.5), (-1.8, -35), 2.0)
g.fence((1.8, -20.5), (1.8, -35), 2.0)
g.sandbags((-9, -22.5), (-4.2, -22.5), 1.1)
g.sandbags((4.2, -22.5), (9, -22.5), 1.1)
g.sandbags((-9, -22.5), (-9, -26), 1.1)
g.sandbags((9, -22.5), (9, -26), 1.1)
g.sign((0, 3.3, -18.6), "CHECKPOINT", 0, 0.42, posts=False)
g.sign((0, 2.2, -35.5), "HALT - CHECKPOINT AHEAD", 0, 0.26, WARN, BLACK)
g.sign((-6, 1.6, -23.2), "QUEUE IN LINE", 0, 0.2, WARN, BLACK)
for i, (x, z, yaw) in enumerate(((-12, -40, 20), (13, -47, -35), (-16, -52, 80))):
    # burnt-out cars by the road
    g.box((x, 0.55, z), (1.9, 0.8, 4.2), RUST_DARK, yaw)
    g.box((x, 1.2, z), (1.7, 0.55, 2.2), "#4A3B30", yaw)
    g.collider((x, 0.7, z), (1.9, 1.4, 4.2), yaw, True, "Metal")
for (x, z) in ((-7, -29), (7, -31), (-10, -34), (11, -27)):
    g.cyl((x, 0.45, z), 0.12, 0.9, STEEL_DARK, 6)
    g.box((x, 0.6, z), (0.9, 0.12, 0.08), RUST, 45)
    g.box((x, 0.6, z), (0.9, 0.12, 0.08), RUST, -45)

# ---- checkpoint ---------------------------------------------------------------------------------
cp = world.add(Group("Checkpoint"))
g = cp.geo
# The survivor side: between the gate and the desk line, closed by the gatehouse walls.
g.wall((-4.2, -WZ + 0.25), (-4.2, COUNTER_Z - 0.3), 3.0, 0.3, CONCRETE_LIGHT)
g.wall((4.2, -WZ + 0.25), (4.2, COUNTER_Z - 0.3), 3.0, 0.3, CONCRETE_LIGHT)
# desk line, west to east: wall, survivor door, wall, desk counter, luggage table, wall
g.wall((-4.2, COUNTER_Z), (-3.4, COUNTER_Z), 3.0, 0.3, CONCRETE_LIGHT)
g.wall((-1.6, COUNTER_Z), (-1.3, COUNTER_Z), 3.0, 0.3, CONCRETE_LIGHT)
g.box((-2.5, 2.6, COUNTER_Z), (1.8, 0.8, 0.3), CONCRETE_LIGHT)       # over the door
g.solid((0.05, 0.525, COUNTER_Z), (2.7, 1.05, 0.6), GREEN, 0, True)   # desk counter
g.box((0.05, 1.07, COUNTER_Z), (2.8, 0.06, 0.7), WOOD_DARK)
g.box((0.05, 0.55, COUNTER_Z - 0.31), (2.7, 0.9, 0.02), GREEN_DARK)
g.wall((4.0, COUNTER_Z), (4.2, COUNTER_Z), 3.0, 0.3, CONCRETE_LIGHT)
# canopy over the desk, on four posts
for x in (-4.0, 4.0):
    for z in (-15.5, -9.0):
        g.box((x, 1.7, z), (0.18, 3.4, 0.18), STEEL_DARK)
g.box((0, 3.45, -12.25), (8.6, 0.1, 7.0), RUST)
g.box((0, 3.38, -12.25), (8.4, 0.05, 6.8), "#8F948A")
g.sign((0, 3.9, -8.7), "CHECKPOINT", 180, 0.4, posts=False)
g.sign((0.05, 0.72, COUNTER_Z - 0.36), "HAVE DOCUMENTS READY", 0, 0.1, WARN, BLACK, posts=False)
g.sign((-2.5, 2.55, COUNTER_Z - 0.2), "ONE AT A TIME", 0, 0.1, WARN, BLACK, posts=False)
# sandbag nest and clutter around the desk, player side
g.sandbags((-4.0, -8.6), (-4.0, -6.4), 0.9)
g.crate((3.6, 0, -8.2), 0.6, GREEN_LIGHT, 10)
g.crate((3.6, 0.6, -8.2), 0.5, GREEN, 30)
g.barrel((-3.6, 0, -15.8))
g.barrel((3.6, 0, -16.4), RUST_DARK)

# The trigger that tells the game the player stands at the desk.
# Its centre is where a player stands at the counter, close enough to read a face.
cp.add(trigger("CheckpointArea", (0.3, 1.0, -11.75), (4.6, 2.0, 2.2), "CheckPoint"))

# Main luggage table with its 7 x 3 cells (columns 0.2 m apart, rows 0.28 m).
MAIN_TABLE = dict(x0=1.35, x1=4.0, z0=COUNTER_Z - 0.42, z1=COUNTER_Z + 0.42)
g.table(MAIN_TABLE["x0"], MAIN_TABLE["x1"], MAIN_TABLE["z0"], MAIN_TABLE["z1"], 0.9, WOOD)
g.box((3.68, 0.91, COUNTER_Z), (0.6, 0.02, 0.8), STEEL)          # where bags are put down


def confiscation_grid(path, name, origin, yaw, drop, drop_yaw):
    t = Obj(name, origin, (0, yaw, 0))
    cells = []
    for row in range(7):
        for col in range(3):
            c = Obj("Cell%d%d" % (row, col), (col * 0.2, 0, row * 0.28))
            c.comp("TableCell", row=row, column=col)
            t.add(c)
            cells.append("%s/%s/Cell%d%d" % (path, name, row, col))
    t.add(Obj("Drop", drop, (0, drop_yaw, 0)))
    t.comp("ConfiscationGrid", cells=cells, dropTransform="%s/%s/Drop" % (path, name))
    return t


# cell (0,0) at the east end, rows running west, columns from the survivor side to the desk side
main_table = confiscation_grid("Checkpoint", "MainTable", (3.2, 0.92, COUNTER_Z - 0.2), 270, (0.2, 0, -0.55), 0)
cp.add(main_table)

# The gate: two sliding leaves; only survivors (and trucks) open it.
gate = cp.add(Obj("Gate", (0, 0, -WZ + 0.55)))
leaves = []
for side, s in (("Left", -1), ("Right", 1)):
    leaf = gate.add(Obj("Leaf" + side, (s * 1.5, 0, 0)))
    lg = Geo()
    lg.box((0, 1.6, 0), (3.0, 0.12, 0.1), RUST)
    lg.box((0, 3.1, 0), (3.0, 0.12, 0.1), RUST)
    lg.box((0, 0.15, 0), (3.0, 0.12, 0.1), RUST)
    for i in range(9):
        lg.box((-1.4 + i * 0.35, 1.6, 0), (0.06, 3.0, 0.06), RUST_DARK)
    lg.box((0, 1.0, 0.0), (2.9, 1.6, 0.03), "#7B5A3A")
    lg.box((s * -1.45, 1.6, 0), (0.1, 3.1, 0.12), RUST)
    geometry(leaf, lg)
    box_collider(leaf, (3.0, 3.2, 0.15), (0, 1.6, 0), "Metal")
    leaf.comp("DoorLeaf", swings=False, closedPoses=[[s * 1.5, 0, 0]], openPoses=[[s * 4.45, 0, 0]],
              openTime=1.6, closeTime=1.8, openClip="SlidingDoorOpen", closeClip="SlidingDoorClose")
    leaves.append("Checkpoint/Gate/Leaf" + side)
gate.comp("DoorGroup", leaves=leaves)
gsensor = gate.add(Obj("Sensor", (0, 1.0, 0), tag="AutoDoor"))
box_collider(gsensor, (6.0, 2.0, 6.5), material=None, trigger_=True)
gsensor.comp("AutoDoorSensor", group="Checkpoint/Gate", autoOpen=False)

# The survivor door beside the desk: survivors leave the desk through it into the base.
sdoor = cp.add(Obj("SurvivorDoor", (-2.5, 0, COUNTER_Z)))
leaf = sdoor.add(Obj("Leaf", (0, 0, 0)))
lg = Geo()
lg.box((0, 1.1, 0), (1.8, 2.2, 0.08), STEEL)
lg.box((0, 1.5, -0.05), (0.8, 0.5, 0.02), "#3B4A52")
lg.box((0, 1.5, 0.05), (0.8, 0.5, 0.02), "#3B4A52")
lg.box((0, 0.6, -0.05), (1.6, 0.1, 0.02), WARN)
lg.box((0, 0.6, 0.05), (1.6, 0.1, 0.02), WARN)
geometry(leaf, lg)
box_collider(leaf, (1.8, 2.2, 0.1), (0, 1.1, 0), "Metal")
leaf.comp("DoorLeaf", swings=False, closedPoses=[[0, 0, 0]], openPoses=[[-1.75, 0, 0]], openTime=0.8,
          closeTime=0.9, openClip="SlidingDoorOpen", closeClip="SlidingDoorClose")
sdoor.comp("DoorGroup", leaves=["Checkpoint/SurvivorDoor/Leaf"])
ssensor = sdoor.add(Obj("Sensor", (0, 1.0, 0), tag="AutoDoor"))
box_collider(ssensor, (2.2, 2.0, 4.0), material=None, trigger_=True)
ssensor.comp("AutoDoorSensor", group="Checkpoint/SurvivorDoor", autoOpen=False)

# Tool table behind the desk: the tools of the tutorial days are laid out here.
tt = dict(x0=-3.9, x1=-2.9, z0=-11.15, z1=-8.55)
g.table(tt["x0"], tt["x1"], tt["z0"], tt["z1"], 0.85, STEEL, STEEL_DARK)
g.sign((-3.93, 1.45, -9.9), "EQUIPMENT", 270, 0.12, posts=False)
g.box((-3.98, 1.2, -9.85), (0.04, 0.7, 2.6), SIGN_BOARD)
tools = cp.add(Obj("Tools"))


def pickup(name, index, pos, build):
    o = Obj(name, pos, (0, 90, 0), active=False)
    pg = Geo()
    build(pg)
    geometry(o, pg)
    box_collider(o, (0.36, 0.2, 0.3), (0, 0.1, 0), "Metal")
    o.comp("ToolPickup", toolIndex=index)
    return o


def multitool(pg):
    pg.box((0, 0.04, 0), (0.14, 0.08, 0.24), "#D0C9A8")
    pg.box((0, 0.085, -0.02), (0.1, 0.01, 0.1), SCREEN)
    pg.cyl((0, 0.04, 0.13), 0.05, 0.05, "#C33B2B", 8, pitch=90)


def test_kit(pg):
    pg.box((0, 0.05, 0), (0.3, 0.1, 0.22), "#E4E2DA")
    pg.box((0, 0.101, 0), (0.1, 0.005, 0.03), "#B8322A")
    pg.box((0, 0.101, 0), (0.03, 0.005, 0.1), "#B8322A")


def lamp(pg):
    pg.cyl((0, 0.05, 0), 0.09, 0.26, STEEL_DARK, 8, pitch=90)
    pg.cyl((0, 0.05, -0.14), 0.11, 0.03, "#7A5CFF", 8, pitch=90)


def detector(pg):
    pg.box((0, 0.04, 0.03), (0.16, 0.08, 0.22), "#3E4A3E")
    pg.cyl((0, 0.1, -0.1), 0.02, 0.2, STEEL, 6, pitch=60)
    pg.box((0, 0.085, 0.06), (0.1, 0.01, 0.08), "#2A3D2A")


def magnifier(pg):
    pg.cyl((0, 0.02, -0.05), 0.16, 0.02, STEEL, 10)
    pg.cyl((0, 0.031, -0.05), 0.13, 0.005, "#9CC3CF", 10)
    pg.box((0, 0.02, 0.08), (0.04, 0.03, 0.16), WOOD_DARK)


def tablet(pg):
    pg.box((0, 0.02, 0), (0.3, 0.04, 0.22), "#2C3230")
    pg.box((0, 0.041, 0), (0.25, 0.004, 0.17), "#36514A")


for i, (name, index, build) in enumerate([
    ("ToolPickup0", 0, multitool),
    ("ToolPickup1", 1, lamp),
    ("ToolPickup2", 2, detector),
    ("ToolPickup3", 3, magnifier),
    ("ToolPickup4", 4, test_kit),
    ("TabletPickup", -1, tablet),
]):
    tools.add(pickup(name, index, (-3.35, 0.86, -10.85 + 0.4 * i), build))
# signs for the days a new tool is laid out (the day-2 lesson, day 6), shown with the tool
for name, z in (("LessonSign", -11.55), ("NewToolSign", -8.3)):
    lesson = tools.add(Obj(name, (-3.35, 0, z), active=False))
    ls = Geo()
    ls.sign((0, 1.7, 0), "NEW TOOL", 270, 0.14, WARN, BLACK)
    geometry(lesson, ls)

# The defense computer: a desk with a screen in the gatehouse corner.
dpc = cp.add(Obj("DefensePC", (-3.4, 0, -7.6), (0, 270, 0)))
dg = Geo()
dg.box((0, 0.4, 0), (1.3, 0.8, 0.7), GREEN_DARK)
dg.box((0, 0.82, 0), (1.4, 0.04, 0.8), WOOD_DARK)
dg.box((0, 1.12, 0.18), (0.7, 0.5, 0.06), BLACK)
dg.box((0, 1.12, 0.145), (0.62, 0.42, 0.01), "#2E4C5A")
dg.box((0, 0.87, -0.1), (0.5, 0.04, 0.2), "#2A2C2B")
dg.box((0.55, 0.95, 0.2), (0.12, 0.2, 0.12), RED_LAMP)
geometry(dpc, dg)
box_collider(dpc, (1.3, 1.45, 0.7), (0, 0.72, 0), "Metal")
screen = dpc.add(Obj("Screen", (0, 1.12, 0.138), scale=(0.6, 0.4, 0.008), active=False))
screen.comp("MeshRenderer", primitive="Box", color="#E04A2E")
dpc.add(Obj("ViewPoint", (0, 1.25, -0.62), (8, 0, 0)))
dpc.comp("DefensePC", screenPanel="Checkpoint/DefensePC/Screen", viewPoint="Checkpoint/DefensePC/ViewPoint")
g.sign((-3.9, 2.05, -7.6), "DEFENSE", 270, 0.12, posts=False)

# ---- quarantine ---------------------------------------------------------------------------------
QX0, QX1, QZ0, QZ1 = -20.0, -12.0, -14.0, -4.0
QG0, QG1 = -11.2, -9.2           # the pen's gate on its east fence
q = world.add(Group("Quarantine"))
g = q.geo
g.fence((QX0, QZ0), (QX1, QZ0), 2.6)
g.fence((QX0, QZ1), (QX1, QZ1), 2.6)
g.fence((QX0, QZ0), (QX0, QZ1), 2.6)
g.fence((QX1, QZ0), (QX1, QG0), 2.6)
g.fence((QX1, QG1), (QX1, QZ1), 2.6)
g.box(((QX0 + QX1) / 2, 0.03, (QZ0 + QZ1) / 2), (QX1 - QX0, 0.02, QZ1 - QZ0), "#6B705E")
for x, z in ((-18.6, -12.6), (-18.6, -5.4)):
    g.box((x, 0.6, z), (1.8, 0.12, 0.7), WOOD)               # cots
    g.box((x, 0.68, z), (1.7, 0.06, 0.62), MATTRESS)
    for ox in (-0.8, 0.8):
        g.box((x + ox, 0.3, z), (0.06, 0.6, 0.6), STEEL_DARK)
    g.collider((x, 0.35, z), (1.8, 0.7, 0.7), 0, True, "Wood")
g.sign((-16.0, 3.4, QZ1 + 0.1), "QUARANTINE", 180, 0.42, WARN, BLACK, posts=False)
g.box((-16.0, 3.0, QZ1 + 0.05), (0.1, 0.8, 0.1), POST)
g.sign((QX1 + 0.1, 2.2, -6.0), "NO ENTRY", 270, 0.16, WARN, BLACK, posts=False)
# the pen's name over its gate, facing the yard the player comes from (the north sign is seen
# edge-on along the east fence)
g.sign((QX1 + 0.12, 3.05, (QG0 + QG1) / 2), "QUARANTINE", 270, 0.34, WARN, BLACK, posts=False)
for z in (QG0 - 0.15, QG1 + 0.15):
    g.box((QX1 + 0.06, 2.9, z), (0.08, 0.6, 0.08), POST)
# the recheck desk outside the pen, with its luggage table along the fence
g.solid((-9.9, 0.525, -7.0), (0.6, 1.05, 2.0), GREEN, 0, True)
g.box((-9.9, 1.07, -7.0), (0.7, 0.06, 2.1), WOOD_DARK)
QT = dict(x0=-10.35, x1=-9.45, z0=-6.0, z1=-3.3)
g.table(QT["x0"], QT["x1"], QT["z0"], QT["z1"], 0.9, WOOD)
g.box((-9.9, 0.91, -3.65), (0.8, 0.02, 0.5), STEEL)
g.sign((-8.6, 2.9, -5.2), "RECHECK", 270, 0.2, posts=True)  # above DEFENSE as seen from the start
# rows along +z from the south end, columns across the table from the survivor side
qtable = confiscation_grid("Quarantine", "QuarantineTable", (-10.1, 0.92, -5.85), 0, (0.2, 0, 2.2), 0)
q.add(qtable)

# The pen's double gate: swinging leaves that open away from whoever comes.
qgate = q.add(Obj("PenGate", (QX1, 0, (QG0 + QG1) / 2)))
qgate.add(point("SideEast", (2.0, 0, 0)))
qgate.add(point("SideWest", (-2.0, 0, 0)))
qleaves = []
for name, hinge, dirz, opens in (("LeafSouth", -1.0, 1, [[0, -90, 0], [0, 90, 0]]),
                                 ("LeafNorth", 1.0, -1, [[0, 90, 0], [0, -90, 0]])):
    leaf = qgate.add(Obj(name, (0, 0, hinge)))
    lg = Geo()
    lg.box((0, 1.2, dirz * 0.5), (0.05, 2.3, 0.06), POST)
    lg.box((0, 1.2, dirz * 0.97), (0.06, 2.3, 0.06), POST)
    for y in (0.1, 1.2, 2.3):
        lg.box((0, y, dirz * 0.5), (0.05, 0.05, 1.0), POST)
    lg.box((0, 1.2, dirz * 0.5), (0.01, 2.2, 0.94), CHAIN, surface="ChainLink")
    geometry(leaf, lg)
    box_collider(leaf, (0.1, 2.3, 1.0), (0, 1.15, dirz * 0.5), "Metal")
    leaf.comp("DoorLeaf", swings=True, closedPoses=[[0, 0, 0], [0, 0, 0]], openPoses=opens,
              sidePoints=["Quarantine/PenGate/SideEast", "Quarantine/PenGate/SideWest"],
              openTime=0.7, closeTime=0.9, openClip="DoorOpen", closeClip="DoorClose")
    qleaves.append("Quarantine/PenGate/" + name)
qgate.comp("DoorGroup", leaves=qleaves)
qsensor = qgate.add(Obj("Sensor", (0, 1.0, 0), tag="AutoDoor"))
box_collider(qsensor, (5.0, 2.0, 2.4), material=None, trigger_=True)
qsensor.comp("AutoDoorSensor", group="Quarantine/PenGate", autoOpen=True)

# The quarantine switch: a lever on a post, with two lamps on the pen's corners.
qs = q.add(Obj("QuarantineSwitch", (-11.3, 0, -13.0), (0, 270, 0)))
sg = Geo()
sg.box((0, 0.7, 0), (0.2, 1.4, 0.2), STEEL_DARK)
sg.box((0, 1.3, -0.12), (0.45, 0.55, 0.12), WARN)
sg.box((0, 1.3, -0.185), (0.36, 0.1, 0.01), BLACK)
sg.sign((0, 1.75, -0.1), "GAS", 0, 0.1, RED_LAMP, SIGN_TEXT, posts=False)
geometry(qs, sg)
box_collider(qs, (0.5, 1.6, 0.4), (0, 0.8, -0.05), "Metal")
lever = qs.add(Obj("Lever", (0, 1.3, -0.2), (-170, 0, 0)))
lv = Geo()
lv.box((0, 0.18, 0), (0.04, 0.36, 0.04), STEEL)
lv.sphere((0, 0.38, 0), 0.08, RED_LAMP, 8)
geometry(lever, lv)
lamps = q.add(Obj("Lamps"))
for name, pos in (("LampA", (QX1, 2.75, QZ0)), ("LampB", (QX1, 2.75, QZ1))):
    lamp_o = lamps.add(Obj(name, pos, scale=(0.26, 0.26, 0.26)))
    lamp_o.comp("MeshRenderer", primitive="Sphere", color="#8E2A22", castShadows=False)
qs.comp("QuarantineSwitch", lever="Quarantine/QuarantineSwitch/Lever", lampA="Quarantine/Lamps/LampA",
        lampB="Quarantine/Lamps/LampB")

# ---- liquidation --------------------------------------------------------------------------------
liq = world.add(Group("Liquidation"))
g = liq.geo
g.sandbags((-21.5, -14.8), (-16.0, -14.8), 1.6)
g.sandbags((-16.0, -14.8), (-16.0, -16.4), 1.6)
g.box((-19.5, 0.02, -16.4), (4.0, 0.02, 2.6), "#4D4A40")
g.box((-21.6, 1.6, -16.4), (0.2, 3.2, 2.6), CONCRETE_DARK)
g.sign((-18.8, 1.95, -14.55), "LIQUIDATION", 180, 0.3, RED_LAMP, SIGN_TEXT, posts=False)
g.sign((-18.8, 1.95, -15.05), "LIQUIDATION", 0, 0.3, RED_LAMP, SIGN_TEXT, posts=False)
g.barrel((-21.2, 0, -13.9), RUST)
g.barrel((-20.5, 0, -13.9), RUST_DARK)

# ---- the player's quarters ----------------------------------------------------------------------
qu = world.add(Group("Quarters"))
g = qu.geo
HX0, HX1, HZ0, HZ1 = 6.0, 10.0, -15.5, -11.5
g.hut(HX0, HX1, HZ0, HZ1, 2.6, GREEN, door=("n", 8.0, 1.2), roof=RUST)
# over the door, big enough to read from where the player wakes (north-east of the hut)
g.sign((8.0, 2.38, HZ1 + 0.11), "QUARTERS", 180, 0.24, posts=False)
qu.add(point("QuartersSign", (8.0, 2.38, HZ1 + 0.11)))
g.box((6.6, 0.45, -13.5), (0.6, 0.9, 0.5), STEEL_DARK)          # locker
g.box((9.3, 0.6, -12.2), (0.8, 0.04, 0.6), WOOD)                # little table
g.box((9.3, 0.3, -12.2), (0.06, 0.6, 0.06), STEEL_DARK)
bed = qu.add(Obj("Bed", (8.8, 0, -14.5)))
bg = Geo()
bg.box((0, 0.3, 0), (2.0, 0.12, 0.9), STEEL_DARK)
bg.box((0, 0.42, 0), (1.9, 0.14, 0.82), MATTRESS)
bg.box((0.25, 0.5, 0), (1.3, 0.06, 0.86), BLANKET)
bg.box((-0.75, 0.53, 0), (0.35, 0.1, 0.6), "#CFC8B4")
for ox in (-0.95, 0.95):
    for oz in (-0.4, 0.4):
        bg.box((ox, 0.15, oz), (0.05, 0.3, 0.05), STEEL_DARK)
geometry(bed, bg)
box_collider(bed, (2.0, 0.6, 0.9), (0, 0.3, 0), "Wood")
bed.comp("Bed")
# the hut's swinging door, opening for the player
hdoor = qu.add(Obj("HutDoor", (8.0, 0, HZ1)))
hdoor.add(point("SideOutside", (0, 0, 2.0)))
hdoor.add(point("SideInside", (0, 0, -2.0)))
leaf = hdoor.add(Obj("Leaf", (-0.6, 0, 0)))
lg = Geo()
lg.box((0.6, 1.05, 0), (1.18, 2.1, 0.06), WOOD)
lg.box((1.05, 1.0, 0.05), (0.06, 0.06, 0.06), STEEL)
lg.box((0.6, 0.5, 0.0), (1.0, 0.08, 0.08), WOOD_DARK)
lg.box((0.6, 1.6, 0.0), (1.0, 0.08, 0.08), WOOD_DARK)
geometry(leaf, lg)
box_collider(leaf, (1.18, 2.1, 0.08), (0.6, 1.05, 0), "Wood")
leaf.comp("DoorLeaf", swings=True, closedPoses=[[0, 0, 0], [0, 0, 0]], openPoses=[[0, 100, 0], [0, -100, 0]],
          sidePoints=["Quarters/HutDoor/SideOutside", "Quarters/HutDoor/SideInside"], openTime=0.6,
          closeTime=0.8, openClip="DoorOpen", closeClip="DoorClose")
hdoor.comp("DoorGroup", leaves=["Quarters/HutDoor/Leaf"])
hsensor = hdoor.add(Obj("Sensor", (0, 1.0, 0), tag="AutoDoor"))
box_collider(hsensor, (1.8, 2.0, 5.0), material=None, trigger_=True)
hsensor.comp("AutoDoorSensor", group="Quarters/HutDoor", autoOpen=True)

# ---- delivery and the trolley ---------------------------------------------------------------------
sup = world.add(Group("Delivery"))
g = sup.geo
g.sign((18.0, 3.3, -3.2), "DELIVERY", 180, 0.4, posts=True)
g.sign((18.0, 3.3, -3.26), "DELIVERY", 0, 0.4, posts=False)
g.box((21.6, 1.7, -8.5), (0.1, 3.4, 10.0), GREEN_DARK)
# The three delivery shelves themselves come with the base (BuildingsBase): provisions at
# z = -12, medkits at -8.5, fuel at -5, their backs to the east wall at x = 20.9. Their
# footprints are cut out of the navigation mesh here.
for name, z in (("ProvisionShelf", -12.0), ("MedkitShelf", -8.5), ("FuelShelf", -5.0)):
    g.nav_obstacle((20.9, 1.1, z), (0.9, 2.2, 2.6), 0, name + "Footprint")

# The trolley's bay: it is parked here every morning facing the shelves, and charges at the
# post beside it. The recharge area covers the walk-up in front of the bay (scripts stand at
# its centre, so that is kept clear of the trolley).
TROLLEY = (16.9, -8.3)
g.box((TROLLEY[0], 0.021, TROLLEY[1]), (3.4, 0.02, 2.4), PAINT_YELLOW)
g.box((TROLLEY[0], 0.023, TROLLEY[1]), (3.1, 0.02, 2.1), CONCRETE)
g.box((TROLLEY[0] - 0.6, 0.75, -10.1), (0.5, 1.5, 0.4), STEEL_DARK)          # charging post
g.box((TROLLEY[0] - 0.6, 1.2, -9.89), (0.3, 0.3, 0.02), "#3F8F4F")
g.cyl((TROLLEY[0] - 0.3, 0.5, -9.8), 0.05, 0.8, BLACK, 6, pitch=60)
g.collider((TROLLEY[0] - 0.6, 0.75, -10.1), (0.5, 1.5, 0.4), 0, True, "Metal")
g.sign((TROLLEY[0] - 0.6, 2.0, -10.1), "CHARGING", 180, 0.14, WARN, BLACK, posts=False)
sup.add(trigger("RechargeArea", (13.6, 1.0, -8.3), (4.8, 2.0, 5.0), "RechargeArea"))
sup.add(point("TrolleyHome", (TROLLEY[0], 0, TROLLEY[1]), 90))
# where a player stands to load from each shelf, in front of it
fronts = sup.add(Obj("ShelfFronts"))
for name, z in (("ProvisionShelfFront", -12.0), ("MedkitShelfFront", -8.5), ("FuelShelfFront", -5.0)):
    fronts.add(point(name, (19.7, 0, z), 90))

# ---- building plots ---------------------------------------------------------------------------------
bld = world.add(Group("Buildings"))
g = bld.geo


# The buildings themselves come with the base (BuildingsBase, in the base's fixed order); they
# stand on these plots. Their footprints are cut out of the navigation mesh here so survivors
# and the player walk round them whether they are built yet or not.
PLOTS = [
    ("Generator0", (10.5, 12.5), (4.0, 3.0), 0), ("Generator1", (15.5, 12.5), (4.0, 3.0), 0),
    ("StorageA0", (10.5, 5.0), (4.0, 3.0), 0), ("StorageA1", (15.5, 5.0), (4.0, 3.0), 0),
    ("StorageB0", (20.2, 5.0), (2.6, 3.0), 0),
    ("BedsFirst0", (-19.0, 14.8), (3.4, 4.8), 0), ("BedsFirst1", (-15.2, 14.8), (3.4, 4.8), 0),
    ("BedsFirst2", (-11.4, 14.8), (3.4, 4.8), 0), ("BedsFirst3", (-7.6, 14.8), (3.4, 4.8), 0),
    ("BedsSecond0", (-19.4, 5.2), (3.4, 4.8), 270), ("BedsSecond1", (-19.4, 8.4), (3.4, 4.8), 270),
    ("BedsSecond2", (-19.4, 11.6), (3.4, 4.8), 270),
    ("Defense0", (-7.5, -16.3), (6.6, 1.6), 180), ("Defense1", (7.5, -8.0), (6.6, 1.6), 0),
]
for name, (x, z), (w, d), yaw in PLOTS:
    g.nav_obstacle((x, 1.0, z), (w, 2.0, d), yaw, name + "Footprint")
g.sign((13.0, 2.6, 17.2), "STORAGE AND POWER", 0, 0.45, SIGN_BOARD, SIGN_TEXT, posts=False)

# ---- residential block ------------------------------------------------------------------------------
BX0, BX1, BZ0, BZ1 = -21.0, -5.0, 2.5, 17.0
BG0, BG1 = -8.6, -6.2           # the block's gate in its south fence
blk = world.add(Group("Block"))
g = blk.geo
g.fence((BX0, BZ0), (BG0, BZ0), 2.4)
g.fence((BG1, BZ0), (BX1, BZ0), 2.4)
g.fence((BX1, BZ0), (BX1, BZ1), 2.4)
# the name on posts in front of the fence, turned towards the yard so it reads from the quarters;
# far enough west that from there it stands clear of the blade sign by the gate
g.sign((-15.0, 2.85, BZ0 - 1.45), "RESIDENTIAL BLOCK", -30, 0.32)
# a blade sign by the gate, standing out from the fence, for whoever walks along it
BLADE = (BG0 - 0.35, 2.75, BZ0 - 1.0)
g.sign(BLADE, "BLOCK", 90, 0.3, posts=False)
g.sign(BLADE, "BLOCK", 270, 0.3, posts=False)
g.box((BLADE[0], 3.1, BZ0 - 0.95), (0.05, 0.05, 1.9), POST)
g.box((BLADE[0], 1.55, BZ0 - 1.9), (0.08, 3.1, 0.08), POST)
g.box((-13.0, 0.03, 9.5), (15.0, 0.02, 13.0), "#767060")
# bed buildings: barracks along the north and the west of the block
# a water tank, washing line and benches: the block is lived in
g.cyl((-6.3, 1.2, 15.6), 1.4, 2.4, GREEN_LIGHT, 12)
g.collider((-6.3, 1.2, 15.6), (1.4, 2.4, 1.4), 0, True, "Metal")
# two long benches behind the first row of resting places: who rests there sits down
BENCH_Z, BENCH_TOP = 3.4, 0.44
for x0, x1 in ((-16.8, -11.35), (-11.15, -5.9)):
    mid = (x0 + x1) / 2
    g.box((mid, BENCH_TOP - 0.03, BENCH_Z), (x1 - x0, 0.06, 0.4), WOOD)
    for x in (x0 + 0.15, mid, x1 - 0.15):
        g.box((x, (BENCH_TOP - 0.06) / 2, BENCH_Z), (0.06, BENCH_TOP - 0.06, 0.34), WOOD_DARK)
g.box((-12.0, 2.1, 12.3), (6.0, 0.02, 0.02), "#CFC8B4")
for x, col in ((-14, "#8B6F5A"), (-12.6, "#5D6E7A"), (-11.2, "#8A8562"), (-10, "#7A4F4F")):
    g.box((x, 1.8, 12.3), (0.5, 0.6, 0.02), col)
rest = blk.add(Obj("RestingPlaces"))
k = 0
# More places than the block can ever have beds (every bed building at its top level holds
# 80), so an admitted survivor always has somewhere to stand.
for row in range(8):
    for col in range(12):
        x = -16.3 + col * 0.9 + (0.3 if row % 2 else 0)
        z = 3.7 + row * 1.05
        rest.add(point("Place%d" % k, (x, 0, z), (k * 47) % 360))
        k += 1
RESTING_COUNT = k
# a seat on the bench behind each place of the first row, facing into the block
seats = blk.add(Obj("Seats"))
for col in range(12):
    seat = seats.add(point("Seat%d" % col, (-16.3 + col * 0.9, 0, BENCH_Z + 0.02), 0))
    seat.comp("PoseSpot", kind=0, radius=0.55, hipHeight=BENCH_TOP + 0.11)
# the block's sliding gate, opening for everyone
bgate = blk.add(Obj("BlockGate", ((BG0 + BG1) / 2, 0, BZ0)))
leaf = bgate.add(Obj("Leaf"))
lg = Geo()
lg.fence((-1.2, 0), (1.2, 0), 2.3, post_every=1.2, wire=0.3)
geometry(leaf, lg)
box_collider(leaf, (2.4, 2.3, 0.1), (0, 1.15, 0), "Metal")
leaf.comp("DoorLeaf", swings=False, closedPoses=[[0, 0, 0]], openPoses=[[2.45, 0, 0]], openTime=0.9,
          closeTime=1.0, openClip="SlidingDoorOpen", closeClip="SlidingDoorClose")
bgate.comp("DoorGroup", leaves=["Block/BlockGate/Leaf"])
bsensor = bgate.add(Obj("Sensor", (0, 1.0, 0), tag="AutoDoor"))
box_collider(bsensor, (2.6, 2.0, 5.0), material=None, trigger_=True)
bsensor.comp("AutoDoorSensor", group="Block/BlockGate", autoOpen=True)

# ---- points survivors walk between ------------------------------------------------------------------
sp = world.add(Obj("SurvivorPoints"))
spawns = sp.add(Obj("SpawnPoints"))
for i, (x, z) in enumerate(((-0.6, -30.5), (0.6, -31.5), (-0.6, -32.5), (0.6, -33.5))):
    spawns.add(point("SpawnPoint%d" % i, (x, 0, z)))
sp.add(point("QueueAnchor", (0, 0, -14.6), 0))
# where the player looks across the desk: a survivor's face at the check point
sp.add(point("DeskView", (0.05, 1.55, COUNTER_Z - 0.7)))
sp.add(point("MainCheckPoint", (0.05, 0, COUNTER_Z - 0.7), 0))
sp.add(point("MainLuggagePoint", (3.2, 0, COUNTER_Z - 0.8), 0))
sp.add(point("QuarantineCheckPoint", (-10.9, 0, -7.0), 90))
# where the player meets a survivor called back to the quarantine's check, across its counter
sp.add(point("RecheckStand", (-8.3, 0, -7.0), 270))
sp.add(point("QuarantineLuggagePoint", (-10.95, 0, -3.9), 90))
sp.add(point("QuarantineArea", (-16.3, 0, -9.0)))
liq = sp.add(point("LiquidationPoint", (-19.3, 0, -16.3), 270))
# who is led to the wall puts their hands up
liq.comp("PoseSpot", kind=1, radius=1.0)

# ---- tutorial marker points ------------------------------------------------------------------------
tp = world.add(Obj("TutorialPoints"))
tp.add(point("EntranceMarker", (0.3, 1.6, -11.35)))
tp.add(point("BedMarker", (8.8, 1.2, -14.5)))
tp.add(point("DeliveryMarker", (13.6, 1.8, -8.3)))
tp.add(point("FirstStoreMarker", (10.5, 1.5, 1.8)))
tp.add(point("SecondStoreMarker", (10.5, 1.5, 9.3)))

# ---- the base manager's places ---------------------------------------------------------------------
bp = world.add(Obj("BasePoints"))
bp.add(point("PlayerStartPoint", (9.6, 0, -10.2), 270))


# ---- evacuation: the line-up lane, the sorting camera, the trucks ------------------------------------
# The residents line up in the open yard between the block and the building plots, the head
# of the line at the east end facing east. The line folds: rows of EVAC_ROW places 1.5 m
# apart, each row 1.2 m north of the one before and running the other way, so the largest
# block (80) fits in 12 rows. The sorting camera stands in front of the resident it shows.
EVAC_HEAD = (6.0, 0.8)
EVAC_ROW = 7
EVAC_ROW_SPACING = 1.2
EVAC_PLACES = 84


def evacuation(world, blk, bp):
    hx, hz = EVAC_HEAD
    bp.add(point("EvacuationQueueAnchor", (hx, 0, hz), 90))
    bp.add(point("EvacuationDropPoint", (5.4, 0, 14.6)))
    scam = bp.add(Obj("SortingCamera", (hx + 1.35, 1.6, hz), (6, 270, 0), active=False))
    scam.comp("Camera", fieldOfView=50, depth=1)

    lane = world.add(Group("EvacuationLane", shader="SimpleLit", shadows=False))
    g = lane.geo
    rows = (EVAC_PLACES + EVAC_ROW - 1) // EVAC_ROW
    x_end = hx - (EVAC_ROW - 1) * 1.5
    # the painted lane and one foot mark per place
    g.box(((hx + x_end) / 2, 0.014, hz + (rows - 1) * EVAC_ROW_SPACING / 2),
          (hx - x_end + 1.6, 0.02, (rows - 1) * EVAC_ROW_SPACING + 1.0), "#6C6A62")
    for i in range(EVAC_PLACES):
        row, along = divmod(i, EVAC_ROW)
        if row % 2:
            along = EVAC_ROW - 1 - along
        g.box((hx - along * 1.5, 0.028, hz + row * EVAC_ROW_SPACING), (0.5, 0.01, 0.3),
              PAINT_YELLOW if i == 0 else PAINT_WHITE)
    # named over the start of its far row, facing the yard, high enough to walk under and out of
    # the way of the computer's view over the lane; from the quarters it is just out of view (the
    # lane is too), so it never shows there cut by the frame's edge
    g.sign((x_end + 1.5, 2.4, hz - 1.1), "EVACUATION LINE", 0, 0.22)

    # Two trucks by the north gate, backs to the drop point: blue takes anyone, red women.
    trucks = world.add(Group("EvacuationTrucks"))
    g = trucks.geo
    for x, paint, label in ((1.2, "#2F5C9A", "BLUE"), (8.0, "#9A2F2A", "RED")):
        z = 16.3
        g.box((x, 1.55, z), (4.2, 2.1, 2.3), CLOTH)                  # the covered load bed
        g.box((x, 0.55, z), (4.4, 0.3, 2.4), STEEL_DARK)             # chassis
        g.box((x + 2.9, 1.15, z), (1.6, 1.7, 2.3), paint)            # cab
        g.box((x + 3.6, 1.45, z), (0.06, 0.6, 1.9), "#9FB4BF")       # windscreen
        g.box((x, 1.55, z - 1.17), (4.0, 1.0, 0.02), paint)          # a painted band on its side
        for wx in (x - 1.4, x + 0.6, x + 2.9):
            for wz in (z - 1.1, z + 1.1):
                g.cyl((wx, 0.45, wz), 0.9, 0.35, BLACK, 10, pitch=90)
        g.sign((x, 3.0, z - 1.0), label + " TRUCK", 0, 0.3, posts=False)
        g.collider((x + 0.7, 1.2, z), (6.0, 2.4, 2.4), 0, True, "Metal")

    # The evacuation computer south of the head of the line, its screen to the south.
    ec = blk.add(Obj("EvacuationComputer", (hx - 1.0, 0, hz - 2.2)))
    eg = Geo()
    eg.box((0, 0.55, 0), (0.8, 1.1, 0.5), GREEN_DARK)
    eg.box((0, 1.25, 0.05), (0.7, 0.5, 0.08), BLACK)
    eg.box((0, 1.12, -0.2), (0.6, 0.04, 0.25), "#2A2C2B")
    eg.sign((0, 1.9, 0.1), "EVACUATION", 0, 0.1, posts=False)
    geometry(ec, eg)
    box_collider(ec, (0.8, 1.5, 0.5), (0, 0.75, 0), "Metal")
    # The lit screen, and on it "WAIT" while the line forms and "READY" once it stands.
    screen = ec.add(Obj("Screen"))
    sg = Geo()
    sg.box((0, 1.25, -0.0), (0.6, 0.42, 0.01), "#4F8FBF")
    geometry(screen, sg, shader="Unlit")
    waiting = screen.add(Obj("Waiting"))
    wg = Geo()
    wg.text((0, 1.25, -0.01), "WAIT", 0.12, "#F2C14E")
    geometry(waiting, wg, shader="Unlit")
    ready = screen.add(Obj("Ready"))
    rg = Geo()
    rg.text((0, 1.25, -0.01), "READY", 0.12, "#7CE08A")
    geometry(ready, rg, shader="Unlit")
    ec.add(point("MarkerAnchor", (0, 1.9, 0)))
    # The view while the line forms: from above the computer, over the lane.
    ec.add(Obj("ViewPoint", (2.5, 3.2, -1.0), (16, -35, 0)))
    ec.comp("EvacuationComputer", screenPanel="Block/EvacuationComputer/Screen",
            waitingPanel="Block/EvacuationComputer/Screen/Waiting",
            readyPanel="Block/EvacuationComputer/Screen/Ready",
            markerAnchor="Block/EvacuationComputer/MarkerAnchor",
            viewPoint="Block/EvacuationComputer/ViewPoint")


evacuation(world, blk, bp)

# ---- night: gate attack and convoy escort ---------------------------------------------------------
dp = world.add(Obj("DefensePoints"))
dp.add(point("GatePoint", (0, 0, -19.6), 180))
gs = dp.add(Obj("GateSpawnPoints"))
for i, (x, z) in enumerate(((-22, -52), (-8, -56), (6, -57), (20, -53), (-28, -40), (28, -42))):
    gs.add(point("GateSpawn%d" % i, (x, 0, z)))
cs = dp.add(Obj("ConvoySpawnPoints"))
for i, (x, z) in enumerate(((-9, 32), (9, 36), (-9, 40), (9, 44))):
    cs.add(point("ConvoySpawn%d" % i, (x, 0, z)))
dp.add(point("ConvoyStart", (0, 0, 21.0), 0))
# The free drone starts over the gate, looking out over the approach.
dp.add(Obj("DroneStart", (0, 11.0, -14.0), (0, 180, 0)))
# The escort drone starts over the north gate, beside the road, facing along it.
dp.add(Obj("EscortStart", (-6, 14, 14.0), (0, 0, 0)))
cpath = dp.add(Obj("ConvoyPath"))
for i, z in enumerate((24, 32, 40, 48, 56, 64, 69)):
    cpath.add(point("Point%d" % i, (0, 0, z)))
epath = dp.add(Obj("EscortPath"))
for i, z in enumerate((14, 22, 30, 38, 46, 54, 62)):
    epath.add(point("Point%d" % i, (-6, 14, z)))

# ---- the navigation mesh is built last, once everything above exists ---------------------------------
baker = world.add(Obj("NavMeshBaker"))
baker.comp("NavMeshBaker")


def compact(v):
    return json.dumps(v, separators=(",", ":"))


def dump(v, indent=0):
    """JSON with one line per scenery piece, point and small record, so diffs stay readable."""
    pad = " " * indent
    if isinstance(v, dict):
        flat = compact(v)
        if len(flat) <= 150 or "shape" in v or ("position" in v and "color" in v):
            return flat
        items = ['%s "%s": %s' % (pad, k, dump(x, indent + 1).lstrip()) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        flat = compact(v)
        if len(flat) <= 150:
            return flat
        items = [pad + " " + dump(x, indent + 1).lstrip() for x in v]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return compact(v)


def main():
    doc = {"root": world.json()}
    text = dump(doc)
    with open(OUT, "w") as f:
        f.write(text + "\n")
    pieces = 0

    def count(o):
        nonlocal pieces
        for c in o.get("components", []):
            if c["type"] == "StaticGeometry":
                pieces += len(c["pieces"])
        for ch in o.get("children", []):
            count(ch)

    count(doc["root"])
    print("wrote %s: %d bytes, %d scenery pieces, %d resting places" % (OUT, len(text), pieces, RESTING_COUNT))


if __name__ == "__main__":
    main()
