/*
 * Drives the main menu: switches its panels, restores the state a level left behind, and loads the
 * game or hunting scene behind a progress bar. Awake publishes the static `instance`, through
 * which the other panels reach the click sound, the balance text and the loading calls. OnOK and
 * LoadHunting both go through BeginLoad, which starts LoadingSequence. The flag `loadRunning_`
 * keeps a second load from starting, and OnLoadErrorBack clears it after a failed one. New game,
 * continue and startScene load by scene index instead, without the bar.
 */
#include "game/menu/MainMenuScript.h"

#include <fmt/format.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Sequence.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiSystem.h"
#include "game/services/Advertising.h"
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

void MainMenuScript::Fields(engine::FieldSet<MainMenuScript>& f) {
    using M = MainMenuScript;
    f("loadingText", &M::loadingText, engine::FieldFlags::Required)(
        "loadingBar", &M::loadingBar, engine::FieldFlags::Required)("loading", &M::loading)(
        "loadingHeading", &M::loadingHeading)("missionLoadingWords", &M::missionLoadingWords)(
        "huntLoadingWords", &M::huntLoadingWords)("ExitPanel", &M::ExitPanel, engine::FieldFlags::Required)(
        "ExitNoButton", &M::ExitNoButton)(
        "MainMenuPanel", &M::MainMenuPanel, engine::FieldFlags::Required)(
        "LevelSelection", &M::LevelSelection, engine::FieldFlags::Required)(
        "MODE_SELECTION", &M::MODE_SELECTION, engine::FieldFlags::Required)(
        "PrivacySubPanel", &M::PrivacySubPanel, engine::FieldFlags::Required)(
        "Playbtn", &M::Playbtn, engine::FieldFlags::Required)("RateBtn", &M::RateBtn, engine::FieldFlags::Required)(
        "Morebtn", &M::Morebtn, engine::FieldFlags::Required)("ExitBtn", &M::ExitBtn, engine::FieldFlags::Required)(
        "PrivacyBtn", &M::PrivacyBtn, engine::FieldFlags::Required)(
        "ButtonClickSound", &M::ButtonClickSound, engine::FieldFlags::Required)("SettingsPanel", &M::SettingsPanel)(
        "HuntingBtn", &M::HuntingBtn)("HuntingPanel", &M::HuntingPanel)("LoadErrorPanel", &M::LoadErrorPanel)("CashText", &M::CashText);
}

void MainMenuScript::Operations(engine::OperationSet<MainMenuScript>& o) {
    using M = MainMenuScript;
    o("OnPlayButtonClicked", &M::OnPlayButtonClicked)("OnBackToMain", &M::OnBackToMain)("OnBackToMODE", &M::OnBackToMODE)(
        "Backtolevels", &M::Backtolevels)("OnOkay", &M::OnOkay)("ChangePlayer", &M::ChangePlayer)(
        "SelectBtton", &M::SelectBtton)("Back", &M::Back)("OnExit", &M::OnExit)("OnClickYes", &M::OnClickYes)(
        "OnClickNo", &M::OnClickNo)("OnClickPrivacy", &M::OnClickPrivacy)("OnClickCross", &M::OnClickCross)(
        "OnRateButtonClicked", &M::OnRateButtonClicked)("OnMoreButtonClicked", &M::OnMoreButtonClicked)(
        "OnReset", &M::OnReset)("OnClickNewGame", &M::OnClickNewGame)("OnClickContinue", &M::OnClickContinue)(
        "startScene", &M::startScene)("OnClickSettings", &M::OnClickSettings)("OnCloseSettings", &M::OnCloseSettings)(
        "OnHuntingButtonClicked", &M::OnHuntingButtonClicked)("LoadHunting", &M::LoadHunting)("OnLoadErrorBack", &M::OnLoadErrorBack)("OnOK", &M::OnOK);
}

void MainMenuScript::PlayClickSound() {
    // Without a menu or a sound the call does nothing, so other panels can call it with no check
    // of their own.
    if (MainMenuScript* menu = instance.get())
        if (engine::AudioSource* click = menu->ButtonClickSound.get()) click->Play();
}

