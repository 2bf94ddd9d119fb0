"""The ten bolt-action rifles of the gun shop and the gloved hands that hold them.

Writes to content/models (or the folder after "--"):
  Rifle_Scout ... Rifle_Phantom   one model a rifle (see RIFLES), each with the nodes
      Body      the rifle without its bolt (one palette material, one draw)
      Muzzle    an empty at the end of the barrel (or of the suppressor): the flash
      Ejector   an empty at the ejection port: spent cases leave from here
  Rifle_Bolt                      the bolt and its handle, built round its pivot on the bore
                                  (BOLT_PIVOT): it turns about the bore and slides along it
  Rifle_Hands                     the two gloved hands and sleeved forearms, nodes
      RightHand on the pistol grip, index finger on the trigger
      LeftHand  under the forend, palm up

Every rifle shares the action: the receiver, the bolt, the pistol grip, the trigger and the
forend's hold sit at the same places, so one bolt, one pair of hands and one set of clips (the
Rifle template, which places the bolt at BOLT_PIVOT) fit all ten. Stocks, barrels, muzzles,
scopes and colours differ.

The parts are written in the game's axes, which read more naturally for a rifle held in front
of the eye: +X right, +Y up, +Z towards the muzzle, metres, the bore on Y = BORE_Y. `to_blender`
turns them into Blender's axes on the way out (the muzzle facing -Y, the model's left +X).

Run: blender -b --factory-startup --python art/weapons/rifles.py [-- OUT_DIR]
"""

import math
import os
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import artkit  # noqa: E402

BORE_Y = 0.01
# Game axes (x right, y up, z forward) to Blender's (x left, y back, z up). A mirror: the faces
# are turned over afterwards so they still face out.
TO_BLENDER = Matrix(((-1, 0, 0, 0), (0, 0, -1, 0), (0, 1, 0, 0), (0, 0, 0, 1)))


def to_blender(p):
    return (TO_BLENDER @ Vector((*p, 1))).to_3d()


class Parts(artkit.Parts):
    """Low-poly parts in game axes, gathered into one static mesh with a palette material."""

    def box(self, center, size, mat, rotation=(0, 0, 0)):
        m = (Matrix.Translation(center) @ Matrix.Rotation(math.radians(rotation[0]), 4, "X")
             @ Matrix.Rotation(math.radians(rotation[1]), 4, "Y") @ Matrix.Rotation(math.radians(rotation[2]), 4, "Z")
             @ Matrix.Diagonal((*size, 1)))
        self._finish(bmesh.ops.create_cube(self.bm, size=1.0, matrix=m)["verts"], mat)

    def tube(self, a, b, r1, r2, mat, segments=12, smooth=True):
        """A tapered round tube from point a (radius r1) to point b (radius r2)."""
        a, b = Vector(a), Vector(b)
        axis = b - a
        rot = axis.to_track_quat("Z", "Y").to_matrix().to_4x4()
        m = Matrix.Translation((a + b) / 2) @ rot
        ret = bmesh.ops.create_cone(self.bm, cap_ends=True, cap_tris=False, segments=segments, radius1=r1,
                                    radius2=r2, depth=axis.length, matrix=m)
        self._finish(ret["verts"], mat, smooth)

    def barrel(self, z0, z1, r1, r2, mat, y=BORE_Y, x=0.0, segments=12, smooth=True):
        self.tube((x, y, z0), (x, y, z1), r1, r2, mat, segments, smooth)

    def ball(self, center, radius, mat, scale=(1, 1, 1), segments=10, rings=6):
        m = Matrix.Translation(center) @ Matrix.Diagonal((*scale, 1))
        ret = bmesh.ops.create_uvsphere(self.bm, u_segments=segments, v_segments=rings, radius=radius, matrix=m)
        self._finish(ret["verts"], mat, True)

    def _extrude(self, ring, offset, mat, smooth=False):
        verts = [self.bm.verts.new(p) for p in ring]
        face = self.bm.faces.new(verts)
        ret = bmesh.ops.extrude_face_region(self.bm, geom=[face])
        moved = [g for g in ret["geom"] if isinstance(g, bmesh.types.BMVert)]
        bmesh.ops.translate(self.bm, verts=moved, vec=offset)
        faces = list({f for v in verts + moved for f in v.link_faces})
        bmesh.ops.recalc_face_normals(self.bm, faces=faces)
        self._finish(verts + moved, mat, smooth)

    def side(self, profile, width, mat, x=0.0):
        """A slab seen from the side: `profile` is the outline as (z, y) points, extruded
        `width` across, centred on x. Stocks, grips and brakes are drawn this way."""
        self._extrude([(x - width / 2, y, z) for z, y in profile], (width, 0, 0), mat)

    def section(self, outline, z0, z1, mat, smooth=False):
        """A prism along the bore: `outline` is the cross-section as (x, y) points."""
        self._extrude([(x, y, z0) for x, y in outline], (0, 0, z1 - z0), mat, smooth)

    def build(self, origin=(0, 0, 0), place=True):
        """The mesh object with its parts relative to `origin` (game axes), placed there unless
        `place` is false (then the object sits on the model's root)."""
        bmesh.ops.translate(self.bm, verts=self.bm.verts[:], vec=-Vector(origin))
        bmesh.ops.transform(self.bm, matrix=TO_BLENDER, verts=self.bm.verts[:])
        bmesh.ops.reverse_faces(self.bm, faces=self.bm.faces[:])
        obj = artkit.palette_object(self.bm, self.name, self.materials)
        if place:
            obj.location = to_blender(origin)
        return obj


