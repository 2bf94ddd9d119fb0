#pragma once
// The two image effects a camera may carry, run on its viewport after it drew: the focus blur
// (the picture brought down to a quarter of its size, blurred there in two directions with pairs
// of bilinear taps, then upscaled and blended with the sharp picture by how far each pixel lies
// from focus) and then the colour filter. The last
// pass writes either back into the scene's picture or straight into the window, so a camera whose
// effects end the frame's offscreen drawing costs no copy. Owns its working pictures.

#include <array>
#include <memory>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/ShaderProgram.h"

namespace engine {

/// One direction of a separable Gaussian blur as pairs of bilinear taps: a tap `offset` pixels
/// from the centre, on each side, reads two neighbouring pixels at once by where it falls between
/// them, with `weight` for each of the two sides; the weights (centre included) add up to 1.
struct BlurTaps {
    static constexpr int kMaxTaps = 3;
    float centreWeight = 1;
    int count = 0;
    std::array<Vec2, kMaxTaps> taps{};  // x offset in pixels, y weight

    /// A Gaussian of `sigma` pixels out to 1.5 sigmas (and always the nearest pixels) in at most
    /// `pairs` (up to kMaxTaps) taps a side besides the centre. Past that many pairs the pixels
    /// read are spread out evenly; unused taps weigh 0.
    static BlurTaps Gaussian(float sigma, int pairs);
    /// The fewest pairs that read every pixel of Gaussian(sigma) one by one (at most kMaxTaps).
    static int PairsToReadAll(float sigma);
    /// The Gaussian, in quarter-size pixels, that the focus blur runs at a quarter of the size for
    /// a blur of `maxRadius` full-size pixels: what is left of a Gaussian of half the radius once
    /// the 4 x 4 mean and the bilinear upscale have done their part of it (0 when they do it all).
    static float QuarterSigma(float maxRadius);
};

/// Sets a program's uFilterTint and uFilterAdjust (see ShaderSources.h) for these settings.
void SetFilterUniforms(int tint, int adjust, const ColorFilterSettings& settings);
/// What the colour filter makes of one colour (alpha kept), as the shaders do.
Color Filtered(const ColorFilterSettings& settings, Color color);

class ImageEffects {
public:
    /// Needs a current GL context; the error names the shader. `header`: see ShaderProgram.h.
    static Result<std::unique_ptr<ImageEffects>> Create(std::string_view header = kGlslHeader);

    /// A camera that clears its viewport colours its own pixels through the filter as it draws
    /// them (the same result, blended ones aside where they saturate, and no pass); one that
    /// draws over earlier cameras has its viewport filtered afterwards, theirs included.
    static bool FiltersAsItDraws(const CameraView& camera) {
        return camera.clear == ClearFlags::Sky || camera.clear == ClearFlags::SolidColor;
    }
    /// The camera needs a pass after it drew (so an offscreen picture).
    static bool Wanted(const CameraView& camera) {
        return camera.focusBlur.enabled || (camera.colorFilter.enabled && !FiltersAsItDraws(camera));
    }

    /// Runs the camera's effects on its viewport of `scene` (colour and depth). The result ends up
    /// in `scene`, or with `intoWindow` in the window's framebuffer (same pixels; the scene's
    /// picture is then left as it was or holds a step between). `emptyArray` is a bare vertex
    /// array. False if a working picture of the scene's size cannot be made (then nothing changes).
    bool Apply(const CameraView& camera, RenderTarget& scene, unsigned emptyArray, bool intoWindow);

private:
    ImageEffects() = default;
    bool Prepare(int width, int height);
    /// Each ends by writing the camera's viewport into the window or, through Commit, the scene.
    void Blur(const CameraView& camera, RenderTarget& scene, bool intoWindow);
    void Filter(const CameraView& camera, RenderTarget& scene, bool intoWindow);
    /// Makes what the last pass wrote into scratch_ (the camera's viewport) the scene's picture.
    void Commit(const PixelRect& viewport, RenderTarget& scene);
    struct ReduceProgram {
        ShaderProgram program;
        int source, depth, texel, bounds, depthBounds, focus, maxRadius;
    } reduce_;
    struct BlurProgram {
        ShaderProgram program;
        int source, step, uvPerFragment, bounds, centreWeight, taps;
    };
    /// With one pair of taps a side (what the usual radii need) and with kMaxTaps.
    BlurProgram narrow_;
    BlurProgram wide_;
    /// A blur of at most this variance (quarter-size pixels squared) each way runs as one pass.
    static constexpr float kSmallVariance = 0.5f;
    struct SmallBlurProgram {
        ShaderProgram program;
        int source, uvPerFragment, bounds, spread;
    } small_;
    /// The full-size blend reads the sharp picture only inside the rectangle around the 32 x 32
    /// tiles that have some pixel in focus, and only upscales the blurred one around it.
    static constexpr int kTile = 32;
    struct TileProgram {
        ShaderProgram program;
        int blurred, bounds;
    } tileBlend_;
    struct CompositeProgram {
        ShaderProgram program;
        int sharp, blurred, uvPerFragment, bounds, tiles, tileBounds, tileToViewport;
    };
    CompositeProgram around_;  // away from focus: the upscale alone
    CompositeProgram inside_;  // the mix
    struct FilterProgram {
        ShaderProgram program;
        int source, tint, adjust;
    } filter_;
    RenderTarget scratch_;   // full size
    RenderTarget quarterA_;  // a quarter of the size each way, for the blur
    RenderTarget quarterB_;
    RenderTarget tiles_;     // one pixel a tile: the least blend in it
};

} // namespace engine