// No thousands separators here: 12000 gives "$ 12000", while Guns_Selection::PriceLabel gives
// "$12,000".
std::string MainMenuScript::CashLabel(int coins) { return "$ " + std::to_string(coins); }

// ---- Creation ---------------------------------------------------------------------------------

void MainMenuScript::Awake() {
    // A level left paused (Home from the pause panel) or completed left every sound held.
    SetAudioPaused(false);
    // The time scale outlives a level as well, and waits counted in scaled seconds, such as the
    // shop's, depend on it.
    world().time().SetTimeScale(1);
    instance = this;
    // The stored mission replaces whatever slot an earlier level left in the static index.
    GlobalScripts::CurrLevelIndex = Services::store().GetInt("CurrentMission", 0);
}

void MainMenuScript::Start() {
    if (HuntingRoad::ReturnToChoice && HuntingPanel) {
        // A won hunting level's Next: back to the hunting level choice.
        SetActive(MainMenuPanel, false);
        SetActive(LevelSelection, false);
        SetActive(HuntingPanel, true);
        // The flag is static and survives the scene change. Left set, it would bring every later
        // menu start back to the hunting choice. `NextLevel` below is cleared for the same reason.
        HuntingRoad::ReturnToChoice = false;
    } else if (NextLevel) {
        SetActive(MainMenuPanel, false);
        SetActive(MODE_SELECTION, true);
        Advertising::HideIconAdvert();
        NextLevel = false;
    } else {
        // The ordinary start. Each branch sets the panels it depends on, instead of relying on how
        // the scene was saved.
        SetActive(MainMenuPanel, true);
        SetActive(LevelSelection, false);
    }
    // The button appears only when the world has the hunting scene, the same test that the two
    // hunting calls make before they act.
    SetActive(HuntingBtn, world().HasScene(kHuntingScene));
    SetActive(LoadErrorPanel, false);
    if (CashText) CashText->text = CashLabel(Services::store().GetInt("Coins", 0));
}

// ---- Panels -----------------------------------------------------------------------------------

void MainMenuScript::OnPlayButtonClicked() {
    Services::store().SetInt("Selection", index);
    SetActive(MainMenuPanel, false);
    SetActive(MODE_SELECTION, true);
    Advertising::HideIconAdvert();
    PlayClickSound();
    CustomAnalytics::logLevelStarted("Play ", "");
}

void MainMenuScript::OnBackToMain() {
    // Serves the back buttons of more than one panel, so it closes both the level and the mode
    // panel, whichever was open.
    SetActive(MainMenuPanel, true);
    SetActive(LevelSelection, false);
    SetActive(MODE_SELECTION, false);
    PlayClickSound();
    CustomAnalytics::logLevelStarted("Back", "Main_Menu");
}

void MainMenuScript::OnBackToMODE() {
    SetActive(MODE_SELECTION, true);
    SetActive(LevelSelection, false);
    PlayClickSound();
    CustomAnalytics::logLevelStarted("Back", "Mode_Selection");
}

// Only reports the press; no panel is switched here.
void MainMenuScript::Backtolevels() { CustomAnalytics::logLevelStarted("Back", "Gun_Selection"); }

void MainMenuScript::OnOkay() {
    SetActive(MainMenuPanel, true);
    PlayClickSound();
}

void MainMenuScript::ChangePlayer() {
    SetActive(MainMenuPanel, false);
    PlayClickSound();
}

void MainMenuScript::SelectBtton() {
    Services::store().SetInt("Selection", index);
    // Goes through `instance`, so the panels of the current menu are the ones switched; without
    // one, only the store is written.
    if (MainMenuScript* menu = instance.get()) {
        SetActive(menu->MainMenuPanel, false);
        SetActive(menu->LevelSelection, true);
    }
}

void MainMenuScript::Back() {
    if (MainMenuScript* menu = instance.get()) {
        SetActive(menu->MainMenuPanel, true);
        SetActive(menu->LevelSelection, false);
    }
}

void MainMenuScript::OnExit() {
    SetActive(ExitPanel, true);
    PlayClickSound();
    SetActive(MainMenuPanel, false);
    // Keys and pads start on "no": a player who pressed Exit by mistake and then Enter stays.
    if (ExitNoButton) engine::UiSystem::Of(world()).Focus(*ExitNoButton);
    CustomAnalytics::logLevelStarted("Exit ", "");
}