def empty(name, at):
    obj = bpy.data.objects.new(name, None)
    obj.location = to_blender(at)
    bpy.context.scene.collection.objects.link(obj)
    return obj


def ring_points(radius, count, start=0.0, y=BORE_Y, x=0.0, radii=None):
    pts = []
    for i in range(count):
        a = start + 2 * math.pi * i / count
        r = radii[i % len(radii)] if radii else radius
        pts.append((x + r * math.cos(a), y + r * math.sin(a)))
    return pts


# ---- The shared action --------------------------------------------------------------------------
# Receiver from z -0.13 to 0.11; the bolt's pivot on the bore at z = BOLT_Z; the pistol grip
# around z -0.16; the trigger at z -0.085; the left hand's hold under the forend at z 0.22.

RECEIVER = (-0.13, 0.11)
BOLT_Z = -0.09
BOLT_PIVOT = (0, BORE_Y, BOLT_Z)
GRIP_TOP, GRIP_BOTTOM = (-0.158, -0.058), (-0.172, -0.138)


def action(p, c, magazine="box"):
    """Receiver, ejection port, rail, trigger, trigger guard and magazine."""
    z0, z1 = RECEIVER
    p.barrel(z0, z1, 0.021, 0.021, c["metal"], segments=14)
    p.box((0, BORE_Y - 0.016, (z0 + z1) / 2), (0.036, 0.016, z1 - z0), c["metal"])  # flat underside
    p.box((0.0195, BORE_Y + 0.006, 0.025), (0.006, 0.016, 0.07), c["dark"])  # ejection port
    p.box((0, BORE_Y + 0.026, -0.01), (0.022, 0.008, 0.2), c["dark"])  # scope rail
    for z in (-0.09, -0.05, -0.01, 0.03, 0.07):
        p.box((0, BORE_Y + 0.031, z), (0.024, 0.004, 0.012), c["dark"])  # rail teeth
    # Trigger guard: a flat loop under the action.
    guard = c["dark"]
    p.box((0, -0.083, -0.075), (0.01, 0.006, 0.085), guard)
    p.box((0, -0.068, -0.032), (0.01, 0.03, 0.006), guard, rotation=(-20, 0, 0))
    p.box((0, -0.07, -0.118), (0.01, 0.026, 0.006), guard, rotation=(25, 0, 0))
    p.box((0, -0.058, -0.088), (0.005, 0.03, 0.006), c["trigger"], rotation=(-15, 0, 0))  # trigger
    if magazine == "box":
        p.box((0, -0.06, 0.035), (0.032, 0.06, 0.07), c["mag"], rotation=(-6, 0, 0))
        p.box((0, -0.092, 0.032), (0.036, 0.008, 0.078), c["dark"], rotation=(-6, 0, 0))
    elif magazine == "floorplate":
        p.box((0, -0.05, 0.03), (0.03, 0.006, 0.1), c["metal"])


