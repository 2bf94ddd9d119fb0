// Drawing components and assets in scene and content files.
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "tests/InstalledWorld.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorFilter.h"
#include "engine/render/FocusBlur.h"
#include "engine/render/Font.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

namespace {

// The process id in the name keeps test programs running at once out of each other's folders.
// Within one process every instance has the same path, so only one may be alive at a time: the
// destructor of either would delete the other's files.
struct ContentFolder {
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("render_content_" + std::to_string(::getpid()));
    ContentFolder() { std::filesystem::create_directories(root); }
    ~ContentFolder() { std::filesystem::remove_all(root); }
    // Parent folders are made first because an ofstream does not create them. The stream is a
    // temporary, so it is flushed and closed before the function returns and the loader can read
    // the file straight away.
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
};

// An empty list gives an empty string, so comparing the result with "" both checks for no errors
// and prints them all when there are some.
std::string Joined(const std::vector<std::string>& errors) {
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    return all;
}

} // namespace

TEST(RenderSceneFiles, ComponentsReadTheirFieldsAndMaterialsByName) {
    // Registration comes before Build, which looks up each "type" by name. Both scene tests
    // register into the same global registry, so repeating the call in one process has to work.
    engine::render::RegisterComponents(engine::ComponentRegistry::Global());
    test_support::InstalledWorld world;
    // The material must be in the world's assets before Build runs, because the Deer's renderer
    // refers to it by the name "Glow".
    auto glow = std::make_shared<engine::Material>();
    glow->name = "Glow";
    world.assets().Add<engine::Material>("Glow", glow);
    const engine::Json objects = engine::Json::parse(R"([
        {"name": "FPSCamera", "tag": "MainCamera", "components": [
            {"type": "Camera", "fieldOfView": 40, "depth": 2, "cullingMask": -738197525, "clearFlags": 1,
             "rect": [0, 0, 0.5, 1], "backgroundColor": "#102030"},
            {"type": "ColorFilter", "enabled": false, "tint": [0.2, 1, 0.4]},
            {"type": "FocusBlur", "focalDistance": 25}]},
        {"name": "Sky", "components": [{"type": "RenderSettings", "fog": true, "fogDensity": 0.02}]},
        {"name": "Deer", "layer": 8, "components": [
            {"type": "MeshRenderer", "shape": 2, "size": [1, 0.5, 1], "material": "Glow"},
            {"type": "ParticleSystem", "playOnAwake": false, "bursts": [{"time": 0, "count": 3}]}]}
    ])");
    engine::SceneLoader::Build(world, objects);

    engine::Camera* camera = engine::Camera::Main(world);
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
    // As 32 bits this mask is 0xD3FFFFEB. Its top bit is set, so the signed value is negative and
    // must come through the file unchanged.
    EXPECT_EQ(camera->cullingMask, -738197525);
    // Enums are written as numbers in scene files: clearFlags 1 is SolidColor here, and shape 2 is
    // Capsule below. Renumbering either enum would change what existing scenes mean.
    EXPECT_EQ(camera->clearFlags, engine::ClearFlags::SolidColor);
    EXPECT_FALSE(camera->gameObject().GetComponent<engine::ColorFilter>()->enabled());
    EXPECT_FLOAT_EQ(camera->gameObject().GetComponent<engine::FocusBlur>()->focalDistance, 25);
    // The settings sit on the Sky object, so this also checks that they are found through the
    // world and not through the camera's object.
    EXPECT_TRUE(engine::RenderSettings::Of(world).fog);
    EXPECT_FLOAT_EQ(engine::RenderSettings::Of(world).fogDensity, 0.02f);
    auto* deer = world.Find("Deer")->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(deer->shape, engine::PrimitiveShape::Capsule);
    // Compares pointers: the renderer shares the registered material and does not hold a copy with
    // equal values.
    EXPECT_EQ(deer->material, glow);
    auto* particles = world.Find("Deer")->GetComponent<engine::ParticleSystem>();
    ASSERT_EQ(particles->bursts.size(), 1u);
    EXPECT_EQ(particles->bursts[0].count, 3);
    EXPECT_FALSE(particles->isPlaying());
}

