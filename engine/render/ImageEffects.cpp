/*
 * Runs a camera's focus blur and colour filter as full-viewport GL passes over the scene's
 * picture. Create builds the three programs and looks up their uniforms once; Apply sizes the
 * working targets, sets the GL state the passes share and runs the enabled effects, blur first.
 * Each effect writes into scratch_ and then calls Commit, so the filter reads what the blur left
 * in the scene. The private passes set neither blending, depth state nor the vertex array
 * themselves, so they must be run from Apply.
 */
#include "engine/render/ImageEffects.h"

#include <epoxy/gl.h>

#include <string>

#include "engine/render/ShaderSources.h"

namespace engine {
namespace {

// The bound vertex array is bare, so the vertex shader has to produce the three corners without
// any vertex data.
void DrawFullViewport() { glDrawArrays(GL_TRIANGLES, 0, 3); }

// The scissor is set along with the viewport because it also limits glBlitFramebuffer: when Commit
// copies, it must already be the camera's full-size rectangle.
void SetViewport(const PixelRect& r) {
    glViewport(r.x, r.y, r.width, r.height);
    glScissor(r.x, r.y, r.width, r.height);
}

// Leaves `unit` active. Callers bind unit 0 last, so that is the active one afterwards.
void BindTexture(int unit, unsigned texture) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

} // namespace

Result<std::unique_ptr<ImageEffects>> ImageEffects::Create(std::string_view header) {
    using R = Result<std::unique_ptr<ImageEffects>>;
    std::unique_ptr<ImageEffects> effects(new ImageEffects());
    // The same source text goes in front of both focus fragments, so the blur and the blend work
    // from one definition.
    const std::string radius = shaders::kFocusRadius;
    auto blur = ShaderProgram::Build("focus blur", shaders::kEffectVertex, radius + shaders::kFocusBlurFragment, header);
    if (!blur) return R::Failure(blur.error());
    auto composite = ShaderProgram::Build("focus blend", shaders::kEffectVertex, radius + shaders::kFocusCompositeFragment, header);
    if (!composite) return R::Failure(composite.error());
    auto filter = ShaderProgram::Build("colour filter", shaders::kEffectVertex, shaders::kColorFilterFragment, header);
    if (!filter) return R::Failure(filter.error());

    BlurProgram& b = effects->blur_;
    b.program = std::move(blur.value());
    b.source = b.program.Uniform("uSource");
    b.depth = b.program.Uniform("uDepth");
    b.firstPass = b.program.Uniform("uFirstPass");
    b.step = b.program.Uniform("uStep");
    b.uvPerFragment = b.program.Uniform("uUvPerFragment");
    b.bounds = b.program.Uniform("uBounds");
    b.focus = b.program.Uniform("uFocus");
    b.maxRadius = b.program.Uniform("uMaxRadius");

    CompositeProgram& c = effects->composite_;
    c.program = std::move(composite.value());
    c.sharp = c.program.Uniform("uSharp");
    c.blurred = c.program.Uniform("uBlurred");
    c.depth = c.program.Uniform("uDepth");
    c.targetSize = c.program.Uniform("uTargetSize");
    c.focus = c.program.Uniform("uFocus");
    c.maxRadius = c.program.Uniform("uMaxRadius");

    FilterProgram& f = effects->filter_;
    f.program = std::move(filter.value());
    f.source = f.program.Uniform("uSource");
    f.tint = f.program.Uniform("uTint");
    f.adjust = f.program.Uniform("uSaturationContrastBrightness");
    return R(std::move(effects));
}

// Half sizes round up: a scene 1281 wide gets 641, so its last column is covered, and a size of 1
// does not become 0.
bool ImageEffects::Prepare(int width, int height) {
    const bool blurReady = halfA_.Resize((width + 1) / 2, (height + 1) / 2, false) &&
                           halfB_.Resize((width + 1) / 2, (height + 1) / 2, false);
    return scratch_.Resize(width, height, false) && blurReady;
}

bool ImageEffects::Apply(const CameraView& camera, RenderTarget& scene, unsigned emptyArray) {
    if (!Prepare(scene.width(), scene.height())) return false;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    glBindVertexArray(emptyArray);
    if (camera.focusBlur.enabled) Blur(camera, scene);
    if (camera.colorFilter.enabled) Filter(camera, scene);
    // Unbinds the working and scene textures, so that none is still bound for sampling when the
    // scene is drawn into again.
    BindTexture(2, 0);
    BindTexture(1, 0);
    BindTexture(0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, scene.framebuffer());
    SetViewport(camera.viewport);
    // With the mask off, even a depth clear would do nothing. Depth test, blending and culling
    // stay off and the scissor test stays on when this returns.
    glDepthMask(GL_TRUE);
    return true;
}

void ImageEffects::Blur(const CameraView& camera, RenderTarget& scene) {
    const PixelRect& r = camera.viewport;
    const PixelRect half{r.x / 2, r.y / 2, (r.width + 1) / 2, (r.height + 1) / 2};
    const float w = static_cast<float>(scene.width());
    const float h = static_cast<float>(scene.height());
    const FocusBlurSettings& s = camera.focusBlur;

    glUseProgram(blur_.program.id());
    glUniform1i(blur_.source, 0);
    glUniform1i(blur_.depth, 1);
    // One half-size fragment spans two scene pixels: with a width of 1280, a fragment centre at
    // 320.5 maps to about 0.5008.
    glUniform2f(blur_.uvPerFragment, 2 / w, 2 / h);
    // Half a pixel inside the viewport, so bilinear taps never reach a neighbouring camera.
    glUniform4f(blur_.bounds, (static_cast<float>(r.x) + 0.5f) / w, (static_cast<float>(r.y) + 0.5f) / h,
                (static_cast<float>(r.x + r.width) - 0.5f) / w, (static_cast<float>(r.y + r.height) - 0.5f) / h);
    glUniform4f(blur_.focus, camera.nearPlane, camera.farPlane, s.focalDistance, s.focalRange);
    glUniform1f(blur_.maxRadius, s.maxRadius);
    SetViewport(half);

    // Across, from the scene (radius from its depth) into halfA_.
    glBindFramebuffer(GL_FRAMEBUFFER, halfA_.framebuffer());
    BindTexture(1, scene.depthTexture());
    BindTexture(0, scene.colorTexture());
    glUniform1i(blur_.firstPass, 1);
    // The step is one full-size pixel, though the target is half size, so the radius keeps its
    // meaning in scene pixels. The second pass does the same with 1 / h.
    glUniform2f(blur_.step, 1 / w, 0);
    DrawFullViewport();

    // Down, from halfA_ into halfB_.
    glBindFramebuffer(GL_FRAMEBUFFER, halfB_.framebuffer());
    // Just the colour source changes; the scene's depth is still on unit 1. The target is a second
    // picture because a pass must not read the one it writes.
    BindTexture(0, halfA_.colorTexture());
    glUniform1i(blur_.firstPass, 0);
    glUniform2f(blur_.step, 0, 1 / h);
    DrawFullViewport();

    // Full size: sharp where in focus, blurred away from it, into scratch_ (which holds no
    // depth, so reading the scene's depth here is no feedback loop).
    glUseProgram(composite_.program.id());
    glUniform1i(composite_.sharp, 0);
    glUniform1i(composite_.depth, 1);
    glUniform1i(composite_.blurred, 2);
    glUniform2f(composite_.targetSize, w, h);
    glUniform4f(composite_.focus, camera.nearPlane, camera.farPlane, s.focalDistance, s.focalRange);
    glUniform1f(composite_.maxRadius, s.maxRadius);
    glBindFramebuffer(GL_FRAMEBUFFER, scratch_.framebuffer());
    // Back from the half-size rectangle to the camera's own, for this pass and for the copy in
    // Commit.
    SetViewport(r);
    BindTexture(2, halfB_.colorTexture());
    BindTexture(1, scene.depthTexture());
    BindTexture(0, scene.colorTexture());
    DrawFullViewport();
    Commit(r, scene);
}

void ImageEffects::Filter(const CameraView& camera, RenderTarget& scene) {
    const ColorFilterSettings& s = camera.colorFilter;
    glUseProgram(filter_.program.id());
    glUniform1i(filter_.source, 0);
    glUniform4f(filter_.tint, s.tint.r, s.tint.g, s.tint.b, s.tint.a);
    glUniform3f(filter_.adjust, s.saturation, s.contrast, s.brightness);
    glBindFramebuffer(GL_FRAMEBUFFER, scratch_.framebuffer());
    SetViewport(camera.viewport);
    // Asked for here and not earlier: after a blur, Commit may have swapped the scene's colour
    // texture with that of scratch_.
    BindTexture(0, scene.colorTexture());
    DrawFullViewport();
    Commit(camera.viewport, scene);
}

void ImageEffects::Commit(const PixelRect& r, RenderTarget& scene) {
    // A viewport covering the whole scene needs no copy, so the two pictures trade places and
    // scratch_ is left with the old one, to be overwritten by the next pass. A smaller one, such
    // as the left 640 columns of 1280, must be copied, since the rest of scratch_ does not hold
    // the other cameras' pixels.
    if (r.x <= 0 && r.y <= 0 && r.width >= scene.width() && r.height >= scene.height()) {
        scene.SwapColor(scratch_);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scratch_.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene.framebuffer());
    // Source and destination rectangles are equal, so nothing is scaled and the pixels are copied
    // one to one. Apply binds the scene's framebuffer for both uses again afterwards.
    glBlitFramebuffer(r.x, r.y, r.x + r.width, r.y + r.height, r.x, r.y, r.x + r.width, r.y + r.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

} // namespace engine