def bolt(c):
    """The bolt: body along the bore, shroud at the back, handle out to the right with a
    round knob, on the model's root at its pivot."""
    b = Parts("Bolt")
    b.barrel(-0.175, -0.06, 0.0125, 0.0125, c["bolt"], segments=10)
    b.barrel(-0.178, -0.15, 0.015, 0.012, c["dark"], segments=10)  # shroud
    b.tube((0.01, BORE_Y, -0.115), (0.05, BORE_Y - 0.03, -0.122), 0.005, 0.004, c["bolt"], segments=6)
    b.ball((0.054, BORE_Y - 0.034, -0.123), 0.0105, c["knob"])
    return b.build(BOLT_PIVOT, place=False)


# ---- Stocks ----------------------------------------------------------------------------------
# Side outlines as (z, y). Every stock carries the pistol grip around GRIP_TOP..GRIP_BOTTOM.


def grip_profile(front=-0.118, back=-0.205):
    return [(back, -0.062), (-0.19, -0.138), (-0.145, -0.143), (front, -0.06)]


def sporter_stock(p, mat, forend_end=0.31, comb=0.026, monte_carlo=False, butt=-0.5, pad=None, width=0.046):
    top_comb = comb + (0.012 if monte_carlo else 0)
    butt_outline = [(-0.13, -0.004), (-0.16, 0.008), (-0.24, top_comb), (butt + 0.05, comb), (butt, comb - 0.004),
                    (butt, -0.112), (-0.30, -0.062)] + grip_profile() + [(-0.02, -0.05), (0.0, -0.05), (0.0, -0.004)]
    p.side(butt_outline, width, mat)
    forend = [(-0.02, -0.004), (forend_end, -0.004), (forend_end, -0.026), (forend_end - 0.03, -0.038), (-0.02, -0.05)]
    p.side(forend, width - 0.006, mat)
    if pad:
        p.side([(butt, comb - 0.004), (butt - 0.018, comb - 0.004), (butt - 0.018, -0.112), (butt, -0.112)], width + 0.002, pad)


def thumbhole_stock(p, mat, forend_end=0.33, butt=-0.52, pad=None, width=0.05, cheek=None):
    # Comb bar over the thumb hole, the grip below it, the butt behind.
    p.side([(-0.13, -0.004), (-0.16, 0.012), (-0.33, 0.03), (-0.33, 0.0), (-0.2, -0.02), (-0.13, -0.03)], width - 0.006, mat)
    p.side([(-0.33, 0.03), (butt, 0.026), (butt, -0.118), (-0.40, -0.118), (-0.30, -0.07), (-0.30, 0.0)], width, mat)
    p.side([(-0.30, -0.07), (-0.30, -0.125), (-0.19, -0.145), (-0.14, -0.145)] + [(-0.118, -0.06), (-0.20, -0.05)],
           width - 0.004, mat)
    p.side([(-0.2, -0.05), (-0.118, -0.06), (-0.02, -0.05), (-0.02, -0.004), (-0.13, -0.004), (-0.2, -0.02)], width - 0.006, mat)
    p.side([(-0.02, -0.004), (forend_end, -0.004), (forend_end, -0.03), (forend_end - 0.04, -0.046), (-0.02, -0.05)],
           width - 0.004, mat)
    if cheek:
        p.side([(-0.22, 0.024), (-0.42, 0.028), (-0.42, 0.042), (-0.24, 0.04)], width - 0.012, cheek)
    if pad:
        p.side([(butt, 0.026), (butt - 0.02, 0.026), (butt - 0.02, -0.118), (butt, -0.118)], width + 0.002, pad)


