/*
 * Runs one level slot's mission as a chain of objectives. InitObjeiveMech starts at objective 0;
 * Progressed raises Progress, then either ends the level or starts a fade that Update drives frame
 * by frame. The old objective's objects are swapped for the new one's in OutOfViewProcess, when
 * the fade is full, so for a while Progress is already ahead of shown_, the objective whose
 * objects are in the scene. Kills arrive through EnemyKilled and can schedule Progressed. Lookups
 * of the current step go through CurrentObjective, which gives null once the chain is finished.
 */
#include "game/level/ObjectiveHandler.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "game/level/Timer.h"
#include "game/services/Services.h"
#include "game/state/GlobalScripts.h"
#include "game/ui/GamePlay_UI_Handler.h"

namespace game {
namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

/// Shows the key "Selection"'s player character in first person: its body mesh (child 0) is
/// not drawn and its child 2 is hidden.
void ShowSelectedPlayer(const engine::Ref<engine::GameObject>& player) {
    if (!player) return;
    player->SetActive(true);
    const auto& children = player->transform().children();
    if (children.size() > 0)
        if (auto* skin = children[0]->gameObject().GetComponent<engine::SkinnedMeshRenderer>()) skin->SetEnabled(false);
    if (children.size() > 2) children[2]->gameObject().SetActive(false);
}

/// Seconds of level time per enemy of a mission's first kill objective, by level slot.
float SecondsPerEnemy(int slot) { return slot < 6 ? 80.0f : slot <= 10 ? 60.0f : 40.0f; }

} // namespace

void ObjectiveHandler::Fields(engine::FieldSet<ObjectiveHandler>& f) {
    using H = ObjectiveHandler;
    f("AllObjectives", &H::AllObjectives)("toFade", &H::toFade)("currentLevel", &H::currentLevel)(
        "Started", &H::Started)("Progress", &H::Progress)("Enemies", &H::Enemies)(
        "lastcheckpointtext", &H::lastcheckpointtext)("fading", &H::fading)("fadeIn", &H::fadeIn)(
        "fadeOut", &H::fadeOut)("players", &H::players)("players1", &H::players1)("killedEnemies", &H::killedEnemies)(
        "TotalEnemies", &H::TotalEnemies)("KilledEnem", &H::KilledEnem)("Player", &H::Player)(
        "StartWithPlay", &H::StartWithPlay)("AutoProgressDelay", &H::AutoProgressDelay, engine::FieldRange::AtLeast(0));
}

void ObjectiveHandler::Operations(engine::OperationSet<ObjectiveHandler>& o) {
    using H = ObjectiveHandler;
    o("InitObjeiveMech", &H::InitObjeiveMech)("PreObjective", &H::PreObjective)("Progressed", &H::Progressed)(
        "EnemyKilled", &H::EnemyKilled)("Pauseenemies", &H::Pauseenemies)("Resumeenemies", &H::Resumeenemies)(
        "on_highlightedtext", &H::on_highlightedtext)("off_highlightedtext", &H::off_highlightedtext);
}

// ---- Start ------------------------------------------------------------------------------------

void ObjectiveHandler::Awake() {
    // With nothing stored the value is 0 and players is shown; a value other than 0 or 1 leaves
    // both characters as they are.
    const int selection = Services::store().GetInt("Selection", 0);
    if (selection == 0) ShowSelectedPlayer(players);
    if (selection == 1) ShowSelectedPlayer(players1);
    instance = this;
    currentLevel = GlobalScripts::CurrLevelIndex;
}

// A mission begun before this runs would be marked as not started again, so InitObjeiveMech has to
// come after Start.
void ObjectiveHandler::Start() { Started = false; }

void ObjectiveHandler::InitObjeiveMech() {
    Progress = 0;
    Started = true;
    finished_ = false;
    currentLevel = GlobalScripts::CurrLevelIndex;
    Objective* first = Current();
    if (!first) {
        // A slot without objectives runs no mission (said once).
        if (!reportedNoMission_)
            world().log().Write(fmt::format("{}: ObjectiveHandler has no objectives for level slot {}",
                                            engine::PathOf(gameObject()), currentLevel));
        reportedNoMission_ = true;
        Started = false;
        return;
    }
    // Sets Enemies, which CalculateLevelTime multiplies on the next line, so the order matters.
    if (first->type == ObjectiveTypes::Kill) BeginKillCount(*first);
    CalculateLevelTime();
    SpawnObjects(0);
    if (first->SwitchPlayer && first->PositionRef) SwitchPlayerPosition(*first->PositionRef);
    if (first->Use) ApplyLists(*first);
    // The total is fixed here while Enemies goes on falling with each kill; ShowCounter needs it
    // for its text.
    TotalEnemies = Enemies;
    ShowCounter();
}

