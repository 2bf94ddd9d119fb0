#pragma once
// The two image effects a camera may carry, run on its viewport after it drew: the focus blur
// (blurred at half resolution in two directions, radius from depth, then blended with the sharp
// picture by that radius) and then the colour filter. Owns its working pictures.

#include <memory>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class ImageEffects {
public:
    /// Needs a current GL context; the error names the shader. `header`: see ShaderProgram.h.
    static Result<std::unique_ptr<ImageEffects>> Create(std::string_view header = kGlslHeader);

    static bool Wanted(const CameraView& camera) { return camera.focusBlur.enabled || camera.colorFilter.enabled; }

    /// Runs the camera's effects on its viewport of `scene` (colour and depth); the result
    /// ends up in `scene`. `emptyArray` is a bare vertex array. False if a working picture of
    /// the scene's size cannot be made (then nothing changes).
    bool Apply(const CameraView& camera, RenderTarget& scene, unsigned emptyArray);

private:
    ImageEffects() = default;
    bool Prepare(int width, int height);
    void Blur(const CameraView& camera, RenderTarget& scene);
    void Filter(const CameraView& camera, RenderTarget& scene);
    /// Makes what the last pass wrote into scratch_ (the camera's viewport) the scene's picture.
    void Commit(const PixelRect& viewport, RenderTarget& scene);

    struct BlurProgram {
        ShaderProgram program;
        int source, depth, firstPass, step, uvPerFragment, bounds, focus, maxRadius;
    } blur_;
    struct CompositeProgram {
        ShaderProgram program;
        int sharp, blurred, depth, targetSize, focus, maxRadius;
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
