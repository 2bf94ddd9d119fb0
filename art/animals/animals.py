"""The animals of the hunting grounds: one four-legged skeleton shape, six kinds built on it at
their own size, each with its own clips.

Writes to content/models (or the folder after "--"): Animal_Deer, Animal_Zebra (grazers that
run), Animal_Boar, Animal_Bear, Animal_Wolf, Animal_Lion (they charge a hunter who comes close).
Their measures and game values are in kinds.py; make_content.py writes their templates.
Every model carries its clips: Idle (stands, lowers its head and grazes, looks round), Walk,
Run, Attack (a lunge and a bite; every kind has one, the calm templates never play it) and Die
(falls on its side, then the body stays).

Bones (the same names in every kind; a kind's rest pose is its own size):
  Hips > Spine > Chest > Neck > Head, Hips > Tail,
  Chest > UpperLegF_L/R > LowerLegF_L/R > FootF_L/R (front), Hips > UpperLegB_L/R > ... (back).

Run: blender -b --factory-startup --python art/animals/animals.py [-- OUT_DIR]
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import artkit  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kinds  # noqa: E402


def bones(k):
    top, w = k.top(), k.width()
    rows = [
        ("Hips", None, (0, 0.32 * k.L, top), (0, 0.1 * k.L, top)),
        ("Spine", "Hips", (0, 0.1 * k.L, top), (0, -0.14 * k.L, top)),
        ("Chest", "Spine", (0, -0.14 * k.L, top), (0, -0.36 * k.L, top)),
        ("Neck", "Chest", k.neck_base(), k.neck_top()),
        ("Head", "Neck", k.neck_top(), k.head_tip()),
        ("Tail", "Hips", (0, 0.42 * k.L, top), (0, 0.52 * k.L, top - 0.25 * k.H)),
    ]
    knee = k.H * 0.48
    for side, s in (("L", 1), ("R", -1)):
        for end, y, parent in (("F", k.y_front(), "Chest"), ("B", k.y_back(), "Hips")):
            rows += [
                (f"UpperLeg{end}_{side}", parent, (s * w, y, k.H * 0.86), (s * w, y, knee)),
                (f"LowerLeg{end}_{side}", f"UpperLeg{end}_{side}", (s * w, y, knee), (s * w, y, 0.06)),
                (f"Foot{end}_{side}", f"LowerLeg{end}_{side}", (s * w, y, 0.06), (s * w, y - 0.06, 0.0)),
            ]
    return rows


# ---- Bodies -----------------------------------------------------------------------------------


def body(b, k, m):
    """The figure every kind shares; `m` maps coat, belly, dark (hooves, nose) and eye."""
    top, g, L = k.top(), k.g, k.L
    # Torso: one smooth body from haunch to chest, bending with Hips, Spine and Chest.
    torso(b, (0, 0.02 * L, top), (g * 1.0, 0.5 * L, g * 1.02), [("Hips", 0.3 * L), ("Spine", 0.0), ("Chest", -0.3 * L)],
          m["coat"])
    torso(b, (0, -0.12 * L, top - g * 0.42), (g * 0.72, 0.3 * L, g * 0.55), [("Spine", 0.05 * L), ("Chest", -0.3 * L)],
          m["belly"], rings=6, segments=10)
    # Neck and head.
    base, ntop, tip = k.neck_base(), k.neck_top(), k.head_tip()
    b.limb(base, ntop, g * 0.55, k.head_r * 0.85, "Neck", m["coat"], segments=8, smooth=True,
           blend=("Chest", base, g * 0.5))
    b.ball(ntop, k.head_r, "Head", m["coat"], segments=10, rings=7, scale=(0.9, 1.0, 0.95))
    b.limb(ntop, tip, k.head_r * 0.8, k.head_r * 0.45, "Head", m["coat"], segments=8, smooth=True)
    b.ball(tip, k.head_r * 0.42, "Head", m["dark"], segments=6, rings=4)
    for s in (1, -1):
        b.ball((s * k.head_r * 0.62, ntop[1] - k.head_r * 0.35, ntop[2] + k.head_r * 0.25), k.head_r * 0.14, "Head",
               m["eye"], segments=5, rings=3)
        b.box((s * k.head_r * 0.7, ntop[1] + k.head_r * 0.2, ntop[2] + k.head_r * 0.8),
              (k.head_r * 0.25, k.head_r * 0.12, k.head_r * 0.6), "Head", m["coat"], rotation=(0, s * 25, 0),
              taper=(0.4, 0.6))
    # Legs, each upper part blended into the torso, a darker hoof or paw at the end.
    w, knee = k.width(), k.H * 0.48
    for side, s in (("L", 1), ("R", -1)):
        for end, y, parent in (("F", k.y_front(), "Chest"), ("B", k.y_back(), "Hips")):
            thigh = k.leg * (2.6 if end == "B" else 2.1)
            b.limb((s * w, y, k.H * 0.9), (s * w, y, knee), thigh, k.leg * 1.05, f"UpperLeg{end}_{side}", m["coat"],
                   segments=7, smooth=True, blend=(parent, (s * w, y, k.H * 0.88), g * 0.5))
            b.limb((s * w, y, knee), (s * w, y, 0.07), k.leg * 1.1, k.leg * 0.8, f"LowerLeg{end}_{side}", m["leg"],
                   segments=6, smooth=True)
            b.box((s * w, y - 0.02, 0.035), (k.leg * 1.8, k.leg * 2.4, 0.07), f"Foot{end}_{side}", m["dark"])
    # Tail.
    b.limb((0, 0.46 * L, top), (0, 0.52 * L, top - 0.25 * k.H), k.leg * 0.5, k.leg * 0.25, "Tail", m["coat"],
           segments=5)
    EXTRAS[k.name](b, k, m)


def torso(b, center, radii, ranges, mat, segments=14, rings=10):
    """An ellipsoid round `center` with `radii` (x, y, z), its vertices shared between the bones
    of `ranges` ((bone, y of its middle), ordered along y) by where along the body they lie, so
    the body bends smoothly at every joint."""
    import bmesh
    from mathutils import Matrix
    m = Matrix.Translation(center) @ Matrix.Diagonal((*radii, 1))
    ret = bmesh.ops.create_uvsphere(b.bm, u_segments=segments, v_segments=rings, radius=1.0, matrix=m)
    groups = [b._group(bone) for bone, _ in ranges]
    mi = b._material(mat)
    for v in ret["verts"]:
        y = v.co.y
        weights = [0.0] * len(ranges)
        if y >= ranges[0][1]:
            weights[0] = 1.0
        elif y <= ranges[-1][1]:
            weights[-1] = 1.0
        else:
            for i in range(len(ranges) - 1):
                y0, y1 = ranges[i][1], ranges[i + 1][1]
                if y1 <= y <= y0:
                    t = (y0 - y) / (y0 - y1)
                    weights[i], weights[i + 1] = 1.0 - t, t
        for gi, w in zip(groups, weights):
            if w > 0:
                v[b.deform][gi] = w
    for f in {f for v in ret["verts"] for f in v.link_faces}:
        f.material_index = mi
        f.smooth = True


def antlers(b, k, m):
    x, y, z = k.neck_top()
    horn = artkit.material("Antler", "#d9c7a0")
    for s in (1, -1):
        base = (s * k.head_r * 0.4, y + 0.02, z + k.head_r * 0.8)
        mid = (s * k.head_r * 1.3, y + 0.05, z + k.head_r * 3.2)
        b.limb(base, mid, 0.02, 0.015, "Head", horn, segments=5)
        b.limb(mid, (s * k.head_r * 2.0, y - 0.05, z + k.head_r * 4.4), 0.015, 0.008, "Head", horn, segments=4)
        b.limb(mid, (s * k.head_r * 0.9, y - 0.12, z + k.head_r * 4.2), 0.012, 0.006, "Head", horn, segments=4)
        b.limb(((base[0] + mid[0]) / 2, y + 0.03, (base[2] + mid[2]) / 2),
               (s * k.head_r * 0.9, y - 0.14, z + k.head_r * 2.3), 0.012, 0.006, "Head", horn, segments=4)
    # A white tail patch.
    b.ball((0, 0.5 * k.L, k.top() - 0.08), k.g * 0.35, "Tail", artkit.material("Patch", "#f1ece2"), segments=6,
           rings=4, scale=(1, 0.5, 1))


def tusks(b, k, m):
    x, y, z = k.head_tip()
    ivory = artkit.material("Tusk", "#efe6cf")
    for s in (1, -1):
        b.limb((s * k.head_r * 0.35, y + 0.05, z - 0.02), (s * k.head_r * 0.55, y - 0.02, z + 0.1), 0.018, 0.006,
               "Head", ivory, segments=4)
    # A bristly ridge along the back.
    for i in range(6):
        t = i / 5
        b.box((0, -0.4 * k.L + t * 0.7 * k.L, k.top() + k.g * 0.85), (0.05, 0.12, 0.1), "Spine" if t > 0.4 else "Chest",
              m["dark"], taper=(0.3, 0.8))


def ruff(b, k, m):
    """A wolf's thick neck fur and pointed ears."""
    base, ntop = k.neck_base(), k.neck_top()
    b.limb(base, ((base[0] + ntop[0]) / 2, (base[1] + ntop[1]) / 2, (base[2] + ntop[2]) / 2), k.g * 0.8,
           k.g * 0.7, "Neck", m["belly"], segments=8, smooth=True)


