#include "engine/render/ImageEffects.h"

#include <epoxy/gl.h>

#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderSources.h"

namespace engine {
namespace {

void DrawFullViewport() { glDrawArrays(GL_TRIANGLES, 0, 3); }

/// Copies the camera's viewport from `from` into `to`.
void CopyViewport(const RenderTarget& from, const RenderTarget& to, const PixelRect& r) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.framebuffer());
    glBlitFramebuffer(r.x, r.y, r.x + r.width, r.y + r.height, r.x, r.y, r.x + r.width, r.y + r.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

} // namespace

Result<ImageEffects> ImageEffects::Create() {
    ImageEffects effects;
    auto blur = ShaderProgram::Build("focus blur", shaders::kEffectVertex, shaders::kFocusBlurFragment);
    if (!blur) return Result<ImageEffects>::Failure(blur.error());
    auto filter = ShaderProgram::Build("colour filter", shaders::kEffectVertex, shaders::kColorFilterFragment);
    if (!filter) return Result<ImageEffects>::Failure(filter.error());

    BlurProgram& b = effects.blur_;
    b.program = std::move(blur.value());
    b.source = b.program.Uniform("uSource");
    b.depth = b.program.Uniform("uDepth");
    b.firstPass = b.program.Uniform("uFirstPass");
    b.step = b.program.Uniform("uStep");
    b.targetSize = b.program.Uniform("uTargetSize");
    b.bounds = b.program.Uniform("uBounds");
    b.focus = b.program.Uniform("uFocus");
    b.maxRadius = b.program.Uniform("uMaxRadius");

    FilterProgram& f = effects.filter_;
    f.program = std::move(filter.value());
    f.source = f.program.Uniform("uSource");
    f.tint = f.program.Uniform("uTint");
    f.adjust = f.program.Uniform("uSaturationContrastBrightness");
    return effects;
}

void ImageEffects::Apply(const CameraView& camera, RenderTarget& scene, RenderTarget& scratch, unsigned emptyArray) const {
    const PixelRect& r = camera.viewport;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    glViewport(r.x, r.y, r.width, r.height);
    glScissor(r.x, r.y, r.width, r.height);
    glBindVertexArray(emptyArray);
    if (camera.focusBlur.enabled) Blur(camera, scene, scratch);
    if (camera.colorFilter.enabled) Filter(camera, scene, scratch);
    glBindFramebuffer(GL_FRAMEBUFFER, scene.framebuffer());
    glDepthMask(GL_TRUE);
}

void ImageEffects::Blur(const CameraView& camera, RenderTarget& scene, RenderTarget& scratch) const {
    const PixelRect& r = camera.viewport;
    const float w = static_cast<float>(scene.width());
    const float h = static_cast<float>(scene.height());
    const FocusBlurSettings& s = camera.focusBlur;
    glUseProgram(blur_.program.id());
    glUniform1i(blur_.source, 0);
    glUniform1i(blur_.depth, 1);
    glUniform2f(blur_.targetSize, w, h);
    // Half a pixel inside the viewport, so bilinear taps never reach a neighbouring camera.
    glUniform4f(blur_.bounds, (static_cast<float>(r.x) + 0.5f) / w, (static_cast<float>(r.y) + 0.5f) / h,
                (static_cast<float>(r.x + r.width) - 0.5f) / w, (static_cast<float>(r.y + r.height) - 0.5f) / h);
    glUniform4f(blur_.focus, camera.nearPlane, camera.farPlane, s.focalDistance, s.focalRange);
    glUniform1f(blur_.maxRadius, s.maxRadius);

    // Across: scene (colour, depth) into scratch, which keeps each pixel's radius in alpha.
    glBindFramebuffer(GL_FRAMEBUFFER, scratch.framebuffer());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, scene.depthTexture());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.colorTexture());
    glUniform1i(blur_.firstPass, 1);
    glUniform2f(blur_.step, 1.0f / w, 0.0f);
    DrawFullViewport();

    // Down: scratch back into scene's colour; depth is not read in this pass, so writing the
    // target that holds the depth texture is no feedback loop.
    glBindFramebuffer(GL_FRAMEBUFFER, scene.framebuffer());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scratch.colorTexture());
    glUniform1i(blur_.firstPass, 0);
    glUniform2f(blur_.step, 0.0f, 1.0f / h);
    DrawFullViewport();
}

void ImageEffects::Filter(const CameraView& camera, RenderTarget& scene, RenderTarget& scratch) const {
    const ColorFilterSettings& s = camera.colorFilter;
    glUseProgram(filter_.program.id());
    glUniform1i(filter_.source, 0);
    glUniform4f(filter_.tint, s.tint.r, s.tint.g, s.tint.b, s.tint.a);
    glUniform3f(filter_.adjust, s.saturation, s.contrast, s.brightness);
    glBindFramebuffer(GL_FRAMEBUFFER, scratch.framebuffer());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.colorTexture());
    DrawFullViewport();
    CopyViewport(scratch, scene, camera.viewport);
}

} // namespace engine
