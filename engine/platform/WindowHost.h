#pragma once
// Runs a World in a window: an SDL2 window with an OpenGL 3.3 core context (resizable, high-DPI
// aware, fullscreen on F11 or Alt+Enter, vsync on by default), the renderer and the world's
// RenderSystem, SDL events fed into the world's Input, OnApplicationPause(true/false) for the
// scene's behaviours when the window loses focus or is minimised and when it comes back,
// frames paced to the world's target frame rate, world.Tick with the real clock, addresses
// opened through the system, quit on closing the window or World::Quit, and screenshots.
//
//   auto host = engine::WindowHost::Create(world, options);
//   if (!host) { print(host.error()); return 1; }
//   host.value()->RequestScreenshot("shot.png", 120);   // optional: write frame 120 and stop
//   return host.value()->Run();
//
// With SDL_VIDEODRIVER=offscreen it runs without any display (tests, CI screenshots).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/core/Time.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/FramePacer.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/Renderer.h"

namespace engine {

class World;

struct WindowHostOptions {
    GlContextOptions window{.title = "sniper", .visible = true};
    /// The mouse also acts as a finger (desktop). Off on touch screens.
    bool mouseActsAsFinger = true;
    /// Waits after each frame to keep the world's target frame rate. Off where something else
    /// paces the frames and no frame may block (a browser's frame loop).
    bool paceFrames = true;
    /// Opens an address; by default the system's browser (SDL_OpenURL). Tests replace it.
    std::function<void(std::string_view)> openUrl;
};

class WindowHost {
public:
    /// Opens the window and installs the renderer in `world` (which must outlive the host).
    /// The error says what could not be made (window, GL context, shaders).
    static Result<std::unique_ptr<WindowHost>> Create(World& world, const WindowHostOptions& options = {});
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    /// Runs frames until the window is closed, the world asks to quit, or a requested
    /// screenshot was taken. Returns 0, or 1 when the screenshot could not be written.
    int Run();
    /// One frame: events, World::Tick, drawing, screenshot, present, pacing. False once the
    /// host should stop.
    bool RunFrame();

    /// After drawing the frame whose World::Time::frameCount() is `frame`, writes it as a PNG to
    /// `file` and stops.
    void RequestScreenshot(std::filesystem::path file, std::uint64_t frame);
    /// Empty unless writing the screenshot failed.
    const std::string& screenshotError() const { return screenshotError_; }
    bool screenshotTaken() const { return screenshotTaken_; }

    void SetFullscreen(bool on);
    GlContext& context() { return *context_; }
    Renderer& renderer() { return *renderer_; }
    EventPump& events() { return events_; }

private:
    WindowHost(World& world, std::unique_ptr<GlContext> context, std::unique_ptr<Renderer> renderer);
    /// Handles queued SDL events; false on quit.
    bool PumpEvents();
    void ApplyScreenSize();
    /// Follows the capture the game asks for (Input::SetMouseCaptured).
    void ApplyMouseCapture();
    void TakeScreenshot();

    World* world_;
    std::unique_ptr<GlContext> context_;
    std::unique_ptr<Renderer> renderer_;
    EventPump events_;
    FramePacer pacer_;
    RealClock clock_;
    std::filesystem::path screenshotFile_;
    std::uint64_t screenshotFrame_ = 0;
    bool screenshotTaken_ = false;
    std::string screenshotError_;
    bool running_ = true;
    bool mouseCaptured_ = false;
    bool paceFrames_ = true;
};

} // namespace engine
