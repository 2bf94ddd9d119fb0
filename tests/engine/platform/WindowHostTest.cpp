// The window host running real frames (SDL's offscreen driver under test).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <unistd.h>

#include "tests/InstalledWorld.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/WindowHost.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace {

/// Notes what the host tells the scene, and quits when asked to.
struct Probe : engine::Behaviour {
    // One entry for each call, in order, so comparing the whole list also catches a pause or
    // resume that is sent twice.
    std::vector<bool> pauses;
    // Zero means never quit.
    std::uint64_t quitAtFrame = 0;
    // Stays true once set, because GetKeyDown holds only for the frame of the press.
    bool sawSpace = false;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    void Update() override {
        if (engine::Input::Of(world()).GetKeyDown(engine::Key::Space)) sawSpace = true;
        if (quitAtFrame && world().time().frameCount() == quitAtFrame) world().Quit();
    }
};

class WindowHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::WindowHostOptions options;
        options.window.width = 160;
        options.window.height = 120;
        options.window.visible = false;
        options.window.vsync = false;
        // The address is copied into a string because a string_view need not outlive the call. The
        // lambda holds the fixture's this, so the host must not call it once the fixture is gone.
        options.openUrl = [this](std::string_view address) { opened_.emplace_back(address); };
        auto host = engine::WindowHost::Create(world_, options);
        // Skipping returns from SetUp and the test body does not run. TearDown still does, and
        // resetting the empty host_ does nothing.
        if (!host) GTEST_SKIP() << "no window: " << host.error();
        host_ = std::move(host.value());
        world_.time().SetTargetFrameRate(0);  // as fast as it goes, unless a test says otherwise
        // The world owns the component; probe_ only points at it.
        probe_ = &world_.CreateObject("Probe").AddComponent<Probe>();
    }
    // Ends the host while world_ and opened_ still exist. Left to the destructor, opened_ would go
    // first, as it is declared after host_, although the opener writes to it.
    void TearDown() override { host_.reset(); }

    // The window event code has a meaning only for SDL_WINDOWEVENT. SDL_PushEvent copies the event
    // into SDL's queue, so the local may go out of scope before RunFrame reads it.
    static void Push(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }

    test_support::InstalledWorld world_;
    std::unique_ptr<engine::WindowHost> host_;
    Probe* probe_ = nullptr;
    std::vector<std::string> opened_;
};

} // namespace

TEST_F(WindowHostTest, ScreenshotAtAFrameWritesThatFrameAndStops) {
    auto& camera = world_.CreateObject("Camera").AddComponent<engine::Camera>();
    camera.clearFlags = engine::ClearFlags::SolidColor;
    camera.backgroundColor = engine::Color::Black();
    engine::GameObject& box = world_.CreateObject("Box");
    box.transform().SetPosition({0, 0, 5});
    auto& renderer = box.AddComponent<engine::MeshRenderer>();
    renderer.material = std::make_shared<engine::Material>();
    // With a black base colour the red comes from the emission, which lets the centre pixel be
    // compared exactly.
    renderer.material->color = engine::Color::Black();
    renderer.material->emission = engine::Color::Red();

    // The process id keeps test processes running side by side from writing over each other's
    // picture.
    const auto file = std::filesystem::temp_directory_path() / ("host_shot_" + std::to_string(::getpid()) + ".png");
    host_->RequestScreenshot(file, 3);
    EXPECT_EQ(host_->Run(), 0);
    // Nothing calls Quit here: the screenshot asked for at frame 3 is what ends Run, with the
    // count at exactly 3.
    EXPECT_EQ(world_.time().frameCount(), 3u);
    EXPECT_TRUE(host_->screenshotTaken());
    auto shot = engine::Texture::Load(file);
    // Removed before the assertion, so a picture that fails to load leaves no file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(shot) << shot.error();
    // Compared with the drawable and not with the 160 asked for, since a window's size in points
    // may differ from its pixels.
    EXPECT_EQ(shot.value().width(), host_->context().drawableWidth());
    const engine::Color centre = shot.value().At(shot.value().width() / 2, shot.value().height() / 2);
    EXPECT_EQ(centre, engine::Color::Red());
    EXPECT_EQ(shot.value().At(2, 2), engine::Color::Black());
}

