#pragma once
// The main-menu scene's panels: the main panel and its buttons (play, rate, more games,
// privacy, exit, settings, hunting), the exit confirmation, the privacy text, the mode and level
// panels, and the loading screen in front of the gameplay scene. Restores the level slot from
// saved progress when the menu is created, switches panels in answer to buttons, and loads the
// gameplay scene behind a loading bar that fills over real time.
//
// Every click handler plays the scene's click sound (PlayClickSound, also used by the level
// panel and the shop).

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Operations.h"
#include "engine/core/StaticFields.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class MainMenuScript : public engine::Behaviour {
public:
    /// The menu of the current main-menu scene; set at creation.
    static inline engine::Ref<MainMenuScript> instance;
    /// Player character choice stored under "Selection"; nothing changes it.
    static inline int index = 0;
    /// Set by the gameplay screen's "next" action just before it loads "MainMenu": the menu then
    /// opens at the mode selection, and clears it.
    static inline bool NextLevel = false;
    static void Statics(engine::StaticSet<MainMenuScript>& s) { s("instance", &instance)("index", &index)("NextLevel", &NextLevel); }

    /// The gameplay scene the level road loads.
    static constexpr const char* kGameScene = "Game_Play";
    /// Build index of the scene New Game and Continue load.
    static constexpr int kGameSceneIndex = 5;
    /// The hunting scene; its button shows only while the content has it.
    static constexpr const char* kHuntingScene = "Hunting";
    /// Fill of the loading bar per real second: full in about 8.3 s.
    static constexpr float kFillPerSecond = 0.12f;
    /// Real seconds a full bar waits for the load before the error panel shows.
    static constexpr float kLoadTimeout = 30;
    /// Delays before New Game and Continue load (game seconds).
    static constexpr float kNewGameDelay = 15;
    static constexpr float kContinueDelay = 10;

    /// Percentage on the loading screen.
    engine::Ref<engine::Text> loadingText;
    /// The loading screen's bar; its fill amount is the progress.
    engine::Ref<engine::Image> loadingBar;
    /// Loading screen; optional.
    engine::Ref<engine::GameObject> loading;
    /// The loading screen's heading, which says what is loading; optional.
    engine::Ref<engine::Text> loadingHeading;
    std::string missionLoadingWords = "LOADING MISSION";
    std::string huntLoadingWords = "LOADING HUNT";
    engine::Ref<engine::GameObject> ExitPanel;
    /// The exit panel's "stay" answer, which keys and pads start on (Enter must not quit); optional.
    engine::Ref<engine::Button> ExitNoButton;
    engine::Ref<engine::GameObject> MainMenuPanel;
    /// Level panel (carries LevelSelection).
    engine::Ref<engine::GameObject> LevelSelection;
    /// Mode panel (carries ModeSelection).
    engine::Ref<engine::GameObject> MODE_SELECTION;
    engine::Ref<engine::GameObject> PrivacySubPanel;
    engine::Ref<engine::GameObject> Playbtn;
    engine::Ref<engine::GameObject> RateBtn;
    engine::Ref<engine::GameObject> Morebtn;
    engine::Ref<engine::GameObject> ExitBtn;
    engine::Ref<engine::GameObject> PrivacyBtn;
    /// The click every button makes.
    engine::Ref<engine::AudioSource> ButtonClickSound;
    /// Settings panel (carries SettingPanel); optional.
    engine::Ref<engine::GameObject> SettingsPanel;
    /// Button of the hunting road; shown only while the content has the hunting scene. Optional.
    engine::Ref<engine::GameObject> HuntingBtn;
    /// The hunting level choice (carries HuntingSelection), opened by the hunting button and
    /// opened at once when a won hunting level led back here. Optional: without it the button
    /// loads the hunting scene straight away.
    engine::Ref<engine::GameObject> HuntingPanel;
    /// Shown when a full bar has waited kLoadTimeout for the load; its button goes back. Optional.
    engine::Ref<engine::GameObject> LoadErrorPanel;
    /// The balance, "$ " + "Coins", on every panel; optional.
    engine::Ref<engine::Text> CashText;

    static void Fields(engine::FieldSet<MainMenuScript>& f);
    static void Operations(engine::OperationSet<MainMenuScript>& o);

    /// Plays the click sound of the current menu (nothing outside a menu).
    static void PlayClickSound();
    /// "$ " followed by the balance.
    static std::string CashLabel(int coins);

    // Bound to buttons.
    void OnPlayButtonClicked();
    void OnBackToMain();
    void OnBackToMODE();
    void Backtolevels();
    void OnOkay();
    void ChangePlayer();
    void SelectBtton();
    void Back();
    void OnExit();
    void OnClickYes();
    void OnClickNo();
    void OnClickPrivacy();
    void OnClickCross();
    void OnRateButtonClicked();
    void OnMoreButtonClicked();
    void OnReset();
    void OnClickNewGame();
    void OnClickContinue();
    void startScene();
    void OnClickSettings();
    void OnCloseSettings();
    /// The hunting button: opens the hunting level choice (or, without one, loads the hunting
    /// scene).
    void OnHuntingButtonClicked();
    /// Shows the loading screen and loads the hunting scene (the hunting choice's start).
    void LoadHunting();
    /// The error panel's way back: the main panel, sound on, ready to start again.
    void OnLoadErrorBack();
    /// Called by the level panel's start: shows the loading screen and loads "Game_Play".
    void OnOK();

    /// A load started by OnOK or the hunting button is running (later taps start nothing).
    bool isLoading() const { return loadRunning_; }

protected:
    void Awake() override;
    void Start() override;

private:
    void LoadTheScene();
    void BeginLoad(std::string scene);
    engine::Sequence LoadingSequence(std::string scene);
    void ShowMainButtons(bool shown);
    void SetAudioPaused(bool paused);

    bool loadRunning_ = false;
    std::uint64_t loadSequence_ = 0;
};

} // namespace game