TEST(RenderSceneFiles, ErrorsNameTheObjectAndTheField) {
    engine::render::RegisterComponents(engine::ComponentRegistry::Global());
    test_support::InstalledWorld world;
    // One case each for a value of the wrong type, a reference to an asset that does not exist,
    // and a field the component does not have.
    const struct {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"([{"name": "Cam", "components": [{"type": "Camera", "fieldOfView": "wide"}]}])", "Camera.fieldOfView"},
        {R"([{"name": "Box", "components": [{"type": "MeshRenderer", "material": "Nope"}]}])", "no material named \"Nope\""},
        {R"([{"name": "Box", "components": [{"type": "MeshRenderer", "colour": [1, 0, 0]}]}])", "unknown field \"colour\""},
    };
    for (const auto& c : cases) {
        try {
            engine::SceneLoader::Build(world, engine::Json::parse(c.json));
            // Reached only when Build accepts the bad scene. It records the failure without
            // stopping, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const engine::FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(RenderAssets, LoadsTexturesSpritesAndMaterialsAndNamesBadFiles) {
    ContentFolder content;
    // The same picture is saved under textures and sprites, so any difference between the two
    // loaded textures comes from the folder alone.
    engine::Texture pixel(2, 2);
    pixel.Set(0, 0, engine::Color::Red());
    std::filesystem::create_directories(content.root / "textures");
    std::filesystem::create_directories(content.root / "sprites");
    ASSERT_EQ(pixel.SavePng(content.root / "textures" / "Bark.png"), "");
    ASSERT_EQ(pixel.SavePng(content.root / "sprites" / "Crosshair.png"), "");
    content.Write("textures/Broken.png", "not a picture");
    content.Write("materials/Tree.json", R"({"color": [0.2, 0.6, 0.2], "texture": "Bark"})");
    content.Write("materials/Infrared.json", R"({"emission": [1, 0.3, 0], "color": "#000000"})");
    content.Write("materials/Bad.json", R"({"color": [1, 0]})");
    content.Write("materials/Typo.json", R"({"texture": "Bork"})");

    test_support::InstalledWorld world;
    const std::vector<std::string> errors = engine::LoadRenderAssets(world, content.root);
    // Of the seven files, Broken.png, Bad.json and Typo.json each give one error and the other
    // four load. A missing font would add an error of its own, so the count relies on the system
    // font being found.
    ASSERT_EQ(errors.size(), 3u) << Joined(errors);
    EXPECT_NE(Joined(errors).find("Broken.png"), std::string::npos);
    EXPECT_NE(Joined(errors).find("Bad.json: color"), std::string::npos) << Joined(errors);
    EXPECT_NE(Joined(errors).find("Typo.json: texture: no texture named \"Bork\""), std::string::npos) << Joined(errors);

    auto tree = world.assets().Find<engine::Material>("Tree");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->texture, world.assets().Find<engine::Texture>("Bark"));
    // Pictures under textures repeat, while those under sprites do not.
    EXPECT_TRUE(tree->texture->repeat);
    EXPECT_FALSE(world.assets().Find<engine::Texture>("Crosshair")->repeat);
    // The file gives three numbers, [1, 0.3, 0], and alpha is filled in as 1.
    EXPECT_EQ(world.assets().Find<engine::Material>("Infrared")->emission, (engine::Color{1, 0.3f, 0, 1}));
    // A material with an unreadable field is left out of the assets altogether, not added half
    // filled.
    EXPECT_EQ(world.assets().Find<engine::Material>("Bad"), nullptr);
}

TEST(RenderAssets, WithoutAnyFontTheErrorNamesBothPlacesAndWhyAndTheRestStillLoads) {
    struct Case {
        const char* what;
        const char* contentFont;  // fonts/Default.ttf's bytes, or nullptr for none
        const char* systemFont;   // the system file's bytes, or nullptr for none
        const char* reason;
    };
    const Case cases[] = {
        {"no font anywhere", nullptr, nullptr, "nofont.ttf: cannot open font file"},
        {"a system file that is not a font", nullptr, "not a font", "nofont.ttf: not a TrueType font"},
        {"a broken content font and no system file", "not a font either", nullptr,
         "nofont.ttf: cannot open font file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContentFolder content;
        content.Write("materials/Bark.json", R"({"color": [0.4, 0.3, 0.2, 1]})");
        if (c.contentFont) content.Write("fonts/Default.ttf", c.contentFont);
        // This path is passed to the loader in every case, even when no file is written there, so
        // the result does not depend on the fonts installed on the machine.
        const std::filesystem::path systemFont = content.root / "elsewhere" / "nofont.ttf";
        if (c.systemFont) content.Write("elsewhere/nofont.ttf", c.systemFont);

        test_support::InstalledWorld world;
        const std::vector<std::string> errors = engine::LoadRenderAssets(world, content.root, systemFont);
        const std::string contentFont = (content.root / "fonts" / "Default.ttf").string();
        // A broken content font is reported twice: first for the file itself, then in the closing
        // message that no font was found. With no content font only the closing message appears.
        ASSERT_EQ(errors.size(), c.contentFont ? 2u : 1u) << Joined(errors);
        if (c.contentFont) {
            EXPECT_EQ(errors.front(), contentFont + ": not a TrueType font");
        }
        // The reason concerns the system file, the last place tried. The folder is put in front
        // here because it is only known at run time, so the table's "nofont.ttf: ..." becomes a
        // full path.
        EXPECT_EQ(errors.back(), "no font for the interface's texts: looked for " + contentFont + " and " +
                                     systemFont.string() + " (Debian's fonts-dejavu-core package); " +
                                     (content.root / "elsewhere").string() + "/" + c.reason);
        EXPECT_EQ(world.assets().Find<engine::Font>(engine::Font::kDefaultName), nullptr);
        EXPECT_NE(world.assets().Find<engine::Material>("Bark"), nullptr);  // the rest still loads
    }
}

TEST(RenderAssets, TextsWithoutAFontUseTheContentsDefaultFontElseTheSystems) {
    if (!engine::Font::Default()) GTEST_SKIP() << "the system font is not installed";
    ContentFolder content;
    {
        // The block ends this world before the content gets its own font, so the second half
        // starts with fresh assets. Loading the empty folder must give no errors, so missing
        // subfolders are allowed.
        test_support::InstalledWorld world;
        ASSERT_EQ(Joined(engine::LoadRenderAssets(world, content.root)), "");
        const auto font = world.assets().Find<engine::Font>(engine::Font::kDefaultName);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font, engine::Font::Default());  // nothing in the content: the system's font
    }
    std::filesystem::create_directories(content.root / "fonts");
    // The copy has the same bytes as the system font, so the two can only be told apart by pointer
    // and not by how they draw.
    std::filesystem::copy_file(engine::Font::kSystemFile, content.root / "fonts" / "Default.ttf");
    test_support::InstalledWorld world;
    ASSERT_EQ(Joined(engine::LoadRenderAssets(world, content.root)), "");
    const auto font = world.assets().Find<engine::Font>(engine::Font::kDefaultName);
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font, engine::Font::Default());  // the content's own file
    // The font takes its name from the file name without its extension.
    EXPECT_EQ(font->name(), "Default");
}