void ObjectiveHandler::PreObjective() {
    Progress = 0;
    // Only the lists are applied: the mission is not marked as started, and InitObjeiveMech
    // applies the same lists again when it runs.
    if (const Objective* first = Current(); first && first->Use) ApplyLists(*first);
}

void ObjectiveHandler::CalculateLevelTime() {
    // A first objective that is not a kill objective has no enemies to time (the clock would read
    // 0 s and the level fail at once): such a mission keeps the slot's limit.
    const Objective* first = Current();
    if (!first || first->type != ObjectiveTypes::Kill || Enemies <= 0) return;
    // Four enemies give 4 * 80 = 320 s in slot 3, 4 * 60 = 240 s in slot 10 and 4 * 40 = 160 s in
    // slot 11.
    if (Timer* timer = Timer::timemanager.get())
        timer->SetLevelTime(static_cast<float>(Enemies) * SecondsPerEnemy(GlobalScripts::CurrLevelIndex));
}

// ---- Moving on --------------------------------------------------------------------------------

void ObjectiveHandler::Progressed() {
    const Level* mission = CurrentMission();
    const int count = mission ? static_cast<int>(mission->All.size()) : 0;
    // Scripted slots schedule further steps; none of them may run past the last objective.
    if (Progress >= count) return;
    ++Progress;
    // Sees the raised Progress but runs before the fade, so the objects it hides vanish at once
    // while the previous objective is still in view.
    level_caseScenerio();
    if (Progress < count) {
        // Only starts the fade. A call during a running fade makes the alpha rise again from where
        // it is, and OutOfViewProcess runs when it is full.
        if (toFade) toFade->gameObject().SetActive(true);
        fading = true;
        fadeIn = true;
        fadeOut = false;
        fadeInLogged_ = fadeOutLogged_ = false;
        return;
    }
    // The end of the chain starts no fade, so what is shown goes right away; shown_ = -1 then
    // makes a further CleanUp(shown_) do nothing.
    CleanUp(shown_);
    shown_ = -1;
    finished_ = true;
    // Progress now equals the number of objectives, so CurrentObjective is null and the counter is
    // hidden.
    ShowCounter();
    if (GamePlay_UI_Handler::instance) GamePlay_UI_Handler::instance->Complete_level();
}

bool ObjectiveHandler::HoldsLevelEnd() const {
    const Level* mission = CurrentMission();
    if (!Started || finished_ || !mission) return false;
    // With three objectives the end is held at Progress 0 and 1, and at 2 only until the fade into
    // the last objective is over.
    return fading || Progress < static_cast<int>(mission->All.size()) - 1;
}

void ObjectiveHandler::Update() {
    if (StartWithPlay && !playStartSeen_ && GlobalScripts::GameStarted) {
        // Set even if no mission is found: Started stays false then, and without this flag the
        // start would be tried again each frame.
        playStartSeen_ = true;
        if (!Started) InitObjeiveMech();
    }
    if (!Started || !fading) return;
    if (fadeIn) {
        FadeInStep();
    } else if (fadeOut) {
        FadeOutStep();
    }
}

void ObjectiveHandler::FadeInStep() {
    // Without an overlay the fade counts as full, so the objects change on the first step.
    const float alpha = toFade ? toFade->color.a : 1.0f;
    // Once per half of the fade, not every frame.
    if (!fadeInLogged_) world().log().Write(fmt::format("in: {}", alpha));
    fadeInLogged_ = true;
    if (alpha >= 1) {
        fadeIn = false;
        fadeOut = true;
        OutOfViewProcess();
        return;
    }
    // From 0 the rise takes about kFadeSeconds, whatever the frame rate. It may end slightly above
    // 1, which the test above accepts.
    if (toFade) toFade->color.a = alpha + world().time().deltaTime() / kFadeSeconds;
}

void ObjectiveHandler::FadeOutStep() {
    const float alpha = toFade ? toFade->color.a : 0.0f;
    if (!fadeOutLogged_) world().log().Write(fmt::format("out: {}", alpha));
    fadeOutLogged_ = true;
    if (alpha <= 0) {
        fading = fadeIn = fadeOut = false;
        if (toFade) toFade->gameObject().SetActive(false);
        return;
    }
    if (toFade) toFade->color.a = alpha - world().time().deltaTime() / kFadeSeconds;
}

