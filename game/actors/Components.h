#pragma once

namespace engine {
class ComponentRegistry;
} // namespace engine

namespace game {

/// Registers the character and scripted-event behaviours (Enemy, the runners, the guard dog,
/// triggers and props) for scene files.
void RegisterActorsComponents(engine::ComponentRegistry& registry);

} // namespace game
