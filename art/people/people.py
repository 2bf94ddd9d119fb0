"""The people of the levels: one skeleton, six dressed variants and the clips they share.

Writes to content/models (or the folder after "--"):
  Person_Suit, Person_Jacket, Person_Guard, Person_Dealer   the enemies: dark clothes
  Person_Woman, Person_Worker                               the civilians: bright clothes
  Person_Clips                                              the skeleton, a grey mannequin and
                                                            every clip
Every variant is skinned to the same skeleton (same bone names and rest pose), so the clips of
Person_Clips play on any of them.

Run: blender -b --factory-startup --python art/people/people.py [-- OUT_DIR]
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import artkit  # noqa: E402

# ---- The skeleton (metres; Blender axes: +Z up, facing -Y, the character's left is +X) ---------

BONES = [
    ("Hips", None, (0, 0, 0.95), (0, 0, 1.05)),
    ("Spine", "Hips", (0, 0, 1.05), (0, 0, 1.25)),
    ("Chest", "Spine", (0, 0, 1.25), (0, 0, 1.45)),
    ("Neck", "Chest", (0, 0, 1.45), (0, 0, 1.55)),
    ("Head", "Neck", (0, 0, 1.55), (0, 0, 1.80)),
]
for side, s in (("L", 1), ("R", -1)):
    BONES += [
        (f"UpperArm_{side}", "Chest", (s * 0.205, 0, 1.41), (s * 0.23, 0, 1.14)),
        (f"LowerArm_{side}", f"UpperArm_{side}", (s * 0.23, 0, 1.14), (s * 0.24, 0, 0.91)),
        (f"Hand_{side}", f"LowerArm_{side}", (s * 0.24, 0, 0.91), (s * 0.245, 0, 0.79)),
        (f"UpperLeg_{side}", "Hips", (s * 0.1, 0, 0.94), (s * 0.1, 0, 0.51)),
        (f"LowerLeg_{side}", f"UpperLeg_{side}", (s * 0.1, 0, 0.51), (s * 0.1, 0, 0.09)),
        (f"Foot_{side}", f"LowerLeg_{side}", (s * 0.1, 0, 0.09), (s * 0.1, -0.14, 0.03)),
    ]

# ---- Bodies -----------------------------------------------------------------------------------


def base_body(body, m, slim=1.0, skirt=False, short_sleeves=False):
    """The figure every variant shares. `m` maps the slots skin, top, sleeve, bottom, shoes,
    hair to materials."""
    b = body
    # Head, neck and hair.
    b.ball((0, -0.005, 1.665), 0.112, "Head", m["skin"], segments=16, rings=12, scale=(0.88, 0.95, 1.1))
    b.box((0, -0.1, 1.655), (0.04, 0.04, 0.05), "Head", m["skin"])  # nose
    b.limb((0, 0, 1.44), (0, 0, 1.57), 0.05 * slim, 0.045 * slim, "Neck", m["skin"], segments=6)
    # Torso: chest, belly, pelvis.
    b.box((0, 0, 1.33), (0.38 * slim, 0.21, 0.25), "Chest", m["top"], taper=(1.08, 1.0),
          blend=("Spine", (0, 0, 1.22), 0.12))
    b.box((0, 0, 1.14), (0.32 * slim, 0.19, 0.2), "Spine", m["top"], blend=("Hips", (0, 0, 1.04), 0.1))
    b.box((0, 0, 0.97), (0.33 * slim, 0.2, 0.16), "Hips", m["bottom"], taper=(0.95, 0.95))
    for side, s in (("L", 1), ("R", -1)):
        sleeve = m["skin"] if short_sleeves else m["sleeve"]
        b.ball((s * 0.2 * slim, 0, 1.4), 0.062 * slim, f"UpperArm_{side}", m["sleeve"], segments=8, rings=5)
        b.limb((s * 0.205 * slim, 0, 1.41), (s * 0.23, 0, 1.14), 0.054 * slim, 0.044 * slim, f"UpperArm_{side}",
               m["sleeve"] if not short_sleeves else m["sleeve"])
        b.ball((s * 0.23, 0, 1.14), 0.043 * slim, f"LowerArm_{side}", sleeve, segments=6, rings=4)
        b.limb((s * 0.23, 0, 1.14), (s * 0.24, 0, 0.915), 0.043 * slim, 0.035 * slim, f"LowerArm_{side}", sleeve)
        b.box((s * 0.243, -0.005, 0.855), (0.045, 0.08, 0.11), f"Hand_{side}", m["skin"], taper=(1.0, 0.9))
        legs = m["skin"] if skirt else m["bottom"]
        b.limb((s * 0.1, 0, 0.97), (s * 0.1, 0, 0.51), 0.085 * slim, 0.058 * slim, f"UpperLeg_{side}", legs,
               blend=("Hips", (s * 0.1, 0, 0.95), 0.08))
        b.ball((s * 0.1, 0, 0.51), 0.056 * slim, f"LowerLeg_{side}", legs, segments=6, rings=4)
        b.limb((s * 0.1, 0, 0.51), (s * 0.1, 0, 0.1), 0.054 * slim, 0.043 * slim, f"LowerLeg_{side}", legs)
        b.box((s * 0.1, -0.04, 0.045), (0.1, 0.25, 0.09), f"Foot_{side}", m["shoes"], taper=(0.9, 0.9))


def phone(b):
    """A phone held in the right hand (the Phone clip brings it to the ear)."""
    b.box((-0.25, -0.035, 0.83), (0.02, 0.065, 0.12), "Hand_R", artkit.material("Phone", "#0c0c0e"))


def suit(b, mats):
    m = mats(skin="#d9a77f", top="#2a2c33", sleeve="#2a2c33", bottom="#24262c", shoes="#111111", hair="#1a1410")
    base_body(b, m)
    b.ball((0, 0.01, 1.715), 0.108, "Head", m["hair"], segments=10, rings=5, scale=(0.92, 0.98, 0.75))
    b.box((0, -0.108, 1.33), (0.12, 0.012, 0.2), "Chest", artkit.material("Shirt", "#f2f2f2"), taper=(0.2, 1.0))
    b.box((0, -0.115, 1.32), (0.035, 0.012, 0.2), "Chest", artkit.material("Tie", "#b3141b"), taper=(0.6, 1.0))
    b.box((0, -0.1, 1.685), (0.15, 0.02, 0.035), "Head", artkit.material("Glasses", "#050505"))
    phone(b)


def jacket(b, mats):
    m = mats(skin="#c68e65", top="#26211d", sleeve="#26211d", bottom="#27324a", shoes="#1b1b1b", hair="#2b1d12")
    base_body(b, m)
    b.ball((0, 0.005, 1.72), 0.112, "Head", artkit.material("Beanie", "#8c1616"), segments=10, rings=5,
           scale=(0.95, 1.0, 0.78))
    b.box((0, -0.106, 1.3), (0.05, 0.012, 0.26), "Chest", artkit.material("Zip", "#55504a"))


def guard(b, mats):
    m = mats(skin="#b57c58", top="#343b2a", sleeve="#343b2a", bottom="#2b3022", shoes="#141414", hair="#141414")
    base_body(b, m)
    vest = artkit.material("Vest", "#15171a")
    b.box((0, 0, 1.3), (0.41, 0.25, 0.3), "Chest", vest, taper=(1.02, 1.0))
    b.box((0, 0, 1.15), (0.35, 0.23, 0.12), "Spine", vest)
    cap = artkit.material("Cap", "#15171a")
    b.ball((0, 0.005, 1.725), 0.114, "Head", cap, segments=10, rings=5, scale=(0.95, 1.0, 0.7))
    b.box((0, -0.13, 1.73), (0.16, 0.1, 0.015), "Head", cap)
    # A rifle carried low in the right hand, muzzle down and forward.
    gun = artkit.material("Rifle", "#1c1d1f")
    b.box((-0.245, -0.06, 0.83), (0.035, 0.09, 0.16), "Hand_R", gun, rotation=(-25, 0, 0))
    b.box((-0.245, -0.19, 0.76), (0.03, 0.5, 0.06), "Hand_R", gun, rotation=(-25, 0, 0))
    b.box((-0.245, 0.13, 0.89), (0.04, 0.22, 0.09), "Hand_R", gun, rotation=(-25, 0, 0))
    b.box((-0.245, -0.1, 0.71), (0.03, 0.06, 0.12), "Hand_R", gun, rotation=(-25, 0, 0))


def dealer(b, mats):
    m = mats(skin="#e0b48f", top="#1d2233", sleeve="#1d2233", bottom="#1a1d26", shoes="#0d0d0d", hair="#3a2a1c")
    base_body(b, m)
    coat = m["top"]
    for side, s in (("L", 1), ("R", -1)):
        b.box((s * 0.095, 0, 0.8), (0.17, 0.22, 0.3), f"UpperLeg_{side}", coat)
    hat = artkit.material("Hat", "#0f0f10")
    b.limb((0, 0, 1.73), (0, 0, 1.83), 0.1, 0.085, "Head", hat, segments=10)
    b.limb((0, 0, 1.725), (0, 0, 1.745), 0.17, 0.17, "Head", hat, segments=12)
    case = artkit.material("Briefcase", "#4a2c14")
    b.box((0.255, 0, 0.66), (0.1, 0.42, 0.3), "Hand_L", case)
    b.box((0.255, 0, 0.825), (0.03, 0.12, 0.03), "Hand_L", artkit.material("Handle", "#221408"))


def woman(b, mats):
    m = mats(skin="#f0c8a8", top="#ffc23d", sleeve="#ffc23d", bottom="#5bb6f0", shoes="#d8d8d8", hair="#7a4a22")
    base_body(b, m, slim=0.88, skirt=True, short_sleeves=True)
    # A flared skirt from the waist to the knees.
    b.limb((0, 0, 1.02), (0, 0, 0.58), 0.15, 0.26, "Hips", m["bottom"], segments=10, flat=0.75)
    b.ball((0, 0.02, 1.7), 0.118, "Head", m["hair"], segments=10, rings=6, scale=(0.95, 1.0, 0.85))
    b.box((0, 0.085, 1.5), (0.16, 0.06, 0.3), "Head", m["hair"], taper=(1.2, 1.0))
    phone(b)


def worker(b, mats):
    m = mats(skin="#8d5a3b", top="#7d7f82", sleeve="#7d7f82", bottom="#2f4f9c", shoes="#5a3a1f", hair="#111111")
    base_body(b, m)
    vest = artkit.material("HiVis", "#ff7314")
    b.box((0, 0, 1.29), (0.4, 0.232, 0.31), "Chest", vest, taper=(1.04, 1.0))
    b.box((0, 0, 1.14), (0.34, 0.21, 0.15), "Spine", vest)
    stripe = artkit.material("Stripe", "#e9e9e9")
    b.box((0, 0, 1.2), (0.41, 0.24, 0.03), "Chest", stripe)
    hat = artkit.material("Hardhat", "#ffd21a")
    b.ball((0, 0, 1.72), 0.125, "Head", hat, segments=10, rings=5, scale=(1.0, 1.05, 0.8))
    b.limb((0, -0.02, 1.71), (0, -0.02, 1.72), 0.15, 0.15, "Head", hat, segments=10, flat=1.1)
    phone(b)


def mannequin(b, mats):
    grey = "#9a9ea6"
    m = mats(skin=grey, top=grey, sleeve=grey, bottom="#80848c", shoes="#60646c", hair=grey)
    base_body(b, m)


VARIANTS = {
    "Person_Suit": suit,
    "Person_Jacket": jacket,
    "Person_Guard": guard,
    "Person_Dealer": dealer,
    "Person_Woman": woman,
    "Person_Worker": worker,
}

# ---- Clips ------------------------------------------------------------------------------------
# Poses: bone -> rotation (x, y, z) in degrees about the skeleton's axes at rest, and for the
# hips a move in metres. +X swings a hanging limb back and tips the torso forward; +Y swings a
# hanging arm toward the character's right; +Z turns toward the character's left.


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


REST_ARMS = P(UpperArm_L=(0, -6, 0), UpperArm_R=(0, 6, 0), LowerArm_L=(-10, 0, 0), LowerArm_R=(-10, 0, 0))


def mirror(pose):
    """The same pose with left and right swapped."""
    out = {}
    for bone, v in pose.items():
        other = bone[:-1] + ("R" if bone.endswith("L") else "L") if bone[-2:] in ("_L", "_R") else bone
        w = {}
        if "rot" in v:
            x, y, z = v["rot"]
            w["rot"] = (x, -y, -z)
        if "loc" in v:
            x, y, z = v["loc"]
            w["loc"] = (-x, y, z)
        out[other] = w
    return out


def walk_poses(stride, knee, arm, elbow, bob, lean):
    # Contact: left foot ahead; passing: left leg under the body, right knee lifted.
    contact = P(UpperLeg_L=(-stride, 0, 0), LowerLeg_L=(5, 0, 0), Foot_L=(-8, 0, 0),
                UpperLeg_R=(stride * 0.8, 0, 0), LowerLeg_R=(knee * 0.4, 0, 0), Foot_R=(10, 0, 0),
                UpperArm_L=(arm, -6, 0), UpperArm_R=(-arm, 6, 0), LowerArm_L=(-elbow, 0, 0), LowerArm_R=(-elbow * 1.4, 0, 0),
                Spine=(lean, 0, 4), Chest=(0, 0, 4), loc=(0, 0, -bob))
    passing = P(UpperLeg_L=(2, 0, 0), LowerLeg_L=(4, 0, 0), UpperLeg_R=(-stride * 0.5, 0, 0), LowerLeg_R=(knee, 0, 0),
                Foot_R=(5, 0, 0), UpperArm_L=(0, -6, 0), UpperArm_R=(0, 6, 0), LowerArm_L=(-elbow, 0, 0),
                LowerArm_R=(-elbow, 0, 0), Spine=(lean, 0, 0), loc=(0, 0, bob))
    return contact, passing


def clips(rig):
    idle_a = merge(REST_ARMS, P(Chest=(0, 0, 0), Head=(0, 0, 0)))
    idle_b = merge(REST_ARMS, P(Chest=(-2, 0, 0), Head=(3, 0, 6), UpperArm_L=(2, -7, 0), UpperArm_R=(2, 7, 0)))
    artkit.clip(rig, "Idle", [(0, idle_a), (45, idle_b), (90, idle_a)], wrap="loop")

    contact, passing = walk_poses(stride=24, knee=45, arm=16, elbow=14, bob=0.02, lean=3)
    artkit.clip(rig, "Walk", [(0, contact), (8, passing), (15, mirror(contact)), (23, mirror(passing)), (30, contact)],
                wrap="loop", events=[(0, "Footstep"), (15, "Footstep")])
    contact, passing = walk_poses(stride=42, knee=95, arm=38, elbow=80, bob=0.04, lean=12)
    artkit.clip(rig, "Run", [(0, contact), (5, passing), (10, mirror(contact)), (15, mirror(passing)), (20, contact)],
                wrap="loop", events=[(0, "Footstep"), (10, "Footstep")])

    phone = P(UpperArm_R=(-38, 24, -10), LowerArm_R=(-138, 0, 0), Hand_R=(0, 0, -20), Head=(0, -8, 0),
              UpperArm_L=(0, -6, 0), LowerArm_L=(-25, 0, 0))
    phone_talk = merge(phone, P(Head=(-4, -10, 8), LowerArm_L=(-55, 0, 10), UpperArm_L=(-10, -10, 0)))
    phone_nod = merge(phone, P(Head=(6, -6, -4), Chest=(-2, 0, -4)))
    artkit.clip(rig, "Phone", [(0, phone), (30, phone_talk), (60, phone), (90, phone_nod), (120, phone)], wrap="loop")

    crouch = P(loc=(0, 0.05, -0.4), UpperLeg_L=(-95, -8, 0), UpperLeg_R=(-95, 8, 0), LowerLeg_L=(120, 0, 0),
               LowerLeg_R=(120, 0, 0), Foot_L=(-25, 0, 0), Foot_R=(-25, 0, 0), Spine=(25, 0, 0), Chest=(8, 0, 0),
               Head=(-25, 0, 0), UpperArm_L=(-35, -10, 0), UpperArm_R=(-35, 10, 0), LowerArm_L=(-50, 0, 0),
               LowerArm_R=(-50, 0, 0))
    crouch_b = merge(crouch, P(Head=(-22, 0, 12), Chest=(6, 0, 0)))
    artkit.clip(rig, "Crouch", [(0, crouch), (30, crouch_b), (60, crouch)], wrap="loop")

    up = P(UpperArm_L=(-10, -95, 0), UpperArm_R=(-10, 95, 0), LowerArm_L=(0, -80, 0), LowerArm_R=(0, 80, 0),
           Head=(8, 0, 0))
    up_b = merge(up, P(UpperArm_L=(-10, -100, 0), UpperArm_R=(-10, 100, 0), Head=(10, 0, 5), Chest=(-2, 0, 0)))
    artkit.clip(rig, "HandsUp", [(0, up), (8, up_b), (16, up), (24, up_b), (32, up)], wrap="loop")

    # Dying: a fall to the ground, then the body stays (the last pose holds).
    stand = REST_ARMS
    hunch = P(Spine=(28, 0, 0), Chest=(10, 0, 0), Head=(15, 0, 0), UpperLeg_L=(-30, 0, 0), UpperLeg_R=(-25, 0, 0),
              LowerLeg_L=(55, 0, 0), LowerLeg_R=(50, 0, 0), UpperArm_L=(-20, -5, 0), UpperArm_R=(-25, 5, 0),
              LowerArm_L=(-50, 0, 0), LowerArm_R=(-60, 0, 0), loc=(0, 0, -0.18))
    kneel = P(Hips=(35, 0, 0), Spine=(20, 0, 0), Head=(10, 0, 0), UpperLeg_L=(-75, 0, 0), UpperLeg_R=(-70, 0, 0),
              LowerLeg_L=(95, 0, 0), LowerLeg_R=(90, 0, 0), UpperArm_L=(-60, -15, 0), UpperArm_R=(-60, 15, 0),
              LowerArm_L=(-30, 0, 0), LowerArm_R=(-30, 0, 0), loc=(0, -0.15, -0.5))
    down = P(Hips=(86, 0, 0), Spine=(2, 0, 0), Head=(-8, 0, 25), UpperLeg_L=(-4, -6, 0), UpperLeg_R=(-8, 6, 0),
             LowerLeg_L=(12, 0, 0), LowerLeg_R=(25, 0, 0), Foot_L=(40, 0, 0), Foot_R=(40, 0, 0),
             UpperArm_L=(-140, -30, 0), UpperArm_R=(-40, 40, 0), LowerArm_L=(-20, 0, 0), LowerArm_R=(-40, 0, 0),
             loc=(0, -0.62, -0.8))
    artkit.clip(rig, "Die", [(0, stand), (8, hunch), (18, kneel), (30, down)], wrap="clampForever")

    snap = P(Head=(-30, 0, 0), Neck=(-12, 0, 0), Chest=(-8, 0, 0), UpperLeg_L=(-15, 0, 0), UpperLeg_R=(-20, 0, 0),
             LowerLeg_L=(30, 0, 0), LowerLeg_R=(35, 0, 0), UpperArm_L=(0, -25, 0), UpperArm_R=(0, 25, 0),
             loc=(0, 0.05, -0.1))
    tip = P(Hips=(-45, 0, 0), Spine=(-10, 0, 0), Head=(-20, 0, 0), UpperLeg_L=(-55, 0, 0), UpperLeg_R=(-45, 0, 0),
            LowerLeg_L=(70, 0, 0), LowerLeg_R=(60, 0, 0), UpperArm_L=(0, -55, 0), UpperArm_R=(0, 60, 0),
            loc=(0, 0.25, -0.48))
    flat = P(Hips=(-86, 0, 0), Spine=(-2, 0, 0), Head=(-5, 0, -30), UpperLeg_L=(0, -8, 0), UpperLeg_R=(-10, 4, 0),
             LowerLeg_L=(6, 0, 0), LowerLeg_R=(22, 0, 0), Foot_L=(-30, 0, 0), Foot_R=(-25, 0, 0),
             UpperArm_L=(0, -75, 0), UpperArm_R=(-20, 80, 0), LowerArm_L=(-15, 0, 0), LowerArm_R=(-35, 0, 0),
             loc=(0, 0.55, -0.82))
    artkit.clip(rig, "DieHead", [(0, stand), (5, snap), (15, tip), (26, flat)], wrap="clampForever")


# ---- Writing ----------------------------------------------------------------------------------


def make(name, dress, folder, with_clips):
    artkit.reset()
    rig = artkit.armature("Armature", BONES)
    made = {}

    def mats(**slots):
        for slot, color in slots.items():
            made[slot] = made.get(slot) or artkit.material(slot.capitalize(), color)
        return made

    body = artkit.Body("Mesh")
    dress(body, mats)
    mesh = body.build(rig)
    print(name, artkit.Body.triangles(mesh), "triangles")
    if with_clips:
        clips(rig)
    artkit.set_pose(rig, {})
    artkit.export(os.path.join(folder, name + ".glb"), [rig, mesh], with_clips)


def main():
    folder = artkit.out_dir()
    for name, dress in VARIANTS.items():
        make(name, dress, folder, False)
    make("Person_Clips", mannequin, folder, True)


main()
