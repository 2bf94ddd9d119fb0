"""Writes the content the animal models need, from the measures and game values of kinds.py:

  content/animation/Animals.json           one animator per kind (Idle, Walk, Run, Attack, Died)
  content/templates/<Kind>.json            the calm animal: health, hit zones on its bones,
                                           nav agent and animal AI; kinds that charge turn
                                           into <Kind>_Aggressive when the hunter comes close
  content/templates/<Kind>_Aggressive.json the charging animal, with a biting trigger
  content/templates/DeadBody_<Kind>.json   the body left where it fell

Hit zones: the brain (Hit_Brain, tagged Head) and the heart (Hit_Heart, tagged Body) kill; the
rest of the body (Hit_Normal) only makes the animal bolt. Zones hang on the bones, so they follow
every clip. Run with any Python 3 (build_all.sh runs it in Blender's):
  python3 art/animals/make_content.py
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import kinds  # noqa: E402

CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))
HEAD = "Armature/Hips/Spine/Chest/Neck/Head"

CHEST = "Armature/Hips/Spine/Chest"
SPINE = "Armature/Hips/Spine"
# The bite's trigger is skipped by every ray (layer 2), so it never stops a bullet.
IGNORE_RAYCAST = 2
# How close (metres) a hunter may come before a calm animal of a charging kind turns on him.
TURN_DISTANCE = 25


def r(v):
    return round(v, 3)


def controller(k):
    short = k.short
    return {
        "name": short,
        "parameters": [
            {"name": "Walk", "type": "bool", "value": False},
            {"name": "Run", "type": "bool", "value": False},
            {"name": "Died", "type": "bool", "value": False},
            {"name": "Attack", "type": "trigger"},
        ],
        "states": [
            {"name": "Idle", "clip": f"{k.name}/Idle"},
            {"name": "Walk", "clip": f"{k.name}/Walk"},
            {"name": "Run", "clip": f"{k.name}/Run"},
            {"name": "Attack", "clip": f"{k.name}/Attack"},
            {"name": "Died", "clip": f"{k.name}/Die"},
        ],
        "defaultState": "Idle",
        "transitions": [
            {"from": "*", "to": "Died", "conditions": [{"parameter": "Died", "mode": "true"}], "duration": 0.15},
            {"from": "*", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "trigger"},
                                                         {"parameter": "Died", "mode": "false"}], "duration": 0.1},
            {"from": "Attack", "to": "Idle", "hasExitTime": True, "exitTime": 1, "duration": 0.15},
            {"from": "*", "to": "Run", "conditions": [{"parameter": "Run", "mode": "true"},
                                                      {"parameter": "Died", "mode": "false"}], "duration": 0.2},
            {"from": "*", "to": "Walk", "conditions": [{"parameter": "Walk", "mode": "true"},
                                                       {"parameter": "Run", "mode": "false"},
                                                       {"parameter": "Died", "mode": "false"}], "duration": 0.3},
            {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Run", "mode": "false"},
                                                         {"parameter": "Walk", "mode": "false"}], "duration": 0.3},
            {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walk", "mode": "false"}], "duration": 0.4},
        ],
    }


def zone(name, tag, parent, position, collider, kind, root):
    comps = [collider, {"type": kind, "RootObject": "/" + root, "DecayFX": "BloodDecay", "ParticleHit": "BloodHit"}]
    return {"name": name, "tag": tag, "parent": parent, "position": [r(p) for p in position], "components": comps}


def zones(k, root):
    L, g = k.L, k.g
    # The heart fills the chest behind the front legs; the body zone runs from just behind it to
    # the haunch. They must not overlap, nor cover the brain: a bullet stops at the first zone
    # it strikes, so a zone in front of a vital one would swallow the kill shot.
    heart_y, heart_r = -0.3 * L, g * 0.7
    heart_back = heart_y + heart_r
    body_r = g * 0.95
    body_len = max(2 * body_r, 0.5 * L - heart_back - 0.02)
    body_centre = heart_back + 0.02 + body_len / 2
    return [
        # Bone frames: Y runs along the bone (toward the head), Z up. The spine starts at 0.1 L
        # and the chest at -0.14 L along the body.
        zone("Brain", "Head", HEAD, (0, k.head_r * 0.3, k.head_r * 0.25),
             {"type": "SphereCollider", "radius": r(k.head_r * 0.9)}, "Hit_Brain", root),
        zone("Heart", "Body", CHEST, (0, -0.14 * L - heart_y, -0.2 * g),
             {"type": "SphereCollider", "radius": r(heart_r)}, "Hit_Heart", root),
        zone("Body", "Untagged", SPINE, (0, 0.1 * L - body_centre, 0),
             {"type": "CapsuleCollider", "radius": r(body_r), "height": r(body_len), "direction": 1}, "Hit_Normal",
             root),
    ]


def animal(k, aggressive):
    name = k.short + ("_Aggressive" if aggressive else "")
    # A calm animal of a charging kind does not run from the hunter before it turns on him.
    notice = 40 if aggressive else (8 if k.aggressive else k.notice)
    comps = [
        {"type": "DamageManager", "deadbody": [f"DeadBody_{k.short}"] * 3, "hp": k.hp, "Score": k.score},
        {"type": "Animator", "controller": k.short, "offsetStart": True},
        {"type": "NavMeshAgent", "speed": k.walk, "angularSpeed": 300, "acceleration": 10, "stoppingDistance": 0.3},
        {"type": "AnimalAI", "startingHealth": k.hp, "aggressive": aggressive, "noticeDistance": notice,
         "calmDistance": 120 if aggressive else max(90, notice * 2), "attackRange": r(1.2 + k.L * 0.5),
         "attackInterval": k.strike, "wanderRadius": 12, "idleSecondsMin": 5, "idleSecondsMax": 14,
         "walkSpeed": k.walk, "runSpeed": k.run},
        {"type": "CheckAIWorking"},
        # Under the infrared view the body glows and a marker over the back shows where it is.
        {"type": "InfraredController", "InfraredMaterials": "Thermal_Body", "StandredMaterial": f"{k.name}/Palette",
         "InfraradParts": [f"/{name}/Marker"]},
    ]
    if k.aggressive and not aggressive:
        comps.append({"type": "ChangeAi", "AggrasiveModel": f"{k.short}_Aggressive",
                      "max_followdistance": TURN_DISTANCE})
    children = zones(k, name)
    children.append({"name": "Marker", "active": False, "position": [0, r(k.H + 0.7), 0],
                     "components": [{"type": "MeshRenderer", "shape": 1, "size": [0.35, 0.35, 0.35],
                                     "material": "Thermal_Marker"}]})
    if aggressive:
        children.append({"name": "Bite", "layer": IGNORE_RAYCAST, "parent": HEAD, "position": [0, r(k.head), 0],
                         "components": [{"type": "SphereCollider", "isTrigger": True, "radius": r(k.head_r * 1.6)},
                                        {"type": "damageGiver", "DamageHealth": k.bite}]})
    return name, {"template": k.name, "name": name, "tag": "Enemy", "components": comps, "children": children}


def dead_body(k):
    name = f"DeadBody_{k.short}"
    return name, {
        "template": k.name, "name": name, "tag": "Dead",
        "components": [{"type": "Animator", "controller": k.short, "startState": "Died", "fadeIn": 0.2}],
        "children": [{"name": "BloodPool", "position": [r(-k.H * 0.3), 0.01, r(-k.L * 0.2)],
                      "components": [{"type": "MeshRenderer", "shape": 3, "size": [r(k.L * 0.6), 0.005, r(k.L * 0.6)],
                                      "material": "Blood"}]}],
    }


def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")
    print("wrote", os.path.relpath(path, CONTENT))


def main():
    write(os.path.join(CONTENT, "animation", "Animals.json"), {"controllers": [controller(k) for k in kinds.KINDS]})
    for k in kinds.KINDS:
        for aggressive in ([False, True] if k.aggressive else [False]):
            name, data = animal(k, aggressive)
            write(os.path.join(CONTENT, "templates", name + ".json"), data)
        name, data = dead_body(k)
        write(os.path.join(CONTENT, "templates", name + ".json"), data)


main()
