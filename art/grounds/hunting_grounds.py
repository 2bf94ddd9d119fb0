"""The hunting grounds of the "Hunting" scene, written as content/scenes/Hunting.grounds.json.

Ten hand-built grounds (AllLevels children 0..9: forest, snow, savanna and mountain moods), each
with its player's hide, its own sky, fog, light and ground, trees and rocks (a trunk stops a
bullet, foliage does not), hills on the skyline and the animals of its hunt; and the open
ground the five scattered hunts share (slots 10..14), with its spawn points and one hide per
slot. Layouts come from a seeded random source, so the file is the same on every run.

Every ground's nav mesh is baked (scripts/bake-navmesh.sh) into content/navmesh/Hunt_NN.

Run with any Python 3 (build_all.sh runs it in Blender's): python3 art/grounds/hunting_grounds.py
"""

import json
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "content", "scenes", "Hunting.grounds.json"))

# Grounds lie side by side, far from the mission levels' area of the shared rig.
SPACING = 1000
ORIGIN = (0, 0, -4000)
SIZE = 640  # each ground is SIZE x SIZE metres

MOODS = {
    "forest": dict(ground="Env_Grass", trees=["Nature_Oak", "Nature_Birch", "Nature_Pine"], bushes=["Nature_Bush"],
                   rocks=0.1, hills="Env_Pine", hill_height=45),
    "snow": dict(ground="Env_Snow", trees=["Nature_PineSnow", "Nature_PineSnow", "Nature_Pine"], bushes=[],
                 rocks=0.25, hills="Env_Snow", hill_height=70),
    "savanna": dict(ground="Env_DryGrass", trees=["Nature_Acacia"], bushes=["Nature_BushDry", "Nature_BushDry"],
                    rocks=0.15, hills="Env_RedRock", hill_height=35),
    "mountain": dict(ground="Env_Grass", trees=["Nature_Pine", "Nature_Pine", "Nature_Birch"], bushes=["Nature_Bush"],
                     rocks=0.6, hills="Env_Rock", hill_height=140),
}

# Colliders of the props: trunks and rocks stop bullets and walkers; foliage and bushes do not.
TREE_TRUNKS = {"Nature_Pine": 0.25, "Nature_PineSnow": 0.25, "Nature_Oak": 0.35, "Nature_Birch": 0.18,
               "Nature_Acacia": 0.25}


def r(v):
    return round(v, 2)


def settings(sky, fog, fog_color, density, ambient, sun_rot, sun_color, sun_intensity):
    return dict(sky=sky, fog=fog, fog_color=fog_color, density=density, ambient=ambient, sun_rot=sun_rot,
                sun_color=sun_color, sun=sun_intensity)