def chassis_stock(p, c, forend_end=0.34, butt=-0.5, skeleton=False):
    """A metal chassis: squared forend with a rail underneath, separate grip, and a butt that
    is either solid with an adjustable cheek riser or a folding skeleton of tubes."""
    body = c["stock"]
    p.section([(-0.022, -0.004), (0.022, -0.004), (0.022, -0.04), (0.016, -0.048), (-0.016, -0.048), (-0.022, -0.04)],
              -0.02, forend_end, body)
    for z in range(4):
        p.box((0.0225, -0.024, 0.06 + z * 0.06), (0.002, 0.01, 0.035), c["dark"])  # side vents
        p.box((-0.0225, -0.024, 0.06 + z * 0.06), (0.002, 0.01, 0.035), c["dark"])
    p.box((0, -0.035, -0.07), (0.04, 0.03, 0.11), body)  # action block
    p.side(grip_profile(), 0.04, c["grip"])
    p.side([(-0.13, -0.004), (-0.17, -0.004), (-0.17, -0.055), (-0.13, -0.05)], 0.038, body)  # hinge block
    if skeleton:
        t = c["dark"]
        p.tube((0, 0.0, -0.17), (0, 0.012, butt + 0.02), 0.009, 0.009, t, segments=8)
        p.tube((0, -0.045, -0.17), (0, -0.095, butt + 0.02), 0.009, 0.009, t, segments=8)
        p.tube((0, 0.012, butt + 0.1), (0, -0.08, butt + 0.1), 0.007, 0.007, t, segments=8)
        p.side([(butt + 0.02, 0.025), (butt, 0.025), (butt, -0.11), (butt + 0.02, -0.11)], 0.044, c["pad"])
        p.side([(-0.24, 0.012), (-0.40, 0.018), (-0.40, 0.034), (-0.26, 0.03)], 0.03, c["grip"])  # cheek pad
    else:
        p.side([(-0.17, -0.004), (-0.26, 0.01), (butt, 0.01), (butt, -0.115), (-0.36, -0.115), (-0.30, -0.06),
                (-0.17, -0.055)], 0.04, body)
        p.box((0, -0.06, -0.31), (0.03, 0.03, 0.07), c["dark"])  # hole in the skeleton butt, inset
        p.side([(-0.25, 0.018), (-0.44, 0.018), (-0.44, 0.036), (-0.27, 0.036)], 0.032, c["grip"])  # cheek riser
        p.box((0, 0.014, -0.3), (0.008, 0.012, 0.008), c["metal"])
        p.box((0, 0.014, -0.4), (0.008, 0.012, 0.008), c["metal"])
        p.side([(butt + 0.02, 0.012), (butt, 0.012), (butt, -0.115), (butt + 0.02, -0.115)], 0.044, c["pad"])
        p.box((0, -0.125, -0.42), (0.014, 0.025, 0.014), c["dark"])  # monopod
    p.box((0, -0.052, 0.22), (0.018, 0.008, 0.16), c["dark"])  # accessory rail under the forend


# ---- Barrels and muzzles --------------------------------------------------------------------------


def plain_barrel(p, c, length, r_breech=0.0125, r_muzzle=0.009):
    z0 = RECEIVER[1]
    p.barrel(z0, z0 + length, r_breech, r_muzzle, c["metal"], segments=12)
    p.barrel(z0 + length - 0.004, z0 + length, r_muzzle * 0.55, r_muzzle * 0.55, c["bore"], segments=8)
    return z0 + length


def fluted_barrel(p, c, length, r=0.0125):
    z0 = RECEIVER[1]
    radii = [r, r, r * 0.8]
    p.section(ring_points(r, 18, radii=radii), z0, z0 + length * 0.85, c["metal"])
    p.barrel(z0 + length * 0.85, z0 + length, r * 0.9, r * 0.8, c["metal"], segments=12)
    return z0 + length


def brake(p, c, z, r=0.016, length=0.06):
    p.barrel(z, z + length, r, r, c["dark"], segments=8, smooth=False)
    for k in range(3):  # ports cut through the sides
        p.box((0, BORE_Y, z + 0.012 + k * 0.017), (2 * r + 0.002, r, 0.008), c["bore"])
    return z + length


def suppressor(p, c, z, r=0.02, length=0.17):
    p.barrel(z - 0.02, z, 0.013, r, c["dark"], segments=12)
    p.barrel(z, z + length, r, r, c["can"], segments=14)
    p.barrel(z + length, z + length + 0.006, r, r * 0.85, c["dark"], segments=14)
    return z + length + 0.006


def bipod(p, c, z=0.30):
    p.box((0, -0.055, z), (0.03, 0.014, 0.03), c["dark"])
    for x in (-0.012, 0.012):
        p.tube((x, -0.06, z), (x * 1.5, -0.07, z - 0.2), 0.005, 0.0045, c["dark"], segments=6)
        p.ball((x * 1.5, -0.07, z - 0.205), 0.007, c["pad"], segments=6, rings=4)


# ---- Scopes ----------------------------------------------------------------------------------------


