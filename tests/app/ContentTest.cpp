/*
 * Checks the game's authored content against what play needs from it, by loading the checkout's
 * content folder and reading the live objects back. Most tests start a GameHost on a store kept in
 * memory, open a scene, step it with Frame() and then look at references, positions, materials or
 * the interface's draw order. Frames matter: a change such as showing a panel or moving a slider
 * is followed by one before its effect is read. Many tests walk whatever the scene holds, so
 * several also check a count, lest an empty search pass unnoticed.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include "tests/InstalledWorld.h"
#include "game/GameContent.h"

#include "app/GameHost.h"
#include "app/NavMeshBaking.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Labels.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScopeMask.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "game/actors/Enemy.h"
#include "game/bullet/camRAy.h"
#include "game/damage/DamageCharacter.h"
#include "game/damage/DamageManager.h"
#include "game/damage/HitDamageZone.h"
#include "game/damage/ScoreManager.h"
#include "game/damage/Hit_Civilian.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/EnvironmentChoice.h"
#include "game/level/Game_Controller.h"
#include "game/level/OpeningFlight.h"
#include "game/level/Timer.h"
#include "game/ui/GamePlay_UI_Handler.h"
#include "game/weapon/Gun.h"
#include "game/ui/PanelButtonReports.h"
#include "game/ui/GamePlayButton.h"

namespace app {
namespace {

// SNIPER_SOURCE_DIR comes from the build, so the tests read the content being edited in the
// checkout, whatever folder they are started from.
const std::filesystem::path kContent = std::filesystem::path(SNIPER_SOURCE_DIR) / "content";

// Opens Game_Play afresh for each test: GoogleTest builds a new fixture object every time, so
// levels switched on, panels shown and values stored by one test don't reach the next. The
// constructor opens the scene but steps no frame, which lets a test look at the scene as authored
// or write to the store before its first Frame().
class GamePlayScene : public ::testing::Test {
protected:
    GamePlayScene() : host(Options(), std::make_unique<engine::MemoryStore>()) { host.OpenScene("Game_Play"); }
    static HostOptions Options() {
        HostOptions options;
        options.contentDir = kContent;
        return options;
    }
    // Checks the size and then each reference. The loop runs to the list's real size, so a list of
    // the wrong length is reported without reading past its end, and its empty entries are still
    // named by index.
    template <class T>
    static void ExpectAllSet(const std::vector<engine::Ref<T>>& refs, std::size_t size, const char* field) {
        EXPECT_EQ(refs.size(), size) << field;
        for (std::size_t i = 0; i < refs.size(); ++i) EXPECT_TRUE(refs[i]) << field << "[" << i << "]";
    }
    GameHost host;
};

TEST(Content, EverySceneAndTemplateLoadsWithoutErrors) {
    game::RegisterAllComponents();
    test_support::InstalledWorld world;
    const std::vector<std::string> errors = game::LoadGameContent(world, kContent);
    // One failure per message, so a single run lists every error the load returned.
    for (const std::string& e : errors) ADD_FAILURE() << e;
    EXPECT_TRUE(world.HasScene("Game_Play"));
    EXPECT_TRUE(world.HasScene("MainMenu"));
    EXPECT_FALSE(world.HasScene("Game_Play.ui"));  // parts are pieces of their scene, not scenes
}

TEST(Content, EverySettingsSliderTakesAPressAnywhereOnItsKnob) {
    // The knob hangs past the ends of its track (and above and below it): a finger that lands on
    // its outer half must still move the slider.
    HostOptions options;
    options.contentDir = kContent;
    GameHost host(options, std::make_unique<engine::MemoryStore>());
    host.store().SetInt("PrivacyPolicy", 1);
    host.OpenScene("MainMenu");
    engine::World& world = host.world();
    engine::GameObject* panel = world.FindIncludingInactive("SettingsCanvas/SettingsPanel");
    ASSERT_NE(panel, nullptr);
    // The panel starts out hidden. It is shown and given a frame before its sliders are probed,
    // because SelectableAt is asked about the interface as it stands on screen.
    panel->SetActive(true);
    host.Frame();
    const std::vector<engine::Slider*> sliders = panel->GetComponentsInChildren<engine::Slider>();
    // With no sliders found, the loop below would pass without testing anything.
    ASSERT_FALSE(sliders.empty());
    const engine::UiSystem& ui = engine::UiSystem::Of(world);
    for (engine::Slider* slider : sliders) {
        ASSERT_TRUE(slider->handleRect) << engine::PathOf(slider->gameObject());
        // At the two ends of the range the knob hangs furthest past its track. The frame after
        // each move comes before the knob's rectangle is read, so the points belong to the new
        // position.
        for (const float end : {slider->minValue(), slider->maxValue()}) {
            slider->SetValueWithoutNotify(end);
            host.Frame();
            const engine::Rect knob = slider->handleRect->ScreenRect(world.screen().size());
            // Keeps the four points just inside the knob's corners. A knob from x = 100 to x = 140
            // is pressed at 101 and 139, clear of any doubt about whether the edge itself counts.
            const float inset = 1;
            const engine::Vec2 points[] = {{knob.x + inset, knob.y + inset}, {knob.xMax() - inset, knob.y + inset},
                                           {knob.x + inset, knob.yMax() - inset}, {knob.xMax() - inset, knob.yMax() - inset}};
            // The press must find this very slider: another control lying over the knob's corner
            // fails the test just as a miss does.
            for (const engine::Vec2& point : points)
                EXPECT_EQ(ui.SelectableAt(point), slider)
                    << engine::PathOf(slider->gameObject()) << " at " << end << ": a press at (" << point.x << ", " << point.y
                    << ") on its knob misses it";
        }
    }
}

TEST(Content, EveryLevelHasANavMeshBakeThatMatchesIt) {
    for (const std::string& stale : StaleNavMeshBakes(kContent))
        ADD_FAILURE() << stale << " (bake again: scripts/bake-navmesh.sh)";
    HostOptions options;
    options.contentDir = kContent;
    GameHost host(options, std::make_unique<engine::MemoryStore>());
    host.OpenScene("Game_Play");
    std::size_t surfaces = 0;
    // Passing true takes in inactive objects, which is needed because the level roots are inactive
    // as authored.
    for (engine::NavMeshSurface* surface : host.world().FindObjectsOfType<engine::NavMeshSurface>(true)) {
        ++surfaces;
        // A surface names its bake after its own object, so renaming a level root means renaming
        // its bake as well.
        EXPECT_EQ(surface->bake, surface->gameObject().name());
        EXPECT_FALSE(surface->gameObject().transform().parent()) << "a surface sits on a level root";
    }
    EXPECT_EQ(surfaces, 30u);
}

TEST_F(GamePlayScene, SitsAtBuildIndexFiveAndHoldsThirtyLevelsWithTheirPosts) {
    EXPECT_EQ(host.world().activeSceneBuildIndex(), 5);
    game::Game_Controller* controller = game::Game_Controller::instance.get();
    ASSERT_NE(controller, nullptr);
    ExpectAllSet(controller->all_Levels, 30, "all_Levels");
    ExpectAllSet(controller->PlayerPositions, 30, "PlayerPositions");
    ExpectAllSet(controller->Camera_Positions, 30, "Camera_Positions");
    ExpectAllSet(controller->helycopter, 15, "helycopter");
    EXPECT_GE(controller->Chair.size(), 3u);
    EXPECT_TRUE(controller->_player);
    EXPECT_TRUE(controller->Started_Camera);
    for (std::size_t i = 0; i < 30; ++i) {
        EXPECT_FALSE(controller->all_Levels[i]->activeSelf()) << "level root " << i << " is inactive as authored";
        // Compares each post with the next one, and the last with the first: for i = 29, (29 + 1)
        // % 30 is 0. A level entry copied from its neighbour with the player's post left unchanged
        // is caught here.
        EXPECT_NE(controller->PlayerPositions[i], controller->PlayerPositions[(i + 1) % 30]) << i;
        EXPECT_TRUE(controller->PlayerPositions[i]->transform().IsChildOf(controller->all_Levels[i]->transform())) << i;
        EXPECT_TRUE(controller->Camera_Positions[i]->transform().IsChildOf(controller->all_Levels[i]->transform())) << i;
    }
}

// The thirty levels are two modes of fifteen, and these tables have one entry per slot shared by
// both: combined level 17 reads entry 17 % 15 = 2. The sizes are asserted first because the loop
// indexes both tables up to 14.
TEST_F(GamePlayScene, PerSlotTablesCoverEveryLevelSlot) {
    game::GamePlay_UI_Handler* screen = game::GamePlay_UI_Handler::instance.get();
    game::Timer* timer = game::Timer::timemanager.get();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(screen->gameObject().tag(), "GameController");
    ASSERT_EQ(screen->kills.size(), 15u);
    ASSERT_EQ(timer->timelevel_wise.size(), 15u);
    for (std::size_t i = 0; i < 15; ++i) {
        EXPECT_GE(screen->kills[i], 1) << "kills[" << i << "]";
        EXPECT_GT(timer->timelevel_wise[i], 10) << "timelevel_wise[" << i << "]";
    }
    EXPECT_TRUE(screen->successPanel && screen->failedPanel && screen->pausedPanel && screen->loadingPanel);
    EXPECT_TRUE(screen->ObjectivePanel && screen->failedText && screen->loadingimage && screen->gameplay);
    ExpectAllSet(screen->controllerObjects, 5, "controllerObjects");
    EXPECT_TRUE(timer->timerText && timer->Timeup);
}

TEST_F(GamePlayScene, TheScoreShowsOverThePlayViewAndTheScopeButBeneathThePanelsAndTheFade) {
    engine::World& world = host.world();
    host.Frame();
    game::GamePlay_UI_Handler* screen = game::GamePlay_UI_Handler::instance.get();
    auto* score = world.FindObjectOfType<game::ScoreManager>();
    ASSERT_TRUE(screen && score);
    ASSERT_TRUE(score->labelLayer) << "the score has its own place in the interface";
    // The order of steps matters: the briefing is accepted first so that the play controls show,
    // then the scope is raised. The sixty frames that follow give the view time to settle before
    // anything is looked up.
    screen->OnObjectiveOk();  // the play controls show
    ASSERT_TRUE(game::Gun::instance);
    game::Gun::instance->Zoom();  // and the scope goes up
    for (int i = 0; i < 60; ++i) host.Frame();
    // Find skips inactive objects, so finding the overlay also shows that the scope is up. The
    // fade may be hidden at this point and needs the search that includes inactive objects.
    engine::GameObject* scope = world.Find("ShootingControls/ScopeOverlay");
    engine::GameObject* fade = world.FindIncludingInactive("Canvas/Fade");
    ASSERT_TRUE(scope && fade);
    const std::vector<engine::GameObject*> over = {screen->pausedPanel.get(),  screen->successPanel.get(),
                                                   screen->failedPanel.get(),  screen->loadingPanel.get(),
                                                   screen->ObjectivePanel.get(), fade};
    // The panels are shown together, which doesn't happen in play, so that one frame's draw order
    // can place all of them against the score.
    for (engine::GameObject* panel : over) panel->SetActive(true);
    host.Frame();

    const std::vector<engine::Graphic*>& order = engine::UiSystem::Of(world).GraphicsInDrawOrder();
    // A graphic's index in the draw order: a higher index is drawn later and so lies on top. For a
    // graphic that isn't drawn the result is order.size(), which is why the layer's own index is
    // checked against the size before it is compared with others.
    const auto at = [&](const engine::Graphic* g) { return std::find(order.begin(), order.end(), g) - order.begin(); };
    const auto layer = at(score->labelLayer.get());
    ASSERT_LT(layer, static_cast<std::ptrdiff_t>(order.size())) << "the layer is drawn";
    int beneath = 0;
    for (const engine::Graphic* g : order) {
        const std::string path = engine::PathOf(g->gameObject());
        // Sorts a graphic by where it sits in the hierarchy. Those under one of the listed panels
        // or the fade must come after the score, those under the scope or Controls before it, and
        // the rest are left out of the comparison.
        const bool onTop = std::any_of(over.begin(), over.end(), [&](const engine::GameObject* o) {
            return g->transform().IsChildOf(o->transform());
        });
        if (onTop) {
            EXPECT_GT(at(g), layer) << path << " hides the score";
        } else if (g->transform().IsChildOf(scope->transform()) ||
                   g->transform().IsChildOf(world.Find("Controls")->transform())) {
            ++beneath;
            EXPECT_LT(at(g), layer) << path << " is drawn over the score";
        }
    }
    // Makes sure the lower group wasn't empty or nearly so, since the loop would then have
    // compared little or nothing.
    EXPECT_GE(beneath, 4) << "the scope's mask and reticle, the pause button, the timer";
    const auto* mask = scope->GetComponentInChildren<engine::ScopeMask>();
    ASSERT_TRUE(mask);
    // This also fails when the mask isn't drawn at all: its index would be order.size(), which is
    // past the layer.
    EXPECT_LT(at(mask), layer);
    // What the score keeper draws this frame goes on that layer.
    int labels = 0;
    // The labels are recognised by how their text starts, so rewording either caption makes the
    // count below differ from 2, even if both labels are still on the right layer.
    for (const engine::Label& label : engine::Labels::Of(world).items())
        if (label.text.starts_with("SCORE ") || label.text.starts_with("BEST ")) {
            ++labels;
            EXPECT_EQ(label.layer.get(), score->labelLayer.get()) << label.text;
        }
    EXPECT_EQ(labels, 2);
}

// A button carries two separate components, one for the report and one for the action, and nothing
// in either refers to the other. The table keeps them in step: the pause panel's restart must not
// report the failed panel's event, though both run OnTapRestart.
TEST_F(GamePlayScene, EachPanelButtonPairsItsReportWithItsScreenAction) {
    struct Pairing {
        const char* button;
        const char* event;
        const char* operation;
    };
    const Pairing pairings[] = {
        {"Canvas/SuccessPanel/HomeButton", "GP_Success_Home", "OnTapHome"},
        {"Canvas/SuccessPanel/NextButton", "GP_Success_Next", "OnTapNext"},
        {"Canvas/SuccessPanel/RestartButton", "GP_Success_Restart", "OnTapRestart_Success"},
        {"Canvas/FailedPanel/HomeButton", "GP_Fail_Home", "OnTapHome"},
        {"Canvas/FailedPanel/RestartButton", "GP_Fail_Restart", "OnTapRestart"},
        {"Canvas/PausePanel/HomeButton", "GP_Pause_Home", "OnTapHome"},
        {"Canvas/PausePanel/RestartButton", "GP_Pause_Restart", "OnTapRestart"},
        {"Canvas/PausePanel/ResumeButton", "GP_Pause_Resume", "OnTapResume"},
    };
    for (const Pairing& p : pairings) {
        // The panels are hidden while the level is played, so the lookup has to include inactive
        // objects.
        engine::GameObject* button = host.world().FindIncludingInactive(p.button);
        ASSERT_NE(button, nullptr) << p.button;
        auto* report = button->GetComponent<game::PanelButtonReport>();
        auto* action = button->GetComponent<game::GamePlayButton>();
        ASSERT_TRUE(report && action) << p.button;
        EXPECT_STREQ(report->eventName(), p.event) << p.button;
        EXPECT_EQ(action->operation.name, p.operation) << p.button;
    }
}

// The targets each briefing tells the player to kill, by combined level index. The screen's
// per-slot table is shared by both modes; nine briefings contradict it (mode 1 slots 2 and 8:
// "the Robbers", a man "trying to escape"; mode 2 slots 1, 2, 3, 4, 6, 8 and 12: "the terrorist on
// the roof top", "terrorist[s] on the run", "kill them", "kill him" ... ) and there the level
// follows its briefing. Mode 2's slot 7 runs a mission: its first objective is the executioner
// and his accomplice (the yard's guards of its second objective are placed when it begins).
constexpr int kBriefedTargets[30] = {1, 2, 2, 1, 3, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1,
                                     1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 1, 1, 1, 1, 1};
/// The rifle's reach: every target starts within it of the player's post.
constexpr float kReach = 220;

TEST_F(GamePlayScene, EveryLevelPlacesTheTargetsItsBriefingNamesWithinTheRiflesReach) {
    const game::Game_Controller& controller = *game::Game_Controller::instance;
    const game::GamePlay_UI_Handler& screen = *game::GamePlay_UI_Handler::instance;
    int contradicted = 0;
    for (int i = 0; i < 30; ++i) {
        const engine::GameObject& root = *controller.all_Levels[i];
        EXPECT_EQ(game::GamePlay_UI_Handler::PlacedTargets(root), kBriefedTargets[i]) << root.name();
        // Counts the levels whose own number differs from the shared table's. The index runs
        // through both modes, so level 22 is compared with slot 22 % 15 = 7.
        contradicted += kBriefedTargets[i] != screen.kills[i % 15] ? 1 : 0;
        const engine::Vec3 post = controller.PlayerPositions[i]->transform().position();
        for (const game::DamageManager* target : root.GetComponentsInChildren<game::DamageManager>(true)) {
            const std::string name = root.name() + "/" + target->gameObject().name();
            // A straight line from the player's post to the target, height included, so a target
            // on a roof is further off than its place on the ground suggests.
            EXPECT_LT(engine::math::Distance(post, target->transform().position()), kReach) << name;
            bool killZone = false;
            // A target needs at least one zone with the kill-shot suffix and a collider on that
            // same object. A zone without a collider doesn't count, nor does a collider on its
            // parent.
            for (const game::HitDamageZone* zone : target->gameObject().GetComponentsInChildren<game::HitDamageZone>(true))
                killZone = killZone || (zone->Suffix == game::DamageManager::kKillShot &&
                                        zone->gameObject().GetComponent<engine::Collider>());
            EXPECT_TRUE(killZone) << name << " has no head to aim at";
        }
    }
    // Two levels of the first mode, seven of the second, and the mission in the second mode's slot
    // 7. The number has to change along with kBriefedTargets or the screen's table.
    EXPECT_EQ(contradicted, 10) << "levels whose briefing or mission overrides the shared table";
}

TEST_F(GamePlayScene, EveryPersonWhoIsNoTargetFailsTheLevelWhenShot) {
    // Hit zones on anyone without a DamageManager must be a civilian's: a shot that does nothing
    // to a person would read as a bug. Characters killed by plain damage (a guard dog) carry a
    // DamageCharacter that the bullet's damage message reaches instead.
    for (const engine::Ref<engine::GameObject>& root : game::Game_Controller::instance->all_Levels) {
        // Searches by the base type, so zones of every kind derived from it are met, on inactive
        // objects too. The cast below then tells a civilian's zone from the others.
        for (const game::AS_BulletHiter* zone : root->GetComponentsInChildren<game::AS_BulletHiter>(true)) {
            const engine::GameObject* owner = zone->RootObject.get();
            // An assertion, because the owner is used on the next line: a zone without a
            // RootObject ends the test with its name.
            ASSERT_NE(owner, nullptr) << root->name() << "/" << zone->gameObject().name();
            // Targets and characters that take plain damage are meant to be shot, so what remains
            // are the bystanders.
            if (owner->GetComponent<game::DamageManager>() || owner->GetComponent<game::DamageCharacter>()) continue;
            EXPECT_NE(dynamic_cast<const game::Hit_Civilian*>(zone), nullptr) << engine::PathOf(zone->gameObject());
        }
    }
}

TEST_F(GamePlayScene, EveryWalkerKeepsToItsLevelsNavMeshAndNearItsPost) {
    // A minute of each level that has walkers: a guard placed off the mesh, on a roof too small
    // for his range, or where his range reaches out of the level would stray or fall.
    int walkers = 0;
    for (const engine::Ref<engine::GameObject>& root : game::Game_Controller::instance->all_Levels) {
        const std::vector<game::Enemy*> placed = root->GetComponentsInChildren<game::Enemy>(true);
        if (placed.empty()) continue;
        // Levels are switched on one at a time and put back afterwards, so the walkers of one
        // level don't move about among those of another.
        const bool wasActive = root->activeSelf();
        root->SetActive(true);
        // The surface's mesh is read only after a frame with the level active.
        host.Frame();
        const std::shared_ptr<const engine::NavMesh> mesh =
            root->GetComponent<engine::NavMeshSurface>()->navMesh();
        ASSERT_TRUE(mesh) << root->name();
        // 3600 frames, a minute at 60 frames a second. Positions are looked at every 30th frame,
        // twice a second, which keeps the mesh searches to 120 per walker.
        for (int frame = 0; frame < 60 * 60; ++frame) {
            host.Frame();
            if (frame % 30) continue;
            for (const game::Enemy* walker : placed) {
                const std::string name = engine::PathOf(walker->gameObject());
                const engine::Vec3 p = walker->transform().position();
                const engine::Vec3 home = walker->home();
                // The range is a square around home and not a circle: the larger of the x and z
                // offsets counts. With a range of 5, a walker 5.4 away along both axes still
                // passes thanks to the half metre of slack, while one 5.6 away along x alone
                // fails.
                ASSERT_LE(std::max(std::abs(p.x - home.x), std::abs(p.z - home.z)), walker->wanderRange + 0.5f)
                    << name << " at " << frame / 60.0f << " s";
                // Being near the mesh is not enough: the nearest point must also be within 0.3 of
                // the walker's height, so one who sinks into the ground or floats above it is
                // caught.
                const std::optional<engine::NavMeshPoint> ground = mesh->FindNearest(p, 0.3f);
                ASSERT_TRUE(ground && std::abs(ground->position.y - p.y) < 0.3f)
                    << name << " left the mesh at " << frame / 60.0f << " s";
            }
        }
        walkers += static_cast<int>(placed.size());
        root->SetActive(wasActive);
    }
    EXPECT_GT(walkers, 0) << "no level holds a walker";
}

TEST_F(GamePlayScene, TheModesSetUpAndTheOpeningsHelicopterGoWithTheLevelInPlay) {
    // No stored mode: the second mode's first level.
    host.Frame();
    host.Frame();
    engine::World& world = host.world();
    // Find sees only active objects, so this pair shows that the second mode's surroundings are on
    // and the first mode's are off.
    EXPECT_NE(world.Find("Env_Mode2"), nullptr);
    EXPECT_EQ(world.Find("Env_Mode1"), nullptr);
    EXPECT_FALSE(world.FindIncludingInactive("Civilians_Mode1")->activeSelf());
    ASSERT_TRUE(world.FindIncludingInactive("Civilians_Mode2")->activeSelf());
    for (int i = 15; i < 30; ++i) {
        const std::string part = "Civilians_Mode2/Ambient_" + std::to_string(i);
        // Asks for activeInHierarchy because a part shows only if its parent is on as well. Of the
        // parts 15 to 29, the one for the level in play, 15, must be the only one showing.
        EXPECT_EQ(world.FindIncludingInactive(part)->activeInHierarchy(), i == 15) << part;
    }
    const game::Game_Controller& controller = *game::Game_Controller::instance;
    const auto* flight = world.FindObjectOfType<game::OpeningFlight>();
    ASSERT_NE(flight, nullptr);
    // Asserted before the loop below, which reads all thirty posts by index.
    ASSERT_EQ(flight->posts.size(), 30u);
    for (int i = 0; i < 30; ++i)
        EXPECT_TRUE(flight->posts[i]->IsChildOf(controller.all_Levels[i]->transform())) << "helicopter post " << i;
    // Slot 0 opens with helicopter 12, over level 15.
    EXPECT_EQ(controller.helycopter[12]->transform().position(), flight->posts[15]->position());
}

TEST_F(GamePlayScene, WinterPutsSnowOnEveryLevelsGroundAndRoofs) {
    // The winter table meets every level's own materials: each level in turn gets the scene's
    // swaps, and then whatever the player walks or looks out over (flat surfaces at least 4 m
    // across at street level, water apart) is snow, and every roof is a snowy roof.
    host.store().SetInt("Environment", game::EnvironmentChoice::kSnow);
    host.Frame();
    engine::World& world = host.world();
    game::Game_Controller& controller = *game::Game_Controller::instance;
    auto* table = world.FindObjectOfType<game::EnvironmentChoice>();
    ASSERT_NE(table, nullptr);
    for (int level = 0; level < 30; ++level) {
        // The level is set first, then a new EnvironmentChoice is added and given the scene's own
        // table, and only then does a frame run. In that order the swap works on this level and
        // with the authored table; a component left with an empty table would have nothing to
        // swap.
        controller.tempLevel = level;
        controller.gameObject().AddComponent<game::EnvironmentChoice>().snow = table->snow;
        host.Frame();
        for (engine::MeshRenderer* renderer : controller.all_Levels[level]->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            const engine::GameObject& object = renderer->gameObject();
            // A renderer without a material gets a printable name, so it ends up as a failed
            // comparison with its path instead of a null access.
            const std::string name = renderer->material ? renderer->material->name : "(none)";
            const std::string where = engine::PathOf(object) + " (" + name + ")";
            // Roofs are told by the object's name and settled before the shape and size tests, so
            // a roof of any shape, size or height must be snowy.
            if (object.name() == "Roof") {
                EXPECT_EQ(name, "Env_RoofSnow") << where;
                continue;
            }
            // Only boxes are measured as ground. Water is left out by its material's name.
            if (renderer->shape != engine::PrimitiveShape::Box || name == "Env_Water") continue;
            // The size in the world is the box's own size times the scale of all its parents. A
            // unit box scaled to 10 x 0.5 x 10 is ground, while one of 3 x 0.5 x 10 is too narrow
            // to count.
            const engine::Vec3 size = renderer->size * object.transform().lossyScale();
            const bool flat = size.y <= 1 && size.x >= 4 && size.z >= 4;
            // The height is that of the object's position, not of its top face, so wide slabs
            // placed at 1 m or higher aren't held to this rule.
            if (flat && object.transform().position().y < 1) {
                EXPECT_EQ(name, "Env_Snow") << where;
            }
        }
    }
}

TEST_F(GamePlayScene, TheAimTextsStandBesideTheWireATargetIsAimedAlong) {
    // Aimed at, a person's head rests on the cross and the body runs down the wire beneath it:
    // the aim ray's texts stand beside that column (in the scope and out of it), not over the
    // target the player is about to shoot, on a wide phone, a tablet and a desktop window.
    const auto* ray = host.world().FindObjectOfType<game::camRAy>();
    ASSERT_NE(ray, nullptr);
    for (const engine::Vec2 screen : {engine::Vec2{2532, 1170}, engine::Vec2{1024, 768}, engine::Vec2{1280, 720}}) {
        const engine::Vec2 cross = screen * 0.5f;
        const float halfWidth = 0.06f * screen.y;  // a person's shoulders at the scope's strongest step, and more
        // Measured from the screen's height, with y growing downwards. At 1280 x 720 the cross is
        // at (640, 360) and halfWidth is 43.2, so the column runs from x = 596.8 to 683.2 and from
        // y = 324, a little above the cross, down to 684.
        const engine::Rect column{cross.x - halfWidth, cross.y - 0.05f * screen.y, 2 * halfWidth, 0.5f * screen.y};
        for (const engine::Text* text : {ray->showDistance.get(), ray->BodyDetectiontext.get()}) {
            ASSERT_NE(text, nullptr);
            // The rectangle is worked out for the size passed in, so the three screens are tried
            // without resizing the host's own.
            const engine::Rect r = text->rectTransform()->ScreenRect(screen);
            // Two rectangles overlap when they do so on both axes. The comparisons are strict, so
            // a text whose edge just touches the column is accepted.
            const bool overlaps = r.x < column.xMax() && column.x < r.xMax() && r.y < column.yMax() && column.y < r.yMax();
            EXPECT_FALSE(overlaps) << engine::PathOf(text->gameObject()) << " on " << screen.x << "x" << screen.y << " covers ("
                                   << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
        }
    }
}

TEST_F(GamePlayScene, TheTimeUpNoticeShowsOverTheFailedPanelAndBeneathTheLoadingScreen) {
    // Time-up shows the notice and then the failed panel: the panel's dimming must not grey the
    // notice out, and a restart's loading screen still covers it.
    engine::World& world = host.world();
    host.Frame();
    game::GamePlay_UI_Handler* screen = game::GamePlay_UI_Handler::instance.get();
    game::Timer* timer = game::Timer::timemanager.get();
    ASSERT_TRUE(screen && timer && timer->Timeup);
    // All three are shown at once so that one frame's draw order holds the notice, the panel and
    // the loading screen.
    for (engine::GameObject* shown : {timer->Timeup.get(), screen->failedPanel.get(), screen->loadingPanel.get()})
        shown->SetActive(true);
    host.Frame();
    const std::vector<engine::Graphic*>& order = engine::UiSystem::Of(world).GraphicsInDrawOrder();
    const auto at = [&](const engine::Graphic* g) { return std::find(order.begin(), order.end(), g) - order.begin(); };
    const auto* notice = timer->Timeup->GetComponent<engine::Text>();
    ASSERT_NE(notice, nullptr);
    // A notice missing from the order would get the index order.size(), and every panel graphic
    // would then seem to lie beneath it.
    ASSERT_LT(at(notice), static_cast<std::ptrdiff_t>(order.size())) << "the notice is drawn";
    int panelGraphics = 0;
    // Higher indices are drawn later, so the failed panel's graphics must come before the notice
    // and the loading screen's after it. Graphics outside both panels aren't compared.
    for (const engine::Graphic* g : order) {
        if (g->transform().IsChildOf(screen->failedPanel->transform())) {
            ++panelGraphics;
            EXPECT_LT(at(g), at(notice)) << engine::PathOf(g->gameObject()) << " is drawn over the time-up notice";
        } else if (g->transform().IsChildOf(screen->loadingPanel->transform())) {
            EXPECT_GT(at(g), at(notice)) << engine::PathOf(g->gameObject()) << " lets the notice show through";
        }
    }
    // Without this, a failed panel that drew nothing would pass the loop above.
    EXPECT_GE(panelGraphics, 3) << "the panel's dimming, heading and buttons";
}

} // namespace
} // namespace app