def hump(b, k, m):
    """A bear's shoulder hump and round ears."""
    b.ball((0, -0.22 * k.L, k.top() + k.g * 0.5), k.g * 0.6, "Chest", m["coat"], segments=8, rings=5,
           scale=(1.1, 1.3, 0.7))
    x, y, z = k.neck_top()
    for s in (1, -1):
        b.ball((s * k.head_r * 0.6, y + k.head_r * 0.3, z + k.head_r * 0.85), k.head_r * 0.28, "Head", m["coat"],
               segments=6, rings=4)


def stripes(b, k, m):
    """A zebra's black bands round the torso and neck, and a short upright mane."""
    black = m["dark"]
    top, g, L = k.top(), k.g, k.L
    import math
    for i in range(8):
        y = 0.36 * L - i * 0.09 * L
        # The ellipsoid's radius at this point along the body, a hair outside it.
        t = max(0.0, 1.0 - ((y - 0.02 * L) / (0.5 * L)) ** 2)
        r = math.sqrt(t) * 1.03
        bone = "Hips" if y > 0.1 * L else "Spine" if y > -0.16 * L else "Chest"
        b.limb((0, y, top), (0, y - 0.03 * L, top), g * 1.0 * r, g * 1.0 * r, bone, black, segments=12, flat=1.02)
    base, ntop = k.neck_base(), k.neck_top()
    for i in range(1, 4):
        t = i / 4
        p = tuple(base[j] + (ntop[j] - base[j]) * t for j in range(3))
        b.limb(p, (p[0], p[1] - 0.04, p[2] + 0.02), g * 0.5, g * 0.5, "Neck", black, segments=8)
    for i in range(6):
        t = i / 5
        p = tuple(base[j] + (ntop[j] - base[j]) * t for j in range(3))
        b.box((0, p[1] + 0.04, p[2] + g * 0.45), (0.04, 0.1, 0.14), "Neck", black)


