/*
 * Tests the infrared view of hunting levels: switching it on and off, the fog and the button it
 * must give back, the look of animals while it is on, and the zoom of the thermal camera. A scene
 * helper builds a ground with a controller, a button and cameras, and can add an animal on
 * request. The on/off state is a static flag that outlives a scene, so the order of building,
 * pressing and stepping frames matters. The zoom test stands apart and uses a small scene of its
 * own.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/level/LevelsContoller.h"
#include "game/ui/InfraredController.h"
#include "tests/game/services/TestGame.h"

namespace game {
namespace {

// A hunting controller with its infrared button, bar, colour filter and thermal camera, on a
// ground whose own fog is `fog`.
struct InfraredScene {
    using GameObject = engine::GameObject;
    // The materials are named so that a test can tell the looks apart by name. The fog value is
    // spliced into the JSON text, and the controller and button are looked up after Build()
    // because they do not exist before it. The frame at the end lets the controller start before a
    // test presses anything.
    explicit InfraredScene(bool fog) {
        standard->name = "Standard";
        glow->name = "Glow";
        game.Build((std::string(R"([
          {"name": "Ground", "components": [{"type": "RenderSettings", "fog": )") + (fog ? "true" : "false") + R"(}]},
          {"name": "View", "components": [{"type": "Camera"}, {"type": "ColorFilter", "enabled": false}]},
          {"name": "Thermal", "components": [{"type": "Camera", "enabled": false}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
            {"name": "Infrared", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}], "children": [
              {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Image", "imageType": 1}]}]}]},
          {"name": "Hunting", "components": [{"type": "LevelsContoller", "infraimg": "/Canvas/Infrared/Bar",
            "infraButton": "/Canvas/Infrared", "thermalFilter": "/View", "animalCamera": "/Thermal"}]}
        ])").c_str());
        controller = game.world.FindObjectOfType<LevelsContoller>();
        button = game.Object("Canvas/Infrared").GetComponent<engine::Button>();
        game.Frames(1);
    }
    /// An animal with its infrared look and a hidden marker.
    GameObject& Animal() {
        GameObject& animal = game.world.CreateObject("Animal");
        // Kept inactive until the mesh, the marker and both materials are in place, so the look
        // comes up with its fields already set when the animal is activated at the end.
        animal.SetActive(false);
        GameObject& mesh = game.world.CreateObject("Mesh", &animal.transform());
        mesh.AddComponent<engine::SkinnedMeshRenderer>().materials = {standard};
        GameObject& marker = game.world.CreateObject("Marker", &animal.transform());
        marker.SetActive(false);
        auto& look = animal.AddComponent<InfraredController>();
        look.InfraredMaterials = glow;
        look.StandredMaterial = standard;
        look.InfraradParts = {&marker};
        animal.SetActive(true);
        return animal;
    }
    static const std::string& Body(GameObject& animal) {
        return animal.transform().Find("Mesh")->gameObject().GetComponent<engine::SkinnedMeshRenderer>()->materials[0]->name;
    }
    bool Fog() { return engine::RenderSettings::Of(game.world).fog; }
    void Seconds(double s) { game.Frames(static_cast<int>(s * 60 + 0.5)); }

    test::TestGame game;
    std::shared_ptr<engine::Material> standard = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> glow = std::make_shared<engine::Material>();
    // Both pointers refer to components owned by the world inside "game", so they hold only as
    // long as this scene is loaded.
    LevelsContoller* controller = nullptr;
    engine::Button* button = nullptr;
};

TEST(Infrared, ASceneStartsWithTheViewOffWhateverTheLastOneLeftAndTheEndGivesBackItsOwnFog) {
    // Both fog values are needed: an ending that simply turned fog on would pass with true and
    // fail with false.
    for (const bool fog : {true, false}) {
        SCOPED_TRACE(fog);
        LevelsContoller::isInfrared = true;  // left on by the last scene
        InfraredScene scene(fog);
        EXPECT_FALSE(LevelsContoller::isInfrared);
        EXPECT_EQ(scene.Fog(), fog);
        scene.controller->Infra_Active(scene.button);
        EXPECT_FALSE(scene.Fog());
        EXPECT_FALSE(scene.button->interactable);
        // Just past the view's 5 s. The flag is off and the fog is back.
        scene.Seconds(5.1);
        EXPECT_FALSE(LevelsContoller::isInfrared);
        EXPECT_EQ(scene.Fog(), fog) << "the ground's own fog, not fog forced on";
        EXPECT_FLOAT_EQ(scene.controller->infraTime, 5) << "rests at the full duration";
    }
}

TEST(Infrared, TheCoolDownGivesBackOnlyAButtonThisSceneRemembered) {
    InfraredScene scene(true);
    scene.button->interactable = false;
    scene.controller->Infra_Active(nullptr);  // a press that passed no button
    // Long enough for the 5 s view and a further 6 s, so an enabled button would show if the
    // cool-down gave one back.
    scene.Seconds(11);
    EXPECT_FALSE(LevelsContoller::isInfrared);
    EXPECT_FALSE(scene.button->interactable) << "never remembered, never enabled";
    // The press is counted even though no button came with it.
    EXPECT_EQ(scene.game.store.GetInt("Pressed"), 1);
}

TEST(Infrared, AnAnimalCreatedWhileTheViewIsOnGlowsAtOnceAndLooksStandardJustBeforeTheEnd) {
    InfraredScene scene(true);
    scene.controller->Infra_Active(scene.button);
    scene.Seconds(1);
    engine::GameObject& animal = scene.Animal();
    scene.game.Frames(2);
    EXPECT_EQ(InfraredScene::Body(animal), "Glow");
    EXPECT_TRUE(animal.transform().Find("Marker")->gameObject().activeSelf());
    EXPECT_EQ(animal.transform().Find("Mesh")->gameObject().layer(), 10) << "drawn by the thermal camera";
    // The two frames above count too: 60 + 2 + 231 = 293 frames, just short of the 300 that 5 s
    // take, so the view is still on while the animal already looks standard.
    scene.Seconds(3.85);  // 0.15 s left: the standard look is back
    ASSERT_TRUE(LevelsContoller::isInfrared);
    EXPECT_EQ(InfraredScene::Body(animal), "Standard");
    auto* look = animal.GetComponent<InfraredController>();
    EXPECT_TRUE(look->IsStandred);
    scene.Seconds(0.6);
    EXPECT_FALSE(look->isInfrared);
    EXPECT_FALSE(look->IsStandred);
    EXPECT_TRUE(animal.transform().Find("Marker")->gameObject().activeSelf()) << "a marker once shown stays";
}

// Changes the rifle camera's zoom in its frame step, as the rifle does.
class Zoomer : public engine::Behaviour {
public:
    engine::Camera* camera = nullptr;
    float fov = 60;

protected:
    // Uses the camera unchecked, so the pointer must be set before the next frame runs.
    void Update() override { camera->fieldOfView = fov; }
};

TEST(Infrared, TheThermalCameraMatchesTheRifleCamerasZoomInTheSameFrame) {
    test::TestGame game;
    game.Build(R"([{"name": "Thermal", "components": [{"type": "Camera"}, {"type": "ThermalCamView", "NormalCam": "/Rifle"}]},
                   {"name": "Rifle", "components": [{"type": "Camera"}]}])");
    auto& zoom = game.Object("Rifle").AddComponent<Zoomer>();
    zoom.camera = game.Object("Rifle").GetComponent<engine::Camera>();
    // Each value differs from the one before, going down and then up, so a thermal camera one
    // frame behind would show the old zoom. It also stands before the rifle in the scene, yet must
    // see what the rifle's Update wrote in the same frame.
    for (const float fov : {20.0f, 5.0f, 10.0f}) {
        zoom.fov = fov;
        game.Frames(1);
        EXPECT_FLOAT_EQ(game.Object("Thermal").GetComponent<engine::Camera>()->fieldOfView, fov);
    }
}

} // namespace
} // namespace game
