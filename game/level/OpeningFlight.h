#pragma once
// Puts the helicopter of the level's scripted opening over the level being played. The opening
// of slot n starts helicopter (n + 12) mod 15 of the level controller's list, one list for both
// modes while the levels lie apart: before the first frame this moves that helicopter to the
// chosen level's post for it, so the one the opening starts flies where the player looks.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class OpeningFlight : public engine::Behaviour {
public:
    /// Where the opening helicopter starts from, per combined level index (30).
    std::vector<engine::Ref<engine::Transform>> posts;

    static void Fields(engine::FieldSet<OpeningFlight>& f) { f("posts", &OpeningFlight::posts); }

protected:
    void Start() override;
};

} // namespace game
