#pragma once
// Sets up a hunting level. Before the first frame it gives the level timer the slot's own time
// limit and either switches on the slot's hand-built hunting ground (slots 0..9) or scatters the
// slot's animals over spawn points drawn at random, never two on one point (slots 10..14, on
// the open ground they share). The level's targets are the animals it actually has: those of
// the hand-built ground plus every one placed, so the count of targets left can never exceed
// what can be killed.
//
// It indexes its tables by the slot alone (GlobalScripts::CurrLevelIndex): slot n of either
// mode is the same hunting level.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/StaticFields.h"
#include "engine/core/Template.h"

namespace game {

class LevelsContoller : public engine::Behaviour {
public:
    /// The scene's hunting controller, set at creation.
    static inline engine::Ref<LevelsContoller> instance;
    static void Statics(engine::StaticSet<LevelsContoller>& s) { s("instance", &instance); }

    /// One flag per spawn point: 0 free, 1 taken. Built before the first frame, all 0.
    std::vector<std::int32_t> isallocated;
    /// Parent whose children are the spawn points of the scattered levels.
    engine::Ref<engine::GameObject> Targets_Root;
    /// Parent whose children are the player posts.
    engine::Ref<engine::GameObject> Player_Root;
    /// Parent whose children 0..9 are the hand-built hunting grounds, inactive until chosen.
    engine::Ref<engine::GameObject> AllLevels;
    /// The ground of the scattered levels (slots 10..14), inactive until one of them is chosen.
    /// Optional.
    engine::Ref<engine::GameObject> OpenGround;
    /// Number of animals the slot asks for (TargetCount of the slot).
    int Total_TargetCount = 0;
    /// The player rig last placed by ActiveMainPlayer.
    engine::Ref<engine::GameObject> MainPlayer;
    /// Time limit in seconds per slot (15).
    std::vector<float> TimeCount;
    /// Number of animals to scatter per slot (15); used by slots 10..14.
    std::vector<int> TargetCount;
    /// The animal template of each slot's scattered animals, picked by TemplateIndex (15).
    std::vector<std::shared_ptr<const engine::Template>> TargetsObject;
    /// The spawn points (children of Targets_Root), built before the first frame.
    std::vector<engine::Ref<engine::GameObject>> RandomPostions;
    /// The player posts (children of Player_Root), built before the first frame.
    std::vector<engine::Ref<engine::GameObject>> PlayerPostions;
    /// The post ActiveMainPlayer uses.
    int PlayerPosNo = 0;

    /// Slots 0..9 are hand-built; the slots from here on scatter their animals.
    static constexpr int kFirstScatteredSlot = 10;

    /// Creates Total_TargetCount animals, as many as there are free spawn points (a shortfall
    /// is logged once).
    void Target_Instantiater();
    /// Creates one animal of the slot's template on a free spawn point, named after the template
    /// and `animalCount`, its number (0-based): "Deer_2". With no free point left nothing is
    /// created. Returns whether it placed one.
    bool EnemyGenerator(int animalCount);
    /// Collect the spawn points and the player posts; the argument is not used.
    void AssignedTarget_RandomPostion(int TempIndex);
    void AssignedPlayer_RandomPostion(int TempIndex);
    /// Places `player` on post PlayerPosNo and activates it.
    void ActiveMainPlayer(engine::GameObject* player);

    /// Which entry of TargetsObject slot `slot` uses: 0 for slot 3, 1 for slot 4, 7 for slot 6,
    /// 6 for slot 7, the slot itself otherwise.
    static int TemplateIndex(int slot);

    static void Fields(engine::FieldSet<LevelsContoller>& f) {
        using L = LevelsContoller;
        f("isallocated", &L::isallocated)("Targets_Root", &L::Targets_Root)("Player_Root", &L::Player_Root)(
            "AllLevels", &L::AllLevels)("OpenGround", &L::OpenGround)("Total_TargetCount", &L::Total_TargetCount)(
            "MainPlayer", &L::MainPlayer)("TimeCount", &L::TimeCount)("TargetCount", &L::TargetCount)(
            "TargetsObject", &L::TargetsObject)("RandomPostions", &L::RandomPostions)(
            "PlayerPostions", &L::PlayerPostions)("PlayerPosNo", &L::PlayerPosNo);
    }

protected:
    void Awake() override;
    void Start() override;

private:
    /// The ground of this slot: its hand-built level, or the open ground of the scattered ones.
    engine::GameObject* ChosenGround() const;
};

} // namespace game