# Per hand-built slot: name, mood, look, hide rotation (yaw), the animals (template, distance,
# bearing in degrees from the view, and optionally changes to its AnimalAI) and a seed.
#
# A ground whose briefing warns of a charging animal keeps one close to the hide: it roots or
# grazes just beyond the 25 m at which it turns on the hunter, with a wander ring that reaches
# well inside it, and stands long between short strolls. A hunter who waits sees it come over
# that line (it stands at least its first idle plus the walk over it, so never during the
# briefing) and charge, mostly within the first minute; one who shoots it first has an easy kill.
CLOSE_CHARGER = {"wanderRadius": 12, "idleSecondsMin": 10, "idleSecondsMax": 14}
GROUNDS = [
    ("BirchWood", "forest", settings("Sky_Day", True, [0.78, 0.84, 0.8], 0.0035, [0.45, 0.48, 0.45],
                                     [48, -30, 0], [1.0, 0.96, 0.88], 0.9),
     0, [("Deer", 85, 4)], 1),
    ("PineValley", "forest", settings("Sky_Overcast", True, [0.7, 0.74, 0.74], 0.0045, [0.46, 0.48, 0.5],
                                      [60, 20, 0], [0.9, 0.92, 0.95], 0.7),
     15, [("Deer", 95, -8), ("Deer", 140, 10)], 2),
    ("SavannaDawn", "savanna", settings("Sky_Dawn", False, [0.95, 0.8, 0.65], 0.002, [0.5, 0.44, 0.4],
                                        [12, -70, 0], [1.0, 0.78, 0.55], 0.95),
     -20, [("Zebra", 120, -6), ("Zebra", 165, 12)], 3),
    ("FirstSnow", "snow", settings("Sky_Winter", True, [0.85, 0.9, 0.97], 0.005, [0.52, 0.55, 0.62],
                                   [30, -60, 0], [0.95, 0.97, 1.0], 0.65),
     0, [("Deer", 110, -12), ("Deer", 125, -4), ("Wolf", 180, 15)], 4),
    ("BoarThicket", "forest", settings("Sky_Day", True, [0.72, 0.8, 0.72], 0.004, [0.44, 0.47, 0.43],
                                       [40, 40, 0], [1.0, 0.95, 0.85], 0.85),
     30, [("Boar", 28, -18, CLOSE_CHARGER), ("Boar", 130, 6)], 5),
    ("RidgeLine", "mountain", settings("Sky_Haze", True, [0.78, 0.82, 0.86], 0.0028, [0.48, 0.5, 0.54],
                                       [35, -20, 0], [1.0, 0.97, 0.9], 0.85),
     -10, [("Bear", 150, 5), ("Deer", 100, -14)], 6),
    ("DrySeason", "savanna", settings("Sky_Sunset", True, [0.95, 0.75, 0.55], 0.0022, [0.52, 0.42, 0.36],
                                      [10, 60, 0], [1.0, 0.7, 0.45], 0.9),
     45, [("Zebra", 130, -10), ("Zebra", 150, 0), ("Zebra", 140, 9), ("Lion", 200, 16)], 7),
    ("WolfPass", "snow", settings("Sky_Storm", True, [0.68, 0.72, 0.78], 0.0065, [0.42, 0.45, 0.5],
                                  [50, 10, 0], [0.8, 0.85, 0.95], 0.5),
     -35, [("Wolf", 90, -10), ("Wolf", 105, 2), ("Wolf", 120, 12)], 8),
    ("HighPasture", "mountain", settings("Sky_Day", True, [0.8, 0.86, 0.92], 0.0025, [0.46, 0.5, 0.55],
                                         [45, -45, 0], [1.0, 0.97, 0.9], 0.9),
     10, [("Deer", 120, -15), ("Deer", 160, -2), ("Bear", 28, 20, CLOSE_CHARGER)], 9),
    ("LionPlain", "savanna", settings("Sky_Dusk", True, [0.8, 0.62, 0.55], 0.0026, [0.46, 0.38, 0.38],
                                      [8, -40, 0], [1.0, 0.65, 0.45], 0.8),
     -5, [("Lion", 140, -8), ("Lion", 175, 6), ("Zebra", 120, 14), ("Zebra", 110, -18)], 10),
]

OPEN = ("OpenCountry", "forest", settings("Sky_Day", True, [0.76, 0.82, 0.8], 0.003, [0.45, 0.48, 0.47],
                                         [42, -25, 0], [1.0, 0.96, 0.88], 0.9), 11)
# Hides of the scattered slots 10..14 on the open ground (x, z, yaw) and its spawn points.
OPEN_POSTS = [(0, -170, 0), (-150, -140, 30), (150, -140, -30), (-190, 20, 90), (190, 30, -90)]


def polar(distance, bearing, yaw):
    a = math.radians(yaw + bearing)
    return (math.sin(a) * distance, math.cos(a) * distance)


