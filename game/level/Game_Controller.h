#pragma once
// Turns the gameplay scene, which holds all 30 level set-ups side by side, into the chosen level:
// activates its root and moves the player and the opening camera to its posts. Also the scene's
// directory of the props other behaviours animate (chairs, helicopters).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/StaticFields.h"

namespace game {

class Game_Controller : public engine::Behaviour {
public:
    /// The player rig, moved to the level's post.
    engine::Ref<engine::GameObject> _player;
    /// The camera that shows the level at its opening.
    engine::Ref<engine::GameObject> Started_Camera;
    /// Player post per combined level index (30).
    std::vector<engine::Ref<engine::GameObject>> PlayerPositions;
    /// Opening camera post per combined level index (30).
    std::vector<engine::Ref<engine::GameObject>> Camera_Positions;
    /// Root of each level's set-up per combined level index (30), inactive until chosen.
    std::vector<engine::Ref<engine::GameObject>> all_Levels;
    /// Animated props; entries 0..2 play at every target death.
    std::vector<engine::Ref<engine::GameObject>> Chair;
    /// One helicopter prop per level slot (15), started by the level's scripted opening.
    std::vector<engine::Ref<engine::GameObject>> helycopter;
    /// The combined level index computed at start.
    int tempLevel = 0;

    /// The scene's controller, set at creation.
    static inline engine::Ref<Game_Controller> instance;
    static void Statics(engine::StaticSet<Game_Controller>& s) { s("instance", &instance); }

    static void Fields(engine::FieldSet<Game_Controller>& f) {
        f("_player", &Game_Controller::_player)("Started_Camera", &Game_Controller::Started_Camera)(
            "PlayerPositions", &Game_Controller::PlayerPositions)("Camera_Positions", &Game_Controller::Camera_Positions)(
            "all_Levels", &Game_Controller::all_Levels)("Chair", &Game_Controller::Chair)(
            "helycopter", &Game_Controller::helycopter)("tempLevel", &Game_Controller::tempLevel);
    }

protected:
    void Awake() override;
    void Start() override;
};

/// Copies the world position, then the world rotation, of `post` to `object` (scale untouched).
/// Returns false, doing nothing, when `index` is outside `posts` or a reference is missing.
bool PlaceAtPost(const engine::Ref<engine::GameObject>& object, const std::vector<engine::Ref<engine::GameObject>>& posts,
                 int index);

} // namespace game
