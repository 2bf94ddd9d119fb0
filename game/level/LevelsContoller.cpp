/*
 * Prepares the chosen hunting level and runs the timed infrared view. Awake turns on the slot's
 * ground and copies the infrared duration; Start then sets the time limit, collects spawn points
 * and posts, and fills GlobalScripts::totalEnemy, either by counting the ground's DamageManagers
 * or by scattering animals one by one. A button press enters through Infra_Active, Update counts
 * the view down, and CoolDown gives the button back. isInfrared and levelFog_ tie these steps
 * together: the fog must be saved before ApplyInfraredView writes to it.
 */
#include "game/level/LevelsContoller.h"

#include <fmt/format.h>

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorFilter.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/damage/DamageManager.h"
#include "game/level/FreePointDraw.h"
#include "game/level/Timer.h"
#include "game/services/Services.h"
#include "game/state/GlobalScripts.h"

namespace game {
namespace {

std::vector<engine::Ref<engine::GameObject>> ChildrenOf(const engine::Ref<engine::GameObject>& parent) {
    std::vector<engine::Ref<engine::GameObject>> children;
    if (!parent) return children;
    for (engine::Transform* child : parent->transform().children()) children.emplace_back(&child->gameObject());
    return children;
}

template <class T>
const T* SlotEntry(const std::vector<T>& table, int slot) {
    return slot >= 0 && slot < static_cast<int>(table.size()) ? &table[static_cast<std::size_t>(slot)] : nullptr;
}

} // namespace

// Slots 0 and 3 share entry 0, slots 1 and 4 share entry 1, and slots 6 and 7 trade entries, so
// entries 3 and 4 are never picked.
int LevelsContoller::TemplateIndex(int slot) {
    switch (slot) {
        case 3: return 0;
        case 4: return 1;
        case 6: return 7;
        case 7: return 6;
        default: return slot;
    }
}

engine::GameObject* LevelsContoller::ChosenGround() const {
    const int slot = GlobalScripts::CurrLevelIndex;
    if (slot >= kFirstScatteredSlot) return OpenGround.get();
    if (slot < 0 || !AllLevels) return nullptr;
    // Child order decides: slot 4 takes the fifth child of AllLevels. With fewer children than
    // that the result is null and no ground is switched on.
    const auto& grounds = AllLevels->transform().children();
    return slot < static_cast<int>(grounds.size()) ? &grounds[static_cast<std::size_t>(slot)]->gameObject() : nullptr;
}

void LevelsContoller::Awake() {
    instance = this;
    // A view left on by the last scene does not carry into this one.
    isInfrared = false;
    // Kept because Update counts infraTime itself down; the copy refills it and scales the bar.
    TempinfraTime = infraTime;
    const int slot = GlobalScripts::CurrLevelIndex;
    if (const int* count = SlotEntry(TargetCount, slot)) Total_TargetCount = *count;
    if (engine::GameObject* ground = ChosenGround()) ground->SetActive(true);
}

void LevelsContoller::Start() {
    const int slot = GlobalScripts::CurrLevelIndex;
    // The hunting slot's own limit, not the timer's table: it stands whichever starts first.
    if (const float* limit = SlotEntry(TimeCount, slot))
        if (Timer* timer = Timer::timemanager.get()) timer->SetLevelTime(*limit);

    // Until the player has used it once, the infrared button asks for attention.
    if (Services::store().GetInt("Pressed", 0) == 0 && infraimg)
        for (engine::Transform* t = &infraimg->transform(); t; t = t->parent())
            if (auto* attention = t->gameObject().GetComponent<engine::Animation>()) {
                attention->SetEnabled(true);
                break;
            }
    // Read before ApplyInfraredView, which writes levelFog_ back into the settings while the view
    // is off; the other order would replace the level's fog with false.
    levelFog_ = engine::RenderSettings::Of(world()).fog;
    ApplyInfraredView();

    // EnemyGenerator draws from isallocated and RandomPostions, so both have to be filled before
    // Target_Instantiater runs below.
    AssignedTarget_RandomPostion(0);
    AssignedPlayer_RandomPostion(0);

    // The level's targets are the animals it has: the hand-built ground's, then each one placed.
    int animals = 0;
    if (slot < kFirstScatteredSlot)
        if (engine::GameObject* ground = ChosenGround())
            animals = static_cast<int>(ground->GetComponentsInChildren<DamageManager>(true).size());
    // Assigned before the scattering, since EnemyGenerator adds to it. On slots 10 and up animals
    // is still 0 here, so the total grows by one with each counted copy.
    GlobalScripts::totalEnemy = animals;
    if (slot >= kFirstScatteredSlot) Target_Instantiater();
}

void LevelsContoller::AssignedTarget_RandomPostion(int /*TempIndex*/) {
    RandomPostions = ChildrenOf(Targets_Root);
    isallocated.assign(RandomPostions.size(), 0);
}

void LevelsContoller::AssignedPlayer_RandomPostion(int /*TempIndex*/) { PlayerPostions = ChildrenOf(Player_Root); }

void LevelsContoller::Target_Instantiater() {
    int placed = 0;
    // Once one finds no free point (or no template) none of the rest can be placed either.
    for (int k = 0; k < Total_TargetCount && EnemyGenerator(k); ++k) ++placed;
    if (placed < Total_TargetCount)
        world().log().Write(fmt::format("Hunting slot {}: {} of {} animals placed, no free spawn point for the rest",
                                        GlobalScripts::CurrLevelIndex, placed, Total_TargetCount));
}

bool LevelsContoller::EnemyGenerator(int animalCount) {
    const auto* recipe = SlotEntry(TargetsObject, TemplateIndex(GlobalScripts::CurrLevelIndex));
    if (!recipe || !*recipe) return false;
    // The flags and RandomPostions have the same length, so the drawn index fits both. The
    // template is checked first, so a missing one uses up no point.
    const std::optional<std::size_t> point = FreePointDraw::Take(isallocated, world().random());
    if (!point || !RandomPostions[*point]) return false;
    const engine::Transform& at = RandomPostions[*point]->transform();
    engine::GameObject& animal = world().Instantiate(**recipe, at.position(), at.rotation());
    animal.SetName(animal.name() + "_" + std::to_string(animalCount));  // "Deer_0", "Deer_1": each can be named
    // An animal without a DamageManager is placed but not counted as a target, so the total can be
    // lower than the number placed.
    if (animal.GetComponent<DamageManager>()) ++GlobalScripts::totalEnemy;
    return true;
}

void LevelsContoller::ActiveMainPlayer(engine::GameObject* player) {
    MainPlayer = player;
    if (!player || PlayerPosNo < 0 || PlayerPosNo >= static_cast<int>(PlayerPostions.size()) ||
        !PlayerPostions[static_cast<std::size_t>(PlayerPosNo)])
        return;
    const engine::Transform& post = PlayerPostions[static_cast<std::size_t>(PlayerPosNo)]->transform();
    player->transform().SetPosition(post.position());
    player->transform().SetRotation(post.rotation());
    player->SetActive(true);
}

// ---- Infrared ---------------------------------------------------------------------------------

void LevelsContoller::Infra_Active(engine::Button* btn) {
    infra_btn = btn;
    if (btn) {
        // isInfrared still holds the state before this press: false on a normal press, which
        // disables the button, and true when the view is already running.
        btn->interactable = isInfrared;
        if (auto* attention = btn->gameObject().GetComponent<engine::Animation>(); attention && attention->enabled()) {
            attention->SetEnabled(false);
            // The wiggle stops where it was: the button stands straight again.
            btn->transform().SetLocalRotation(engine::Quat{1, 0, 0, 0});
        }
    }
    Services::store().SetInt("Pressed", 1);
    // While the view is on the fog setting is the view's own false, so saving it again would lose
    // the level's fog.
    if (!isInfrared) levelFog_ = engine::RenderSettings::Of(world()).fog;
    isInfrared = true;
    ApplyInfraredView();
    if (infraimg) infraimg->SetFillAmount(1);
}

void LevelsContoller::ApplyInfraredView() {
    if (thermalFilter) thermalFilter->SetEnabled(isInfrared);
    if (animalCamera) animalCamera->SetEnabled(isInfrared);
    engine::RenderSettings::Of(world()).fog = isInfrared ? false : levelFog_;
}

void LevelsContoller::Update() {
    if (!isInfrared) return;
    const float dt = world().time().deltaTime();
    infraTime -= dt;
    // With a duration of 5 s and a frame of 0.02 s the bar loses 0.004 per frame, so it empties in
    // step with infraTime.
    if (infraimg) infraimg->SetFillAmount(infraimg->fillAmount() - dt / TempinfraTime);
    if (infraTime < 0) {
        infraTime = TempinfraTime;
        isInfrared = false;
        ApplyInfraredView();
        StartSequence(CoolDown());
        // Leaving here keeps the camera check below from switching the thermal camera on again
        // after the view has ended.
        return;
    }
    // A bullet-camera shot switches the player's cameras, and the thermal one with them, off;
    // the thermal view comes back with the player's view while the infrared lasts.
    if (animalCamera && thermalFilter)
        if (const auto* view = thermalFilter->gameObject().GetComponent<engine::Camera>())
            animalCamera->SetEnabled(view->enabled());
}

engine::Sequence LevelsContoller::CoolDown() {
    co_await engine::WaitSeconds(TempinfraTime);
    // Only a button this scene remembered comes back.
    if (engine::Button* button = infra_btn.get()) button->interactable = true;
}

} // namespace game
