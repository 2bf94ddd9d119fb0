/*
 * Drives a World from an SDL window. Create builds the GL context, the renderer and the host, and
 * hooks the renderer and the address opener into the world; the destructor unhooks them again.
 * RunFrame then does one round in a fixed order: events, tick, screenshot, present, wait. Once it
 * finds a reason to stop it clears running_, and later calls return false at once. Size changes go
 * through ApplyScreenSize, which keeps the world's Screen and the event positions in step.
 */
#include "engine/platform/WindowHost.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Only differences between readings count; a steady clock cannot jump back and upset the pacer's
// schedule.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// The system's browser. SDL_OpenURL reports success even when nothing opened the address, so
/// the log says what was asked, not that it worked.
std::function<void(std::string_view)> SystemOpener(World& world) {
    return [&world](std::string_view address) {
        // SDL_OpenURL needs a terminated string, which a string_view does not promise.
        const std::string text(address);
        world.log().Write("Open address: " + text);
        if (SDL_OpenURL(text.c_str()) != 0) world.log().Write("Could not open address " + text + ": " + SDL_GetError());
    };
}

} // namespace

Result<std::unique_ptr<WindowHost>> WindowHost::Create(World& world, const WindowHostOptions& options) {
    using R = Result<std::unique_ptr<WindowHost>>;
    // Each contact reaches the game once: touches stay fingers, the mouse stays a mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    Result<std::unique_ptr<GlContext>> context = GlContext::Create(options.window);
    if (!context) return R::Failure(context.error());
    // Phones and browsers give OpenGL ES contexts, whose shaders need the ES header.
    Result<std::unique_ptr<Renderer>> renderer = Renderer::Create(options.window.openGlEs ? kGlslEsHeader : kGlslHeader);
    if (!renderer) return R::Failure(renderer.error());
    std::unique_ptr<WindowHost> host(new WindowHost(world, std::move(context.value()), std::move(renderer.value())));

    host->paceFrames_ = options.paceFrames;
    Input::Of(world).SetMouseActsAsFinger(options.mouseActsAsFinger);
    // Pads plugged in before this point are reported as added by the first event pump.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        world.log().Write(std::string("Game controllers are not available: ") + SDL_GetError());
    // Sets the sizes before the first frame, without waiting for a resize event.
    host->ApplyScreenSize();
    if (RenderSystem* system = world.GetSystem<RenderSystem>())
        system->SetRenderer(host->renderer_.get());
    else
        world.AddSystem<RenderSystem>(world, host->renderer_.get());
    world.SetUrlOpener(options.openUrl ? options.openUrl : SystemOpener(world));
    return R(std::move(host));
}

WindowHost::WindowHost(World& world, std::unique_ptr<GlContext> context, std::unique_ptr<Renderer> renderer)
    : world_(&world), context_(std::move(context)), renderer_(std::move(renderer)), events_(Input::Of(world)) {}

WindowHost::~WindowHost() {
    // Detaches only this host's own renderer; one that has replaced it stays in place.
    if (RenderSystem* system = world_->GetSystem<RenderSystem>(); system && system->renderer() == renderer_.get())
        system->SetRenderer(nullptr);
    world_->SetUrlOpener(nullptr);
    // The renderer's GL objects go while the context is still there.
    renderer_.reset();
}

int WindowHost::Run() {
    while (RunFrame()) {
    }
    return screenshotError_.empty() ? 0 : 1;
}

bool WindowHost::RunFrame() {
    if (!running_) return false;
    if (!PumpEvents()) {
        running_ = false;
        return false;
    }
    world_->Tick(clock_.NextFrame());
    // With frame 120 asked for, counts up to 119 pass by; a count already passed is met on the
    // next frame, since the test is >=. This comes before Present, because a swap may leave the
    // back buffer undefined.
    if (!screenshotFile_.empty() && !screenshotTaken_ && world_->time().frameCount() >= screenshotFrame_) TakeScreenshot();
    context_->Present();
    if (world_->quitRequested() || screenshotTaken_) {
        running_ = false;
        return false;
    }
    if (!paceFrames_) return true;
    // Measured after Present, so time spent there waiting for vsync counts as part of the frame.
    // At 50 frames per second, a frame that ends 5 ms after its due start waits the remaining 15
    // ms.
    const double wait = pacer_.WaitAfterFrame(SteadySeconds(), world_->time().targetFrameRate());
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    return true;
}

bool WindowHost::PumpEvents() {
    // Comes first, so a capture asked for during the last tick is applied before this frame's
    // events are read.
    ApplyMouseCapture();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (events_.Handle(event)) {
        case EventPump::Action::Quit: return false;
        case EventPump::Action::Pause: world_->SendApplicationPause(true); break;
        case EventPump::Action::Resume: world_->SendApplicationPause(false); break;
        case EventPump::Action::Resize: ApplyScreenSize(); break;
        case EventPump::Action::ToggleFullscreen: SetFullscreen(!context_->fullscreen()); break;
        case EventPump::Action::None: break;
        }
    }
    return true;
}

void WindowHost::ApplyMouseCapture() {
    const bool wanted = Input::Of(*world_).mouseCaptureWanted();
    if (wanted == mouseCaptured_) return;
    // Relative mode hides the cursor and keeps reporting motion at the window's edge.
    if (SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE) != 0 && wanted)
        world_->log().Write(std::string("Mouse capture is not available: ") + SDL_GetError());
    // Recorded even when SDL refused, so the failure is logged once and not on every frame; the
    // next try comes after the game has let go and asked again.
    mouseCaptured_ = wanted;
}

void WindowHost::ApplyScreenSize() {
    const Vec2 drawable{static_cast<float>(context_->drawableWidth()), static_cast<float>(context_->drawableHeight())};
    const Vec2 points{static_cast<float>(context_->windowWidth()), static_cast<float>(context_->windowHeight())};
    Screen& screen = world_->screen();
    screen.SetSize(drawable);
    // 2880 pixels across 1440 points give a density of 2. A width of 0 would divide by zero, so
    // the old density stays.
    if (points.x > 0) screen.SetDensity(drawable.x / points.x);
    events_.SetSizes(drawable, points);
}

void WindowHost::SetFullscreen(bool on) {
    context_->SetFullscreen(on);
    ApplyScreenSize();
}

void WindowHost::RequestScreenshot(std::filesystem::path file, std::uint64_t frame) {
    screenshotFile_ = std::move(file);
    screenshotFrame_ = frame;
    screenshotTaken_ = false;
    screenshotError_.clear();
}

void WindowHost::TakeScreenshot() {
    // Set before writing, so a failed write also ends the run; Run then returns 1.
    screenshotTaken_ = true;
    const Texture picture = renderer_->Capture(context_->drawableWidth(), context_->drawableHeight());
    screenshotError_ = picture.SavePng(screenshotFile_);
    world_->log().Write(screenshotError_.empty() ? "Screenshot written: " + screenshotFile_.string() : screenshotError_);
}

} // namespace engine
