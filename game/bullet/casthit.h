#pragma once
// One accepted hit of a bullet's hit ray, while the hits of that ray are put in order.

#include <string>

#include "engine/core/Fields.h"

namespace game {

struct casthit {
    /// Position of the hit in the ray cast's result.
    int index = 0;
    /// From the bullet's creation point to the hit point (world units).
    float distance = 0;
    /// The struck collider's object name, kept for reference.
    std::string name;

    static void Fields(engine::FieldSet<casthit>& f) {
        f("index", &casthit::index, engine::FieldRange::AtLeast(0))(
            "distance", &casthit::distance, engine::FieldRange::AtLeast(0))("name", &casthit::name);
    }
};

} // namespace game
