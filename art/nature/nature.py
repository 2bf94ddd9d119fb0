"""Trees, bushes and rocks of the hunting grounds: static low-poly meshes, one palette material
each, so every copy is one draw.

Writes to content/models (or the folder after "--"):
  Nature_Pine, Nature_PineSnow     a conifer, bare and under snow (about 8 m tall)
  Nature_Oak                       a broadleaf tree (about 7 m)
  Nature_Birch                     a slim white-barked tree (about 9 m)
  Nature_Acacia                    the flat-topped tree of the savanna (about 6 m)
  Nature_Bush, Nature_BushDry      a shrub, green and dry (about 1.2 m)
  Nature_Rock, Nature_Boulder      a rock (about 1.5 m) and a boulder (about 4 m)
Each stands on its origin; Blender's +Z is up (the game's +Y).

Run: blender -b --factory-startup --python art/nature/nature.py [-- OUT_DIR]
"""

import math
import os
import random
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import artkit  # noqa: E402


class Static(artkit.Parts):
    """Trees, bushes and rocks are cones and lumpy balls."""

    def cone(self, base, top, r1, r2, mat, segments=7):
        a, b = Vector(base), Vector(top)
        axis = b - a
        rot = axis.to_track_quat("Z", "Y").to_matrix().to_4x4()
        m = Matrix.Translation((a + b) / 2) @ rot
        ret = bmesh.ops.create_cone(self.bm, cap_ends=True, cap_tris=True, segments=segments, radius1=r1, radius2=r2,
                                    depth=axis.length, matrix=m)
        self._finish(ret["verts"], mat)

    def blob(self, center, radius, mat, scale=(1, 1, 1), jitter=0.15, seed=0, subdivisions=1):
        m = Matrix.Translation(center) @ Matrix.Diagonal((*scale, 1))
        ret = bmesh.ops.create_icosphere(self.bm, subdivisions=subdivisions, radius=radius, matrix=m)
        rnd = random.Random(seed)
        c = Vector(center)
        for v in ret["verts"]:
            v.co = c + (v.co - c) * (1 + rnd.uniform(-jitter, jitter))
        self._finish(ret["verts"], mat)


BARK = ("Bark", "#5a3f2a")


def pine(s, snow=False):
    bark = artkit.material(*BARK)
    needles = artkit.material("Needles", "#2f5a34")
    white = artkit.material("Snow", "#eef3f7")
    s.cone((0, 0, 0), (0, 0, 2.2), 0.22, 0.16, bark)
    for i, (z, r, h) in enumerate(((1.4, 1.9, 2.6), (2.9, 1.5, 2.4), (4.3, 1.1, 2.2), (5.6, 0.7, 2.0))):
        s.cone((0, 0, z), (0, 0, z + h), r, 0.05, needles, segments=8)
        if snow:
            s.cone((0, 0, z + h * 0.45), (0, 0, z + h + 0.05), r * 0.62, 0.04, white, segments=8)


def oak(s):
    bark = artkit.material(*BARK)
    leaves = artkit.material("Leaves", "#4d7a2e")
    leaves_dark = artkit.material("LeavesDark", "#3c6424")
    s.cone((0, 0, 0), (0, 0, 3.2), 0.35, 0.25, bark)
    s.cone((0, 0, 2.6), (1.2, 0.3, 4.0), 0.15, 0.08, bark)
    s.cone((0, 0, 2.6), (-1.0, -0.6, 3.9), 0.15, 0.08, bark)
    s.blob((0, 0, 4.6), 2.3, leaves, scale=(1.1, 1.0, 0.8), seed=1)
    s.blob((1.3, 0.4, 4.0), 1.5, leaves_dark, seed=2)
    s.blob((-1.2, -0.5, 4.2), 1.4, leaves, seed=3)


def birch(s):
    bark = artkit.material("BirchBark", "#e8e4dc")
    mark = artkit.material("BirchMark", "#2a2624")
    leaves = artkit.material("Leaves", "#7aa640")
    s.cone((0, 0, 0), (0, 0, 6.0), 0.16, 0.08, bark, segments=6)
    for z in (1.0, 2.3, 3.6):
        s.cone((0, 0, z), (0, 0, z + 0.12), 0.17, 0.17, mark, segments=6)
    s.blob((0, 0, 6.4), 1.5, leaves, scale=(0.9, 0.9, 1.5), seed=4)
    s.blob((0.5, 0.3, 5.2), 1.0, leaves, scale=(1, 1, 1.3), seed=5)


def acacia(s):
    bark = artkit.material("AcaciaBark", "#6b4b32")
    leaves = artkit.material("AcaciaLeaves", "#6e8a34")
    s.cone((0, 0, 0), (0, 0, 2.6), 0.25, 0.18, bark)
    s.cone((0, 0, 2.4), (1.6, 0.2, 4.6), 0.16, 0.1, bark)
    s.cone((0, 0, 2.4), (-1.5, -0.3, 4.4), 0.16, 0.1, bark)
    s.blob((0, 0, 5.0), 3.4, leaves, scale=(1.3, 1.2, 0.22), jitter=0.1, seed=6)
    s.blob((1.8, 0.3, 4.8), 1.8, leaves, scale=(1, 1, 0.3), seed=7)


def bush(s, dry=False):
    c = artkit.material("BushDry" if dry else "Bush", "#8c8450" if dry else "#3f6a2c")
    s.blob((0, 0, 0.55), 0.75, c, scale=(1.2, 1.0, 0.8), seed=8)
    s.blob((0.5, 0.3, 0.45), 0.5, c, seed=9)
    s.blob((-0.45, -0.2, 0.4), 0.5, c, seed=10)


def rock(s, size=1.0, seed=11):
    grey = artkit.material("Rock", "#7d7a74")
    dark = artkit.material("RockDark", "#5f5c57")
    s.blob((0, 0, 0.45 * size), 0.8 * size, grey, scale=(1.2, 1.0, 0.7), jitter=0.25, seed=seed)
    s.blob((0.5 * size, 0.3 * size, 0.3 * size), 0.5 * size, dark, scale=(1, 1, 0.7), jitter=0.25, seed=seed + 1)


MODELS = {
    "Nature_Pine": lambda s: pine(s),
    "Nature_PineSnow": lambda s: pine(s, snow=True),
    "Nature_Oak": oak,
    "Nature_Birch": birch,
    "Nature_Acacia": acacia,
    "Nature_Bush": lambda s: bush(s),
    "Nature_BushDry": lambda s: bush(s, dry=True),
    "Nature_Rock": lambda s: rock(s, 1.0),
    "Nature_Boulder": lambda s: rock(s, 2.6, seed=21),
}


def main():
    folder = artkit.out_dir()
    for name, make in MODELS.items():
        artkit.reset()
        s = Static("Mesh")
        make(s)
        obj = s.build()
        print(name, sum(len(p.vertices) - 2 for p in obj.data.polygons), "triangles")
        artkit.export(os.path.join(folder, name + ".glb"), [obj], False)


if __name__ == "__main__":
    main()
