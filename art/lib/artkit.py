"""Shared helpers of the asset scripts: scene reset, materials, armatures, low-poly parts
skinned to bones, poses, clips and the glTF export.

Blender axes, as the scripts see them: +Z up, characters face -Y, a character's left is +X.
The exporter turns this into glTF's +Y up, +Z forward; the engine then mirrors X into its own
axes, so what faces -Y here faces +Z (forward) in the game, with left and right kept.
"""

import json
import math
import os
import sys

import bmesh
import bpy
from mathutils import Euler, Matrix, Quaternion, Vector

FPS = 30


def out_dir():
    """The folder the assets go to: the argument after "--", or content/models."""
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    here = os.path.dirname(os.path.abspath(__file__))
    folder = argv[0] if argv else os.path.join(here, "..", "..", "content", "models")
    os.makedirs(folder, exist_ok=True)
    return os.path.abspath(folder)


def reset():
    """An empty scene at our frame rate (no default cube, camera or light)."""
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps = FPS
    scene.frame_start = 0
    return scene


# ---- Materials --------------------------------------------------------------------------------
# A model's surfaces share one material whose texture is a small palette, one texel a colour:
# every face samples the texel of its colour, so a whole character is one draw.


class Swatch:
    """One colour of a model's palette. `color` is "#rrggbb" as it should look on screen."""

    def __init__(self, name, color):
        self.name = name
        self.rgb = tuple(int(color[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


def material(name, color):
    return Swatch(name, color)


PALETTE = 8  # texels a side: up to 64 colours a model


def palette_material(name, swatches):
    """The model's one material: a PALETTE x PALETTE texture of the swatches, sampled without
    blending so each face shows exactly its colour."""
    if len(swatches) > PALETTE * PALETTE:
        raise ValueError(f"{name}: {len(swatches)} colours, at most {PALETTE * PALETTE}")
    image = bpy.data.images.new(name, PALETTE, PALETTE, alpha=False)
    pixels = [0.0] * (PALETTE * PALETTE * 4)
    for i, sw in enumerate(swatches):
        pixels[i * 4:i * 4 + 4] = (*sw.rgb, 1.0)
    for i in range(len(swatches), PALETTE * PALETTE):
        pixels[i * 4 + 3] = 1.0
    image.pixels = pixels
    image.pack()
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    nodes = mat.node_tree.nodes
    bsdf = nodes["Principled BSDF"]
    bsdf.inputs["Roughness"].default_value = 0.8
    bsdf.inputs["Specular"].default_value = 0.2
    tex = nodes.new("ShaderNodeTexImage")
    tex.image = image
    tex.interpolation = "Closest"
    tex.extension = "EXTEND"
    mat.node_tree.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
    return mat


def palette_uv(index):
    """The middle of swatch `index`'s texel, in Blender's texture space (v up)."""
    return ((index % PALETTE + 0.5) / PALETTE, (index // PALETTE + 0.5) / PALETTE)


# ---- Armatures --------------------------------------------------------------------------------

def armature(name, bones):
    """An armature object from (bone, parent or None, head, tail) rows, heads and tails in
    metres. Bones are left unconnected so every joint can move freely."""
    data = bpy.data.armatures.new(name)
    obj = bpy.data.objects.new(name, data)
    bpy.context.scene.collection.objects.link(obj)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.mode_set(mode="EDIT")
    for bone, parent, head, tail in bones:
        b = data.edit_bones.new(bone)
        b.head = head
        b.tail = tail
        b.roll = 0
        if parent:
            b.parent = data.edit_bones[parent]
    bpy.ops.object.mode_set(mode="OBJECT")
    return obj


def palette_object(bm, name, swatches):
    """The scene object of mesh `bm` (freed here): triangulated, each face coloured by the
    palette texture's cell of its material index into `swatches`, one palette material."""
    # Triangulated here, the same way every run, so the exporter has nothing to decide.
    bmesh.ops.triangulate(bm, faces=bm.faces[:], quad_method="FIXED", ngon_method="EAR_CLIP")
    uv = bm.loops.layers.uv.verify()
    for f in bm.faces:
        at = palette_uv(f.material_index)
        for loop in f.loops:
            loop[uv].uv = at
        f.material_index = 0
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    mesh.materials.append(palette_material("Palette", swatches))
    obj = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(obj)
    return obj


class Parts:
    """Low-poly parts of a static mesh (no bones), each with a palette colour. Round parts may
    shade smoothly along their sides; their end caps stay flat."""

    def __init__(self, name):
        self.name = name
        self.bm = bmesh.new()
        self.materials = []

    def _finish(self, verts, mat, smooth=False):
        if mat not in self.materials:
            self.materials.append(mat)
        mi = self.materials.index(mat)
        for f in {f for v in verts for f in v.link_faces}:
            f.material_index = mi
            f.smooth = smooth and len(f.verts) == 4

    def build(self):
        return palette_object(self.bm, self.name, self.materials)


class Body:
    """Low-poly parts gathered into one mesh, each part moved rigidly by one bone (or shared
    between two near a joint)."""

    def __init__(self, name):
        self.name = name
        self.bm = bmesh.new()
        self.deform = self.bm.verts.layers.deform.verify()
        self.groups = []
        self.materials = []

    def _group(self, bone):
        if bone not in self.groups:
            self.groups.append(bone)
        return self.groups.index(bone)

    def _material(self, swatch):
        if swatch not in self.materials:
            self.materials.append(swatch)
        return self.materials.index(swatch)

    def _finish(self, verts, bone, mat, smooth, blend=None):
        """Weights and material for a new part. `blend` = (other bone, point, radius): vertices
        within `radius` of `point` are shared with the other bone, evenly at the point."""
        g = self._group(bone)
        m = self._material(mat)
        other = None
        if blend:
            other = self._group(blend[0])
        for v in verts:
            w = 1.0
            if blend:
                d = (v.co - Vector(blend[1])).length
                if d < blend[2]:
                    share = 0.5 * (1.0 - d / blend[2])
                    v[self.deform][other] = share
                    w = 1.0 - share
            v[self.deform][g] = w
        faces = {f for v in verts for f in v.link_faces}
        for f in faces:
            f.material_index = m
            f.smooth = smooth

    def limb(self, a, b, r1, r2, bone, mat, segments=12, flat=1.0, smooth=False, blend=None, twist=0.0):
        """A tapered tube from point a (radius r1) to b (radius r2); `flat` squashes it front to
        back (1 round)."""
        a, b = Vector(a), Vector(b)
        axis = b - a
        rot = axis.to_track_quat("Z", "Y").to_matrix().to_4x4()
        m = Matrix.Translation((a + b) / 2) @ rot @ Matrix.Rotation(math.radians(twist), 4, "Z") @ Matrix.Diagonal((1, flat, 1, 1))
        ret = bmesh.ops.create_cone(self.bm, cap_ends=True, cap_tris=False, segments=segments, radius1=r1, radius2=r2,
                                    depth=axis.length, matrix=m)
        self._finish(ret["verts"], bone, mat, smooth, blend)

    def box(self, center, size, bone, mat, rotation=(0, 0, 0), blend=None, taper=None):
        """A box of `size` (x, y, z) around `center`, turned by Euler degrees; `taper` scales the
        top face (x, y)."""
        m = (Matrix.Translation(center) @ Euler([math.radians(r) for r in rotation]).to_matrix().to_4x4()
             @ Matrix.Diagonal((*size, 1)))
        ret = bmesh.ops.create_cube(self.bm, size=1.0, matrix=m)
        if taper:
            top = max(v.co.z for v in ret["verts"])
            c = Vector(center)
            for v in ret["verts"]:
                if abs(v.co.z - top) < 1e-6:
                    v.co.x = c.x + (v.co.x - c.x) * taper[0]
                    v.co.y = c.y + (v.co.y - c.y) * taper[1]
        self._finish(ret["verts"], bone, mat, False, blend)

    def ball(self, center, radius, bone, mat, segments=12, rings=8, scale=(1, 1, 1), smooth=True):
        m = Matrix.Translation(center) @ Matrix.Diagonal((*scale, 1))
        ret = bmesh.ops.create_uvsphere(self.bm, u_segments=segments, v_segments=rings, radius=radius, matrix=m)
        self._finish(ret["verts"], bone, mat, smooth)

    def build(self, rig):
        """The mesh object, parented to `rig` and deformed by it, with its palette material."""
        obj = palette_object(self.bm, self.name, self.materials)
        for bone in self.groups:
            obj.vertex_groups.new(name=bone)
        obj.parent = rig
        mod = obj.modifiers.new("Armature", "ARMATURE")
        mod.object = rig
        return obj

    @staticmethod
    def triangles(obj):
        return sum(len(p.vertices) - 2 for p in obj.data.polygons)


# ---- Poses and clips --------------------------------------------------------------------------

def _rest(rig, bone):
    return rig.data.bones[bone].matrix_local.to_3x3()


def set_pose(rig, pose):
    """`pose`: bone -> {"rot": (x, y, z) Euler degrees about the armature's axes at rest,
    "loc": (x, y, z) metres in armature axes}. Bones not named go back to rest."""
    for pb in rig.pose.bones:
        pb.rotation_mode = "QUATERNION"
        pb.rotation_quaternion = Quaternion()
        pb.location = Vector()
    for bone, p in pose.items():
        pb = rig.pose.bones[bone]
        rest = _rest(rig, bone)
        if "rot" in p:
            world = Euler([math.radians(r) for r in p["rot"]], "XYZ").to_matrix()
            pb.rotation_quaternion = (rest.inverted() @ world @ rest).to_quaternion()
        if "loc" in p:
            pb.location = rest.inverted() @ Vector(p["loc"])


def key_pose(rig, frame, pose):
    set_pose(rig, pose)
    for pb in rig.pose.bones:
        pb.keyframe_insert("rotation_quaternion", frame=frame)
        pb.keyframe_insert("location", frame=frame)


def clip(rig, name, keys, wrap="once", events=()):
    """An action of (frame, pose) keys, kept as its own NLA track so the exporter writes it as
    one animation named `name`. `wrap` is the clip's wrap mode in the game; `events` are
    (frame, message[, argument]) rows sent to the character's behaviours as it plays."""
    rig.animation_data_create()
    act = bpy.data.actions.new(name)
    rig.animation_data.action = act
    for frame, pose in keys:
        key_pose(rig, frame, pose)
    for fc in act.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = "BEZIER"
    act["wrapMode"] = wrap
    if events:
        act["events"] = json.dumps([dict(time=e[0] / FPS, message=e[1], **({"argument": e[2]} if len(e) > 2 else {}))
                                    for e in events])
    # Markers too, so the events show on the timeline of anyone who opens the file.
    for e in events:
        act.pose_markers.new(e[1]).frame = e[0]
    track = rig.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, keys[0][0], act)
    rig.animation_data.action = None
    return act


# ---- Export -----------------------------------------------------------------------------------

def export(path, objects, animations):
    """Writes `objects` (an armature and its meshes) as a .glb."""
    bpy.ops.object.select_all(action="DESELECT")
    for o in objects:
        o.select_set(True)
    bpy.context.view_layer.objects.active = objects[0]
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", use_selection=True, export_yup=True,
                              export_apply=False, export_animations=animations, export_skins=True,
                              export_morph=False, export_extras=True, export_force_sampling=True,
                              export_nla_strips=True, export_def_bones=False, export_colors=False,
                              export_cameras=False, export_lights=False)
    print("wrote", path)