def mane(b, k, m):
    """A lion's mane round the head and neck, and a dark tail tuft."""
    mane_c = artkit.material("Mane", "#6b3d17")
    base, ntop = k.neck_base(), k.neck_top()
    b.ball(((base[0] + ntop[0]) / 2, (base[1] + ntop[1]) / 2 + 0.05, (base[2] + ntop[2]) / 2 + 0.05), k.g * 0.95,
           "Neck", mane_c, segments=10, rings=7, scale=(1.0, 1.2, 1.1))
    b.ball((0, ntop[1] + 0.06, ntop[2] + 0.02), k.head_r * 1.55, "Head", mane_c, segments=10, rings=7,
           scale=(1.0, 0.8, 1.05))
    b.ball((0, 0.52 * k.L, k.top() - 0.25 * k.H), 0.06, "Tail", mane_c, segments=6, rings=4)


def plain(b, k, m):
    pass


EXTRAS = {"Animal_Deer": antlers, "Animal_Zebra": stripes, "Animal_Boar": tusks, "Animal_Bear": hump,
          "Animal_Wolf": ruff, "Animal_Lion": mane}
KINDS = kinds.KINDS


# ---- Clips ------------------------------------------------------------------------------------
# Rotations are degrees about the skeleton's axes at rest: +X swings a hanging leg back (toward
# the tail) and tips the head and neck down; +Y rolls the body onto its right side; +Z turns it
# toward its left.

LEGS = [f"{part}{end}_{side}" for part in ("UpperLeg", "LowerLeg", "Foot") for end in "FB" for side in "LR"]


def P(**bones):
    out = {}
    for bone, value in bones.items():
        if bone == "loc":
            out.setdefault("Hips", {})["loc"] = value
        else:
            out.setdefault(bone, {})["rot"] = value
    return out


def merge(*poses):
    out = {}
    for p in poses:
        for bone, v in p.items():
            out.setdefault(bone, {}).update(v)
    return out


def legs(fl, fr, bl, br, knee=1.0):
    """Leg swings in degrees (+ back): front left, front right, back left, back right. A leg
    swinging forward lifts its hoof by bending its lower part."""
    out = {}
    for bone, swing, back in (("F_L", fl, False), ("F_R", fr, False), ("B_L", bl, True), ("B_R", br, True)):
        bend = max(0.0, -swing) * 1.6 * knee
        # Front knees bend backward, hocks forward.
        out[f"UpperLeg{bone}"] = {"rot": (swing, 0, 0)}
        out[f"LowerLeg{bone}"] = {"rot": (swing + (bend if not back else -bend * 0.8), 0, 0)}
    return out


