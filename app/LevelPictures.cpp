/*
 * Draws one opening view per level off screen and saves it as a PNG under the content folder's
 * textures. One GL context and one renderer serve the whole run, while each picture gets its own
 * store, host and world, so no level's saved state reaches the next. Mode and slot are set before
 * the scene opens, a few frames run, and the render system's frame is drawn and captured. Failures
 * are gathered in the report: without a context or renderer the run ends at once, but a failed
 * picture leaves the others to go on.
 */
#include "app/LevelPictures.h"

#include <fmt/format.h>

#include "app/GameHost.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/Renderer.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UiSystem.h"
#include "game/state/GlobalScripts.h"
#include "game/state/HuntingRoad.h"

namespace app {
namespace {

/// Frames run before the picture: the level set up, its opening camera in place.
constexpr int kSettleFrames = 3;

} // namespace

LevelPicturesReport WriteLevelPictures(const std::filesystem::path& contentDir) {
    LevelPicturesReport report;
    engine::GlContextOptions options;
    options.width = kLevelPictureWidth;
    options.height = kLevelPictureHeight;
    options.highDpi = false;
    options.vsync = false;
    auto context = engine::GlContext::Create(options);
    if (!context) {
        report.errors.push_back("no GL context for the level pictures: " + context.error());
        return report;
    }
    auto renderer = engine::Renderer::Create();
    if (!renderer) {
        report.errors.push_back(renderer.error());
        return report;
    }
    // The size the context really got is used for both the world's screen and the capture, so the
    // two agree even if it differs from the size asked for.
    const int width = context.value()->drawableWidth();
    const int height = context.value()->drawableHeight();
    // One picture: the slot's scene opened on a fresh store, a few frames run, its view drawn.
    auto draw = [&](const char* scene, int mode, int slot, const std::string& name) {
        auto store = std::make_unique<engine::MemoryStore>();
        store->SetInt("Mode", mode);
        HostOptions hostOptions;
        hostOptions.contentDir = contentDir;
        GameHost host(hostOptions, std::move(store));
        engine::World& world = host.world();
        world.screen().SetSize({static_cast<float>(width), static_cast<float>(height)});
        auto& drawing = world.AddSystem<engine::RenderSystem>(world, nullptr);
        // This index is static and outlives each host, so it has to be set again for every picture
        // before the scene opens.
        game::GlobalScripts::CurrLevelIndex = slot;
        host.OpenScene(scene);
        for (int i = 0; i < kSettleFrames; ++i) host.Frame();

        engine::RenderFrame frame = drawing.frame();
        frame.overlay.Clear();  // the picture of the place, not of the briefing
        // Returning here leaves only the lambda; the loops below carry on with the next picture.
        if (frame.cameras.empty()) {
            report.errors.push_back(fmt::format("{}: no camera draws its opening view", name));
            return;
        }
        renderer.value()->Draw(frame);
        const engine::Texture picture = renderer.value()->Capture(width, height);
        const std::filesystem::path file = contentDir / "textures" / (name + ".png");
        if (std::string error = picture.SavePng(file); !error.empty())
            report.errors.push_back(error);
        else
            report.written.push_back(file.string());
    };
    constexpr int kSlots = game::GlobalScripts::kSlotsPerMode;
    // With 15 slots per mode, combined index 17 becomes mode 2, slot 2, and is saved as Level_17.
    for (int combined = 0; combined < 2 * kSlots; ++combined)
        draw("Game_Play", combined < kSlots ? 1 : 2, combined % kSlots, fmt::format("Level_{:02}", combined));
    for (int slot = 0; slot < kSlots; ++slot) draw(game::HuntingRoad::kScene, 1, slot, fmt::format("Hunt_{:02}", slot));
    return report;
}

} // namespace app
