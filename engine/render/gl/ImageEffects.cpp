#include "engine/render/gl/ImageEffects.h"

#include "engine/render/gl/Gl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/gl/ShaderSources.h"

namespace engine {
namespace {

void DrawFullViewport() { glDrawArrays(GL_TRIANGLES, 0, 3); }

void SetViewport(const PixelRect& r) {
    glViewport(r.x, r.y, r.width, r.height);
    glScissor(r.x, r.y, r.width, r.height);
}

void BindTexture(int unit, unsigned texture) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

} // namespace

void SetFilterUniforms(int tint, int adjust, const ColorFilterSettings& s) {
    glUniform4f(tint, s.tint.r, s.tint.g, s.tint.b, s.enabled ? 1.0f : 0.0f);
    glUniform3f(adjust, s.saturation, s.contrast, s.brightness);
}

Color Filtered(const ColorFilterSettings& s, Color c) {
    if (!s.enabled) return c;
    const auto held = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    float rgb[3] = {held(c.r) * s.tint.r, held(c.g) * s.tint.g, held(c.b) * s.tint.b};
    const float luma = rgb[0] * 0.299f + rgb[1] * 0.587f + rgb[2] * 0.114f;
    for (float& v : rgb) {
        v = luma + (v - luma) * s.saturation;
        v = (v - 0.5f) * s.contrast + 0.5f;
        v = std::clamp(v * s.brightness, 0.0f, 1.0f);
    }
    return {rgb[0], rgb[1], rgb[2], c.a};
}

BlurTaps BlurTaps::Gaussian(float sigma, bool straddle, int pairs) {
    pairs = std::clamp(pairs, 1, kMaxTaps);
    BlurTaps out;
    if (!(sigma > 0.05f)) {  // too small to show: the centre alone (between two pixels, both)
        if (straddle) {
            out.centreWeight = 0;
            out.count = 1;
            out.taps[0] = {0.5f, 0.5f};
        }
        return out;
    }
    const float reach = 1.5f * sigma;
    // Pixel distances from the centre on one side, nearest first; spread out when there are more
    // than the pairs can read one by one.
    const float first = straddle ? 0.5f : 1.0f;
    // Pixels nearer than the reach, and always the nearest.
    const int wanted = std::max(1, static_cast<int>(std::ceil(reach - first)));
    const bool spread = wanted > 2 * pairs;
    const float spacing = spread ? (reach - first) / static_cast<float>(2 * pairs - 1) : 1.0f;
    const auto weight = [sigma](float d) { return std::exp(-d * d / (2 * sigma * sigma)); };
    out.centreWeight = straddle ? 0 : 1;
    float total = out.centreWeight;
    for (int i = 0; i < wanted && out.count < pairs; i += 2) {
        const float a = first + static_cast<float>(i) * spacing;
        const float wa = weight(a);
        float offset = a;
        float w = wa;
        if (i + 1 < wanted) {
            // Neighbours only when the pixels are read one by one; spread-out ones are read apart.
            const float b = a + spacing;
            const float wb = weight(b);
            offset = spread ? (a + b) / 2 : (a * wa + b * wb) / (wa + wb);
            w = wa + wb;
        }
        out.taps[static_cast<std::size_t>(out.count++)] = {offset, w};
        total += 2 * w;
    }
    out.centreWeight /= total;
    for (int i = 0; i < out.count; ++i) out.taps[static_cast<std::size_t>(i)].y /= total;
    return out;
}

Result<std::unique_ptr<ImageEffects>> ImageEffects::Create(std::string_view header) {
    using R = Result<std::unique_ptr<ImageEffects>>;
    std::unique_ptr<ImageEffects> effects(new ImageEffects());
    const auto blurBody = [](int pairs, bool across) {
        return std::string("#define PAIRS ") + std::to_string(pairs) + (across ? "\n#define ACROSS\n" : "\n") +
               shaders::kFocusBlurFragment;
    };
    auto across = ShaderProgram::Build("focus blur across", shaders::kEffectVertex, blurBody(kAcrossPairs, true), header);
    if (!across) return R::Failure(across.error());
    auto down = ShaderProgram::Build("focus blur down", shaders::kEffectVertex, blurBody(kDownPairs, false), header);
    if (!down) return R::Failure(down.error());
    auto composite = ShaderProgram::Build("focus blend", shaders::kEffectVertex, shaders::kFocusCompositeFragment, header);
    if (!composite) return R::Failure(composite.error());
    auto filter = ShaderProgram::Build("colour filter", shaders::kEffectVertex,
                                       std::string(shaders::kColorFilterFunction) + shaders::kColorFilterFragment, header);
    if (!filter) return R::Failure(filter.error());

    for (auto [program, built] : {std::pair{&effects->across_, &across.value()}, std::pair{&effects->down_, &down.value()}}) {
        BlurProgram& b = *program;
        b.program = std::move(*built);
        b.source = b.program.Uniform("uSource");
        b.depth = b.program.Uniform("uDepth");
        b.step = b.program.Uniform("uStep");
        b.uvPerFragment = b.program.Uniform("uUvPerFragment");
        b.bounds = b.program.Uniform("uBounds");
        b.centreWeight = b.program.Uniform("uCentreWeight");
        b.taps = b.program.Uniform("uTaps");
        b.focus = b.program.Uniform("uFocus");
        b.maxRadius = b.program.Uniform("uMaxRadius");
    }

    CompositeProgram& c = effects->composite_;
    c.program = std::move(composite.value());
    c.sharp = c.program.Uniform("uSharp");
    c.blurred = c.program.Uniform("uBlurred");
    c.targetSize = c.program.Uniform("uTargetSize");

    FilterProgram& f = effects->filter_;
    f.program = std::move(filter.value());
    f.source = f.program.Uniform("uSource");
    f.tint = f.program.Uniform("uFilterTint");
    f.adjust = f.program.Uniform("uFilterAdjust");
    return R(std::move(effects));
}

bool ImageEffects::Prepare(int width, int height) {
    const bool blurReady = halfA_.Resize((width + 1) / 2, (height + 1) / 2, false) &&
                           halfB_.Resize((width + 1) / 2, (height + 1) / 2, false);
    return scratch_.Resize(width, height, false) && blurReady;
}

bool ImageEffects::Apply(const CameraView& camera, RenderTarget& scene, unsigned emptyArray, bool intoWindow) {
    if (!Prepare(scene.width(), scene.height())) return false;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    glBindVertexArray(emptyArray);
    const bool filter = camera.colorFilter.enabled && !FiltersAsItDraws(camera);
    if (camera.focusBlur.enabled) Blur(camera, scene, intoWindow && !filter);
    if (filter) Filter(camera, scene, intoWindow);
    BindTexture(1, 0);
    BindTexture(0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, intoWindow ? 0 : scene.framebuffer());
    SetViewport(camera.viewport);
    glDepthMask(GL_TRUE);
    return true;
}

void ImageEffects::UseBlur(const BlurProgram& pass, const CameraView& camera, const BlurTaps& taps) {
    const FocusBlurSettings& s = camera.focusBlur;
    glUseProgram(pass.program.id());
    glUniform1i(pass.source, 0);
    glUniform1i(pass.depth, 1);
    glUniform4f(pass.focus, camera.nearPlane, camera.farPlane, s.focalDistance, s.focalRange);
    glUniform1f(pass.maxRadius, s.maxRadius);
    glUniform1f(pass.centreWeight, taps.centreWeight);
    glUniform2fv(pass.taps, BlurTaps::kMaxTaps, &taps.taps[0].x);
}

void ImageEffects::Blur(const CameraView& camera, RenderTarget& scene, bool intoWindow) {
    const PixelRect& r = camera.viewport;
    const PixelRect half{r.x / 2, r.y / 2, (r.width + 1) / 2, (r.height + 1) / 2};
    const float w = static_cast<float>(scene.width());
    const float h = static_cast<float>(scene.height());
    const float hw = static_cast<float>(halfA_.width());
    const float hh = static_cast<float>(halfA_.height());
    const float radius = camera.focusBlur.maxRadius;
    SetViewport(half);

    // Across, from the full-size scene into halfA_: a Gaussian of half the radius (in full-size
    // pixels), centred between two pixels, which also halves the height (each tap reads two rows).
    UseBlur(across_, camera, BlurTaps::Gaussian(radius / 2, true, kAcrossPairs));
    glBindFramebuffer(GL_FRAMEBUFFER, halfA_.framebuffer());
    BindTexture(1, scene.depthTexture());
    BindTexture(0, scene.colorTexture());
    glUniform2f(across_.uvPerFragment, 2 / w, 2 / h);
    // Inside the viewport, so bilinear taps never reach a neighbouring camera.
    glUniform4f(across_.bounds, (static_cast<float>(r.x) + 0.5f) / w, (static_cast<float>(r.y) + 1.0f) / h,
                (static_cast<float>(r.x + r.width) - 0.5f) / w, (static_cast<float>(r.y + r.height) - 1.0f) / h);
    glUniform2f(across_.step, 1 / w, 0);
    DrawFullViewport();

    // Down, from halfA_ into halfB_: the same Gaussian in half-size pixels.
    UseBlur(down_, camera, BlurTaps::Gaussian(radius / 4, false, kDownPairs));
    glBindFramebuffer(GL_FRAMEBUFFER, halfB_.framebuffer());
    BindTexture(0, halfA_.colorTexture());
    glUniform2f(down_.uvPerFragment, 1 / hw, 1 / hh);
    glUniform4f(down_.bounds, (static_cast<float>(half.x) + 0.5f) / hw, (static_cast<float>(half.y) + 0.5f) / hh,
                (static_cast<float>(half.x + half.width) - 0.5f) / hw, (static_cast<float>(half.y + half.height) - 0.5f) / hh);
    glUniform2f(down_.step, 0, 1 / hh);
    DrawFullViewport();

    // Full size: sharp where in focus, blurred away from it.
    glUseProgram(composite_.program.id());
    glUniform1i(composite_.sharp, 0);
    glUniform1i(composite_.blurred, 1);
    glUniform2f(composite_.targetSize, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, intoWindow ? 0 : scratch_.framebuffer());
    SetViewport(r);
    BindTexture(1, halfB_.colorTexture());
    BindTexture(0, scene.colorTexture());
    DrawFullViewport();
    if (!intoWindow) Commit(r, scene);
}

void ImageEffects::Filter(const CameraView& camera, RenderTarget& scene, bool intoWindow) {
    const ColorFilterSettings& s = camera.colorFilter;
    glUseProgram(filter_.program.id());
    glUniform1i(filter_.source, 0);
    SetFilterUniforms(filter_.tint, filter_.adjust, s);
    glBindFramebuffer(GL_FRAMEBUFFER, intoWindow ? 0 : scratch_.framebuffer());
    SetViewport(camera.viewport);
    BindTexture(0, scene.colorTexture());
    DrawFullViewport();
    if (!intoWindow) Commit(camera.viewport, scene);
}

void ImageEffects::Commit(const PixelRect& r, RenderTarget& scene) {
    if (r.x <= 0 && r.y <= 0 && r.width >= scene.width() && r.height >= scene.height()) {
        scene.SwapColor(scratch_);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scratch_.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene.framebuffer());
    glBlitFramebuffer(r.x, r.y, r.x + r.width, r.y + r.height, r.x, r.y, r.x + r.width, r.y + r.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

} // namespace engine
