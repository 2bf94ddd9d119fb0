/*
 * Checks what the aim ray does in one frame to the crosshair dot, its animator, the two texts and
 * the static followChk flag. Each case builds a fresh view, places one kind of scenery on the aim
 * line, sets the indicators as an earlier frame could have left them, and then ticks once. The
 * starting state matters because some targets leave part of it unchanged, so a case is defined by
 * its scenery and its starting colour together. The second test adds a shot in flight through the
 * static Gun::instance, which changes how the flag is treated but not the dot.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/InstalledWorld.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/bullet/camRAy.h"
#include "game/bullet/follow.h"
#include "game/damage/Hit_Civilian.h"
#include "game/weapon/Gun.h"
#include "tests/game/bullet/Targets.h"

namespace {

using targets::kAimHeight;
using targets::kFrame;

/// The player's view at the origin looking along +Z at aim height, with the aim ray, the aim dot
/// (with its animator) and the two texts.
struct AimFixture {
    test_support::InstalledWorld world;
    engine::GameObject& view = world.CreateObject("View");
    engine::Image& dot = world.CreateObject("AimDot").AddComponent<engine::Image>();
    engine::Animator& dotAnimator = dot.gameObject().AddComponent<engine::Animator>();
    engine::Text& distance = world.CreateObject("Distance").AddComponent<engine::Text>();
    engine::Text& detected = world.CreateObject("BodyDetected").AddComponent<engine::Text>();
    game::camRAy& aim = view.AddComponent<game::camRAy>();

    AimFixture() {
        view.transform().SetPosition({0, kAimHeight, 0});
        // Gives the animator a looping clip and a state of the same name, so that it has something
        // to play once the aim enables it.
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->states.push_back({"Lock", "Lock", 1});
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = "Lock";
        clip->length = 0.6f;
        clip->wrapMode = engine::WrapMode::Loop;
        dotAnimator.clips.push_back(clip);
        dotAnimator.controller = controller;
        // The references are filled in before any frame runs, because the aim writes to them from
        // its first update on.
        aim.simpleAim = &dot;
        aim.showDistance = &distance;
        aim.BodyDetectiontext = &detected;
    }
    /// The aim dot and texts as a previous frame left them: a target (green) or not (red).
    void Before(bool green) {
        dot.color = green ? engine::Color::Green() : engine::Color::Red();
        dotAnimator.SetEnabled(green);
        distance.gameObject().SetActive(green);
        detected.gameObject().SetActive(true);
        game::follow::followChk = green;
    }
};

/// What lies under the crosshair, 30 units ahead.
using Scenery = std::function<void(engine::World&)>;

void Person(engine::World& w) { targets::MakePerson(w, "Target", 0, 30); }
// With the head inactive the ray carries on to the body, whose front is at z = 30.85. The body
// spans heights 0.3 to 1.7, so the aim line at 1.6 still meets it.
void PersonBodyOnly(engine::World& w) { targets::MakePerson(w, "Target", 0, 30).head->SetActive(false); }
void Wall(engine::World& w) { targets::MakeBox(w, "Wall", {0, kAimHeight, 30}, {4, 4, 0.5f}); }
void Sky(engine::World&) {}
void CivilianZone(engine::World& w) {
    engine::GameObject& civilian = targets::MakeBox(w, "Civilian", {0, kAimHeight, 30}, {1, 2, 0.5f});
    civilian.SetTag("Civilian");
    civilian.AddComponent<game::Hit_Civilian>();
}
// The hedge stands 10 units in front of the head and is 4 by 4, so it covers the aim line
// completely. The ray can reach the head only by skipping the hedge's layer.
void WallOnWalkThroughLayerBeforePerson(engine::World& w) {
    Person(w);
    engine::GameObject& hedge = w.CreateObject("Hedge");
    hedge.SetLayer(engine::kWalkThruLayer26);
    hedge.transform().SetPosition({0, kAimHeight, 20});
    hedge.AddComponent<engine::BoxCollider>().SetSize({4, 4, 0.5f});
}

TEST(AimRay, MarksWhatLiesUnderTheCrosshair) {
    struct Case {
        const char* what;
        Scenery scenery;
        bool greenBefore;
        bool green;          // the dot afterwards (and its animator)
        bool distanceShown;
        bool followChk;
    };
    // The civilian is listed twice because its zone keeps the dot and the flag as they were,
    // whichever way that was, yet shows the distance in both. Wall and sky both start green and
    // end red but differ in the flag: the wall leaves it set, while empty sky clears it.
    const Case cases[] = {
        {"a head", Person, false, true, true, true},
        {"a body", PersonBodyOnly, false, true, true, true},
        {"a head behind walk-through foliage", WallOnWalkThroughLayerBeforePerson, false, true, true, true},
        {"a civilian's zone keeps a red dot", CivilianZone, false, false, true, false},
        {"a civilian's zone keeps a green dot", CivilianZone, true, true, true, true},
        {"a wall", Wall, true, false, false, true},
        {"the sky", Sky, true, false, false, false},
    };
    for (const Case& c : cases) {
        AimFixture f;
        c.scenery(f.world);
        // Applied before the only tick, so each check below compares the result of exactly one aim
        // update with a known start.
        f.Before(c.greenBefore);
        f.world.Tick(kFrame);
        const engine::Color want = c.green ? engine::Color::Green() : engine::Color::Red();
        EXPECT_EQ(f.dot.color, want) << c.what;
        EXPECT_EQ(f.dotAnimator.enabled(), c.green) << c.what;
        EXPECT_EQ(f.distance.gameObject().activeSelf(), c.distanceShown) << c.what;
        EXPECT_EQ(game::follow::followChk, c.followChk) << c.what;
        // The body text is never shown here; only something that is not a target hides it.
        EXPECT_EQ(f.detected.gameObject().activeSelf(), c.distanceShown) << c.what;
    }
}

TEST(AimRay, WhileABulletFliesTheAimNeitherArmsNorDisarmsTheBulletCamera) {
    for (const bool armed : {false, true}) {
        AimFixture f;
        // A rifle (not running) whose shot is in flight.
        engine::GameObject& rifleObject = f.world.CreateObject("Rifle");
        rifleObject.SetActive(false);
        game::Gun& rifle = rifleObject.AddComponent<game::Gun>();
        // The rifle's object is inactive, so the test registers it by hand for the aim to find.
        game::Gun::instance = &rifle;
        rifle.bullet = &f.world.CreateObject("Bullet");
        // Each aim is the one that would flip the flag with no bullet in the air: sky would clear
        // a set flag and a head would set a cleared one. An unchanged flag therefore shows that
        // the flight blocks the update in both directions.
        if (armed) {
            Sky(f.world);
        } else {
            Person(f.world);
        }
        f.Before(armed);
        f.world.Tick(kFrame);
        EXPECT_EQ(game::follow::followChk, armed) << (armed ? "bullet camera, aim in the sky" : "plain shot, aim on a head");
        EXPECT_EQ(f.dot.color, armed ? engine::Color::Red() : engine::Color::Green()) << "the dot still shows the aim";
    }
}

} // namespace
