#pragma once
// A window with an OpenGL 3.3 core (or OpenGL ES 3.0) context, made through SDL. With SDL's offscreen driver
// (SDL_VIDEODRIVER=offscreen) it needs no display at all, which is how tests and benchmarks run.

#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/core/Screen.h"

struct SDL_Window;

namespace engine {

struct GlContextOptions {
    std::string title = "sniper";
    /// Window size in screen points (the drawable may hold more pixels on high-DPI screens).
    int width = static_cast<int>(Screen::kDefaultSize.x);
    int height = static_cast<int>(Screen::kDefaultSize.y);
    /// false: a hidden window, for tests and benchmarks.
    bool visible = false;
    bool resizable = true;
    bool fullscreen = false;
    /// Ask for a drawable at the screen's full pixel density.
    bool highDpi = true;
    /// Wait for the display's refresh on each Present.
    bool vsync = true;
    /// An OpenGL ES 3.0 context instead of desktop 3.3 core (what phones give); draw with
    /// Renderer::Create(kGlslEsHeader) then.
    bool openGlEs = false;
};

class GlContext {
public:
    /// Opens the window and its context; the error says which step failed and SDL's reason.
    static Result<std::unique_ptr<GlContext>> Create(const GlContextOptions& options = {});
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    SDL_Window* window() const { return window_; }
    /// Pixels of the drawable (what the renderer draws into).
    int drawableWidth() const;
    int drawableHeight() const;
    /// Window size in screen points.
    int windowWidth() const;
    int windowHeight() const;

    /// Shows the drawn frame.
    void Present();
    /// Turns waiting for the display on or off; false when the driver refused (not fatal).
    bool SetVsync(bool on);
    void SetFullscreen(bool on);
    bool fullscreen() const;

    /// "4.5 (Core Profile) Mesa ..." and the renderer's name.
    std::string description() const;

private:
    GlContext(SDL_Window* window, void* context);
    SDL_Window* window_;
    void* context_;
};

} // namespace engine
