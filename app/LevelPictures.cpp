#include "app/LevelPictures.h"

#include <fmt/format.h>

#include "app/GameHost.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UiSystem.h"
#include "game/state/GlobalScripts.h"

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
    const int width = context.value()->drawableWidth();
    const int height = context.value()->drawableHeight();
    constexpr int kLevels = 2 * game::GlobalScripts::kSlotsPerMode;
    for (int combined = 0; combined < kLevels; ++combined) {
        const bool modeOne = combined < game::GlobalScripts::kSlotsPerMode;
        auto store = std::make_unique<engine::MemoryStore>();
        store->SetInt("Mode", modeOne ? 1 : 2);
        HostOptions hostOptions;
        hostOptions.contentDir = contentDir;
        GameHost host(hostOptions, std::move(store));
        engine::World& world = host.world();
        engine::UiSystem::Of(world).SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
        auto& drawing = world.AddSystem<engine::RenderSystem>(world, nullptr);
        game::GlobalScripts::CurrLevelIndex = combined % game::GlobalScripts::kSlotsPerMode;
        host.OpenScene("Game_Play");
        for (int i = 0; i < kSettleFrames; ++i) host.Frame();

        engine::RenderFrame frame = drawing.frame();
        frame.overlay.Clear();  // the picture of the place, not of the briefing
        if (frame.cameras.empty()) {
            report.errors.push_back(fmt::format("level {:02}: no camera draws its opening view", combined));
            continue;
        }
        renderer.value()->Draw(frame);
        const engine::Texture picture = renderer.value()->Capture(width, height);
        const std::filesystem::path file = contentDir / "textures" / fmt::format("Level_{:02}.png", combined);
        if (std::string error = picture.SavePng(file); !error.empty())
            report.errors.push_back(error);
        else
            report.written.push_back(file.string());
    }
    return report;
}

} // namespace app
