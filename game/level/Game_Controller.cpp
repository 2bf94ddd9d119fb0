#include "game/level/Game_Controller.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/Services.h"
#include "game/state/GlobalScripts.h"

namespace game {

bool PlaceAtPost(const engine::Ref<engine::GameObject>& object, const std::vector<engine::Ref<engine::GameObject>>& posts,
                 int index) {
    if (index < 0 || index >= static_cast<int>(posts.size()) || !object || !posts[index]) return false;
    engine::Transform& post = posts[index]->transform();
    object->transform().SetPosition(post.position());
    object->transform().SetRotation(post.rotation());
    return true;
}

void Game_Controller::Awake() {
    instance = this;
    // A previous scene may have left every sound paused (pause, completion, failure).
    engine::AudioSystem::Of(world()).SetPaused(false);
}

void Game_Controller::Start() {
    tempLevel = GlobalScripts::CombinedLevelIndex(Services::store().GetInt("Mode", 0), GlobalScripts::CurrLevelIndex);
    // A missing entry is an authoring fault: the set-up stops where it is.
    if (tempLevel < 0 || tempLevel >= static_cast<int>(all_Levels.size()) || !all_Levels[tempLevel]) return;
    all_Levels[tempLevel]->SetActive(true);
    if (!PlaceAtPost(Started_Camera, Camera_Positions, tempLevel)) return;
    PlaceAtPost(_player, PlayerPositions, tempLevel);
}

} // namespace game