void MainMenuScript::OnClickYes() {
    // Played before the request to quit.
    PlayClickSound();
    world().Quit();
    CustomAnalytics::logLevelStarted("Exit_Yes", "");
}

void MainMenuScript::OnClickNo() {
    PlayClickSound();
    SetActive(ExitPanel, false);
    SetActive(MainMenuPanel, true);
    CustomAnalytics::logLevelStarted("Exit_No", "");
}

void MainMenuScript::ShowMainButtons(bool shown) {
    // The list holds pointers to the members, so the references are not copied.
    for (const auto* button : {&RateBtn, &Morebtn, &PrivacyBtn, &ExitBtn, &Playbtn}) SetActive(*button, shown);
}

void MainMenuScript::OnClickPrivacy() {
    PlayClickSound();
    SetActive(PrivacySubPanel, true);
    // The main panel stays open under the privacy panel, so its buttons are hidden one by one.
    // OnClickCross must bring back the same set, which is why both use ShowMainButtons.
    ShowMainButtons(false);
}

void MainMenuScript::OnClickCross() {
    PlayClickSound();
    SetActive(PrivacySubPanel, false);
    ShowMainButtons(true);
}

void MainMenuScript::OnRateButtonClicked() {
    Advertising::OpenRatePage();
    PlayClickSound();
    CustomAnalytics::logLevelStarted("Rate ", "");
}

void MainMenuScript::OnMoreButtonClicked() {
    Advertising::OpenMoreGamesPage();
    PlayClickSound();
    CustomAnalytics::logLevelStarted("More ", "");
}

void MainMenuScript::OnClickSettings() {
    PlayClickSound();
    SetActive(SettingsPanel, true);
    SetActive(MainMenuPanel, false);
}

void MainMenuScript::OnCloseSettings() {
    PlayClickSound();
    SetActive(SettingsPanel, false);
    SetActive(MainMenuPanel, true);
}

// ---- New game, continue -----------------------------------------------------------------------

void MainMenuScript::OnReset() {
    Services::store().SetInt("CurrentMission", 0);
    // Awake copies the stored mission into the index only once, so resetting the store alone would
    // leave the old slot in use until the menu is created again.
    GlobalScripts::CurrLevelIndex = 0;
    PlayClickSound();
}

void MainMenuScript::OnClickNewGame() {
    // The loading screen goes up at once and covers the delay before LoadTheScene runs.
    SetActive(loading, true);
    Services::store().SetInt("CurrentMission", 0);
    GlobalScripts::CurrLevelIndex = 0;
    PlayClickSound();
    Invoke("LoadTheScene", kNewGameDelay, [this] { LoadTheScene(); });
}

void MainMenuScript::OnClickContinue() {
    SetActive(loading, true);
    // Unlike a new game, the mission and the slot index stay as they are, so the level starts from
    // the current choice.
    Invoke("LoadTheScene", kContinueDelay, [this] { LoadTheScene(); });
    PlayClickSound();
}

// Loads in one step by index, without the bar, the timeout or the error panel of LoadingSequence.
void MainMenuScript::LoadTheScene() { world().LoadScene(kGameSceneIndex); }

void MainMenuScript::startScene() { world().LoadScene(kGameSceneIndex); }

// ---- Loading the level ------------------------------------------------------------------------

void MainMenuScript::OnOK() {
    // Set by BeginLoad and cleared by OnLoadErrorBack. A second press in between would start
    // another sequence on the same bar.
    if (loadRunning_) return;
    // Sound is held for the length of the load. After a failure OnLoadErrorBack releases it, and
    // Awake does so when the menu is next created.
    SetAudioPaused(true);
    SetActive(loading, true);
    SetActive(MainMenuPanel, false);
    SetActive(LevelSelection, false);
    PlayClickSound();
    BeginLoad(kGameScene);
}

