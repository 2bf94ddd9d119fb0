#pragma once
// The game's content on disk: every component type it may name, and the loading of its assets,
// templates and scenes, in the order their checks need.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class World;
} // namespace engine

namespace game {

/// Registers the engine modules' component types (physics, animation, interface, audio, drawing)
/// and then the game's: everything the game's scene files may name. Safe to call more than once.
void RegisterAllComponents();

/// The synthesised sound clips, the drawing assets (content/materials, textures, sprites, fonts),
/// the shared animation files (content/animation), the models, the baked nav meshes
/// (content/navmesh), the templates, then every scene of
/// `contentDir`/scenes. Returns every error found, each naming its file, object and field.
std::vector<std::string> LoadGameContent(engine::World& world, const std::filesystem::path& contentDir);

} // namespace game
