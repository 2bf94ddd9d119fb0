#pragma once
// Creates a bullet object on request, at its own position with no rotation (for scene bindings).

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Template.h"

namespace game {

class fireOn : public engine::Behaviour {
public:
    /// The object created by fire; without one fire does nothing.
    std::shared_ptr<const engine::Template> bullet;

    /// Creates a copy of `bullet` here, unrotated.
    void fire();

    static void Fields(engine::FieldSet<fireOn>& f) { f("bullet", &fireOn::bullet); }
};

} // namespace game