def scope(p, c, length=0.30, tube=0.0135, objective=0.026, ocular=0.02, z_mid=0.0, shade=0.0, turret_cap=None,
          flip_caps=False, height=0.052):
    """A riflescope above the rail: tube, objective bell and lens at the front, eyepiece at the
    back, elevation and windage turrets, two rings on their mounts."""
    y = BORE_Y + height
    body, glass = c["scope"], c["lens"]
    front, back = z_mid + length / 2, z_mid - length / 2
    bell = 0.06 + objective * 0.8
    p.barrel(back + 0.07, front - bell, tube, tube, body, y=y, segments=14)
    p.barrel(front - bell, front - bell + 0.04, tube, objective, body, y=y, segments=16)
    p.barrel(front - bell + 0.04, front, objective, objective, body, y=y, segments=16)
    if shade:
        p.barrel(front, front + shade, objective * 0.98, objective * 0.98, body, y=y, segments=16)
    lens_z = front + shade
    p.barrel(lens_z - 0.003, lens_z + 0.001, objective * 0.86, objective * 0.86, glass, y=y, segments=16)
    p.barrel(back, back + 0.045, ocular, ocular, body, y=y, segments=14)
    p.barrel(back + 0.045, back + 0.07, ocular, tube, body, y=y, segments=14)
    p.barrel(back - 0.001, back + 0.003, ocular * 0.8, ocular * 0.8, glass, y=y, segments=14)
    cap = turret_cap or body
    p.tube((0, y, z_mid), (0, y + tube + 0.016, z_mid), 0.011, 0.011, cap, segments=10)  # elevation
    p.tube((0, y, z_mid), (tube + 0.016, y, z_mid), 0.01, 0.01, cap, segments=10)  # windage
    p.tube((0, y, z_mid - 0.045), (-tube - 0.012, y, z_mid - 0.045), 0.009, 0.009, body, segments=10)  # focus
    for rz in (-0.07, 0.07):
        p.barrel(rz - 0.012, rz + 0.012, tube + 0.003, tube + 0.003, c["dark"], y=y, segments=14)
        p.box((0, (BORE_Y + 0.03 + y - tube) / 2, rz), (0.02, y - tube - BORE_Y - 0.03 + 0.004, 0.02), c["dark"])
    if flip_caps:
        p.box((0, y + objective + 0.004, lens_z - 0.01), (objective * 1.6, 0.004, 0.02), c["dark"])
        p.box((0, y + ocular + 0.004, back + 0.01), (ocular * 1.6, 0.004, 0.02), c["dark"])


# ---- The ten rifles ---------------------------------------------------------------------------------


def colours(**over):
    base = dict(metal="#3b3e43", dark="#1f2124", bolt="#8a8d91", knob="#2b2d30", trigger="#7a7d80", mag="#2a2c30",
                bore="#0b0b0c", stock="#6b4a2f", grip="#2a2a2a", pad="#1a1a1a", scope="#25272a", lens="#1f3a52",
                can="#2e3033")
    base.update(over)
    return {k: artkit.material(k, v) for k, v in base.items()}


def scout(p, c):
    sporter_stock(p, c["stock"], forend_end=0.28, pad=c["pad"], butt=-0.48)
    action(p, c, magazine="floorplate")
    end = plain_barrel(p, c, 0.30, r_muzzle=0.0085)
    scope(p, c, length=0.25, objective=0.02, ocular=0.019)
    return end


def hunter(p, c):
    sporter_stock(p, c["stock"], forend_end=0.31, monte_carlo=True, pad=c["pad"])
    action(p, c, magazine="floorplate")
    end = plain_barrel(p, c, 0.38)
    p.box((0, BORE_Y - 0.02, 0.3), (0.006, 0.008, 0.02), c["dark"])  # sling swivel
    scope(p, c, length=0.31, objective=0.025, turret_cap=c["trigger"])
    return end


def marksman(p, c):
    thumbhole_stock(p, c["stock"], forend_end=0.34, pad=c["pad"])
    action(p, c)
    end = plain_barrel(p, c, 0.47, r_breech=0.0135, r_muzzle=0.0115)
    scope(p, c, length=0.34, objective=0.028, shade=0.05)
    return end


def ranger(p, c):
    chassis_stock(p, c, forend_end=0.3, butt=-0.49, skeleton=True)
    action(p, c)
    end = fluted_barrel(p, c, 0.4)
    end = brake(p, c, end, r=0.014, length=0.045)
    scope(p, c, length=0.27, objective=0.022, flip_caps=True)
    return end


def viper(p, c):
    sporter_stock(p, c["stock"], forend_end=0.33, monte_carlo=True, pad=c["pad"], width=0.05)
    action(p, c)
    end = plain_barrel(p, c, 0.36, r_breech=0.016, r_muzzle=0.015)
    end = brake(p, c, end, r=0.02, length=0.075)
    scope(p, c, length=0.3, objective=0.026, turret_cap=c["trigger"])
    return end


