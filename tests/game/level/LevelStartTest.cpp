/*
 * Checks what happens as a level starts: the right level root is switched on, and the player,
 * opening camera, helicopter and environment go to their posts. The key "Mode" and
 * GlobalScripts::CurrLevelIndex together choose an entry in tables of 30: mode 1 uses the slot as
 * it is, any other tried value adds 15. The fixtures create the objects in code, fill a
 * component's fields while its holder is inactive, then wake it and run frames. Tests must
 * therefore write the mode, the slot and any changed post before they add the component.
 * Game_Controller sets up the whole level, while GamePlay_Script is expected to move only the
 * player.
 */
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/render/RenderSettings.h"
#include "game/level/GamePlay_Script.h"
#include "game/level/Game_Controller.h"
#include "game/level/OpeningFlight.h"
#include "game/level/ShownWithLevel.h"
#include "game/level/start.h"
#include "game/state/GlobalScripts.h"
#include "tests/game/services/TestGame.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// Compares world poses, so a moved root can be checked against a post nested under a level.
// Rotations are compared by the angle between them, because different Euler angles can describe
// the same orientation.
void ExpectSamePose(const engine::Transform& moved, const engine::Transform& post) {
    const Vec3 a = moved.position(), b = post.position();
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
    EXPECT_LT(engine::math::Angle(moved.rotation(), post.rotation()), 0.01f);
}

// 30 inactive level roots side by side, each with its opening camera post and player post.
class LevelStart : public ::testing::Test {
protected:
    LevelStart() {
        for (int i = 0; i < 30; ++i) {
            GameObject& root = game.world.CreateObject("Level_" + std::to_string(i));
            root.SetActive(false);
            // Spacing the roots 100 apart and turning each by 3 more degrees gives every post its
            // own world pose: root 15 stands at x 1500 with yaw 45. Copying a post's local pose,
            // or picking the wrong entry, would then show.
            root.transform().SetPosition({i * 100.0f, 0, 0});
            root.transform().SetEulerAngles({0, 3.0f * i, 0});
            GameObject& cam = game.world.CreateObject("CameraPost", &root.transform());
            cam.transform().SetLocalPosition({0, 30, -40});
            cam.transform().SetLocalEulerAngles({20, 0, 0});
            GameObject& post = game.world.CreateObject("PlayerPost", &root.transform());
            post.transform().SetLocalPosition({1, 10, -20});
            post.transform().SetLocalEulerAngles({5, 1, 0});
            levels.emplace_back(&root);
            cameraPosts.emplace_back(&cam);
            playerPosts.emplace_back(&post);
        }
        // An uneven scale that no post has, so a set-up that copied scale along with the pose
        // would be noticed.
        player.transform().SetLocalScale({2, 3, 4});
    }

    Game_Controller& AddController() {
        GameObject& holder = game.world.CreateObject("GameController");
        holder.SetActive(false);  // fields are set before it wakes, as the scene loader does
        auto& controller = holder.AddComponent<Game_Controller>();
        controller._player = &player;
        controller.Started_Camera = &camera;
        // The tables are copied here, so a test that wants different ones must change the
        // fixture's vectors before calling this method.
        controller.all_Levels = levels;
        controller.Camera_Positions = cameraPosts;
        controller.PlayerPositions = playerPosts;
        holder.SetActive(true);
        return controller;
    }

    // Passing -1 matches no index and so demands that the roots are all off.
    void ExpectOnlyActive(int index) {
        for (int i = 0; i < 30; ++i) EXPECT_EQ(levels[i]->activeSelf(), i == index) << "level root " << i;
    }

    // Declared first because the initializers of `player` and `camera` below create objects in its
    // world, and members are initialized in order of declaration.
    test::TestGame game;
    std::vector<engine::Ref<GameObject>> levels, cameraPosts, playerPosts;
    GameObject& player = game.world.CreateObject("Player");
    GameObject& camera = game.world.CreateObject("Started_Camera");
};

TEST_F(LevelStart, WithoutAStoredModeSlotZeroIsTheSecondModesFirstLevel) {
    Game_Controller& controller = AddController();
    game.Frames(1);
    // Neither the mode nor the slot is set here, so the test relies on CurrLevelIndex being 0: 0 +
    // 15 = 15.
    EXPECT_EQ(controller.tempLevel, 15);
    ExpectOnlyActive(15);
    ExpectSamePose(player.transform(), playerPosts[15]->transform());
    ExpectSamePose(camera.transform(), cameraPosts[15]->transform());
}

