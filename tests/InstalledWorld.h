#pragma once
// A world set up as a host sets it up: the engine's modules installed in their order
// (engine/Modules.h), so the tests meet the same modules the game does.

#include <utility>

#include "engine/Modules.h"
#include "engine/core/World.h"

namespace test_support {

struct InstalledWorld : engine::World {
    explicit InstalledWorld(engine::ModuleOptions options = {}) { engine::InstallModules(*this, std::move(options)); }
};

} // namespace test_support
