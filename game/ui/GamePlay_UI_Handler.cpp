/*
 * Runs one level's screen from briefing to exit: panels, time scale, audio pause, unlocks, cash
 * and reports. Awake sets up the rifle models and the target count, OnObjectiveOk puts the level
 * in play, and Complete_level or Level_Failed leads to its end. levelEnded_ lets only the first
 * ending through. OnTapRestart starts a loading bar that Update fills, after which Loading_off
 * reloads the scene. The target count and play flags are static in GlobalScripts, so they outlive
 * this object.
 */
#include "game/ui/GamePlay_UI_Handler.h"

#include <string>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/damage/DamageManager.h"
#include "game/level/Game_Controller.h"
#include "game/level/ObjectiveHandler.h"
#include "game/level/LevelsContoller.h"
#include "game/menu/Guns_Selection.h"
#include "game/menu/MainMenuScript.h"
#include "game/services/CustomAnalytics.h"
#include "game/services/Services.h"
#include "game/state/GlobalScripts.h"
#include "game/state/HuntingRoad.h"
#include "game/state/SavedProgress.h"

namespace game {
namespace {
using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

// An unset reference is skipped, so callers can pass optional objects without checking them.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Begins at `from`, which lets controllerObjects be switched from index 1 while entry 0 is handled
// apart. A list shorter than that is left alone.
void SetActive(const ObjectList& objects, std::size_t from, bool active) {
    for (std::size_t i = from; i < objects.size(); ++i) SetActive(objects[i], active);
}

/// Hides every entry, then shows entry `shown` (if the list has it).
void ShowOnly(const ObjectList& objects, int shown) {
    SetActive(objects, 0, false);
    if (shown >= 0 && shown < static_cast<int>(objects.size())) SetActive(objects[shown], true);
}

bool ActiveInScene(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }

} // namespace

// Shifts the slot by 12 and wraps at 15: slot 2 gives 14 and slot 3 gives 0.
int GamePlay_UI_Handler::OpeningHelicopter(int slot) { return (slot + 12) % GlobalScripts::kSlotsPerMode; }

void GamePlay_UI_Handler::Fields(engine::FieldSet<GamePlay_UI_Handler>& f) {
    using H = GamePlay_UI_Handler;
    // The quoted names are the keys of the scene data, odd spellings such as IntialObjects
    // included, so they have to stay in step with the scenes.
    f("successPanel", &H::successPanel)("failedPanel", &H::failedPanel)("pausedPanel", &H::pausedPanel)(
        "loadingPanel", &H::loadingPanel)("BloodImage", &H::BloodImage)("ObjectivePanel", &H::ObjectivePanel)(
        "ad_icons", &H::ad_icons)("GunsModel", &H::GunsModel)("DummyGuns", &H::DummyGuns)("GunsBolt", &H::GunsBolt)(
        "hitText", &H::hitText)("ScoreText", &H::ScoreText)("loading", &H::loading)("loadingimage", &H::loadingimage)(
        "kills", &H::kills, engine::FieldRange::AtLeast(0))("failedText", &H::failedText)(
        "CrossHair_Image", &H::CrossHair_Image)("gameplay", &H::gameplay)("ZoomText", &H::ZoomText)(
        "IntialObjects", &H::IntialObjects)("controllerObjects", &H::controllerObjects)(
        "successHeading", &H::successHeading)("failedHeading", &H::failedHeading)("successWords", &H::successWords)(
        "failedWords", &H::failedWords)("endView", &H::endView);
}

bool GamePlay_UI_Handler::PanelOpen() const {
    // `loading` is tested as well because OnTapRestart shows loadingPanel only if a result or
    // pause panel was up.
    return ActiveInScene(ObjectivePanel) || ActiveInScene(pausedPanel) || ActiveInScene(successPanel) ||
           ActiveInScene(failedPanel) || ActiveInScene(loadingPanel) || loading;
}

bool GamePlay_UI_Handler::InPlay() const { return GlobalScripts::GameStarted && !levelEnded_ && !PanelOpen(); }

// A restart from the pause panel sets levelEnded_ and loading, so the resume keys stop working at
// once.
bool GamePlay_UI_Handler::Paused() const { return ActiveInScene(pausedPanel) && !levelEnded_ && !loading; }

// ---- Level start ------------------------------------------------------------------------------

void GamePlay_UI_Handler::Awake() {
    // Buttons and controls reach this screen through `instance` when they are used, not through a
    // reference of their own.
    instance = this;
    if (successHeading && !successWords.empty()) successHeading->text = successWords;
    if (failedHeading && !failedWords.empty()) failedHeading->text = failedWords;
    const int gun = Guns_Selection::g_no;
    // The bolt goes with its rifle: only the bolts of listed rifles are hidden.
    for (std::size_t i = 0; i < GunsModel.size(); ++i) {
        SetActive(GunsModel[i], false);
        if (i < GunsBolt.size()) SetActive(GunsBolt[i], false);
    }
    // The two lists are checked separately because GunsBolt may be shorter or longer than
    // GunsModel.
    if (gun >= 0 && gun < static_cast<int>(GunsModel.size())) SetActive(GunsModel[gun], true);
    if (gun >= 0 && gun < static_cast<int>(GunsBolt.size())) SetActive(GunsBolt[gun], true);
    ShowOnly(DummyGuns, gun);
    SetActive(ObjectivePanel, true);
    const int slot = GlobalScripts::CurrLevelIndex;
    if (slot >= 0 && slot < static_cast<int>(kills.size())) GlobalScripts::totalEnemy = kills[slot];
    // The level's own targets say how many must die: the per-slot table is shared by both modes
    // and does not fit every level's briefing. A level that places none keeps the table's count.
    // Counted at creation, so that targets created later (a mission's copies) add to it. The
    // scene's level controller sits before this screen on their object and is awake already.
    if (const Game_Controller* controller = Game_Controller::instance.get()) {
        const int level = GlobalScripts::CombinedLevelIndex(Services::store().GetInt("Mode", 0), slot);
        // A list that is too short, or an entry that is not set, leaves the count from kills in
        // place.
        if (level >= 0 && level < static_cast<int>(controller->all_Levels.size()) && controller->all_Levels[level])
            if (const int placed = PlacedTargets(*controller->all_Levels[level]); placed > 0) GlobalScripts::totalEnemy = placed;
    }
}

int GamePlay_UI_Handler::PlacedTargets(const engine::GameObject& levelRoot) {
    // Counts DamageManager components, not objects: one component is one target.
    return static_cast<int>(levelRoot.GetComponentsInChildren<DamageManager>(true).size());
}

// Entry 0 of controllerObjects is left out on purpose here: OnObjectiveOk enables its Canvas
// later.
void GamePlay_UI_Handler::Start() {
    SetActive(ad_icons, false);
    SetActive(IntialObjects, 0, true);
    SetActive(controllerObjects, 1, false);
    Report("Level_Started");
}

// Puts the level in play. The opening objects give way to the controls, and InPlay turns true only
// when GameStarted is set and ObjectivePanel is hidden as well. The helicopter follows in delay()
// after kOpeningDelay.
void GamePlay_UI_Handler::OnObjectiveOk() {
    Invoke("delay", kOpeningDelay, [this] { delay(); });
    SetActive(IntialObjects, 0, false);
    // Only the Canvas of entry 0 is enabled; its object is not activated here, unlike those from
    // index 1 on.
    if (!controllerObjects.empty() && controllerObjects[0])
        if (auto* canvas = controllerObjects[0]->GetComponent<engine::Canvas>()) canvas->SetEnabled(true);
    SetActive(controllerObjects, 1, true);
    GlobalScripts::GameStarted = true;
    GlobalScripts::timeOver = false;
    SetActive(ObjectivePanel, false);
    SetActive(ad_icons, true);
}

void GamePlay_UI_Handler::delay() {
    const int slot = GlobalScripts::CurrLevelIndex;
    Game_Controller* controller = Game_Controller::instance.get();
    // Leaving here also keeps gameplay as it is, since hiding it is the last step.
    if (slot < 0 || slot >= GlobalScripts::kSlotsPerMode || !controller) return;
    const int k = OpeningHelicopter(slot);
    // A helicopter that is missing skips only its animation and sound; gameplay is still hidden
    // afterwards.
    if (k < static_cast<int>(controller->helycopter.size()) && controller->helycopter[k]) {
        engine::GameObject& helicopter = *controller->helycopter[k];
        if (auto* animation = helicopter.GetComponent<engine::Animation>()) animation->SetEnabled(true);
        if (auto* sound = helicopter.GetComponent<engine::AudioSource>()) sound->SetEnabled(true);
    }
    SetActive(gameplay, false);
}

// ---- Level ends -------------------------------------------------------------------------------

void GamePlay_UI_Handler::Complete_level() {
    // Does nothing while targets remain, so it can be called after each kill. A count below 0
    // passes like 0.
    if (GlobalScripts::totalEnemy > 0) return;
    // A mission's later objectives bring targets of their own: its end completes the level.
    if (const ObjectiveHandler* mission = ObjectiveHandler::instance.get(); mission && mission->HoldsLevelEnd()) return;
    engine::World& w = world();
    w.time().SetTimeScale(1);
    // Stops InPlay and the automatic pause right away, while levelEnded_ is set only after the
    // wait, in Level_Completed.
    GlobalScripts::GameStarted = false;
    GlobalScripts::timeOver = true;
    if (engine::GameObject* player = w.Find("Player")) {
        // The view has to be copied before the player is deactivated, because its cameras go with
        // it and endView takes over the picture.
        HoldLastView(*player);
        player->SetActive(false);
    }
    Invoke("Lev_Com_Wait", kCompletionWait, [this] { Lev_Com_Wait(); });
}

void GamePlay_UI_Handler::HoldLastView(const engine::GameObject& player) {
    if (!endView) return;
    // The player's own view is the lowest of its cameras (the rifle's and the bullet's draw over it).
    const engine::Camera* view = nullptr;
    // With depths 0, 1 and 2 the camera at 0 is taken; on a tie the first one found stays.
    for (const engine::Camera* camera : player.GetComponentsInChildren<engine::Camera>(true))
        if (!view || camera->depth < view->depth) view = camera;
    if (!view) return;
    // Position, rotation and field of view are all carried over, so the picture does not jump when
    // the player disappears.
    endView->transform().SetPositionAndRotation(view->transform().position(), view->transform().rotation());
    endView->fieldOfView = view->fieldOfView;
    endView->SetEnabled(true);
    endView->gameObject().SetActive(true);
}

void GamePlay_UI_Handler::Lev_Com_Wait() { Level_Completed(); }

void GamePlay_UI_Handler::Level_Completed() {
    // A level that has already failed, been completed or been restarted stops here, so it neither
    // opens a slot nor sends a report.
    if (levelEnded_) return;
    levelEnded_ = true;
    SetAudioPaused(true);
    engine::KeyValueStore& store = Services::store();
    const bool modeOne = store.GetInt("Mode", 0) == 1;
    // The hunting test comes first because Mode may hold any value there: a hunting win in mode 1
    // must not advance "Unlocked".
    const char* unlockKey = HuntingLevel() ? HuntingRoad::kUnlockKey : modeOne ? "Unlocked" : "Unlocked2";
    // Winning slot 4 with 4 stored writes 5; winning slot 2 again writes nothing.
    if (auto next = SavedProgress::NextUnlock(store.GetInt(unlockKey, 0), GlobalScripts::CurrLevelIndex))
        store.SetInt(unlockKey, *next);
    world().time().SetTimeScale(kCompletedTimeScale);
    SetActive(successPanel, true);
    Report("GP_Success");
}

// Writes nothing to the store and does not touch GameStarted; it is levelEnded_ that makes InPlay
// false from here on.
void GamePlay_UI_Handler::Level_Failed() {
    if (levelEnded_) return;
    levelEnded_ = true;
    world().time().SetTimeScale(kFailedTimeScale);
    if (failedText) {
        failedText->gameObject().SetActive(true);
        failedText->text.clear();
    }
    SetActive(failedPanel, true);
    SetAudioPaused(true);
    Report("GP_Fail");
}

void GamePlay_UI_Handler::Lev_Fail_Text() {
    if (ActiveInScene(CrossHair_Image)) CrossHair_Image->SetActive(false);
    if (failedText) {
        failedText->gameObject().SetActive(true);
        failedText->text.clear();
    }
}

void GamePlay_UI_Handler::Lev_Fail_Wait() {
    Level_Failed();
    // Has to follow Level_Failed, which activates failedText itself.
    if (failedText) failedText->gameObject().SetActive(false);
}

// ---- Pause and resume -------------------------------------------------------------------------

void GamePlay_UI_Handler::OnTapPause() {
    // Once this is false and the panel is up, InPlay returns false and Paused true, and
    // GamePlayControls switches from pausing to resuming.
    GlobalScripts::GameStarted = false;
    SetActive(pausedPanel, true);
    SetAudioPaused(true);
    SetActive(ad_icons, false);
    Report("GP_Pause");
    world().time().SetTimeScale(kPausedTimeScale);
}

void GamePlay_UI_Handler::OnApplicationPause(bool paused) {
    // Acts only when the application is paused during play. Coming back does nothing, so the
    // player resumes from the panel, and a briefing or an ended level gets no pause panel.
    if (paused && GlobalScripts::GameStarted && !levelEnded_ && !ActiveInScene(pausedPanel)) OnTapPause();
}

// Reverses OnTapPause except for the report, which has no counterpart. The time scale becomes 1,
// whatever it was before the pause.
void GamePlay_UI_Handler::OnTapResume() {
    SetAudioPaused(false);
    SetActive(ad_icons, true);
    GlobalScripts::GameStarted = true;
    world().time().SetTimeScale(1);
    SetActive(pausedPanel, false);
}

// ---- Leaving the level ------------------------------------------------------------------------

void GamePlay_UI_Handler::OnTapNext() {
    engine::World& w = world();
    // Undoes the time scale set by Level_Completed before the menu loads.
    w.time().SetTimeScale(1);
    // A won hunting level leads back to the hunting level choice, a mission to the mode choice.
    if (HuntingLevel())
        HuntingRoad::ReturnToChoice = true;
    else
        MainMenuScript::NextLevel = true;
    w.LoadScene("MainMenu");
    w.log().Write("Unlock Levevels NO Main End" + std::to_string(Services::store().GetInt("Unlocked", 0)));
}

void GamePlay_UI_Handler::OnTapHome() {
    world().time().SetTimeScale(1);
    // The kill counter is static and would otherwise carry over into the next level.
    DamageManager::KilledAnimal = 0;
    world().LoadScene("MainMenu");
}

void GamePlay_UI_Handler::OnTapRestart_Success() {
    engine::World& w = world();
    w.time().SetTimeScale(1);
    DamageManager::KilledAnimal = 0;
    // Reloads at once, without the loading bar that OnTapRestart goes through.
    w.LoadScene(w.activeScene());
}

void GamePlay_UI_Handler::OnTapRestart() {
    // The level is being left: its pending operations (a completion 3 s after the last kill, a
    // late failure) must not end it again over the loading bar, and nothing may end it from now on.
    world().scheduler().CancelBehaviourCalls();
    levelEnded_ = true;
    world().time().SetTimeScale(1);
    if (ActiveInScene(successPanel) || ActiveInScene(failedPanel) || ActiveInScene(pausedPanel)) {
        SetActive(successPanel, false);
        SetActive(failedPanel, false);
        SetActive(pausedPanel, false);
        SetActive(loadingPanel, true);
    }
    loading = true;
    // Starting the clock at the tap makes the first Update add only the time since then, not the
    // whole running time.
    loadingClock_ = world().time().realTime();
    DamageManager::KilledAnimal = 0;
}

void GamePlay_UI_Handler::Update() {
    if (!loading) return;
    // Repeated on each frame of loading, so the sound stays paused even if something resumes it
    // meanwhile.
    SetAudioPaused(true);
    if (!loadingimage) return;
    // Real time since the tap: whatever the time scale is set to meanwhile, the bar fills in 4 s.
    const double now = world().time().realTime();
    // A frame of 0.02 s adds 0.005 to the bar.
    loadingimage->SetFillAmount(loadingimage->fillAmount() + static_cast<float>(now - loadingClock_) * 0.25f);
    loadingClock_ = now;
    if (loadingimage->fillAmount() >= 1) {
        // Cleared before the sequence starts, or the next Update would start a second one.
        // levelEnded_ still keeps InPlay false until the reload.
        loading = false;
        StartSequence(Loading_off());
    }
}

engine::Sequence GamePlay_UI_Handler::Loading_off() {
    // Waits in real seconds, so a changed time scale cannot stretch or stop it.
    co_await engine::WaitRealSeconds(0.5f);
    if (loadingimage) loadingimage->SetFillAmount(0);
    loading = false;
    // The pause is held by the world's AudioSystem, not by this screen, so it is lifted here
    // before the scene is reloaded.
    SetAudioPaused(false);
    SetActive(loadingPanel, false);
    engine::World& w = world();
    w.LoadScene(w.activeScene());
}

// ---- Hit labels and score ---------------------------------------------------------------------

void GamePlay_UI_Handler::CountCreatedTargets(const engine::GameObject& created) {
    // Adds to the count taken in Awake, so it must run once per created object: a second call for
    // the same one would count its targets again and the level could not be won by killing them
    // all.
    GlobalScripts::totalEnemy += static_cast<int>(created.GetComponentsInChildren<DamageManager>(true).size());
}

void GamePlay_UI_Handler::hitText_Off() { Invoke("text_off", 2.5f, [this] { text_off(); }); }

void GamePlay_UI_Handler::text_off() {
    SetActive(hitText, false);
    SetActive(ScoreText, false);
}

void GamePlay_UI_Handler::HeadShotScore() { ShotScore(500); }

void GamePlay_UI_Handler::BodyShotScore() { ShotScore(3000); }

// Shows the labels, pays the cash and schedules the hiding: 500 puts "+$500" on the label, adds
// 500 to "Coins" and hides both labels after 2.5 s. The cash is paid even when no label is set.
void GamePlay_UI_Handler::ShotScore(int cash) {
    SetActive(hitText, true);
    SetActive(ScoreText, true);
    // The label says what this hit paid.
    if (engine::Text* label = ScoreText ? ScoreText->GetComponent<engine::Text>() : nullptr) label->text = "+$" + std::to_string(cash);
    engine::KeyValueStore& store = Services::store();
    store.SetInt("Coins", SavedProgress::AddCash(store.GetInt("Coins", 0), cash));
    hitText_Off();
}

// ---- Helpers ----------------------------------------------------------------------------------

bool GamePlay_UI_Handler::HuntingLevel() { return LevelsContoller::instance.get() != nullptr; }

// The slot counts from 0, so the first mission is reported as "0".
std::string GamePlay_UI_Handler::LevelDetail() {
    const int slot = GlobalScripts::CurrLevelIndex;
    return HuntingLevel() ? HuntingRoad::LevelDetail(slot) : std::to_string(slot);
}

// CustomAnalytics puts its own prefix before each event, pauses and endings included: "GP_Pause"
// in mission slot 3 is sent as "level_started_GP_Pause_3".
void GamePlay_UI_Handler::Report(const char* event) { CustomAnalytics::logLevelStarted(event, LevelDetail()); }

void GamePlay_UI_Handler::SetAudioPaused(bool paused) { engine::AudioSystem::Of(world()).SetPaused(paused); }

} // namespace game
