#pragma once
// Loads the models of content/models into World::assets() and the world's templates, so
// templates and scenes can build them and name what they hold. For models/Person_Suit.glb:
//   model     "Person_Suit"             the Model itself
//   template  "Person_Suit"             builds the model's hierarchy (Model::Instantiate)
//   clips     "Person_Suit/Walk", ...   one per animation (the clip's own name stays "Walk",
//                                       which is what Animation.Play and animator states use)
//   materials "Person_Suit/Cloth", ...  one per material, so content can reuse or swap them
// Load it before the templates and scenes (they are checked against these names).

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace engine::model {

/// Every *.glb of `directory`, in name order (none if there is no such folder). Returns one
/// error per bad file (naming it); a bad file adds nothing, the others still load. A model
/// whose name a template already has is an error.
std::vector<std::string> LoadModelFolder(World& world, const std::filesystem::path& directory);

} // namespace engine::model
