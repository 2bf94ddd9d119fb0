#pragma once
// A screen's holder of the icon advert: the advertising service puts its icon into the `icon`
// object, and the facade's "hide icon advert" takes it down.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class AdIconHolder : public engine::Behaviour {
public:
    /// The object that shows the icon advert (optional: a holder may be empty).
    engine::Ref<engine::GameObject> icon;

    static void Fields(engine::FieldSet<AdIconHolder>& f) { f("icon", &AdIconHolder::icon); }
};

} // namespace game
