#pragma once
// A hidden window with a GL context and a renderer, for tests that check drawn pixels. Tests
// skip (with the reason) when no context can be made; run them with SDL_VIDEODRIVER=offscreen.

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/gl/GlContext.h"
#include "engine/render/Projection.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/Texture.h"

namespace render_test {

class GlFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    void SetUp() override {
        engine::GlContextOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.highDpi = false;
        options.vsync = false;
        auto context = engine::GlContext::Create(options);
        if (!context) GTEST_SKIP() << "no GL context: " << context.error();
        context_ = std::move(context.value());
        auto renderer = engine::Renderer::Create();
        ASSERT_TRUE(renderer) << renderer.error();
        renderer_ = std::move(renderer.value());
        frame_.width = context_->drawableWidth();
        frame_.height = context_->drawableHeight();
    }

    /// A camera at `position` looking along +Z (turned by `rotation`), over the whole window.
    engine::CameraView Camera(const engine::Vec3& position = {0, 0, 0}, const engine::Quat& rotation = {1, 0, 0, 0},
                              float fieldOfView = 60) const {
        engine::CameraView camera;
        camera.position = position;
        camera.view = engine::projection::View(position, rotation);
        camera.viewport = {0, 0, frame_.width, frame_.height};
        camera.projection = engine::projection::Perspective(fieldOfView, static_cast<float>(frame_.width) / static_cast<float>(frame_.height),
                                                           camera.nearPlane, camera.farPlane);
        camera.clear = engine::ClearFlags::SolidColor;
        camera.background = engine::Color::Black();
        return camera;
    }

    /// Draws frame_ and reads it back (row 0 at the top).
    engine::Texture DrawAndCapture() {
        renderer_->Draw(frame_);
        return renderer_->Capture(frame_.width, frame_.height);
    }

    std::unique_ptr<engine::GlContext> context_;
    std::unique_ptr<engine::Renderer> renderer_;
    engine::RenderFrame frame_;
};

/// Channels as 0..255 integers, for readable failure messages.
struct Rgb {
    int r, g, b;
    friend std::ostream& operator<<(std::ostream& os, const Rgb& c) {
        return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
};

inline Rgb PixelAt(const engine::Texture& image, int x, int y) {
    engine::Color c = image.At(x, y);
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}

inline bool IsBlack(const Rgb& c) { return c.r < 8 && c.g < 8 && c.b < 8; }

} // namespace render_test
