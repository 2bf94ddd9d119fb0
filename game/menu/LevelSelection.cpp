/*
 * Leads from the level choice through environment and gun shop to the start of a mission. Enabling
 * the panel reads the mode and its unlock value from the store, and everything shown follows from
 * these two. SelectLevel puts the slot into GlobalScripts::CurrLevelIndex, Environmen_Sel stores
 * the look, and Start_Game settles the rifle before MainMenuScript loads the scene.
 */
#include "game/menu/LevelSelection.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiSystem.h"
#include "game/menu/Guns_Selection.h"
#include "game/menu/MainMenuScript.h"
#include "game/services/Advertising.h"
#include "game/services/CustomAnalytics.h"
#include "game/services/Services.h"
#include "game/state/GlobalScripts.h"

namespace game {
namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

/// Child 1 of a level button: its lock marker.
engine::GameObject* LockMarker(const engine::Button& button) {
    // A button with fewer than two children has no marker, so callers must expect null.
    const auto& children = button.transform().children();
    return children.size() > 1 ? &children[1]->gameObject() : nullptr;
}

} // namespace

void LevelSelection::Fields(engine::FieldSet<LevelSelection>& f) {
    using L = LevelSelection;
    f("GunSelectionPanel", &L::GunSelectionPanel, engine::FieldFlags::Required)(
        "GunsModels", &L::GunsModels, engine::FieldFlags::Required)(
        "EnvirponmentPanel", &L::EnvirponmentPanel, engine::FieldFlags::Required)("Levels", &L::Levels)(
        "sourceImages", &L::sourceImages)("mode1Images", &L::mode1Images)("mode2Images", &L::mode2Images)(
        "BackMain", &L::BackMain, engine::FieldFlags::Required)("Start_button", &L::Start_button, engine::FieldFlags::Required)(
        "SelectedText", &L::SelectedText);
}

void LevelSelection::Operations(engine::OperationSet<LevelSelection>& o) {
    using L = LevelSelection;
    // The environment argument is declared with the range 0 to 1, the two values that
    // kEnvironmentKey describes.
    o("SelectLevel", &L::SelectLevel, engine::IndexInto(&L::Levels, "Levels"))("Select_Env", &L::Select_Env)(
        "LevelSelected", &L::LevelSelected)("Environmen_Sel", &L::Environmen_Sel, engine::InRange<L>(0, 1))(
        "backtoLevel", &L::backtoLevel)("Backtomain", &L::Backtomain)("Start_Game", &L::Start_Game);
}

void LevelSelection::OnEnable() {
    Advertising::HideIconAdvert();
    SetActive(BackMain, true);
    Refresh();
}

void LevelSelection::OnDisable() {
    // Clears the last choice, so a reopened panel offers no start until a slot is picked.
    SetActive(Start_button, false);
    if (SelectedText) SelectedText->text.clear();
}

void LevelSelection::Refresh() {
    engine::KeyValueStore& store = Services::store();
    // Only the value 1 means mode one; a missing key reads 0 and selects the key and pictures of
    // the second mode.
    const bool modeOne = store.GetInt("Mode", 0) == 1;
    UnlockedLevels = store.GetInt(modeOne ? "Unlocked" : "Unlocked2", 0);
    const auto& pictures = modeOne ? mode1Images : mode2Images;
    // Stops at the shorter of the two lists, so buttons without a picture for this mode keep the
    // one they have. The sprite is set by the texture's name.
    for (std::size_t i = 0; i < sourceImages.size() && i < pictures.size(); ++i)
        if (sourceImages[i] && pictures[i]) sourceImages[i]->sprite = pictures[i]->name;
    // The modes have separate unlock values, so slots left open by the other mode must be closed
    // before the loop below opens this mode's.
    for (const auto& level : Levels)
        if (level) level->interactable = false;
    // An unlock value past the last slot opens every slot and nothing more.
    const int last = std::min(UnlockedLevels, static_cast<int>(Levels.size()) - 1);
    // With an unlock value of 7 and five buttons, `last` is 4 and all five open.
    for (int i = 0; i <= last; ++i) {
        if (!Levels[i]) continue;
        if (engine::GameObject* marker = LockMarker(*Levels[i])) marker->SetActive(false);
        Levels[i]->interactable = true;
    }
    // Keys and pads start on the newest open mission: after a win, the one it opened.
    if (last >= 0 && Levels[last]) engine::UiSystem::Of(world()).Focus(*Levels[last]);
}

void LevelSelection::SelectLevel(int index) {
    // A locked slot is stored as well, but its start button stays hidden. The text counts from 1,
    // so index 2 reads "MISSION 3", while the report below uses the raw index.
    GlobalScripts::CurrLevelIndex = index;
    SetActive(Start_button, UnlockedLevels >= index);
    if (SelectedText) SelectedText->text = "MISSION " + std::to_string(index + 1) + (UnlockedLevels >= index ? "" : " \u00b7 LOCKED");
    MainMenuScript::PlayClickSound();
    CustomAnalytics::logLevelStarted("Select_Level_No", std::to_string(index));
}

void LevelSelection::Select_Env() {
    SetActive(EnvirponmentPanel, false);
    SetActive(GunSelectionPanel, true);
    // The 3D models are a separate object from the shop panel and have to be shown along with it.
    SetActive(GunsModels, true);
    MainMenuScript::PlayClickSound();
}

void LevelSelection::LevelSelected() { Select_Env(); }

void LevelSelection::Environmen_Sel(int Snow) {
    // Stored at the press, not at the start of the level, so the choice holds even if the player
    // goes back.
    Services::store().SetInt(kEnvironmentKey, Snow);
    MainMenuScript::PlayClickSound();
    CustomAnalytics::logLevelStarted("Select", "Environment_Sel");
}

void LevelSelection::backtoLevel() { CustomAnalytics::logLevelStarted("Back", "Environment_Sel"); }

void LevelSelection::Backtomain() { MainMenuScript::PlayClickSound(); }

void LevelSelection::Start_Game() {
    MainMenuScript* menu = MainMenuScript::instance.get();
    // OnOK ignores a second press by itself; returning here also keeps the rifle, the panel and
    // the report untouched.
    if (!menu || menu->isLoading()) return;
    // Must come before the load: `g_no` may still be a locked rifle that was only being looked at,
    // and it is the one taken into the level.
    Guns_Selection::TakeOwnedGun();
    SetActive(GunSelectionPanel, false);
    menu->OnOK();
    CustomAnalytics::logLevelStarted("Play", "Gun_Selection");
}

} // namespace game
