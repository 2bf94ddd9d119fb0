#pragma once
// The reduced level set-up of gameplay scenes without a Game_Controller: only moves the player to
// the chosen level's post.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class GamePlay_Script : public engine::Behaviour {
public:
    /// The player rig.
    engine::Ref<engine::GameObject> _player;
    /// Player post per combined level index.
    std::vector<engine::Ref<engine::GameObject>> PlayerPositions;
    /// The combined level index computed at start.
    int tempLevel = 0;

    static void Fields(engine::FieldSet<GamePlay_Script>& f) {
        f("_player", &GamePlay_Script::_player)("PlayerPositions", &GamePlay_Script::PlayerPositions)(
            "tempLevel", &GamePlay_Script::tempLevel);
    }

protected:
    void Start() override;
};

} // namespace game