def ground_object(name, mood, look, seed, hide_at, hide_yaw, animals, spawns=None, posts=None):
    rnd = random.Random(seed)
    m = MOODS[mood]
    children = []
    half = SIZE / 2
    # The ground, centred ahead of the hide so the field of fire lies on it.
    children.append({"name": "Ground", "tag": "scene", "position": [0, -0.5, 0],
                     "components": [{"type": "BoxCollider", "size": [SIZE, 1, SIZE]},
                                    {"type": "MeshRenderer", "shape": 0, "size": [SIZE, 1, SIZE], "material": m["ground"]}]})
    env = {"name": "Environment", "components": [
        {"type": "RenderSettings", "skybox": look["sky"], "fog": look["fog"], "fogColor": look["fog_color"] + [1],
         "fogDensity": look["density"], "ambientLight": look["ambient"] + [1]}],
        "children": [{"name": "Sun", "rotation": look["sun_rot"],
                      "components": [{"type": "Light", "color": look["sun_color"] + [1], "intensity": look["sun"]}]}]}
    children.append(env)

    # Where nothing may grow: the lines of sight from each hide to its field, and round animals.
    hides = posts if posts else [(hide_at[0], hide_at[1], hide_yaw)]
    keep_clear = []
    for hx, hz, yaw in hides:
        keep_clear.append(("cone", hx, hz, yaw))
    animal_spots = []
    for kind, distance, bearing, *mind in animals:
        ax, az = polar(distance, bearing, hide_yaw)
        animal_spots.append((kind, hide_at[0] + ax, hide_at[1] + az, mind[0] if mind else None))
    for _, ax, az, _ in animal_spots:
        keep_clear.append(("disc", ax, az, 18))
    for sx, sz in spawns or []:
        keep_clear.append(("disc", sx, sz, 14))

    def clear(x, z):
        for kind, a, b, c in keep_clear:
            if kind == "disc":
                if math.hypot(x - a, z - b) < c:
                    return False
            else:
                dx, dz = x - a, z - b
                d = math.hypot(dx, dz)
                if d < 12:
                    return False
                ang = math.degrees(math.atan2(dx, dz)) - c
                ang = (ang + 180) % 360 - 180
                if abs(ang) < 32 and d < 300:
                    return False
        return True

    props = []
    count = {"forest": 150, "snow": 110, "savanna": 45, "mountain": 90}[mood]
    placed = 0
    tries = 0
    while placed < count and tries < count * 20:
        tries += 1
        x, z = rnd.uniform(-half + 10, half - 10), rnd.uniform(-half + 10, half - 10)
        if not clear(x, z):
            continue
        roll = rnd.random()
        if roll < m["rocks"]:
            model = "Boulder" if rnd.random() < 0.4 else "Rock"
        elif m["bushes"] and roll < m["rocks"] + 0.2:
            model = rnd.choice(m["bushes"]).replace("Nature_", "")
        else:
            model = rnd.choice(m["trees"]).replace("Nature_", "")
        s = r(rnd.uniform(0.8, 1.35))
        props.append({"template": model, "name": f"{model}_{placed:03d}", "position": [r(x), 0, r(z)],
                      "rotation": [0, r(rnd.uniform(0, 360)), 0], "scale": [s, s, s]})
        placed += 1
    children.append({"name": "Props", "children": props})

    # Hills on the skyline: no colliders, nobody walks there.
    hills = []
    for i in range(14):
        a = i / 14 * 2 * math.pi + rnd.uniform(-0.1, 0.1)
        d = half + rnd.uniform(20, 140)
        w = rnd.uniform(160, 300)
        h = m["hill_height"] * rnd.uniform(0.6, 1.4)
        hills.append({"name": f"Hill_{i:02d}", "position": [r(math.sin(a) * d), r(-h * 0.15), r(math.cos(a) * d)],
                      "components": [{"type": "MeshRenderer", "shape": 1, "size": [r(w), r(h), r(w * 0.7)],
                                      "material": m["hills"]}]})
    children.append({"name": "Hills", "children": hills})

    # The hide(s): the player stands on the ground behind a low wooden screen.
    for i, (hx, hz, yaw) in enumerate(hides):
        post_name = "PlayerPost" if not posts else f"Post_{10 + i}"
        hide = {"name": "Hide" if not posts else f"Hide_{10 + i}", "position": [hx, 0, hz], "rotation": [0, yaw, 0],
                "children": [
                    {"name": "Screen", "tag": "scene", "position": [0, 0.45, 1.6],
                     "components": [{"type": "BoxCollider", "size": [3.2, 0.9, 0.15]},
                                    {"type": "MeshRenderer", "shape": 0, "size": [3.2, 0.9, 0.15], "material": "Env_Wood"}]},
                    {"name": "Post_L", "tag": "scene", "position": [-1.5, 0.7, 1.6],
                     "components": [{"type": "MeshRenderer", "shape": 0, "size": [0.15, 1.4, 0.15], "material": "Env_Bark"}]},
                    {"name": "Post_R", "tag": "scene", "position": [1.5, 0.7, 1.6],
                     "components": [{"type": "MeshRenderer", "shape": 0, "size": [0.15, 1.4, 0.15], "material": "Env_Bark"}]},
                ]}
        if not posts:
            hide["children"].append({"name": post_name, "position": [0, 0.05, 0], "rotation": [2, 0, 0]})
        children.append(hide)

    for i, (kind, ax, az, mind) in enumerate(animal_spots):
        animal = {"template": kind, "name": f"{kind}_{chr(65 + i)}", "position": [r(ax), 0, r(az)],
                  "rotation": [0, r(rnd.uniform(0, 360)), 0]}
        if mind:
            animal["components"] = [dict({"type": "AnimalAI"}, **mind)]
        children.append(animal)
    return {"name": name, "active": False, "children": children}


