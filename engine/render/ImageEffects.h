#pragma once
// The two image effects a camera may carry, run on its viewport after it drew: the focus blur
// (two passes, radius from depth) and then the colour filter.

#include "engine/core/Result.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class RenderTarget;

class ImageEffects {
public:
    /// Needs a current GL context; the error names the shader.
    static Result<ImageEffects> Create();

    static bool Wanted(const CameraView& camera) { return camera.focusBlur.enabled || camera.colorFilter.enabled; }

    /// Runs the camera's effects on its viewport of `scene` (colour and depth), using `scratch`
    /// (colour only, same size). The result ends up in `scene`. `emptyArray` is a bare vertex array.
    void Apply(const CameraView& camera, RenderTarget& scene, RenderTarget& scratch, unsigned emptyArray) const;

private:
    ImageEffects() = default;
    void Blur(const CameraView& camera, RenderTarget& scene, RenderTarget& scratch) const;
    void Filter(const CameraView& camera, RenderTarget& scene, RenderTarget& scratch) const;

    struct BlurProgram {
        ShaderProgram program;
        int source, depth, firstPass, step, targetSize, bounds, focus, maxRadius;
    } blur_;
    struct FilterProgram {
        ShaderProgram program;
        int source, tint, adjust;
    } filter_;
};

} // namespace engine
