/*
 * Runs a camera's finished picture through screen-filling passes: an optional focus blur, then an
 * optional colour filter. Apply sizes the working targets, sets the GL state both effects count on
 * and calls Blur and Filter in that order; the last one writes into the window or, through
 * scratch_ and Commit, back into the scene. Blur shrinks to quarter size, blurs there with weights
 * that BlurTaps works out on the CPU, measures tiles and composes at full size. Create has to
 * succeed first, since it builds the programs and looks up their uniforms.
 */
#include "engine/render/gl/ImageEffects.h"

#include "engine/render/gl/Gl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/gl/ShaderSources.h"

namespace engine {
namespace {

// The three vertices carry no attributes: Apply binds the empty vertex array, so the vertex shader
// has to make the positions itself.
void DrawFullViewport() { glDrawArrays(GL_TRIANGLES, 0, 3); }

// Viewport and scissor move together because Apply keeps the scissor test on. With glViewport
// alone, a quarter-size or tile pass would still be clipped by the full-size rectangle of the pass
// before it.
void SetViewport(const PixelRect& r) {
    glViewport(r.x, r.y, r.width, r.height);
    glScissor(r.x, r.y, r.width, r.height);
}

// The unit stays active afterwards, so a plain glBindTexture that follows acts on it. Apply
// therefore finishes with unit 0.
void BindTexture(int unit, unsigned texture) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

} // namespace

// The tint's fourth component carries the on/off switch as 1 or 0. glUniform writes to the program
// in use, so glUseProgram has to come first.
void SetFilterUniforms(int tint, int adjust, const ColorFilterSettings& s) {
    glUniform4f(tint, s.tint.r, s.tint.g, s.tint.b, s.enabled ? 1.0f : 0.0f);
    glUniform3f(adjust, s.saturation, s.contrast, s.brightness);
}

// The order of the steps matters: clamp, tint, saturation, contrast, brightness, clamp. The
// shaders have to keep the same order, or a clear colour filtered here would differ from the
// pixels drawn beside it.
Color Filtered(const ColorFilterSettings& s, Color c) {
    if (!s.enabled) return c;
    const auto held = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    float rgb[3] = {held(c.r) * s.tint.r, held(c.g) * s.tint.g, held(c.b) * s.tint.b};
    const float luma = rgb[0] * 0.299f + rgb[1] * 0.587f + rgb[2] * 0.114f;
    for (float& v : rgb) {
        // The luma weights add up to 1, so greys stay as they are. With a white tint and
        // saturation 0.5, (1, 0.5, 0) has luma 0.5925 and becomes about (0.796, 0.546, 0.296).
        v = luma + (v - luma) * s.saturation;
        // Contrast turns about mid-grey: at 2, a value of 0.6 goes to 0.7 while 0.5 stays put.
        v = (v - 0.5f) * s.contrast + 0.5f;
        v = std::clamp(v * s.brightness, 0.0f, 1.0f);
    }
    return {rgb[0], rgb[1], rgb[2], c.a};
}

namespace {

/// Pixels on one side of the centre that a Gaussian of `sigma` reads: those nearer than 1.5
/// sigmas, and always the nearest.
int PixelsWithin(float sigma) { return std::max(1, static_cast<int>(std::ceil(1.5f * sigma - 1))); }

} // namespace

BlurTaps BlurTaps::Gaussian(float sigma, int pairs) {
    // The clamp keeps `count` within the fixed array of kMaxTaps entries.
    pairs = std::clamp(pairs, 1, kMaxTaps);
    BlurTaps out;
    // Written as a negation so that a NaN sigma also ends here, with no taps and a centre weight
    // of 1.
    if (!(sigma > 0.05f)) return out;  // too small to show: the centre alone
    const float reach = 1.5f * sigma;
    // Pixel distances from the centre on one side, nearest first; spread out when there are more
    // than the pairs can read one by one.
    const int wanted = PixelsWithin(sigma);
    const bool spread = wanted > 2 * pairs;
    // When spread, the 2 * pairs samples run evenly from distance 1 to `reach`. Sigma 3 with one
    // pair wants 4 pixels but can read 2, so the spacing is 3.5 and the samples lie at 1 and 4.5.
    const float spacing = spread ? (reach - 1) / static_cast<float>(2 * pairs - 1) : 1.0f;
    const auto weight = [sigma](float d) { return std::exp(-d * d / (2 * sigma * sigma)); };
    float total = out.centreWeight;
    for (int i = 0; i < wanted && out.count < pairs; i += 2) {
        const float a = 1 + static_cast<float>(i) * spacing;
        const float wa = weight(a);
        float offset = a;
        float w = wa;
        // An odd last pixel gets a tap of its own: with 3 wanted pixels the first tap reads 1 and
        // 2 together and the second reads 3.
        if (i + 1 < wanted) {
            // Neighbours only when the pixels are read one by one; spread-out ones are read apart.
            const float b = a + spacing;
            const float wb = weight(b);
            // Linear filtering splits a tap between two pixels by its position, so the weighted
            // mean gives both their Gaussian share. For sigma 2, pixels 1 and 2 weigh 0.882 and
            // 0.607, which puts the tap at 1.407 with weight 1.489.
            offset = spread ? (a + b) / 2 : (a * wa + b * wb) / (wa + wb);
            w = wa + wb;
        }
        out.taps[static_cast<std::size_t>(out.count++)] = {offset, w};
        // Counted twice because the shader mirrors each tap to the other side. In the sigma 2
        // example the total is 3.978, so the centre ends at 0.251 and the tap at 0.374 a side.
        total += 2 * w;
    }
    out.centreWeight /= total;
    for (int i = 0; i < out.count; ++i) out.taps[static_cast<std::size_t>(i)].y /= total;
    return out;
}

// Sigma 2 reads 2 pixels a side, so one pair does; sigma 3 reads 4 and needs two. Rounding up
// covers an odd pixel count.
int BlurTaps::PairsToReadAll(float sigma) {
    return sigma > 0.05f ? std::clamp((PixelsWithin(sigma) + 1) / 2, 1, kMaxTaps) : 1;
}

float BlurTaps::QuarterSigma(float maxRadius) {
    // Variances in full-size pixels squared: the mean of 4 pixels is a box of variance (4^2 - 1)
    // / 12, bilinear upscaling by 4 a tent of variance 4^2 / 6.
    constexpr float kReduceAndUpscale = 15.0f / 12.0f + 16.0f / 6.0f;
    // Variances of successive blurs add up, so the part already done is subtracted before the
    // root. Radius 8 gives sigma 4 and variance 16; less 3.92 that leaves 12.08, whose root 3.48
    // is 0.87 quarter-size pixels. Radii below about 3.96 give 0.
    const float sigma = maxRadius / 2;
    return std::sqrt(std::max(0.0f, sigma * sigma - kReduceAndUpscale)) / 4;
}

Result<std::unique_ptr<ImageEffects>> ImageEffects::Create(std::string_view header) {
    using R = Result<std::unique_ptr<ImageEffects>>;
    // Held in a unique_ptr from the start, so an early return on a failed build frees what was
    // made. The constructor is private, hence plain `new`.
    std::unique_ptr<ImageEffects> effects(new ImageEffects());
    const auto blurBody = [](int pairs) {
        // PAIRS is fixed at build time and has to match the number of pairs that Blur uploads to
        // uTaps: 1 for narrow_, kMaxTaps for wide_.
        return std::string("#define PAIRS ") + std::to_string(pairs) + "\n" + shaders::kFocusBlurFragment;
    };
    auto reduce = ShaderProgram::Build("focus blur reduce", shaders::kEffectVertex, shaders::kFocusReduceFragment, header);
    if (!reduce) return R::Failure(reduce.error());
    auto narrow = ShaderProgram::Build("focus blur", shaders::kEffectVertex, blurBody(1), header);
    if (!narrow) return R::Failure(narrow.error());
    auto wide = ShaderProgram::Build("wide focus blur", shaders::kEffectVertex, blurBody(BlurTaps::kMaxTaps), header);
    if (!wide) return R::Failure(wide.error());
    auto small = ShaderProgram::Build("small focus blur", shaders::kEffectVertex, shaders::kFocusSmallBlurFragment, header);
    if (!small) return R::Failure(small.error());
    auto tileBlend = ShaderProgram::Build("focus blur tiles", shaders::kEffectVertex, shaders::kFocusTileFragment, header);
    if (!tileBlend) return R::Failure(tileBlend.error());
    for (bool inside : {false, true}) {
        auto built = ShaderProgram::Build(inside ? "focus blend" : "focus upscale",
                                          std::string(inside ? "#define INSIDE\n" : "") + shaders::kFocusRegionVertex,
                                          std::string(inside ? "#define MIXED\n" : "") + shaders::kFocusCompositeFragment, header);
        if (!built) return R::Failure(built.error());
        CompositeProgram& c = inside ? effects->inside_ : effects->around_;
        c.program = std::move(built.value());
        c.sharp = c.program.Uniform("uSharp");
        c.blurred = c.program.Uniform("uBlurred");
        c.uvPerFragment = c.program.Uniform("uUvPerFragment");
        c.bounds = c.program.Uniform("uBounds");
        c.tiles = c.program.Uniform("uTiles");
        c.tileBounds = c.program.Uniform("uTileBounds");
        c.tileToViewport = c.program.Uniform("uTileToViewport");
    }
    auto filter = ShaderProgram::Build("colour filter", shaders::kEffectVertex,
                                       std::string(shaders::kColorFilterFunction) + shaders::kColorFilterFragment, header);
    if (!filter) return R::Failure(filter.error());

    ReduceProgram& d = effects->reduce_;
    d.program = std::move(reduce.value());
    d.source = d.program.Uniform("uSource");
    d.depth = d.program.Uniform("uDepth");
    d.texel = d.program.Uniform("uTexel");
    d.bounds = d.program.Uniform("uBounds");
    d.depthBounds = d.program.Uniform("uDepthBounds");
    d.focus = d.program.Uniform("uFocus");
    d.maxRadius = d.program.Uniform("uMaxRadius");

    // The pairs hold pointers, so the moves and the uniform lookups act on the members themselves
    // and not on copies.
    for (auto [program, built] : {std::pair{&effects->narrow_, &narrow.value()}, std::pair{&effects->wide_, &wide.value()}}) {
        BlurProgram& b = *program;
        b.program = std::move(*built);
        b.source = b.program.Uniform("uSource");
        b.step = b.program.Uniform("uStep");
        b.uvPerFragment = b.program.Uniform("uUvPerFragment");
        b.bounds = b.program.Uniform("uBounds");
        b.centreWeight = b.program.Uniform("uCentreWeight");
        b.taps = b.program.Uniform("uTaps");
    }

    SmallBlurProgram& m = effects->small_;
    m.program = std::move(small.value());
    m.source = m.program.Uniform("uSource");
    m.uvPerFragment = m.program.Uniform("uUvPerFragment");
    m.bounds = m.program.Uniform("uBounds");
    m.spread = m.program.Uniform("uSpread");

    TileProgram& t = effects->tileBlend_;
    t.program = std::move(tileBlend.value());
    t.blurred = t.program.Uniform("uBlurred");
    t.bounds = t.program.Uniform("uBounds");

    FilterProgram& f = effects->filter_;
    f.program = std::move(filter.value());
    f.source = f.program.Uniform("uSource");
    f.tint = f.program.Uniform("uFilterTint");
    f.adjust = f.program.Uniform("uFilterAdjust");
    return R(std::move(effects));
}

bool ImageEffects::Prepare(int width, int height) {
    // Sizes round up so that a partial block at the edge still has a pixel: a width of 1918 gives
    // 480 quarter pixels and 60 tiles.
    const bool blurReady = quarterA_.Resize((width + 3) / 4, (height + 3) / 4, false) &&
                           quarterB_.Resize((width + 3) / 4, (height + 3) / 4, false) &&
                           tiles_.Resize((width + kTile - 1) / kTile, (height + kTile - 1) / kTile, false);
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
    // A camera that filtered its pixels while drawing must not be filtered again here.
    const bool filter = camera.colorFilter.enabled && !FiltersAsItDraws(camera);
    // With a filter still to come, the blur has to land in the scene, because that is where Filter
    // reads its input.
    if (camera.focusBlur.enabled) Blur(camera, scene, intoWindow && !filter);
    if (filter) Filter(camera, scene, intoWindow);
    BindTexture(1, 0);
    BindTexture(0, 0);
    // Leaves the right target bound for the next camera. Depth test, blending and culling stay
    // off, so later passes set their own.
    glBindFramebuffer(GL_FRAMEBUFFER, intoWindow ? 0 : scene.framebuffer());
    SetViewport(camera.viewport);
    glDepthMask(GL_TRUE);
    return true;
}

void ImageEffects::Blur(const CameraView& camera, RenderTarget& scene, bool intoWindow) {
    const PixelRect& r = camera.viewport;
    const FocusBlurSettings& s = camera.focusBlur;
    // The quarter-size pixels that hold some of the viewport; quarter pixel i covers scene pixels
    // 4i to 4i + 3.
    const PixelRect q{r.x / 4, r.y / 4, (r.x + r.width + 3) / 4 - r.x / 4, (r.y + r.height + 3) / 4 - r.y / 4};
    const float w = static_cast<float>(scene.width());
    const float h = static_cast<float>(scene.height());
    const float qw = static_cast<float>(quarterA_.width());
    const float qh = static_cast<float>(quarterA_.height());
    // Centres of the outermost quarter pixels; clamping to them keeps linear lookups from mixing
    // in pixels beyond the viewport. A viewport at x 6, 10 wide, touches quarter pixels 1 to 3,
    // which gives 1.5 / qw and 3.5 / qw.
    const float qBounds[4] = {(static_cast<float>(q.x) + 0.5f) / qw, (static_cast<float>(q.y) + 0.5f) / qh,
                              (static_cast<float>(q.x + q.width) - 0.5f) / qw, (static_cast<float>(q.y + q.height) - 0.5f) / qh};

    // Down to a quarter of the size, into quarterA_, with the blend towards blur in alpha.
    glUseProgram(reduce_.program.id());
    glUniform1i(reduce_.source, 0);
    glUniform1i(reduce_.depth, 1);
    glUniform2f(reduce_.texel, 1 / w, 1 / h);
    // Taps land on corners between pixels at least one pixel inside the viewport, so a tap never
    // reads a neighbouring camera's pixels.
    glUniform4f(reduce_.bounds, (static_cast<float>(r.x) + 1) / w, (static_cast<float>(r.y) + 1) / h,
                (static_cast<float>(r.x + r.width) - 1) / w, (static_cast<float>(r.y + r.height) - 1) / h);
    glUniform4i(reduce_.depthBounds, r.x, r.y, r.x + r.width - 1, r.y + r.height - 1);
    glUniform4f(reduce_.focus, camera.nearPlane, camera.farPlane, s.focalDistance, s.focalRange);
    glUniform1f(reduce_.maxRadius, s.maxRadius);
    glBindFramebuffer(GL_FRAMEBUFFER, quarterA_.framebuffer());
    SetViewport(q);
    BindTexture(1, scene.depthTexture());
    BindTexture(0, scene.colorTexture());
    DrawFullViewport();

    // What the reduction and the upscale leave of the Gaussian: a small blur in one pass into
    // quarterB_, a larger one across into quarterB_ and down back into quarterA_.
    const float sigma = BlurTaps::QuarterSigma(s.maxRadius);
    const RenderTarget* blurred = &quarterA_;
    // Radii up to about 3.96 skip the extra blur, those up to about 6.9 take the single pass, and
    // larger ones take two passes.
    if (sigma * sigma <= kSmallVariance) {
        if (sigma > 0) {
            glUseProgram(small_.program.id());
            glUniform1i(small_.source, 0);
            glUniform2f(small_.uvPerFragment, 1 / qw, 1 / qh);
            glUniform4fv(small_.bounds, 1, qBounds);
            glUniform2f(small_.spread, sigma * sigma / qw, sigma * sigma / qh);
            glBindFramebuffer(GL_FRAMEBUFFER, quarterB_.framebuffer());
            BindTexture(0, quarterA_.colorTexture());
            DrawFullViewport();
            blurred = &quarterB_;
        }
    } else {
        // The wide program comes in once sigma passes 2, at a radius of about 16.5.
        const BlurProgram& pass = BlurTaps::PairsToReadAll(sigma) > 1 ? wide_ : narrow_;
        const int pairs = &pass == &narrow_ ? 1 : BlurTaps::kMaxTaps;
        const BlurTaps taps = BlurTaps::Gaussian(sigma, pairs);
        glUseProgram(pass.program.id());
        glUniform1i(pass.source, 0);
        glUniform2f(pass.uvPerFragment, 1 / qw, 1 / qh);
        glUniform4fv(pass.bounds, 1, qBounds);
        glUniform1f(pass.centreWeight, taps.centreWeight);
        // Uploads the array as packed x, y pairs. The wide program may get taps beyond `count`;
        // their weight is 0, so they add nothing.
        glUniform2fv(pass.taps, pairs, &taps.taps[0].x);
        glBindFramebuffer(GL_FRAMEBUFFER, quarterB_.framebuffer());
        BindTexture(0, quarterA_.colorTexture());
        glUniform2f(pass.step, 1 / qw, 0);
        DrawFullViewport();
        // A texture cannot be read and drawn into in one pass, so the two directions swap targets.
        // The result is back in quarterA_, where `blurred` already points.
        glBindFramebuffer(GL_FRAMEBUFFER, quarterA_.framebuffer());
        BindTexture(0, quarterB_.colorTexture());
        glUniform2f(pass.step, 0, 1 / qh);
        DrawFullViewport();
    }

    // The least blend of each tile; the blend's vertices find the rectangle around those with some
    // pixel in focus.
    const PixelRect t{r.x / kTile, r.y / kTile, (r.x + r.width + kTile - 1) / kTile - r.x / kTile,
                      (r.y + r.height + kTile - 1) / kTile - r.y / kTile};
    // `t` holds the tiles touching the viewport: x 40 with width 100 gives tiles 1 to 4, which
    // cover pixels 32 to 159.
    glUseProgram(tileBlend_.program.id());
    glUniform1i(tileBlend_.blurred, 0);
    glUniform4i(tileBlend_.bounds, q.x, q.y, q.x + q.width - 1, q.y + q.height - 1);
    glBindFramebuffer(GL_FRAMEBUFFER, tiles_.framebuffer());
    SetViewport(t);
    BindTexture(0, blurred->colorTexture());
    DrawFullViewport();

    // Full size: the upscale alone around the rectangle, the mix with the sharp picture inside.
    const float vw = static_cast<float>(r.width);
    const float vh = static_cast<float>(r.height);
    glBindFramebuffer(GL_FRAMEBUFFER, intoWindow ? 0 : scratch_.framebuffer());
    SetViewport(r);
    BindTexture(2, tiles_.colorTexture());
    BindTexture(1, blurred->colorTexture());
    BindTexture(0, scene.colorTexture());
    for (const CompositeProgram* c : {&around_, &inside_}) {
        glUseProgram(c->program.id());
        glUniform1i(c->sharp, 0);
        glUniform1i(c->blurred, 1);
        glUniform1i(c->tiles, 2);
        glUniform4i(c->tileBounds, t.x, t.y, t.x + t.width - 1, t.y + t.height - 1);
        // Turns a tile index into a fraction of the viewport: with x 40 and width 100, tile 2
        // starts at pixel 64, so 0.64 - 0.4 = 0.24.
        glUniform4f(c->tileToViewport, kTile / vw, kTile / vh, -static_cast<float>(r.x) / vw, -static_cast<float>(r.y) / vh);
        // Based on 4 * qw and not on the scene's width, because the quarter size was rounded up:
        // 1918 pixels share a texture that spans 1920.
        glUniform2f(c->uvPerFragment, 1 / (4 * qw), 1 / (4 * qh));
        glUniform4fv(c->bounds, 1, qBounds);
        // Twenty-four vertices make the four rectangles around the one in focus, six the rectangle
        // itself.
        glDrawArrays(GL_TRIANGLES, 0, c == &around_ ? 4 * 6 : 6);
    }
    BindTexture(2, 0);
    if (!intoWindow) Commit(r, scene);
}

void ImageEffects::Filter(const CameraView& camera, RenderTarget& scene, bool intoWindow) {
    const ColorFilterSettings& s = camera.colorFilter;
    glUseProgram(filter_.program.id());
    glUniform1i(filter_.source, 0);
    SetFilterUniforms(filter_.tint, filter_.adjust, s);
    glBindFramebuffer(GL_FRAMEBUFFER, intoWindow ? 0 : scratch_.framebuffer());
    SetViewport(camera.viewport);
    // Fetched at this point because a Blur that ended in SwapColor has given the scene another
    // colour texture.
    BindTexture(0, scene.colorTexture());
    DrawFullViewport();
    if (!intoWindow) Commit(camera.viewport, scene);
}

void ImageEffects::Commit(const PixelRect& r, RenderTarget& scene) {
    // Swapping is right when the pass wrote the whole picture. For a smaller viewport the rest of
    // scratch_ holds unrelated pixels, so just the rectangle is copied.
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
