/*
 * Opens an SDL window with an OpenGL context and owns both until destruction. Creation goes
 * through the video subsystem, the window and the context in that order, and a failing step undoes
 * the earlier ones before returning its error. Once the object exists, its destructor does that
 * work instead. The remaining methods pass straight through to SDL or OpenGL for this window.
 */
#include "engine/render/gl/GlContext.h"

#include "engine/render/gl/Gl.h"

#include <SDL.h>
#include <fmt/format.h>

namespace engine {

Result<std::unique_ptr<GlContext>> GlContext::Create(const GlContextOptions& options) {
    using R = Result<std::unique_ptr<GlContext>>;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return R::Failure(fmt::format("SDL video start failed: {}", SDL_GetError()));
    // These attributes must be set before the window is created, because SDL chooses the window's
    // pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.openGlEs ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, options.openGlEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    // The desktop variant covers the screen at its current display mode instead of switching the
    // mode.
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (!window) {
        // The message is taken before the cleanup, since further SDL calls may replace it. The
        // driver name is null when no video driver is running.
        std::string error = fmt::format("window creation failed ({} driver): {}", SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "no", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return R::Failure(std::move(error));
    }
    // Also makes the context current on this thread, which the swap interval and later OpenGL
    // calls depend on.
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        std::string error = fmt::format("{} context creation failed: {}", options.openGlEs ? "OpenGL ES 3.0" : "OpenGL 3.3 core",
                                        SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return R::Failure(std::move(error));
    }
    // The constructor is private, so std::make_unique cannot call it. From here on the destructor
    // releases everything.
    std::unique_ptr<GlContext> gl(new GlContext(window, context));
    // The result is dropped on purpose: a refused swap interval does not make creation fail.
    gl->SetVsync(options.vsync);
    return R(std::move(gl));
}

GlContext::GlContext(SDL_Window* window, void* context) : window_(window), context_(context) {}

GlContext::~GlContext() {
    // Goes in reverse order of creation. OpenGL objects have to be deleted before this, while the
    // context still exists. SDL counts subsystem starts, so the quit balances the one in Create.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int GlContext::drawableWidth() const {
    int w = 0, h = 0;
    // Can differ from the window size: at a pixel density of 2, a window 800 points wide has a
    // drawable 1600 pixels wide.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GlContext::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

int GlContext::windowWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int GlContext::windowHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void GlContext::Present() { SDL_GL_SwapWindow(window_); }

bool GlContext::SetVsync(bool on) {
    // Refused by some drivers (Xvfb's GLX among them); the frame pacer then keeps the rate.
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

void GlContext::SetFullscreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

// The desktop flag includes the plain fullscreen bit, so either kind of fullscreen gives true.
bool GlContext::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

std::string GlContext::description() const {
    auto text = [](GLenum name) {
        // Returns null without a current context, which then shows as "?".
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return fmt::format("{} ({})", text(GL_VERSION), text(GL_RENDERER));
}

} // namespace engine