TEST_F(WindowHostTest, ScreenshotIntoAMissingFolderFailsWithItsName) {
    host_->RequestScreenshot("/nonexistent-folder/shot.png", 1);
    // A failed screenshot turns into exit code 1, and the message has to name the path.
    EXPECT_EQ(host_->Run(), 1);
    EXPECT_NE(host_->screenshotError().find("/nonexistent-folder/shot.png"), std::string::npos) << host_->screenshotError();
}

TEST_F(WindowHostTest, FocusLossAndReturnReachTheBehaviours) {
    host_->RunFrame();
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    host_->RunFrame();
    EXPECT_EQ(probe_->pauses, std::vector<bool>{true});
    // All three events are taken in one frame. The first two change nothing, as the scene is
    // already paused and focus is still away, so the return of focus adds a single false.
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    host_->RunFrame();
    EXPECT_EQ(probe_->pauses, (std::vector<bool>{true, false}));
}

TEST_F(WindowHostTest, StopsOnWorldQuitAndOnClosingTheWindow) {
    probe_->quitAtFrame = 4;
    EXPECT_EQ(host_->Run(), 0);
    // Quit is called in the Update of frame 4, and that frame still counts. Asking for another one
    // then returns false.
    EXPECT_EQ(world_.time().frameCount(), 4u);
    EXPECT_FALSE(host_->RunFrame());
}

TEST_F(WindowHostTest, ClosingTheWindowStopsBeforeTheNextFrame) {
    host_->RunFrame();
    Push(SDL_QUIT);
    // The quit event is read before the world ticks, so the count stays at the 1 frame already
    // run.
    EXPECT_FALSE(host_->RunFrame());
    EXPECT_EQ(world_.time().frameCount(), 1u);
}

TEST_F(WindowHostTest, KeysReachTheGameAndTheScreenIsTheDrawable) {
    // Built by hand because Push has no way to set a key code.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&key);
    host_->RunFrame();
    EXPECT_TRUE(probe_->sawSpace);
    const engine::Vec2 screen = world_.screen().size();
    EXPECT_EQ(screen.x, static_cast<float>(host_->context().drawableWidth()));
    EXPECT_EQ(screen.y, static_cast<float>(host_->context().drawableHeight()));
    ASSERT_NE(world_.GetSystem<engine::RenderSystem>(), nullptr);
    EXPECT_EQ(world_.GetSystem<engine::RenderSystem>()->renderer(), &host_->renderer());
}

TEST_F(WindowHostTest, AddressesGoToTheOpener) {
    // No frame runs before the check, so the opener must be called within OpenURL itself.
    world_.OpenURL("https://example.com/store/sniper/rate");
    EXPECT_EQ(opened_, std::vector<std::string>{"https://example.com/store/sniper/rate"});
}

TEST_F(WindowHostTest, FramesKeepTheTargetRate) {
    world_.time().SetTargetFrameRate(25);
    // This frame starts the pacer's schedule and is left out of the timing.
    host_->RunFrame();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) host_->RunFrame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The pacer keeps a fixed schedule and lets a late frame catch up, so a first frame that woke
    // late on a busy machine may shorten the next ones by up to one period: four periods is the
    // least five paced frames can take (unpaced, five offscreen frames take a few milliseconds).
    EXPECT_GE(seconds, 4 * 0.04) << "five frames at 25 per second take at least four periods";
}

TEST_F(WindowHostTest, LeavingTheHostUnhooksItsRenderer) {
    // The world outlives the host here, so the render system must let go of the renderer that the
    // host owned; otherwise the Tick below would draw through a destroyed object.
    host_.reset();
    ASSERT_NE(world_.GetSystem<engine::RenderSystem>(), nullptr);
    EXPECT_EQ(world_.GetSystem<engine::RenderSystem>()->renderer(), nullptr);
    world_.Tick(1.0 / 60);  // draws nothing, breaks nothing
}
