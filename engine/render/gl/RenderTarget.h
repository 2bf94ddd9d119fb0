#pragma once
// An offscreen picture to draw into: a colour texture and, optionally, a depth texture. Image
// effects read one target while writing another.

namespace engine {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// (Re)creates the textures when the size changes; false if the driver rejects the result.
    bool Resize(int width, int height, bool withDepth);

    /// Trades colour textures with `other` (same size): a pass that wrote all of `other` becomes
    /// this target's picture without a copy.
    void SwapColor(RenderTarget& other);

    unsigned framebuffer() const { return framebuffer_; }
    unsigned colorTexture() const { return color_; }
    /// 0 without depth.
    unsigned depthTexture() const { return depth_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void Release();
    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace engine
