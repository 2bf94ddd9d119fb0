/*
 * Builds widgets from JSON scene data and checks that the fields arrive in the components, then
 * that broken data is reported usefully. The component names are registered first,
 * SceneLoader::Build turns the parsed JSON into objects in a fresh world, and the tests look those
 * up by path. The first test also sends a finger through Input to show that a loaded touch area
 * works, not just that its fields were read.
 */
#include <gtest/gtest.h>

#include "tests/InstalledWorld.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchArea.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::Json;

// Enums are written as integers and must keep their numbering: scaleMode 2 is Expand, imageType 1
// Filled, fillMethod 0 Horizontal and alignment 4 MiddleCenter. Colours may be a hex string or an
// array. The slider's fillRect is a path to a child that is declared after the slider itself.
const char* kHud = R"js([
  { "name": "HUD", "components": [
      { "type": "RectTransform" },
      { "type": "Canvas", "sortOrder": 2, "referenceResolution": [1280, 720], "scaleMode": 2 } ],
    "children": [
      { "name": "Look", "components": [
          { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "TouchArea", "areaName": "Look", "sensitivity": 0.5, "horizontalAxis": "Mouse X" } ] },
      { "name": "Loading", "components": [
          { "type": "RectTransform", "sizeDelta": [400, 40] },
          { "type": "Image", "imageType": 1, "fillMethod": 0, "fillAmount": 0.25, "color": "#ff000080" } ] },
      { "name": "LoadingText", "components": [
          { "type": "RectTransform" },
          { "type": "Text", "text": "<size=35>25%</size>", "fontSize": 20, "alignment": 4 } ] },
      { "name": "Zoom", "components": [
          { "type": "RectTransform", "sizeDelta": [200, 20], "anchoredPosition": [0, -200] },
          { "type": "Image", "raycastTarget": true },
          { "type": "Slider", "minValue": 0, "maxValue": 4, "wholeNumbers": true, "value": 7,
            "fillRect": "/HUD/Zoom/Fill" } ],
        "children": [ { "name": "Fill", "components": [ { "type": "RectTransform" } ] } ] },
      { "name": "Pause", "components": [
          { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1] },
          { "type": "Image" },
          { "type": "Button", "interactable": false, "pressedColor": [0.5, 0.5, 0.5] } ] }
    ] }
])js";

TEST(UiSceneFiles, WidgetsAreBuiltFromSceneDataByTheirRegisteredNames) {
    // Has to come before Build, which finds component types by the names registered here. Both
    // tests do it, so either can run alone.
    engine::ui::RegisterComponents(engine::ComponentRegistry::Global());
    test_support::InstalledWorld world;
    engine::SceneLoader::Build(world, Json::parse(kHud));

    const auto* canvas = world.Find("HUD")->GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->sortOrder, 2);
    EXPECT_EQ(canvas->scaleMode, engine::Canvas::ScaleMode::Expand);

    const auto* loading = world.Find("HUD/Loading")->GetComponent<engine::Image>();
    EXPECT_EQ(loading->type, engine::Image::Type::Filled);
    EXPECT_EQ(loading->fillMethod, engine::Image::FillMethod::Horizontal);
    EXPECT_EQ(loading->fillAmount(), 0.25f);
    // The last hex pair is the alpha: 80 is 128 of 255.
    EXPECT_EQ(loading->color, (engine::Color{1, 0, 0, 128.0f / 255}));

    const auto* text = world.Find("HUD/LoadingText")->GetComponent<engine::Text>();
    EXPECT_EQ(text->alignment, engine::TextAlignment::MiddleCenter);
    // The size in the markup wins over the fontSize of 20.
    EXPECT_EQ(text->Runs(), (std::vector<engine::TextRun>{{"25%", 35}}));

    auto* zoom = world.Find("HUD/Zoom")->GetComponent<engine::Slider>();
    EXPECT_EQ(zoom->value(), 4);  // the file's 7 is clamped when the slider wakes
    EXPECT_EQ(zoom->fillRect.get(), world.Find("HUD/Zoom/Fill")->GetComponent<engine::RectTransform>());
    // The clamped value 4 is the maximum, so the fill reaches the full width.
    EXPECT_EQ(zoom->fillRect->anchorMax.x, 1);

    const auto* pause = world.Find("HUD/Pause")->GetComponent<engine::Button>();
    EXPECT_FALSE(pause->interactable);
    // Three numbers in the file give an opaque colour; the alpha of 1 is filled in.
    EXPECT_EQ(pause->pressedColor, (engine::Color{0.5f, 0.5f, 0.5f, 1}));

    // The scene's touch area follows its rect: the right half of the screen.
    engine::Input& input = engine::Input::Of(world);
    // Only the finger injected below should count, not one made from the mouse.
    input.SetMouseActsAsFinger(false);
    input.FingerDown(1, {1000, 100});
    // The press is ticked on its own, so the area holds the finger before it moves. The 10 pixel
    // move then gives 10 * 0.5 = 5 on the axis, 0.5 being the sensitivity from the file.
    world.Tick(1.0 / 60);
    input.FingerMove(1, {1010, 100});
    world.Tick(1.0 / 60);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 5);
    // Deactivating the object must also take its area out of Input.
    world.Find("HUD/Look")->SetActive(false);
    EXPECT_FALSE(input.touchAreas().HasArea("Look"));
}

TEST(UiSceneFiles, BadWidgetDataNamesTheObjectAndField) {
    engine::ui::RegisterComponents(engine::ComponentRegistry::Global());
    test_support::InstalledWorld world;
    const Json bad = Json::parse(R"js([{ "name": "HUD", "children": [
        { "name": "Bar", "components": [ { "type": "Image", "fillAmount": "full" } ] } ] }])js");
    // The exception is caught by hand because its text matters: it must hold the object's path and
    // the component and field names, so that someone editing a scene can find the mistake. FAIL
    // covers a build that throws nothing.
    try {
        engine::SceneLoader::Build(world, bad);
        FAIL() << "no error";
    } catch (const engine::FieldError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("/HUD/Bar"), std::string::npos) << message;
        EXPECT_NE(message.find("Image.fillAmount"), std::string::npos) << message;
    }
    // A TouchArea without an areaName is an error rather than an area with a default name.
    const Json noName = Json::parse(R"js([{ "name": "Area", "components": [ { "type": "TouchArea" } ] }])js");
    EXPECT_THROW(engine::SceneLoader::Build(world, noName), engine::FieldError);
}

} // namespace
