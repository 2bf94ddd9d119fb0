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
//
// It also runs the infrared view. Infra_Active (the infrared button) switches it on for
// infraTime seconds of game time: the colour filter of the rifle view, the thermal camera that
// draws the animals over everything, fog off (each animal's InfraredController swaps in its
// glowing look). The button's bar drains meanwhile; when it is empty the view goes off, the
// level's own fog comes back and the button stays disabled for as long again. Until the player
// has used the button once ("Pressed" is 0) it plays its attention animation at level start.
// The view is off when a hunting scene is created, whatever the last one left.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/StaticFields.h"
#include "engine/core/Operations.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorFilter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/level/Timer.h"

namespace game {

class LevelsContoller : public engine::Behaviour {
public:
    /// The scene's hunting controller, set at creation.
    static inline engine::Ref<LevelsContoller> instance;
    /// True while the infrared view is on; every InfraredController reads it.
    static inline bool isInfrared = false;
    static void Statics(engine::StaticSet<LevelsContoller>& s) { s("instance", &instance)("isInfrared", &isInfrared); }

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

    /// The drain bar on the infrared button; it or its nearest ancestor carries the attention
    /// animation.
    engine::Ref<engine::Image> infraimg;
    /// Seconds of infrared left; rests at the full duration while the view is off.
    float infraTime = 5;
    /// The full duration (copied from infraTime at creation), also the cool-down's length.
    float TempinfraTime = 5;
    /// The infrared button, remembered when it is pressed.
    engine::Ref<engine::Button> infra_btn;
    /// The button the scene binds to Infra_Active (it passes itself).
    engine::Ref<engine::Button> infraButton;
    /// The colour filter of the rifle view (on the player's camera).
    engine::Ref<engine::ColorFilter> thermalFilter;
    /// The second camera, which draws only the animals' thermal layer.
    engine::Ref<engine::Camera> animalCamera;

    /// A slot asks for at most this many animals (each needs a spawn point of its own).
    static constexpr int kMaxTargets = 1000;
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
    /// The infrared button's press: remembers `btn` and disables it (it stays enabled only when
    /// the view is already on), ends its attention animation, stores "Pressed" = 1 and switches
    /// the view on with a full bar.
    void Infra_Active(engine::Button* btn);
    /// The same, for the scene's binding of infraButton.
    void Infra_ActiveFromButton() { Infra_Active(infraButton.get()); }
    /// Switches the view's parts on or off by isInfrared (filter, thermal camera, fog).
    void ApplyInfraredView();

    /// Which entry of TargetsObject slot `slot` uses: 0 for slot 3, 1 for slot 4, 7 for slot 6,
    /// 6 for slot 7, the slot itself otherwise.
    static int TemplateIndex(int slot);

    static void Fields(engine::FieldSet<LevelsContoller>& f) {
        using L = LevelsContoller;
        f("isallocated", &L::isallocated)("Targets_Root", &L::Targets_Root)("Player_Root", &L::Player_Root)(
            "AllLevels", &L::AllLevels)("OpenGround", &L::OpenGround)("Total_TargetCount", &L::Total_TargetCount,
                                                                      engine::FieldRange::Between(0, kMaxTargets))(
            "MainPlayer", &L::MainPlayer)("TimeCount", &L::TimeCount, engine::FieldRange::Above(0).UpTo(Timer::kMaxLevelSeconds))(
            "TargetCount", &L::TargetCount, engine::FieldRange::Between(0, kMaxTargets))("TargetsObject", &L::TargetsObject)(
            "RandomPostions", &L::RandomPostions)("PlayerPostions", &L::PlayerPostions)("PlayerPosNo", &L::PlayerPosNo)(
            "infraimg", &L::infraimg)("infraTime", &L::infraTime, engine::FieldRange::AtLeast(0))(
            "TempinfraTime", &L::TempinfraTime)("infra_btn", &L::infra_btn)("infraButton", &L::infraButton)(
            "thermalFilter", &L::thermalFilter)("animalCamera", &L::animalCamera);
    }
    static void Operations(engine::OperationSet<LevelsContoller>& o) {
        o("Infra_Active", &LevelsContoller::Infra_ActiveFromButton);
    }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Sequence CoolDown();

    /// The ground of this slot: its hand-built level, or the open ground of the scattered ones.
    engine::GameObject* ChosenGround() const;

    bool levelFog_ = false;  // the level's own fog, given back when the view goes off
};

} // namespace game
