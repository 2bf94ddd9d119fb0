#pragma once
// Runs a level as a chain of objectives (see Objective.h for the records). Each objective brings
// its own objects into the scene when it begins (copies of templates at anchors, or the anchors
// themselves), can move the player to a new post and can show and hide other objects. Moving
// from one objective to the next happens behind a fade to black: one second in, the previous
// objective's objects go and the next one's come, one second out. A Kill objective counts its
// enemies down on the kill counter ("kills/total"), which shows while a Kill objective runs.
// A few level slots add scripted messages and steps (level_caseScenerio).
//
// The gameplay scene holds the levels of both modes, so a level that runs a mission carries its
// own handler on its root: only the chosen level's root is active, and its handler becomes the
// scene's `instance`. AllObjectives is indexed by the level slot (CurrLevelIndex); entries of
// other slots may be left empty ({}), and a slot without objectives runs no mission.
//
//   {"type": "ObjectiveHandler", "StartWithPlay": true,
//    "toFade": "/Canvas/Fade", "lastcheckpointtext": "/Canvas/MissionMessage/Text",
//    "killedEnemies": "/Controls/KillCounter/Text", "Player": "/Player",
//    "AllObjectives": [{}, {}, {}, {}, {}, {}, {}, {"All": [ <objective>, ... ]}]}
//
// What starts and moves the mission: StartWithPlay starts it (InitObjeiveMech) once the
// objective panel is dismissed; a Kill objective with AutoProgress moves on once its enemies are
// down; scene bindings may call the public operations too. Deaths of characters tagged "Enemy"
// reach EnemyKilled through `instance` (target deaths and DamageCharacter deaths).
//
// The level's clock: a mission whose first objective is a Kill objective sets the timer to
// 80, 60 or 40 s per enemy (slots 0-5, 6-10, 11-14) through Timer::SetLevelTime; any other
// mission keeps the slot's limit. Targets (DamageManagers) in the copies an objective makes join
// the level's count of targets to kill.
//
// The level's end: while a mission runs, the level is not won before its last objective is under
// way, even if no target is left (an objective's targets are made when it begins); the end of the
// mission asks the screen to complete the level once no target is left.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Operations.h"
#include "engine/core/StaticFields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/Objective.h"

namespace game {

class ObjectiveHandler : public engine::Behaviour {
public:
    /// The scene's handler, set at creation.
    static inline engine::Ref<ObjectiveHandler> instance;
    static void Statics(engine::StaticSet<ObjectiveHandler>& s) { s("instance", &instance); }

    /// One mission per level slot.
    std::vector<Level> AllObjectives;
    /// Full-screen image whose alpha is faded.
    engine::Ref<engine::Image> toFade;
    /// Level slot of the running mission.
    int currentLevel = 0;
    /// True once a mission has been started; the fade runs only while true.
    bool Started = false;
    /// Index of the current objective.
    int Progress = 0;
    /// Enemies left in the current kill objective; never below 0.
    int Enemies = 0;
    /// The message line; its parent object is shown and hidden to display it.
    engine::Ref<engine::Text> lastcheckpointtext;
    bool fading = false;
    bool fadeIn = false;
    bool fadeOut = false;
    /// The two player characters; key "Selection" (0 or 1) chooses which one is shown.
    engine::Ref<engine::GameObject> players;
    engine::Ref<engine::GameObject> players1;
    /// The kill counter, "kills/total"; its parent object shows while a Kill objective runs.
    engine::Ref<engine::Text> killedEnemies;
    /// Total shown on the counter: the current kill objective's enemies.
    int TotalEnemies = 0;
    /// Kills shown on the counter; 0 when a kill objective begins.
    int KilledEnem = 0;
    /// The player rig moved by SwitchPlayerPosition; optional.
    engine::Ref<engine::Transform> Player;
    /// Start the mission by itself the first frame the level is in play.
    bool StartWithPlay = false;
    /// Seconds (scaled) from the last kill of an AutoProgress objective to the next objective.
    float AutoProgressDelay = 2;

    static void Fields(engine::FieldSet<ObjectiveHandler>& f);
    /// The operations scene data may call (a button's click, a trigger): see engine/core/Operations.h.
    static void Operations(engine::OperationSet<ObjectiveHandler>& o);

    /// Starts the mission of the level slot: its first objective begins.
    void InitObjeiveMech();
    /// Back to the first objective, applying only its show and hide lists.
    void PreObjective();
    /// The current objective is done: on to the next behind the fade, or the mission ends.
    void Progressed();
    /// An enemy died: the counter counts it (the mission does not move on by itself unless the
    /// objective has AutoProgress).
    void EnemyKilled();
    /// Hide / show the anchors of a Kill objective's enemies that go with it.
    void Pauseenemies();
    void Resumeenemies();
    /// The scripted steps of a few level slots, run by every Progressed.
    void level_caseScenerio();
    /// Show / hide the message line.
    void on_highlightedtext();
    void off_highlightedtext();
    /// Moves the player rig to `ref`'s world position (its rotation stays).
    void SwitchPlayerPosition(const engine::Transform& ref);
    /// Writes a message and shows it from 0.1 s to 3 s later.
    void settextontext(const std::string& text = {});

    /// The current objective, or null when the slot has none or the mission is past its end.
    const Objective* CurrentObjective() const;
    /// The mission of the level slot being played, or null.
    const Level* CurrentMission() const;
    /// True once the mission's last objective is done.
    bool finished() const { return finished_; }
    /// A running mission holds the level's completion until its last objective is under way
    /// (its targets may not exist yet); see GamePlay_UI_Handler::Complete_level.
    bool HoldsLevelEnd() const;

    /// Seconds of the fade's each half (alpha 0 to 1 at time scale 1).
    static constexpr float kFadeSeconds = 1;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Objective* Current();
    void CalculateLevelTime();
    void OutOfViewProcess();
    void checklastobjective(const std::string& text);
    void FadeInStep();
    void FadeOutStep();
    /// The objects of objective `index` come into the scene.
    void SpawnObjects(int index);
    /// The objects of objective `index` that go with it leave.
    void CleanUp(int index);
    /// What an objective does as it begins, after its objects came: the kill count, the player
    /// move, the two lists.
    void EntryExtras(Objective& objective);
    void ApplyLists(const Objective& objective);
    void BeginKillCount(const Objective& objective);
    void ShowCounter();
    void HideObjectOf(int level, int objective, int associated);
    const Level* MissionOf(int slot) const;
    Level* MissionOf(int slot);

    int shown_ = -1;  // the objective whose objects are in the scene
    bool finished_ = false;
    bool playStartSeen_ = false;
    bool fadeInLogged_ = false;
    bool fadeOutLogged_ = false;
    bool reportedNoMission_ = false;
};

} // namespace game