TEST_F(LevelStart, ModeOneLastSlotUsesEntryFourteenAndLeavesScaleAlone) {
    game.store.SetInt("Mode", 1);
    GlobalScripts::CurrLevelIndex = 14;
    AddController();
    game.Frames(1);
    // In mode 1 the slot is the index itself, so 14 stays 14 rather than becoming 29.
    ExpectOnlyActive(14);
    ExpectSamePose(player.transform(), playerPosts[14]->transform());
    ExpectSamePose(camera.transform(), cameraPosts[14]->transform());
    EXPECT_EQ(player.transform().localScale(), Vec3(2, 3, 4));
}

TEST_F(LevelStart, CreationRegistersTheControllerAndLiftsTheAudioPause) {
    engine::AudioSystem::Of(game.world).SetPaused(true);  // left so by the previous scene's pause
    Game_Controller& controller = AddController();
    // No frame has run yet, so both effects must happen while the holder is being activated, not
    // in a later update.
    EXPECT_EQ(Game_Controller::instance.get(), &controller);
    EXPECT_FALSE(game.AudioPaused());
}

TEST_F(LevelStart, AMissingEntryStopsTheSetUpWhereItIs) {
    game.store.SetInt("Mode", 1);
    GlobalScripts::CurrLevelIndex = 14;
    levels.resize(10);  // an authoring fault: the table is short
    const Vec3 before = player.transform().position();
    AddController();
    game.Frames(1);
    ExpectOnlyActive(-1);
    EXPECT_EQ(player.transform().position(), before);
}

TEST_F(LevelStart, TheReducedScriptOnlyMovesThePlayer) {
    game.store.SetInt("Mode", 2);
    GlobalScripts::CurrLevelIndex = 3;
    GameObject& holder = game.world.CreateObject("Script");
    holder.SetActive(false);
    auto& script = holder.AddComponent<GamePlay_Script>();
    script._player = &player;
    script.PlayerPositions = playerPosts;
    holder.SetActive(true);
    game.Frames(1);
    // Mode 2 with slot 3 gives 3 + 15 = 18. The level roots stay off because this script has no
    // table of them to switch.
    EXPECT_EQ(script.tempLevel, 18);
    ExpectSamePose(player.transform(), playerPosts[18]->transform());
    ExpectOnlyActive(-1);
}

// ---- The opening's helicopter and the mode's civilians ------------------------------------------

// The helicopter a slot's opening starts ((slot + 12) mod 15) goes to the chosen level's post,
// in either mode; the other helicopters stay where they are.
TEST_F(LevelStart, TheOpeningsHelicopterWaitsAtTheChosenLevelsPost) {
    struct Case {
        int mode, slot, helicopter, level;
    };
    // Slot 3 gives (3 + 12) mod 15 = 0, slot 14 gives 26 mod 15 = 11 and slot 0 gives 12. The
    // helicopter depends on the slot alone, but the post depends on the mode too: slot 3 uses post
    // 3 in mode 1 and post 18 in mode 2.
    for (const Case& c : {Case{1, 3, 0, 3}, Case{2, 3, 0, 18}, Case{2, 14, 11, 29}, Case{1, 0, 12, 0}}) {
        test::TestGame g;
        g.store.SetInt("Mode", c.mode);
        GlobalScripts::CurrLevelIndex = c.slot;
        GameObject& holder = g.world.CreateObject("GameController");
        holder.SetActive(false);
        auto& controller = holder.AddComponent<Game_Controller>();
        // The controller holds the helicopters and this component holds the posts, so both sit on
        // one inactive holder and wake with their lists filled.
        auto& flight = holder.AddComponent<OpeningFlight>();
        // The helicopters are left at the origin, which is why an unmoved one is recognised below
        // by position zero.
        for (int k = 0; k < 15; ++k) controller.helycopter.emplace_back(&g.world.CreateObject("Helicopter_" + std::to_string(k)));
        for (int i = 0; i < 30; ++i) {
            GameObject& post = g.world.CreateObject("HelicopterPost_" + std::to_string(i));
            // No post is at the origin, so even the helicopter sent to post 0 has visibly moved.
            post.transform().SetPosition({i * 100.0f, 45, 120});
            post.transform().SetEulerAngles({0, 2.0f * i, 0});
            flight.posts.emplace_back(&post.transform());
        }
        holder.SetActive(true);
        g.Frames(1);
        for (int k = 0; k < 15; ++k) {
            const engine::Transform& moved = controller.helycopter[k]->transform();
            if (k == c.helicopter) {
                ExpectSamePose(moved, *flight.posts[c.level]);
            } else {
                EXPECT_EQ(moved.position(), Vec3(0)) << "mode " << c.mode << " slot " << c.slot << ": helicopter " << k;
            }
        }
    }
}

