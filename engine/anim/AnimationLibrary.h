#pragma once
// Files of shared clips and animator controllers, e.g. content/animation/Rifle.json:
//   {"clips": [ <clip>, ... ],                (see AnimationClip.h)
//    "controllers": [ <controller>, ... ]}    (see AnimatorController.h; each needs a "name")
// Components then name them: "clips": ["Rifle_Bolt"], "controller": "Guard_Dog". Load these
// files before the templates and scenes that name them (SceneLoader checks those references).

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine::anim {

/// Reads one file and adds its clips and controllers to world.assets() by name. Returns the
/// error text (naming the file, the entry and the field), empty on success; a bad file adds
/// nothing. A name already taken, in the file or before it, is an error.
std::string LoadAnimationFile(World& world, const std::filesystem::path& file);

/// Every *.json file of `directory`, in name order (none if there is no such directory).
/// Returns the errors, one per bad file.
std::vector<std::string> LoadAnimationFolder(World& world, const std::filesystem::path& directory);

} // namespace engine::anim
