#pragma once
// Reads glTF 2.0 files (binary .glb, or .gltf with its buffers) into a Model.
//
// Taken: the default scene's node tree (translation, rotation, scale or matrix), triangle
// meshes with normals, first texture coordinates and up to four joints per vertex, materials
// (base colour factor and texture, emission, blend mode), skins (at most kMaxSkinJoints
// joints) and animations (translation and rotation channels; scale channels and morph
// weights are left out). Colours are stored linear in glTF and converted to the screen
// colours our shaders use.
//
// Animation settings the format has no place for travel in each animation's "extras"
// (Blender writes an action's custom properties there):
//   "wrapMode": "once" | "loop" | "pingPong" | "clampForever"      (default "once")
//   "events":   [{"time": 0.4, "message": "Footstep", "argument": 1}, ...]  or the same as a
//               JSON string
// Times start at each animation's first key.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/model/Model.h"

namespace engine::model {

/// Reads a file; `name` names the model (and prefixes nothing: see LoadModelFolder). The error
/// names the file and what in it was wrong.
Result<std::shared_ptr<Model>> ImportGltf(const std::filesystem::path& file, std::string name);

/// The same from the bytes of a .glb file; `source` names it in errors.
Result<std::shared_ptr<Model>> ImportGlb(const std::vector<std::uint8_t>& bytes, std::string name, const std::string& source);

} // namespace engine::model
