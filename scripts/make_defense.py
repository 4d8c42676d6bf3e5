#!/usr/bin/env python3
"""Writes the night's content: zombie, truck and drone templates, weapons, projectiles,
markers and effects (data/prefabs/Defense/), and the defense screens (data/ui/).

Run from the repository root after changing it: python3 scripts/make_defense.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PREFABS = os.path.join(ROOT, "data", "prefabs", "Defense")
UI = os.path.join(ROOT, "data", "ui")

ZOMBIE_LAYER = 11
# What projectiles and the weapons' aim hit: the ground and scenery (0), survivors (10), zombies (11).
HIT_MASK = 1 | (1 << 10) | (1 << 11)

# Pool keys of the projectiles.
BULLET, LAUNCHER_SHELL, ROTARY_BULLET, BARRAGE_SHELL, LINE_SHELL, LURE, LINE_STRIKE = 0, 1, 2, 3, 4, 5, 6


def obj(name, components=(), children=(), position=None, rotation=None, scale=None, layer=None, active=None):
    o = {"name": name}
    if position is not None:
        o["position"] = list(position)
    if rotation is not None:
        o["rotation"] = list(rotation)
    if scale is not None:
        o["scale"] = list(scale)
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(kind, **fields):
    c = {"type": kind}
    c.update(fields)
    return c


def model(name, part, unlit=False, keepsColour=False, **kw):
    fields = {"part": part}
    if unlit:
        fields["unlit"] = True
    if keepsColour:
        fields["keepsColour"] = True
    return obj(name, [comp("MeshRenderer"), comp("DefenseModel", **fields)], **kw)


def write(folder, name, root):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name + ".json")
    with open(path, "w") as f:
        json.dump({"root": root}, f, indent=1)
        f.write("\n")


# ---- zombies ------------------------------------------------------------------------------------
def zombie(look):
    return obj("Zombie%d" % look, [
        comp("ZombieModel", look=look),
        comp("Zombie", agent="", animator=""),
        comp("NavMeshAgent", speed=1.5, acceleration=4, angularSpeed=180, stoppingDistance=0.9,
             radius=0.35, height=1.8, updateRotation=False, obstacleAvoidance=False),
        comp("Animator"),
        comp("ZombiePoser"),
        comp("Rigidbody", mass=60, isKinematic=True),
        comp("CapsuleCollider", radius=0.32, height=1.75, center=[0, 0.88, 0], material="Flesh"),
    ], [
        # A second collider round the head: a blast can find the zombie twice.
        obj("HeadHit", [comp("SphereCollider", radius=0.2, center=[0, 0, 0], material="Flesh")],
            position=(0, 1.62, 0.08), layer=ZOMBIE_LAYER),
    ], layer=ZOMBIE_LAYER)


# ---- vehicles -----------------------------------------------------------------------------------
def truck():
    points = [obj("AttackPoint%d" % i, position=p) for i, p in
              enumerate(((-1.6, 0, 1.5), (1.6, 0, 1.5), (-1.6, 0, -1.5), (1.6, 0, -1.5), (0, 0, -3.9)))]
    return obj("ConvoyTruck", [
        comp("ConvoyTruck", speed=5, attackPoints=["AttackPoints/AttackPoint%d" % i for i in range(5)]),
        comp("Rigidbody", mass=4000, isKinematic=True),
        comp("BoxCollider", center=[0, 1.5, 0], size=[2.4, 2.6, 6.6], material="Metal"),
        comp("AudioSource", spatialBlend=1, maxDistance=60),
    ], [
        model("Body", "Truck"),
        model("Cover", "TruckCover"),
        obj("AttackPoints", children=points),
    ])


def escort_drone():
    return obj("EscortDrone", [], [
        model("Frame", "Drone", position=(0, -0.6, 0)),
        obj("Rotors", [comp("MeshRenderer"), comp("DefenseModel", part="DroneRotor"), comp("Spinner", degreesPerSecond=1500)],
            position=(0, -0.6, 0)),
        obj("Seat", position=(0, 0, 0)),
    ])


# ---- weapons ------------------------------------------------------------------------------------
def weapon(name, kind, slot, icon, name_key, parts, muzzles, extra, children=()):
    fields = dict(nameKey=name_key, icon=icon, slotIndex=slot,
                  heldPosition=[0.24, -0.22, 0.5], heldRotation=[0, -2, 0],
                  stowedPosition=[0.24, -0.6, 0.3], stowedRotation=[50, -2, 0],
                  audioSource="", aimRange=120, aimMask=HIT_MASK,
                  muzzles=["Muzzle%d" % i for i in range(len(muzzles))])
    fields.update(extra)
    kids = list(parts) + [obj("Muzzle%d" % i, position=p) for i, p in enumerate(muzzles)] + list(children)
    return obj(name, [comp(kind, **fields), comp("AudioSource", spatialBlend=0)], kids)


def weapons():
    rifle = weapon("Rifle", "MagazineGun", 5, "Rifle", "WEAPON_RIFLE",
                   [model("Body", "MagazineGun")], [(0, 0.02, 0.47)],
                   dict(fireInterval=0.2, projectilePower=140, projectileType=BULLET,
                        projectileTemplate="prefabs/Defense/Bullet.json", recoil=2, automatic=False,
                        fireClip="GunFire", ammo=8, magazineSize=8, reloadTime=3))
    launcher = weapon("GrenadeLauncher", "SingleShotLauncher", 6, "Launcher", "WEAPON_LAUNCHER",
                      [model("Body", "Launcher")], [(0, 0, 0.4)],
                      dict(fireInterval=0.5, projectilePower=45, projectileType=LAUNCHER_SHELL,
                           projectileTemplate="prefabs/Defense/LauncherShell.json", recoil=4,
                           shakeMagnitude=0.35, shakeDuration=0.12, automatic=False,
                           fireClip="LauncherFire", ammo=1, magazineSize=1, reloadTime=3))
    rotary = weapon("RotaryGun", "RotaryGun", 7, "Rotary", "WEAPON_ROTARY",
                    [model("Body", "RotaryBody")],
                    [(0.045, 0, 0.45), (-0.045, 0, 0.45), (0, 0.045, 0.45), (0, -0.045, 0.45)],
                    dict(fireInterval=0.08, projectilePower=150, projectileType=ROTARY_BULLET,
                         projectileTemplate="prefabs/Defense/RotaryBullet.json", recoil=0.8,
                         shakeMagnitude=0.1, automatic=True, fireClip="", barrel="Barrel",
                         spinTarget=720, spinAcceleration=720, ammo=100, magazineSize=100,
                         reloadTime=3, spinLoopSource="SpinLoop", spinUpClip="RotarySpinUp",
                         stopClip="RotaryStop"),
                    [model("Barrel", "RotaryBarrel", position=(0, 0, 0.05)),
                     obj("SpinLoop", [comp("AudioSource", clip="RotarySpinLoop", loop=True, spatialBlend=0)])])
    # The rotary gun's own source plays its firing loop.
    rotary["components"][1] = comp("AudioSource", clip="RotaryFire", loop=True, spatialBlend=0)
    return rifle, launcher, rotary


# ---- projectiles --------------------------------------------------------------------------------
def trail(colour, width, time):
    return obj("Trail", [comp("TrailRenderer", time=time, startWidth=width, endWidth=0,
                              startColor=colour, minVertexDistance=0.2)])


def projectile(name, kind, ptype, part, extra, trail_colour="#FFE6A0", width=0.06, time=0.12, children=()):
    fields = dict(projectileType=ptype, hitMask=HIT_MASK, trail="Trail", tip="Tip")
    fields.update(extra)
    return obj(name, [comp(kind, **fields)], [
        model("Model", part, unlit=part == "Bullet"),
        obj("Tip", position=(0, 0, 0.2)),
        trail(trail_colour, width, time),
    ] + list(children), active=True)


def blast_children():
    return [obj("TrailEffect", [comp("MeshRenderer"), comp("DefenseModel", part="Smoke")], scale=(0.25, 0.25, 0.25),
                position=(0, 0, -0.3))]


def explosive(name, ptype, part, radius, targets=10, effect="prefabs/Defense/Explosion.json", **kw):
    return projectile(name, "ExplosiveProjectile", ptype, part,
                      dict(explosionEffect=effect, trailEffect="TrailEffect", blastRadius=radius, maxTargets=targets),
                      trail_colour="#D0D0D0", width=0.15, time=0.4, children=blast_children(), **kw)


def projectiles():
    return {
        "Bullet": projectile("Bullet", "Projectile", BULLET, "Bullet", {}),
        "RotaryBullet": projectile("RotaryBullet", "Projectile", ROTARY_BULLET, "Bullet", {}),
        "LauncherShell": explosive("LauncherShell", LAUNCHER_SHELL, "Shell", 5),
        "BarrageShell": explosive("BarrageShell", BARRAGE_SHELL, "Shell", 5),
        "LineShell": explosive("LineShell", LINE_SHELL, "Shell", 4),
        "LureShell": projectile("LureShell", "LureProjectile", LURE, "Shell",
                                dict(explosionEffect="prefabs/Defense/Explosion.json", trailEffect="TrailEffect",
                                     blastRadius=5, maxTargets=10, fuseTime=5, lureRadius=8,
                                     lureTemplate="prefabs/Defense/Lure.json"),
                                trail_colour="#FF6060", width=0.18, time=0.5, children=blast_children()),
        "LineStrikeShell": projectile("LineStrikeShell", "LineStrikeProjectile", LINE_STRIKE, "Shell",
                                      dict(strikeTemplate="prefabs/Defense/LineStrikeMarker.json",
                                           markerEffect="prefabs/Defense/LineMarkerEffect.json",
                                           strikeCount=15, trailEffect="TrailEffect"),
                                      trail_colour="#FF9040", width=0.18, time=0.5, children=blast_children()),
    }


# ---- markers and effects ------------------------------------------------------------------------
def effects():
    out = {
        "StrikeMarker": obj("StrikeMarker", [comp("StrikeMarker", projectileType=BARRAGE_SHELL,
                                                  projectileTemplate="prefabs/Defense/BarrageShell.json")],
                            [model("Ring", "StrikeMarker", unlit=True)]),
        "LineStrikeMarker": obj("LineStrikeMarker", [comp("LineStrikeMarker", projectileType=LINE_SHELL,
                                                          projectileTemplate="prefabs/Defense/LineShell.json")],
                                [model("Ring", "LineMarker", unlit=True)]),
        "LineMarkerEffect": obj("LineMarkerEffect", [], [model("Ring", "LineMarker", unlit=True, scale=(2, 2, 2),
                                                               rotation=(90, 0, 0))]),
        "Lure": obj("Lure", [comp("AudioSource", clip="Growl/0", loop=True, spatialBlend=1, maxDistance=40,
                                  playOnAwake=True)],
                    [model("Box", "Lure"),
                     obj("Beacon", [comp("Light", lightType=2, color="#FF3020", intensity=2.0, range=6)],
                         position=(0, 0.4, 0))]),
        "Explosion": obj("Explosion", [comp("BlastEffect", size=7, fireball="Fireball", shell="Shell", sparks="Sparks",
                                            smoke="Smoke", flash="Flash")], [
            model("Fireball", "Blast", unlit=True, keepsColour=True),
            obj("Shell", children=[model("Puff%d" % i, "BlastPuffDark" if i % 3 == 2 else "BlastPuff", unlit=True,
                                         keepsColour=True) for i in range(9)]),
            obj("Sparks", children=[model("Spark%d" % i, "Spark", unlit=True, keepsColour=True) for i in range(12)]),
            model("Smoke", "Smoke"),
            obj("Flash", [comp("Light", lightType=2, color="#FF8A3A", intensity=4.0, range=18)], position=(0, 1.5, 0)),
        ]),
    }
    for s in range(6):
        out["Impact%d" % s] = obj("Impact%d" % s, [], [model("Mark", "Impact%d" % s, keepsColour=s == 5)])
    return out


# ---- defense screens ----------------------------------------------------------------------------
def rect(amin=(0.5, 0.5), amax=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return comp("RectTransform", anchorMin=list(amin), anchorMax=list(amax), anchoredPosition=list(pos),
                sizeDelta=list(size), pivot=list(pivot))


def label(name, pos, size, key=None, text="", font=36, align=4, colour="#E8E4D8", bold=False):
    cs = [rect(pos=pos, size=size), comp("Text", text=text, fontSize=font, alignment=align, color=colour,
                                         raycastTarget=False, fontStyle=1 if bold else 0)]
    if key:
        cs.append(comp("LocalizedText", key=key))
    return obj(name, cs)


def button(name, pos, size, key=None, text="", colour="#4B5A3C", font=36):
    return obj(name, [rect(pos=pos, size=size), comp("Image", color=colour, raycastTarget=True), comp("Button")],
               [obj("label", [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                              comp("Text", text=text, fontSize=font, alignment=4, color="#F2EEE2",
                                   raycastTarget=False, fontStyle=1)] +
                    ([comp("LocalizedText", key=key)] if key else []))])


def screen(name, sort, component, box_size, children, box_colour="#2E3529"):
    return obj(name, [comp("Canvas", sortOrder=sort), component], [
        obj("panel", [rect((0, 0), (1, 1), (0, 0), (0, 0)), comp("CanvasGroup", alpha=0, blocksRaycasts=False),
                      comp("Image", color="#000000B0", raycastTarget=True)],
            [obj("box", [rect(size=box_size), comp("Image", color=box_colour, raycastTarget=True)], children)]),
    ])


SUPPORTS = [("SUPPORT_BARRAGE", 300), ("SUPPORT_LAUNCH_SLOW", 200), ("SUPPORT_LAUNCH_FAST", 500)]


def prep_screen():
    rows = []
    for i, (key, price) in enumerate(SUPPORTS):
        y = 170 - i * 150
        row = "panel/box/rows/%d" % i  # paths in a prefab start at its root
        rows.append(obj(str(i), [rect(pos=(0, y), size=(1100, 130)), comp("Image", color="#00000040", raycastTarget=False),
                                 comp("SupportOrderRow", index=i, ownedText=row + "/ownedText",
                                      countText=row + "/countText", plusButton=row + "/plusButton",
                                      minusButton=row + "/minusButton", lockMark=row + "/lockMark")], [
            label("name", (-330, 18), (420, 60), key=key, font=38, align=3, bold=True),
            label("price", (-330, -30), (420, 44), text="$%d" % price, font=30, align=3, colour="#E0C36A"),
            label("ownedText", (-60, 0), (120, 60), text="[0]", font=34),
            button("minusButton", (150, 0), (110, 110), text="-", font=56),
            label("countText", (270, 0), (110, 60), text="0", font=44, bold=True),
            button("plusButton", (390, 0), (110, 110), text="+", font=56),
            obj("lockMark", [rect((0, 0), (1, 1), (0, 0), (0, 0)), comp("Image", color="#101010C0", raycastTarget=False)],
                [label("lockText", (0, 0), (400, 60), key="SUPPORT_LOCKED", font=34)], active=False),
        ]))
    return screen("DefensePrepScreen", 18, comp("DefensePrepScreen", panel="panel",
                                                  rows=["panel/box/rows/%d" % i for i in range(3)],
                                                  startButton="panel/box/startButton",
                                                  totalText="panel/box/totalRow/totalText"), (1200, 860), [
        label("title", (0, 370), (1000, 80), key="DEFENSE_PREP_TITLE", font=52, colour="#E0C36A", bold=True),
        label("subtitle", (0, 305), (1100, 50), key="DEFENSE_PREP_HINT", font=30),
        obj("rows", [rect(size=(1100, 480))], rows),
        obj("totalRow", [rect(pos=(0, -250), size=(1100, 70))], [
            label("totalLabel", (-250, 0), (500, 60), key="DEFENSE_PREP_TOTAL", font=38, align=3, bold=True),
            label("totalText", (250, 0), (500, 60), text="$0", font=40, align=5, colour="#E0C36A", bold=True),
        ]),
        button("startButton", (0, -355), (560, 110), key="DEFENSE_START", colour="#7A2A20", font=40),
    ])


def victory_panel():
    return screen("VictoryPanel", 22, comp("VictoryPanel", panel="panel", continueButton="panel/box/continueButton"),
                  (1000, 520), [
        label("title", (0, 150), (900, 90), key="DEFENSE_VICTORY", font=64, colour="#9FD07A", bold=True),
        label("hint", (0, 40), (900, 60), key="DEFENSE_VICTORY_HINT", font=32),
        button("continueButton", (0, -160), (520, 110), key="REPORT_CONTINUE"),
    ])


def defeat_panel():
    return screen("DefeatPanel", 22, comp("DefeatPanel", panel="panel", retryButton="panel/box/retryButton",
                                          payButton="panel/box/payButton", giveUpButton="panel/box/giveUpButton",
                                          penaltyText="panel/box/penaltyText"), (1200, 640), [
        label("title", (0, 220), (1000, 90), key="DEFENSE_DEFEAT", font=64, colour="#E05040", bold=True),
        label("penaltyLabel", (-150, 100), (600, 60), key="DEFENSE_PENALTY", font=36, align=5),
        label("penaltyText", (250, 100), (300, 60), text="$0", font=42, align=3, colour="#E0C36A", bold=True),
        button("retryButton", (0, -20), (560, 100), key="DEFENSE_RETRY"),
        button("payButton", (0, -140), (560, 100), key="DEFENSE_PAY", colour="#5A4A2C"),
        button("giveUpButton", (0, -260), (560, 100), key="DEFENSE_GIVE_UP", colour="#5A2A24"),
    ])


def main():
    write(PREFABS, "Zombie0", zombie(0))
    write(PREFABS, "Zombie1", zombie(1))
    write(PREFABS, "ConvoyTruck", truck())
    write(PREFABS, "EscortDrone", escort_drone())
    for w in weapons():
        write(PREFABS, w["name"], w)
    for name, p in projectiles().items():
        write(PREFABS, name, p)
    for name, e in effects().items():
        write(PREFABS, name, e)
    write(UI, "DefensePrepScreen", prep_screen())
    write(UI, "VictoryPanel", victory_panel())
    write(UI, "DefeatPanel", defeat_panel())
    print("wrote the night's prefabs under data/prefabs/Defense and three defense screens")


if __name__ == "__main__":
    main()
