#pragma once
// The two image effects a camera may carry, run on its viewport after it drew: the focus blur
// (blurred at half resolution in two directions with pairs of bilinear taps, then blended with
// the sharp picture by how far each pixel lies from focus) and then the colour filter. The last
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
    static constexpr int kMaxTaps = 2;
    float centreWeight = 1;
    int count = 0;
    std::array<Vec2, kMaxTaps> taps{};  // x offset in pixels, y weight

    /// A Gaussian of `sigma` pixels out to 1.5 sigmas in at most `pairs` (up to kMaxTaps) taps a
    /// side. With `straddle` the centre lies between two pixels (a pass that halves the
    /// resolution) and there is no centre tap. Past that many pairs the pixels read are spread out
    /// evenly; unused taps weigh 0.
    static BlurTaps Gaussian(float sigma, bool straddle, int pairs);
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
    struct BlurProgram {
        ShaderProgram program;
        int source, depth, step, uvPerFragment, bounds, centreWeight, taps, focus, maxRadius;
    };
    void UseBlur(const BlurProgram& pass, const CameraView& camera, const BlurTaps& taps);
    /// Taps a side of the two passes.
    static constexpr int kAcrossPairs = 2;
    static constexpr int kDownPairs = 1;
    BlurProgram across_;
    BlurProgram down_;
    struct CompositeProgram {
        ShaderProgram program;
        int sharp, blurred, targetSize;
    } composite_;
    struct FilterProgram {
        ShaderProgram program;
        int source, tint, adjust;
    } filter_;
    RenderTarget scratch_;  // full size
    RenderTarget halfA_;    // half size, for the blur
    RenderTarget halfB_;
};

} // namespace engine
