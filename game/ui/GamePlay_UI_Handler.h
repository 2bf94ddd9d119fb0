#pragma once
// The gameplay scene's screen controller: the objective, pause, success, failure and loading
// panels, the rifle models of the gun chosen in the shop, the hit and score labels, the level's
// scripted opening, and the two ends of a level: completion (which opens the next level slot)
// and failure. The number of targets to kill is the number placed under the chosen level's root
// (the per-slot table's when it places none), plus any created later. A level ends once:
// after the first completion or failure of a scene, later ones do
// nothing. Lives on the object tagged "GameController".

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/core/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/core/StaticFields.h"

namespace game {

class GamePlay_UI_Handler : public engine::Behaviour {
public:
    /// The scene's controller, set at creation.
    static inline engine::Ref<GamePlay_UI_Handler> instance;
    static void Statics(engine::StaticSet<GamePlay_UI_Handler>& s) { s("instance", &instance); }

    engine::Ref<engine::GameObject> successPanel;
    engine::Ref<engine::GameObject> failedPanel;
    engine::Ref<engine::GameObject> pausedPanel;
    /// Shown while a restart loads.
    engine::Ref<engine::GameObject> loadingPanel;
    /// Damage flash image (the player's health shows it).
    engine::Ref<engine::GameObject> BloodImage;
    /// Briefing panel with the OK button; shown at creation.
    engine::Ref<engine::GameObject> ObjectivePanel;
    /// Holder of the icon adverts; optional.
    engine::Ref<engine::GameObject> ad_icons;
    /// First-person rifle model per shop gun (index = gun number).
    std::vector<engine::Ref<engine::GameObject>> GunsModel;
    /// A second model per shop gun; only the chosen one is shown.
    std::vector<engine::Ref<engine::GameObject>> DummyGuns;
    /// Bolt model per shop gun.
    std::vector<engine::Ref<engine::GameObject>> GunsBolt;
    engine::Ref<engine::GameObject> hitText;
    engine::Ref<engine::GameObject> ScoreText;
    /// True while the restart loading bar fills.
    bool loading = false;
    /// The restart loading bar; its fill amount (0..1) grows by 0.25 per game second.
    engine::Ref<engine::Image> loadingimage;
    /// Targets to kill per level slot (15).
    std::vector<int> kills;
    /// Failure reason line on the failed panel.
    engine::Ref<engine::Text> failedText;
    engine::Ref<engine::GameObject> CrossHair_Image;
    /// Hidden when the level's scripted opening starts.
    engine::Ref<engine::GameObject> gameplay;
    /// Zoom read-out (the rifle writes it).
    engine::Ref<engine::Text> ZoomText;
    /// Shown while the briefing is up, hidden when it is dismissed.
    std::vector<engine::Ref<engine::GameObject>> IntialObjects;
    /// Play controls: entry 0 carries a canvas switched on when play starts; 1.. hidden until then.
    std::vector<engine::Ref<engine::GameObject>> controllerObjects;
    /// Optional: the headings of the success and failed panels, and the words this scene puts in
    /// them at creation ("" keeps the panel's own): a hunt ends "HUNT COMPLETE", not "MISSION
    /// COMPLETE".
    engine::Ref<engine::Text> successHeading;
    engine::Ref<engine::Text> failedHeading;
    std::string successWords;
    std::string failedWords;
    /// A camera (inactive) that holds the player's last view behind the success panel once the
    /// player is switched off at the level's end; optional (without it that screen is black).
    engine::Ref<engine::Camera> endView;

    /// Seconds between the objective's dismissal and the level's scripted opening.
    static constexpr float kOpeningDelay = 1.5f;
    /// Seconds (scaled) between the last kill and the success panel.
    static constexpr float kCompletionWait = 3.0f;
    /// Time scales of the level's ends and of the pause.
    static constexpr float kCompletedTimeScale = 0.001f;
    static constexpr float kFailedTimeScale = 0.0001f;
    static constexpr float kPausedTimeScale = 0.001f;

    static void Fields(engine::FieldSet<GamePlay_UI_Handler>& f);

    // Called by other behaviours.
    /// After every target death: acts once no target is left (and no running mission holds the
    /// level's end: see ObjectiveHandler::HoldsLevelEnd).
    void Complete_level();
    /// Time-up, the player's death, a shot civilian, an escaped target.
    void Level_Failed();
    /// Hides the hit and score labels 2.5 s later.
    void hitText_Off();
    /// Targets created after the level started (a mission's copies) must die too: each target
    /// (DamageManager) in `created`, active or not, adds one to the targets left.
    static void CountCreatedTargets(const engine::GameObject& created);
    /// The helicopter (index into Game_Controller's list) a level slot's scripted opening
    /// starts: slot n starts helicopter (n + 12) mod 15.
    static int OpeningHelicopter(int slot);
    /// The targets placed under a level's root: every DamageManager in its tree, active or not (a
    /// target shown later must die too). Civilians and props carry none.
    static int PlacedTargets(const engine::GameObject& levelRoot);
    /// True once this scene's level was completed or failed (the success or failure panel is up).
    bool levelEnded() const { return levelEnded_; }
    /// One of the screen's panels (objective, pause, success, failure, loading) is up.
    bool PanelOpen() const;
    /// The level is in play and no panel is up: look, fire and the mouse capture are live.
    bool InPlay() const;
    /// The pause panel is up (and the level has not ended).
    bool Paused() const;
    /// The level being played is a hunting level (the scene has a LevelsContoller): it opens
    /// the next hunting slot when won and leads back to the hunting level choice.
    static bool HuntingLevel();
    /// Detail of the level's analytics events: the slot's number, or "Hunting_" + it in a
    /// hunting level.
    static std::string LevelDetail();

    // Bound to buttons and animation events in the scene.
    void OnObjectiveOk();
    void OnTapPause();
    void OnTapResume();
    void OnTapNext();
    void OnTapRestart();
    void OnTapRestart_Success();
    void OnTapHome();
    void HeadShotScore();
    void BodyShotScore();
    /// A cash reward: the hit texts show, `cash` is added to the saved cash, and the texts hide
    /// 2.5 s later (hitText_Off).
    void ShotScore(int cash);
    void Lev_Fail_Text();
    void Lev_Fail_Wait();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    /// Going to the background in play opens the pause panel, as the pause button does; coming
    /// back leaves the level paused until the player resumes.
    void OnApplicationPause(bool paused) override;

private:
    /// Puts endView where the player's own camera looks and shows it.
    void HoldLastView(const engine::GameObject& player);
    void Lev_Com_Wait();
    void Level_Completed();
    void delay();
    void text_off();
    engine::Sequence Loading_off();
    void Report(const char* event);
    void SetAudioPaused(bool paused);

    bool levelEnded_ = false;
    double loadingClock_ = 0;  // real time the restart bar was last filled up to
};

} // namespace game