void ObjectiveHandler::OutOfViewProcess() {
    // What is in the scene goes (normally the previous objective's objects; if the mission was
    // moved on twice during one fade, those of the objective it last showed).
    CleanUp(shown_);
    // Progress is read now, not when the fade began, so after two steps during one rise the latest
    // objective appears and the one between is never spawned.
    Objective* objective = Current();
    if (!objective) return;
    SpawnObjects(Progress);
    EntryExtras(*objective);
}

// ---- Objects ----------------------------------------------------------------------------------

void ObjectiveHandler::SpawnObjects(int index) {
    Level* mission = MissionOf(currentLevel);
    if (!mission || index < 0 || index >= static_cast<int>(mission->All.size())) return;
    engine::World& w = world();
    for (AssociatedObject& entry : mission->All[static_cast<std::size_t>(index)].AsociatedObjects) {
        if (entry.Template) {
            if (!entry.AObject) continue;
            const engine::Transform& anchor = entry.AObject->transform();
            engine::GameObject& copy = w.Instantiate(*entry.Template, anchor.position(), anchor.rotation());
            entry.Instanced = &copy;
            GamePlay_UI_Handler::CountCreatedTargets(copy);
        } else {
            SetActive(entry.AObject, true);
        }
    }
    shown_ = index;
}

void ObjectiveHandler::CleanUp(int index) {
    Level* mission = MissionOf(currentLevel);
    if (!mission || index < 0 || index >= static_cast<int>(mission->All.size())) return;
    for (AssociatedObject& entry : mission->All[static_cast<std::size_t>(index)].AsociatedObjects) {
        if (!entry.DisableOnNext) continue;
        if (entry.Template) {
            if (entry.Instanced) world().Destroy(*entry.Instanced);
        } else {
            SetActive(entry.AObject, false);
        }
    }
}

void ObjectiveHandler::EntryExtras(Objective& objective) {
    if (objective.type == ObjectiveTypes::Kill) {
        BeginKillCount(objective);
        // Other types leave the previous totals in place; ShowCounter hides the counter for them,
        // so the old numbers are not seen.
        TotalEnemies = Enemies;
    }
    ShowCounter();
    if (objective.SwitchPlayer && objective.PositionRef) SwitchPlayerPosition(*objective.PositionRef);
    if (objective.Use) ApplyLists(objective);
}

void ObjectiveHandler::ApplyLists(const Objective& objective) {
    for (const auto& object : objective.AsociatedObjectsToEnable) SetActive(object, true);
    for (const auto& object : objective.AsociatedObjectsToDisable) SetActive(object, false);
}

void ObjectiveHandler::BeginKillCount(const Objective& objective) {
    Enemies = static_cast<int>(objective.AsociatedObjects.size());
    // Each kill objective counts from 0: carrying an earlier one's kills over would show a
    // second objective of 2 as 4/2.
    KilledEnem = 0;
}

void ObjectiveHandler::ShowCounter() {
    if (!killedEnemies) return;
    killedEnemies->text = fmt::format("{}/{}", KilledEnem, TotalEnemies);
    const Objective* objective = CurrentObjective();
    const bool shown = objective && objective->type == ObjectiveTypes::Kill;
    // The parent is switched so that a frame around the text goes with it; a text without a parent
    // is switched itself.
    engine::Transform* frame = killedEnemies->transform().parent();
    (frame ? frame->gameObject() : killedEnemies->gameObject()).SetActive(shown);
}

// ---- Kills ------------------------------------------------------------------------------------

void ObjectiveHandler::EnemyKilled() {
    // A kill past the objective's total is not counted: the counter never reads 4/3.
    if (Enemies <= 0) return;
    // With two enemies the first kill gives Enemies 1 and the text 1/2, the second gives 0 and
    // 2/2, which can trigger the automatic step below.
    --Enemies;
    ++KilledEnem;
    ShowCounter();
    const Objective* objective = CurrentObjective();
    // The IsInvoking test keeps one pending step from becoming two: level_caseScenerio schedules
    // Progressed under the same name, and two calls would skip an objective.
    if (Enemies == 0 && objective && objective->type == ObjectiveTypes::Kill && objective->AutoProgress &&
        !IsInvoking("Progressed"))
        Invoke("Progressed", AutoProgressDelay, [this] { Progressed(); });
}

void ObjectiveHandler::Pauseenemies() {
    const Objective* objective = CurrentObjective();
    if (!objective || objective->type != ObjectiveTypes::Kill) return;
    // Resumeenemies uses the same filter, so it brings back what is hidden here, as long as
    // Progress has not moved on between the two calls.
    for (const AssociatedObject& entry : objective->AsociatedObjects)
        if (entry.DisableOnNext) SetActive(entry.AObject, false);
}