def falcon(p, c):
    chassis_stock(p, c, forend_end=0.35)
    action(p, c)
    end = plain_barrel(p, c, 0.44, r_breech=0.0135, r_muzzle=0.0115)
    end = brake(p, c, end, r=0.015, length=0.05)
    scope(p, c, length=0.34, objective=0.027, turret_cap=c["trigger"])
    return end


def wraith(p, c):
    sporter_stock(p, c["stock"], forend_end=0.3, pad=c["pad"])
    action(p, c)
    end = plain_barrel(p, c, 0.28, r_muzzle=0.011)
    end = suppressor(p, c, end)
    scope(p, c, length=0.28, objective=0.024, flip_caps=True)
    return end


def titan(p, c):
    thumbhole_stock(p, c["stock"], forend_end=0.36, pad=c["pad"], width=0.054, cheek=c["grip"])
    action(p, c)
    end = plain_barrel(p, c, 0.52, r_breech=0.017, r_muzzle=0.0145)
    end = brake(p, c, end, r=0.021, length=0.08)
    bipod(p, c)
    scope(p, c, length=0.38, tube=0.015, objective=0.034, ocular=0.021, shade=0.04, height=0.06, turret_cap=c["trigger"])
    return end


def nomad(p, c):
    chassis_stock(p, c, forend_end=0.32, skeleton=False)
    action(p, c)
    end = fluted_barrel(p, c, 0.42, r=0.013)
    end = brake(p, c, end, r=0.015, length=0.05)
    scope(p, c, length=0.31, objective=0.026, flip_caps=True)
    return end


def phantom(p, c):
    thumbhole_stock(p, c["stock"], forend_end=0.33, pad=c["pad"], cheek=c["grip"])
    action(p, c)
    end = plain_barrel(p, c, 0.34, r_muzzle=0.012)
    end = suppressor(p, c, end, r=0.022, length=0.19)
    scope(p, c, length=0.33, objective=0.03, shade=0.035, turret_cap=c["trigger"])
    return end


RIFLES = {
    # Light carbine: beech stock, short barrel, small scope, blued steel.
    "Rifle_Scout": (scout, colours(stock="#a9743f", metal="#2f3540", scope="#2a2e36")),
    # Grey laminate with a raised cheek, brass-coloured turret caps.
    "Rifle_Hunter": (hunter, colours(stock="#76726a", trigger="#b08a3e", pad="#3a2a22")),
    # Green-grey thumbhole stock, long barrel, sunshade on the scope.
    "Rifle_Marksman": (marksman, colours(stock="#4c5a44", pad="#202020")),
    # Folding skeleton chassis in gunmetal, fluted barrel, compact brake.
    "Rifle_Ranger": (ranger, colours(stock="#6d7176", grip="#303235", metal="#4a4d52", pad="#222222")),
    # Dark olive sporter with a heavy barrel and a big muzzle brake, red turret caps.
    "Rifle_Viper": (viper, colours(stock="#3f4a2f", trigger="#a0322a", metal="#2b2c2e")),
    # Black chassis with a cheek riser and monopod, silver turret caps.
    "Rifle_Falcon": (falcon, colours(stock="#2e3136", grip="#1c1d20", trigger="#b8bcc2")),
    # Olive drab field rifle with a suppressor.
    "Rifle_Wraith": (wraith, colours(stock="#5d5f3c", can="#4a4c33", scope="#3c3e2c", pad="#2a2b20")),
    # Long heavy rifle: charcoal thumbhole stock, bipod, the largest scope, orange caps.
    "Rifle_Titan": (titan, colours(stock="#3a3b3d", grip="#54565a", trigger="#c8772a")),
    # Desert finish: tan chassis, metal and scope.
    "Rifle_Nomad": (nomad, colours(stock="#b89a6a", grip="#8a7450", metal="#8c7e64", scope="#a08c66", can="#8c7e64",
                                   pad="#5a4a34")),
    # Night finish: matte black with blue-grey details, a long suppressor.
    "Rifle_Phantom": (phantom, colours(stock="#1b1c1f", grip="#3a4250", metal="#1e1f22", scope="#1a1b1e",
                                       trigger="#5a6a80", can="#202227")),
}


