/*
 * Opens hunting slots as far as the stored unlock value allows and hands the start over to the
 * menu. The value is read each time the panel is enabled, and SelectLevel judges against that
 * reading. The choice travels to the level in GlobalScripts::CurrLevelIndex, while MainMenuScript
 * does the loading.
 */
#include "game/menu/HuntingSelection.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/menu/MainMenuScript.h"
#include "game/services/CustomAnalytics.h"
#include "game/services/Services.h"
#include "game/state/GlobalScripts.h"
#include "game/state/HuntingRoad.h"

namespace game {
namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

} // namespace

void HuntingSelection::Fields(engine::FieldSet<HuntingSelection>& f) {
    using H = HuntingSelection;
    f("Levels", &H::Levels)("Start_button", &H::Start_button, engine::FieldFlags::Required)(
        "SelectedText", &H::SelectedText)("MainMenuPanel", &H::MainMenuPanel, engine::FieldFlags::Required);
}

void HuntingSelection::Operations(engine::OperationSet<HuntingSelection>& o) {
    using H = HuntingSelection;
    o("SelectLevel", &H::SelectLevel, engine::IndexInto(&H::Levels, "Levels"))("Start_Hunt", &H::Start_Hunt)(
        "Back", &H::Back);
}

void HuntingSelection::OnEnable() { Refresh(); }

void HuntingSelection::OnDisable() {
    // The panel reopens without a start button or slot name until a slot is chosen again.
    SetActive(Start_button, false);
    if (SelectedText) SelectedText->text.clear();
}

void HuntingSelection::Refresh() {
    unlocked_ = Services::store().GetInt(HuntingRoad::kUnlockKey, 0);
    // Every slot is closed first, because the loop below only opens slots.
    for (const auto& level : Levels)
        if (level) level->interactable = false;
    // An unlock value past the last slot opens every slot and nothing more.
    const int last = std::min(unlocked_, static_cast<int>(Levels.size()) - 1);
    // With an unlock value of 2 and five buttons, slots 0, 1 and 2 open. A missing key reads 0 and
    // opens slot 0. With no buttons `last` is -1 and nothing runs.
    for (int i = 0; i <= last; ++i) {
        if (!Levels[i]) continue;
        const auto& children = Levels[i]->transform().children();
        if (children.size() > 1) children[1]->gameObject().SetActive(false);
        Levels[i]->interactable = true;
    }
}

void HuntingSelection::SelectLevel(int index) {
    // The index is stored for a locked slot too; hiding the start button is what holds the start
    // back.
    GlobalScripts::CurrLevelIndex = index;
    const bool open = unlocked_ >= index;
    SetActive(Start_button, open);
    if (SelectedText) SelectedText->text = "HUNT " + std::to_string(index + 1) + (open ? "" : " \u00b7 LOCKED");
    MainMenuScript::PlayClickSound();
    CustomAnalytics::logLevelStarted("Select_Level_No", HuntingRoad::LevelDetail(index));
}

void HuntingSelection::Start_Hunt() {
    CustomAnalytics::logLevelStarted("Play", "Hunting_Selection");
    // The menu closes the panel and ignores the call while a load is already running.
    if (MainMenuScript* menu = MainMenuScript::instance.get()) menu->LoadHunting();
}

void HuntingSelection::Back() {
    gameObject().SetActive(false);
    SetActive(MainMenuPanel, true);
    MainMenuScript::PlayClickSound();
    CustomAnalytics::logLevelStarted("Back", "Hunting_Selection");
}

} // namespace game