def clips(rig, k):
    s = k.stride
    stand = P(Neck=(0, 0, 0), Head=(0, 0, 0), Tail=(10, 0, 0))
    look_l = P(Neck=(-5, 0, 22), Head=(5, 0, 15), Tail=(14, 0, 5))
    look_r = P(Neck=(-4, 0, -20), Head=(4, 0, -12), Tail=(8, 0, -5))
    graze = P(Neck=(62, 0, 0), Head=(35, 0, 0), Chest=(4, 0, 0), Tail=(12, 0, 0),
              UpperLegF_L=(-6, 0, 0), UpperLegF_R=(-6, 0, 0))
    graze_b = merge(graze, P(Neck=(60, 0, 6), Head=(42, 0, -8)))
    artkit.clip(rig, "Idle", [(0, stand), (30, look_l), (70, stand), (100, graze), (130, graze_b), (160, graze),
                              (190, graze_b), (220, graze), (250, stand), (280, look_r), (320, stand)], wrap="loop")

    a = 22 * s
    walk = []
    for i, phase in enumerate((0, 0.25, 0.5, 0.75, 1.0)):
        # Diagonal pairs: front left with back right.
        import math
        c = math.sin(phase * 2 * math.pi)
        pose = merge(legs(-a * c, a * c, a * c, -a * c), P(Neck=(-3 * c, 0, 0), Tail=(12, 0, 6 * c),
                                                            loc=(0, 0, 0.01 * abs(c))))
        walk.append((int(phase * 32), pose))
    artkit.clip(rig, "Walk", walk, wrap="loop")

    r = 42 * s
    run = []
    for phase in (0, 0.25, 0.5, 0.75, 1.0):
        import math
        c = math.sin(phase * 2 * math.pi)
        d = math.sin(phase * 2 * math.pi + 0.6)
        pose = merge(legs(-r * c, -r * d, r * c, r * d, knee=1.3),
                     P(Spine=(0, 0, 0), Chest=(-6 * c, 0, 0), Hips=(5 * c, 0, 0), Neck=(-10 + 8 * c, 0, 0),
                       Head=(5 * c, 0, 0), Tail=(-25, 0, 0), loc=(0, 0, 0.05 * k.H * (0.5 + 0.5 * c))))
        run.append((int(phase * 14), pose))
    artkit.clip(rig, "Run", run, wrap="loop")

    crouch = merge(legs(-12, -12, 18, 18), P(Neck=(18, 0, 0), Head=(-10, 0, 0), Tail=(-10, 0, 0),
                                              loc=(0, 0.1 * k.L, -0.08 * k.H)))
    lunge = merge(legs(-40, -35, 30, 25), P(Neck=(-20, 0, 0), Head=(-25, 0, 0), Chest=(-8, 0, 0), Tail=(-30, 0, 0),
                                             loc=(0, -0.35 * k.L, 0.06 * k.H)))
    bite = merge(lunge, P(Head=(15, 0, 0), Neck=(5, 0, 0)))
    artkit.clip(rig, "Attack", [(0, stand), (6, crouch), (11, lunge), (15, bite), (24, stand)], wrap="once",
                events=[(13, "Strike")])

    # Dying: the legs give, the body rolls onto its right side, then lies still.
    sag = merge(legs(-10, -15, 15, 10), P(Neck=(25, 0, 0), Head=(10, 0, 0), loc=(0, 0, -0.2 * k.H)))
    fall = merge(legs(-20, -10, 10, 25), P(Hips=(0, 45, 0), Neck=(20, -20, 0), Head=(10, 0, 0),
                                            loc=(-0.15 * k.H, 0, -0.45 * k.top() + 0.2 * k.g)))
    down = merge(legs(-25, -5, 15, 35, knee=0.5),
                 P(Hips=(0, 88, 0), Neck=(-10, -5, 0), Head=(-5, 0, 0), Tail=(0, 0, 0),
                   loc=(-0.12 * k.H, 0, -k.top() + k.g * 0.95)))
    artkit.clip(rig, "Die", [(0, stand), (8, sag), (18, fall), (30, down)], wrap="clampForever")


# ---- Writing ----------------------------------------------------------------------------------


def make(k, folder):
    artkit.reset()
    rig = artkit.armature("Armature", bones(k))
    mats = {slot: artkit.material(slot.capitalize(), color) for slot, color in k.colors.items()}
    b = artkit.Body("Mesh")
    body(b, k, mats)
    mesh = b.build(rig)
    print(k.name, artkit.Body.triangles(mesh), "triangles")
    clips(rig, k)
    artkit.set_pose(rig, {})
    artkit.export(os.path.join(folder, k.name + ".glb"), [rig, mesh], True)


def main():
    folder = artkit.out_dir()
    only = [a for a in sys.argv[sys.argv.index("--") + 2:]] if "--" in sys.argv else []
    for k in KINDS:
        if not only or k.name in only:
            make(k, folder)


if __name__ == "__main__":
    main()