def rifle(name, make, c):
    artkit.reset()
    p = Parts("Body")
    muzzle_z = make(p, c)
    body = p.build()
    parts = [body, empty("Muzzle", (0, BORE_Y, muzzle_z + 0.01)), empty("Ejector", (0.03, BORE_Y + 0.01, 0.025))]
    print(name, sum(artkit.Body.triangles(o) for o in parts if o.type == "MESH"), "triangles")
    artkit.export(os.path.join(artkit.out_dir(), name + ".glb"), parts, False)


# ---- Hands ---------------------------------------------------------------------------------------


def finger(p, joints, r, mat):
    for a, b in zip(joints, joints[1:]):
        p.tube(a, b, r, r * 0.9, mat, segments=6)
        r *= 0.9
    for j in joints[1:-1]:
        p.ball(j, r * 1.02, mat, segments=6, rings=4)


def right_hand(glove, sleeve, cuff):
    """On the pistol grip: palm on the right side of the grip, three fingers wrapped round its
    front, the index on the trigger, the thumb over the wrist of the stock."""
    p = Parts("RightHand")
    p.box((0.033, -0.092, -0.168), (0.024, 0.082, 0.075), glove, rotation=(-10, 0, 0))  # palm
    p.box((0.036, -0.06, -0.2), (0.03, 0.05, 0.05), glove, rotation=(-30, 0, 0))  # heel of the hand
    for i, y in enumerate((-0.088, -0.107, -0.125)):
        z = -0.128 - 0.004 * i
        finger(p, [(0.032, y, z), (0.02, y, z + 0.024), (-0.004, y, z + 0.03), (-0.026, y - 0.002, z + 0.014)],
               0.0095 - 0.0008 * i, glove)
    finger(p, [(0.03, -0.066, -0.13), (0.016, -0.062, -0.104), (0.004, -0.062, -0.088)], 0.009, glove)  # index
    finger(p, [(0.034, -0.05, -0.19), (0.016, -0.03, -0.178), (-0.012, -0.028, -0.162), (-0.026, -0.036, -0.148)],
           0.01, glove)  # thumb
    p.tube((0.045, -0.07, -0.215), (0.15, -0.23, -0.52), 0.03, 0.042, sleeve, segments=10)  # forearm
    p.tube((0.043, -0.067, -0.208), (0.05, -0.078, -0.226), 0.031, 0.033, cuff, segments=10)  # cuff
    return p.build((0.03, -0.09, -0.16))


def left_hand(glove, sleeve, cuff):
    """Under the forend at z 0.22, palm up: the thumb up the left side, the fingers up the
    right side."""
    p = Parts("LeftHand")
    p.box((0.0, -0.055, 0.215), (0.05, 0.02, 0.08), glove)  # palm
    for i, z in enumerate((0.245, 0.225, 0.205, 0.186)):
        finger(p, [(0.014, -0.058, z), (0.03, -0.045, z), (0.032, -0.02, z + 0.002)], 0.0085 - 0.0006 * i, glove)
    finger(p, [(-0.02, -0.055, 0.19), (-0.03, -0.04, 0.215), (-0.029, -0.02, 0.238)], 0.0095, glove)  # thumb
    p.tube((-0.005, -0.065, 0.18), (-0.2, -0.32, -0.08), 0.028, 0.04, sleeve, segments=10)  # forearm
    p.tube((-0.003, -0.063, 0.186), (-0.018, -0.083, 0.162), 0.029, 0.031, cuff, segments=10)
    return p.build((0.0, -0.055, 0.215))


def hands():
    artkit.reset()
    glove = artkit.material("Glove", "#2c2925")
    sleeve = artkit.material("Sleeve", "#4f5640")
    cuff = artkit.material("Cuff", "#3a3f2f")
    parts = [right_hand(glove, sleeve, cuff), left_hand(glove, sleeve, cuff)]
    print("Rifle_Hands", sum(artkit.Body.triangles(o) for o in parts), "triangles")
    artkit.export(os.path.join(artkit.out_dir(), "Rifle_Hands.glb"), parts, False)


def shared_bolt():
    artkit.reset()
    obj = bolt(colours())
    print("Rifle_Bolt", artkit.Body.triangles(obj), "triangles")
    artkit.export(os.path.join(artkit.out_dir(), "Rifle_Bolt.glb"), [obj], False)


def main():
    for name, (make, c) in RIFLES.items():
        rifle(name, make, c)
    shared_bolt()
    hands()


if __name__ == "__main__":
    main()
