#pragma once
// Keeps a part of a mode-wide set-up (a civilian group's people for one level) only while its
// level is the one in play: before its first frame it hides its object unless `level` is active
// then, so the people of the other levels of the mode neither walk nor cost a frame.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class ShownWithLevel : public engine::Behaviour {
public:
    /// The level root this part belongs to.
    engine::Ref<engine::GameObject> level;

    static void Fields(engine::FieldSet<ShownWithLevel>& f) {
        f("level", &ShownWithLevel::level, engine::FieldFlags::Required);
    }

protected:
    void Start() override;
};

} // namespace game