void MainMenuScript::OnHuntingButtonClicked() {
    if (loadRunning_ || !world().HasScene(kHuntingScene)) return;
    // A scene without the hunting panel offers no choice, so the hunt starts at once with the slot
    // already in CurrLevelIndex.
    if (!HuntingPanel) {
        LoadHunting();
        return;
    }
    SetActive(MainMenuPanel, false);
    SetActive(HuntingPanel, true);
    Advertising::HideIconAdvert();
    PlayClickSound();
}

void MainMenuScript::LoadHunting() {
    // Checked again because this call does not come only from OnHuntingButtonClicked: the hunting
    // panel and a bound button reach it directly.
    if (loadRunning_ || !world().HasScene(kHuntingScene)) return;
    SetAudioPaused(true);
    SetActive(loading, true);
    SetActive(MainMenuPanel, false);
    SetActive(HuntingPanel, false);
    PlayClickSound();
    BeginLoad(kHuntingScene);
}

void MainMenuScript::BeginLoad(std::string scene) {
    // Set before the sequence starts, so no press can slip in while it waits for its first frame.
    loadRunning_ = true;
    if (loadingHeading) loadingHeading->text = scene == kHuntingScene ? huntLoadingWords : missionLoadingWords;
    // LoadingSequence adds to the fill it finds, so a bar left full by an earlier try would count
    // as finished at once.
    if (loadingBar) loadingBar->SetFillAmount(0);
    // The handle is kept so that OnLoadErrorBack can stop the sequence.
    loadSequence_ = StartSequence(LoadingSequence(std::move(scene)));
}

// Fills the bar at a steady pace by time, not by load progress, and lets the scene take over once
// the bar is full and the load is ready. `scene` is taken by value because the sequence goes on
// after BeginLoad has returned, when a reference to its argument would dangle.
engine::Sequence MainMenuScript::LoadingSequence(std::string scene) {
    // Gives the loading screen one frame before the load begins.
    co_await engine::NextFrame();
    std::shared_ptr<engine::AsyncSceneLoad> load = world().LoadSceneAsync(scene);
    // Holds the loaded scene back, so a quick load does not cut the bar short.
    load->allowSceneActivation = false;
    float waitedFull = 0;  // real seconds the full bar has waited for the load
    while (!load->isDone) {
        // Real time keeps the bar and the timeout independent of the time scale.
        const float realSeconds = world().time().realDeltaTime();
        float fill = 0;
        if (loadingBar) {
            loadingBar->SetFillAmount(loadingBar->fillAmount() + kFillPerSecond * realSeconds);
            // Read back from the bar, so the text and the test for a full bar use the value the
            // bar really holds.
            fill = loadingBar->fillAmount();
        }
        // Rounded to whole percent: a fill of 0.427 reads "43%".
        if (loadingText) loadingText->text = fmt::format("<size=35>{:.0f}%</size>", fill * 100);
        if (fill >= 1) {
            // A progress of 0.9 is taken as ready. The loop still runs on until `isDone` ends it.
            if (load->progress >= 0.9f) load->allowSceneActivation = true;
            // Counts only while the bar is full, so the time spent filling it is not charged
            // against kLoadTimeout.
            waitedFull += realSeconds;
            if (waitedFull >= kLoadTimeout) {
                world().log().Write("The scene \"" + scene + "\" did not load");
                // `loadRunning_` stays true here, so further load presses are ignored until the
                // player leaves the error panel through OnLoadErrorBack.
                SetActive(LoadErrorPanel, true);
                co_return;
            }
        }
        co_await engine::NextFrame();
    }
}

void MainMenuScript::OnLoadErrorBack() {
    PlayClickSound();
    // Stopped before the flag is cleared, so no older loop goes on moving the bar when the next
    // load starts.
    StopSequence(loadSequence_);
    loadRunning_ = false;
    SetActive(LoadErrorPanel, false);
    SetActive(loading, false);
    if (loadingBar) loadingBar->SetFillAmount(0);
    // Whether a mission or a hunt failed, the player lands on the main panel, since both load
    // paths hid it.
    SetActive(MainMenuPanel, true);
    SetAudioPaused(false);
}

// Acts on the audio system of the whole world, not on this menu's own source.
void MainMenuScript::SetAudioPaused(bool paused) { engine::AudioSystem::Of(world()).SetPaused(paused); }

} // namespace game