void ObjectiveHandler::Resumeenemies() {
    const Objective* objective = CurrentObjective();
    if (!objective || objective->type != ObjectiveTypes::Kill) return;
    for (const AssociatedObject& entry : objective->AsociatedObjects)
        if (entry.DisableOnNext) SetActive(entry.AObject, true);
}

void ObjectiveHandler::SwitchPlayerPosition(const engine::Transform& ref) {
    if (Player) Player->SetPosition(ref.position());
}

// ---- Messages ---------------------------------------------------------------------------------

void ObjectiveHandler::checklastobjective(const std::string& text) {
    if (lastcheckpointtext) lastcheckpointtext->text = text;
    // The text changes at once, its frame appears after 3 s and goes at 8 s, so the message stays
    // for 5 s.
    Invoke("on_highlightedtext", 3, [this] { on_highlightedtext(); });
    Invoke("off_highlightedtext", 8, [this] { off_highlightedtext(); });
}

void ObjectiveHandler::settextontext(const std::string& text) {
    if (lastcheckpointtext) lastcheckpointtext->text = text;
    Invoke("on_highlightedtext", 0.1f, [this] { on_highlightedtext(); });
    Invoke("off_highlightedtext", 3, [this] { off_highlightedtext(); });
}

void ObjectiveHandler::on_highlightedtext() {
    if (lastcheckpointtext)
        if (engine::Transform* parent = lastcheckpointtext->transform().parent()) parent->gameObject().SetActive(true);
}

void ObjectiveHandler::off_highlightedtext() {
    if (lastcheckpointtext)
        if (engine::Transform* parent = lastcheckpointtext->transform().parent()) parent->gameObject().SetActive(false);
}

void ObjectiveHandler::level_caseScenerio() {
    switch (currentLevel) {
        case 1:
            if (Progress == 1) world().log().Write("Current Progress 1");
            if (Progress == 3) checklastobjective(" Now Shoot Barral to Destroy Tank ");
            if (Progress == 4) checklastobjective(" Go to the Final Check Point. ");
            break;
        case 2:
            if (Progress == 3) {
                checklastobjective("Congratulations All prisoners are free Now");
                // Moves on by itself after 3 s. If the chain has ended by then, Progressed returns
                // without effect.
                Invoke("Progressed", 3, [this] { Progressed(); });
            }
            break;
        case 11:
        case 12:
            if (Progress == 2) {
                // Indices count from 0: this is the second associated object of the first
                // objective.
                HideObjectOf(currentLevel, 0, 1);
                Invoke("Progressed", 3, [this] { Progressed(); });
            }
            break;
        case 13:
            if (Progress == 2) {
                HideObjectOf(13, 0, 2);
                HideObjectOf(13, 0, 3);
            }
            break;
        case 14:
            if (Progress == 2) HideObjectOf(14, 0, 1);
            break;
        default: break;
    }
}

void ObjectiveHandler::HideObjectOf(int level, int objective, int associated) {
    const Level* mission = MissionOf(level);
    // Only upper bounds are tested; the calls above pass fixed indices that are not negative. A
    // mission with fewer entries is left unchanged.
    if (!mission || objective >= static_cast<int>(mission->All.size())) return;
    const auto& objects = mission->All[static_cast<std::size_t>(objective)].AsociatedObjects;
    if (associated < static_cast<int>(objects.size())) SetActive(objects[static_cast<std::size_t>(associated)].AObject, false);
}

// ---- Lookups ----------------------------------------------------------------------------------

const Level* ObjectiveHandler::MissionOf(int slot) const {
    // A slot outside the table gives null, but a slot with an empty objective list gives a Level;
    // CurrentObjective returns null for both.
    if (slot < 0 || slot >= static_cast<int>(AllObjectives.size())) return nullptr;
    return &AllObjectives[static_cast<std::size_t>(slot)];
}

Level* ObjectiveHandler::MissionOf(int slot) {
    // Reuses the const version's range check. The cast is allowed because this overload runs only
    // on a non-const handler, whose table is itself modifiable.
    return const_cast<Level*>(static_cast<const ObjectiveHandler&>(*this).MissionOf(slot));
}

const Level* ObjectiveHandler::CurrentMission() const { return MissionOf(currentLevel); }

const Objective* ObjectiveHandler::CurrentObjective() const {
    const Level* mission = CurrentMission();
    // Progress equals the number of objectives once the mission is over, which is the ordinary way
    // to get null here.
    if (!mission || Progress < 0 || Progress >= static_cast<int>(mission->All.size())) return nullptr;
    return &mission->All[static_cast<std::size_t>(Progress)];
}

Objective* ObjectiveHandler::Current() {
    return const_cast<Objective*>(static_cast<const ObjectiveHandler&>(*this).CurrentObjective());
}

} // namespace game
