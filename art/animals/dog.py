"""The guard dog: a low-poly short-haired dog on its own skeleton, with the clips its controller
plays.

Writes Dog.glb to content/models (or the folder after "--"): the skeleton, the skinned body and
the clips
  Bark   standing, barking (the idle: it loops)
  Run    a gallop on the spot (the mover carries it)
  Bite   a lunge with the jaws snapping shut a third of the way in
  Die    falling onto its side; the last pose holds

Run: blender -b --factory-startup --python art/animals/dog.py [-- OUT_DIR]
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import artkit  # noqa: E402

# ---- The skeleton (metres; Blender axes: +Z up, the dog faces -Y, its left is +X) --------------
# About 0.62 m at the shoulder and 1.05 m from nose to rump.

BONES = [
    ("Hips", None, (0, 0.3, 0.56), (0, 0.12, 0.58)),
    ("Spine", "Hips", (0, 0.12, 0.58), (0, -0.12, 0.6)),
    ("Chest", "Spine", (0, -0.12, 0.6), (0, -0.3, 0.62)),
    ("Neck", "Chest", (0, -0.3, 0.64), (0, -0.42, 0.78)),
    ("Head", "Neck", (0, -0.42, 0.78), (0, -0.6, 0.78)),
    ("Jaw", "Head", (0, -0.45, 0.72), (0, -0.66, 0.7)),
    ("Tail", "Hips", (0, 0.32, 0.6), (0, 0.5, 0.72)),
]
for side, s in (("L", 1), ("R", -1)):
    BONES += [
        (f"Ear_{side}", "Head", (s * 0.06, -0.43, 0.86), (s * 0.08, -0.41, 0.97)),
        (f"FrontLeg_{side}", "Chest", (s * 0.1, -0.24, 0.52), (s * 0.1, -0.25, 0.28)),
        (f"FrontShin_{side}", f"FrontLeg_{side}", (s * 0.1, -0.25, 0.28), (s * 0.1, -0.25, 0.05)),
        (f"FrontPaw_{side}", f"FrontShin_{side}", (s * 0.1, -0.25, 0.05), (s * 0.1, -0.33, 0.02)),
        (f"BackLeg_{side}", "Hips", (s * 0.1, 0.24, 0.52), (s * 0.1, 0.2, 0.3)),
        (f"BackShin_{side}", f"BackLeg_{side}", (s * 0.1, 0.2, 0.3), (s * 0.1, 0.26, 0.05)),
        (f"BackPaw_{side}", f"BackShin_{side}", (s * 0.1, 0.26, 0.05), (s * 0.1, 0.19, 0.02)),
    ]

# ---- The body ---------------------------------------------------------------------------------

FUR = artkit.material("Fur", "#7a5232")
DARK = artkit.material("Saddle", "#2b2018")
PALE = artkit.material("Chest", "#c9a27a")
NOSE = artkit.material("Nose", "#0d0b0a")
MOUTH = artkit.material("Mouth", "#8c2a2a")
TEETH = artkit.material("Teeth", "#eeeadd")
COLLAR = artkit.material("Collar", "#b01c1c")
EYE = artkit.material("Eye", "#1a1208")


def body(b):
    # Trunk: rump, belly and chest, with a dark saddle over the back.
    b.box((0, 0.2, 0.56), (0.24, 0.24, 0.24), "Hips", FUR, blend=("Spine", (0, 0.12, 0.57), 0.1))
    b.box((0, -0.01, 0.58), (0.25, 0.28, 0.23), "Spine", FUR, taper=(1.0, 1.0), blend=("Chest", (0, -0.13, 0.6), 0.1))
    b.box((0, -0.22, 0.58), (0.27, 0.2, 0.3), "Chest", PALE, taper=(0.95, 1.0))
    b.box((0, 0.08, 0.69), (0.2, 0.44, 0.05), "Spine", DARK, blend=("Hips", (0, 0.2, 0.68), 0.12))
    # Neck with its collar, head, snout, nose, jaw, teeth, eyes and ears.
    b.limb((0, -0.3, 0.62), (0, -0.42, 0.79), 0.09, 0.075, "Neck", FUR, segments=8, blend=("Chest", (0, -0.3, 0.62), 0.08))
    b.limb((0, -0.34, 0.68), (0, -0.36, 0.71), 0.095, 0.095, "Neck", COLLAR, segments=8)
    b.box((0, -0.47, 0.8), (0.16, 0.15, 0.14), "Head", FUR, taper=(0.9, 0.9))
    b.box((0, -0.59, 0.77), (0.09, 0.13, 0.075), "Head", DARK, taper=(0.85, 1.0))
    b.box((0, -0.66, 0.79), (0.045, 0.025, 0.035), "Head", NOSE)
    b.box((0, -0.56, 0.715), (0.08, 0.17, 0.035), "Jaw", DARK)
    b.box((0, -0.57, 0.74), (0.07, 0.14, 0.012), "Jaw", MOUTH)
    b.box((0, -0.61, 0.745), (0.065, 0.02, 0.02), "Head", TEETH)
    b.box((0, -0.6, 0.734), (0.06, 0.02, 0.015), "Jaw", TEETH)
    for side, s in (("L", 1), ("R", -1)):
        b.box((s * 0.055, -0.54, 0.83), (0.02, 0.012, 0.02), "Head", EYE)
        b.box((s * 0.07, -0.42, 0.92), (0.05, 0.025, 0.11), f"Ear_{side}", DARK, taper=(0.4, 0.6))
        # Legs: upper leg, shin and paw, front and back.
        b.limb((s * 0.1, -0.24, 0.56), (s * 0.1, -0.25, 0.28), 0.05, 0.038, f"FrontLeg_{side}", FUR, segments=6,
               blend=("Chest", (s * 0.1, -0.24, 0.52), 0.06))
        b.limb((s * 0.1, -0.25, 0.28), (s * 0.1, -0.25, 0.05), 0.034, 0.028, f"FrontShin_{side}", PALE, segments=6)
        b.box((s * 0.1, -0.285, 0.025), (0.06, 0.1, 0.05), f"FrontPaw_{side}", PALE)
        b.limb((s * 0.1, 0.23, 0.57), (s * 0.1, 0.2, 0.3), 0.065, 0.042, f"BackLeg_{side}", FUR, segments=6,
               blend=("Hips", (s * 0.1, 0.24, 0.52), 0.07))
        b.limb((s * 0.1, 0.2, 0.3), (s * 0.1, 0.26, 0.05), 0.036, 0.028, f"BackShin_{side}", FUR, segments=6)
        b.box((s * 0.1, 0.225, 0.025), (0.06, 0.1, 0.05), f"BackPaw_{side}", PALE)
    b.limb((0, 0.32, 0.6), (0, 0.52, 0.73), 0.03, 0.015, "Tail", FUR, segments=5)


# ---- Clips ------------------------------------------------------------------------------------
# Rotations in degrees about the skeleton's axes at rest: +X swings a hanging leg back and dips
# the head, jaw or tail; +Y rolls toward the dog's right; +Z turns toward its left.


def P(**bones):
    out = {}
    for bone, value in bones.items():
        if bone == "loc":
            out.setdefault("Hips", {})["loc"] = value
        else:
            out.setdefault(bone, {})["rot"] = value
    return out


def legs(front_l, front_r, back_l, back_r, knee=25):
    """Leg swings (degrees, + back) with the shins bending against the swing."""
    pose = {}
    for bone, swing in (("FrontLeg_L", front_l), ("FrontLeg_R", front_r), ("BackLeg_L", back_l), ("BackLeg_R", back_r)):
        shin = bone.replace("Leg", "Shin")
        pose[bone] = {"rot": (swing, 0, 0)}
        bend = knee if bone.startswith("Front") else -knee
        pose[shin] = {"rot": (bend * (0.3 + max(0.0, swing) / 40.0), 0, 0)}
    return pose


def merge(*poses):
    out = {}
    for p in poses:
        for bone, v in p.items():
            out.setdefault(bone, {}).update(v)
    return out


def clips(rig):
    # Bark: head up, the jaw snaps open and shut twice, the chest heaves; the tail stays up.
    stand = merge(legs(0, 0, 0, 0, knee=0), P(Tail=(-20, 0, 0)))
    bark = merge(stand, P(Head=(-18, 0, 0), Jaw=(30, 0, 0), Neck=(-8, 0, 0), Chest=(-3, 0, 0), loc=(0, 0.02, 0.01)))
    shut = merge(stand, P(Head=(-6, 0, 0), Jaw=(2, 0, 0), Neck=(-4, 0, 0)))
    artkit.clip(rig, "Bark", [(0, shut), (4, bark), (9, shut), (14, bark), (19, shut), (36, shut)], wrap="loop")

    # Run: a gallop, front pair and back pair swinging against each other, the back flexing.
    reach = merge(legs(-38, -28, 30, 38), P(Spine=(-6, 0, 0), Head=(6, 0, 0), Tail=(-5, 0, 0), loc=(0, 0, 0.04)))
    gather = merge(legs(32, 40, -32, -24), P(Spine=(8, 0, 0), Head=(-4, 0, 0), Tail=(10, 0, 0), loc=(0, 0, -0.02)))
    artkit.clip(rig, "Run", [(0, reach), (8, gather), (16, reach)], wrap="loop")

    # Bite: a crouch, a lunge with the jaws wide, the snap, and back.
    crouch = merge(legs(-10, -10, -15, -15, knee=35), P(Spine=(6, 0, 0), Head=(10, 0, 0), Jaw=(5, 0, 0), loc=(0, 0.06, -0.06)))
    lunge = merge(legs(-30, -25, 20, 20), P(Head=(-10, 0, 0), Neck=(-15, 0, 0), Jaw=(45, 0, 0), loc=(0, -0.2, 0.06)))
    snap = merge(legs(-25, -20, 15, 15), P(Head=(14, 0, 0), Neck=(-5, 0, 0), Jaw=(0, 0, 0), loc=(0, -0.22, 0.0)))
    artkit.clip(rig, "Bite", [(0, stand), (6, crouch), (10, lunge), (13, snap), (24, stand)], wrap="once")

    # Die: the legs give, the dog rolls onto its right side and lies still.
    slump = merge(legs(-10, 5, 10, -5, knee=40), P(Head=(20, 0, 0), loc=(0, 0, -0.15)))
    down = merge(legs(-30, -10, 25, 10, knee=15),
                 P(Hips=(0, -86, 0), Head=(-10, 0, 20), Jaw=(15, 0, 0), Tail=(25, 0, 0), loc=(-0.32, 0, -0.42)))
    artkit.clip(rig, "Die", [(0, stand), (8, slump), (20, down)], wrap="clampForever")


def main():
    folder = artkit.out_dir()
    artkit.reset()
    rig = artkit.armature("Armature", BONES)
    b = artkit.Body("Body")
    body(b)
    mesh = b.build(rig)
    print("Dog", artkit.Body.triangles(mesh), "triangles")
    clips(rig)
    artkit.set_pose(rig, {})
    artkit.export(os.path.join(folder, "Dog.glb"), [rig, mesh], True)


main()