// A part of a mode's civilian group stays only while its level is the one in play.
TEST_F(LevelStart, AmbientPeopleStayOnlyWithTheirLevel) {
    game.store.SetInt("Mode", 1);
    GlobalScripts::CurrLevelIndex = 4;
    GameObject& group = game.world.CreateObject("Civilians");
    group.SetActive(false);
    for (int i : {3, 4}) {
        GameObject& part = game.world.CreateObject("Ambient_" + std::to_string(i), &group.transform());
        part.AddComponent<ShownWithLevel>().level = levels[i];
    }
    // No frame runs between waking the controller and showing the group, so the parts wake before
    // the two frames in which the outcome settles. Level 4 is the one in play, so only Ambient_4
    // may remain.
    AddController();
    group.SetActive(true);  // the mode's group is shown as the level starts
    game.Frames(2);
    EXPECT_FALSE(game.Active("Civilians/Ambient_3"));
    EXPECT_TRUE(game.Active("Civilians/Ambient_4"));
}

// ---- Environment by mode --------------------------------------------------------------------

class Environment : public ::testing::Test {
protected:
    // Wakes a `start` component once its fields are filled. The environments are passed as
    // templates, so CityDay or CityNight exists in the world only if the component created it.
    start& AddStart() {
        GameObject& holder = game.world.CreateObject("Start");
        holder.SetActive(false);
        auto& s = holder.AddComponent<start>();
        s.env = MakeTemplate("CityDay");
        s.env1 = MakeTemplate("CityNight");
        s.civilian = &civilians;
        s.civilian1 = &civilians1;
        s.envPositionAry = {&posts[0]->transform(), &posts[1]->transform()};
        s.skybox = nightSky;
        holder.SetActive(true);
        return s;
    }
    static std::shared_ptr<const engine::Template> MakeTemplate(const std::string& name) {
        // The name is captured by value because the builder runs later, when the template is
        // instantiated and the caller's string may be gone.
        return engine::Template::FromBuilder(name, [name](engine::World& w) -> GameObject& { return w.CreateObject(name); });
    }

    test::TestGame game;
    std::shared_ptr<engine::Material> nightSky = std::make_shared<engine::Material>();
    GameObject& civilians = game.world.CreateObject("Civilians");
    GameObject& civilians1 = game.world.CreateObject("Civilians1");
    std::array<GameObject*, 2> posts{&game.world.CreateObject("EnvPost0"), &game.world.CreateObject("EnvPost1")};
};

TEST_F(Environment, ModeOnePlacesTheDayEnvironmentAndItsCivilians) {
    game.store.SetInt("Mode", 1);
    // The post is moved before the component wakes, so the environment has to pick up this pose
    // when it is placed.
    posts[0]->transform().SetPosition({10, 0, 5});
    posts[0]->transform().SetEulerAngles({0, 90, 0});
    AddStart();
    game.Frames(1);
    GameObject* env = game.world.Find("CityDay");
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(game.world.Find("CityNight"), nullptr);
    ExpectSamePose(env->transform(), posts[0]->transform());
    EXPECT_EQ(env->transform().parent(), nullptr);
    EXPECT_TRUE(civilians.activeSelf());
    // The fixture switches neither group off, so the inactive one is the work of `start`.
    EXPECT_FALSE(civilians1.activeSelf());
    // The night material was handed over as well, but mode 1 must leave the scene's skybox unset.
    EXPECT_EQ(engine::RenderSettings::Of(game.world).skybox, nullptr);
}

TEST_F(Environment, AnyOtherModePlacesTheSecondEnvironmentAndItsCivilians) {
    posts[1]->transform().SetPosition({-4, 2, 8});
    AddStart();  // "Mode" never written
    game.Frames(1);
    GameObject* env = game.world.Find("CityNight");
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(game.world.Find("CityDay"), nullptr);
    // The second environment uses the second post, and this branch is also the one that installs
    // the skybox.
    ExpectSamePose(env->transform(), posts[1]->transform());
    EXPECT_FALSE(civilians.activeSelf());
    EXPECT_TRUE(civilians1.activeSelf());
    EXPECT_EQ(engine::RenderSettings::Of(game.world).skybox, nightSky);
}

} // namespace
} // namespace game