def main():
    grounds = []
    for i, (name, mood, look, yaw, animals, seed) in enumerate(GROUNDS):
        g = ground_object(f"Ground_{i:02d}", mood, look, seed, (0, -150), yaw, animals)
        g["position"] = [ORIGIN[0] + i * SPACING, ORIGIN[1], ORIGIN[2]]
        g["components"] = [{"type": "NavMeshSurface", "bake": f"Hunt_{i:02d}",
                            "settings": {"cellSize": 0.6, "agentRadius": 0.5}}]
        grounds.append(g)

    rnd = random.Random(99)
    spawns = []
    while len(spawns) < 12:
        x, z = rnd.uniform(-150, 150), rnd.uniform(-60, 130)
        if all(math.hypot(x - a, z - b) > 35 for a, b in spawns):
            spawns.append((r(x), r(z)))
    name, mood, look, seed = OPEN
    open_ground = ground_object("OpenGround", mood, look, seed, (0, -170), 0, [], spawns=spawns, posts=OPEN_POSTS)
    open_ground["position"] = [ORIGIN[0] + len(GROUNDS) * SPACING, 0, ORIGIN[2]]
    open_ground["components"] = [{"type": "NavMeshSurface", "bake": "Hunt_Open",
                                  "settings": {"cellSize": 0.6, "agentRadius": 0.5}}]
    open_ground["children"].append({"name": "SpawnPoints", "children": [
        {"name": f"Spawn_{i:02d}", "position": [x, 0, z], "rotation": [0, r(rnd.uniform(0, 360)), 0]}
        for i, (x, z) in enumerate(spawns)]})
    # The scattered slots' posts, in slot order (10..14).
    open_ground["children"].append({"name": "PlayerPosts", "children": [
        {"name": f"Post_{10 + i}", "position": [hx, 0.05, hz], "rotation": [2, yaw, 0]}
        for i, (hx, hz, yaw) in enumerate(OPEN_POSTS)]})

    data = {"objects": [{"name": "AllLevels", "children": grounds}, open_ground]}
    with open(OUT, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    print("wrote", OUT)


main()
