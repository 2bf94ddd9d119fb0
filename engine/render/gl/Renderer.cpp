/*
 * Turns a RenderFrame into GL calls. Draw sorts the meshes, refreshes the shadow map, lets
 * BeginFrame pick the target and runs DrawCamera per camera: clear, opaque meshes, sky,
 * transparent meshes, lines and particles, then effects. The overlay goes last, straight into the
 * window. The passes share the sorted index lists, the GPU cache and a record of what is bound, so
 * BeginMeshPass has to precede DrawMesh, and the camera pass number has to change before a
 * camera's first mesh.
 */
#include "engine/render/gl/Renderer.h"

#include "engine/render/gl/Gl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/ShaderSources.h"
#include "engine/render/SkyGradient.h"

namespace engine {

namespace {

/// A viewport of the full drawable on a picture `scale` times its size; neighbouring viewports
/// stay neighbours.
PixelRect ScaleRect(const PixelRect& r, float scale) {
    // Edges are rounded, not sizes. At scale 0.75, viewports 0 to 333 and 333 to 667 become 0 to
    // 250 and 250 to 500; rounding the second width by itself would give 251 and run past the
    // picture.
    const auto at = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    return {at(r.x), at(r.y), at(r.x + r.width) - at(r.x), at(r.y + r.height) - at(r.y)};
}

} // namespace
namespace {

// One shared object with a fixed address, so meshes without a material compare equal in DrawMesh's
// material check and its colours are not sent again.
const Material& DefaultMaterial() {
    static const Material material;
    return material;
}

/// exp2 of this or more is within half a step of 255 of 1: fog that does not show.
const float kFogUnseen = std::log2(1.0f - 0.5f / 255.0f);

// The range check comes first because shifting a 32-bit value by 32 or more, or by a negative
// amount, is undefined. A layer outside 0 to 31 is on no mask.
bool OnLayer(std::uint32_t mask, int layer) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0; }

/// The six planes of a view volume (normals inward), from the view-projection rows.
std::array<Vec4, 6> FrustumPlanes(const Mat4& m) {
    // GLM stores columns, so row i is gathered across the four columns. A point is inside when -w
    // <= x <= w, and likewise for y and z, which is why rows are added to and subtracted from the
    // fourth.
    const auto row = [&](int i) { return Vec4{m[0][i], m[1][i], m[2][i], m[3][i]}; };
    std::array<Vec4, 6> planes{row(3) + row(0), row(3) - row(0), row(3) + row(1),
                               row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    // Dividing by the normal's length turns the plane equation into a distance in world units;
    // without it SphereVisible could not compare the result with a radius.
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
    return planes;
}

// A sphere is rejected once it lies wholly behind one plane: at distance -3 a radius of 2 is out
// and a radius of 4 stays. Near a corner of the volume a sphere outside may still pass, which
// costs a draw but loses no mesh.
bool SphereVisible(const std::array<Vec4, 6>& planes, const Vec3& centre, float radius) {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}

/// A bounding sphere of the instance in world space.
void WorldSphere(const MeshInstance& instance, Vec3& centre, float& radius) {
    // A positive cullRadius replaces the mesh's own bounds, and its centre is taken as world space
    // without applying the model matrix.
    if (instance.cullRadius > 0) {
        centre = instance.cullCentre;
        radius = instance.cullRadius;
        return;
    }
    const Bounds& b = instance.mesh->bounds();
    centre = Vec3(instance.model * Vec4(b.center(), 1));
    // The columns' lengths are the scales along the three axes. The largest is used so that an
    // uneven scale does not shrink the sphere too far: scales 1, 2, 1 double the radius.
    const float scale = std::max({glm::length(Vec3(instance.model[0])), glm::length(Vec3(instance.model[1])),
                                  glm::length(Vec3(instance.model[2]))});
    radius = glm::length(b.extents()) * scale;
}

} // namespace

Result<ShaderProgram> Renderer::BuildMeshProgram(bool skinned, int variant, std::string_view header) {
    // Variant bits become #define lines placed ahead of both shader bodies, so the two stages
    // agree on the features in use. A new bit needs an entry here as well as in DrawMesh, where
    // the variant is chosen.
    std::string defines;
    for (auto [bit, define] : {std::pair{kTextured, "TEXTURED"}, std::pair{kGlowMapped, "GLOW_MAPPED"},
                               std::pair{kShadowed, "SHADOWED"}, std::pair{kLamps, "LAMPS"}, std::pair{kFiltered, "FILTERED"},
                               std::pair{kFogged, "FOGGED"}})
        if (variant & bit) defines += fmt::format("#define {}\n", define);
    const std::string name = fmt::format("{} (variant {})", skinned ? "skinned mesh" : "mesh", variant);
    return ShaderProgram::Build(name, defines + shaders::kMeshVertexSurface + (skinned ? shaders::kSkinnedMeshVertex : shaders::kMeshVertex),
                                defines + shaders::kColorFilterFunction + shaders::kMeshFragment, header);
}

// Shared by the programs built at start and those built at first use. It marks the slot as tried,
// so MeshVariant does not build it a second time.
void Renderer::AdoptMeshProgram(MeshProgram& p, ShaderProgram program) {
    p.tried = true;
    p.program = std::move(program);
    const ShaderProgram& m = p.program;
    p.viewProjection = m.Uniform("uViewProjection");
    p.model = m.Uniform("uModel");
    p.normalMatrix = m.Uniform("uNormalMatrix");
    p.color = m.Uniform("uColor");
    p.emission = m.Uniform("uEmission");
    p.texture = m.Uniform("uTexture");
    p.toLight = m.Uniform("uToLight");
    p.lightColor = m.Uniform("uLightColor");
    p.ambient = m.Uniform("uAmbient");
    p.cameraPosition = m.Uniform("uCameraPosition");
    p.fog = m.Uniform("uFog");
    p.joints = m.Uniform("uJoints");
    p.filterTint = m.Uniform("uFilterTint");
    p.filterAdjust = m.Uniform("uFilterAdjust");
    p.shadowMatrix = m.Uniform("uShadowMatrix");
    p.shadowNormalOffset = m.Uniform("uShadowNormalOffset");
    p.shadowMap = m.Uniform("uShadowMap");
    p.shadowStrength = m.Uniform("uShadowStrength");
    p.emissionMap = m.Uniform("uEmissionMap");
    p.pointCount = m.Uniform("uPointCount");
    p.pointPositions = m.Uniform("uPointPositions");
    p.pointColors = m.Uniform("uPointColors");
    // Samplers keep their units for good.
    glUseProgram(m.id());
    glUniform1i(p.texture, 0);
    glUniform1i(p.shadowMap, 1);
    glUniform1i(p.emissionMap, 2);
    glUseProgram(0);
}

Renderer::MeshProgram* Renderer::MeshVariant(bool skinned, int variant) {
    MeshProgram& p = (skinned ? skinned_ : mesh_)[static_cast<std::size_t>(variant)];
    if (!p.tried) {
        // Set before the build, so a variant that fails is reported once and not built again for
        // each mesh of each frame. The slot then keeps program id 0, and the null result tells
        // DrawMesh to skip the mesh.
        p.tried = true;
        Result<ShaderProgram> program = BuildMeshProgram(skinned, variant, shaderHeader_);
        if (program)
            AdoptMeshProgram(p, std::move(program.value()));
        else  // the plainest and the fullest built, so this is a driver's fault; those meshes go undrawn
            std::fprintf(stderr, "renderer: %s\n", program.error().c_str());
    }
    return p.program.id() != 0 ? &p : nullptr;
}

Renderer::Renderer()
    : unlitStream_(sizeof(UnlitVertex), {{0, 3, offsetof(UnlitVertex, position)},
                                         {1, 2, offsetof(UnlitVertex, uv)},
                                         {2, 4, offsetof(UnlitVertex, color)}}),
      overlayStream_(sizeof(Vertex2D), {{0, 2, offsetof(Vertex2D, position)},
                                        {1, 2, offsetof(Vertex2D, uv)},
                                        {2, 4, offsetof(Vertex2D, color)}}) {
    glGenVertexArrays(1, &emptyArray_);
    glGenTextures(1, &shadowTexture_);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glGenTextures(1, &stillTexture_);
    glGenFramebuffers(1, &stillFramebuffer_);
    // A one-texel map, cleared to far, gives shadowTexture_ valid storage before the first shadow
    // is drawn; BeginMeshPass binds it whether or not shadows are on.
    ResizeShadowMap(1);
}

Renderer::~Renderer() {
    glDeleteFramebuffers(1, &stillFramebuffer_);
    glDeleteTextures(1, &stillTexture_);
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteVertexArrays(1, &emptyArray_);
}

Result<std::unique_ptr<Renderer>> Renderer::Create(std::string_view header) {
    using R = Result<std::unique_ptr<Renderer>>;
    // Owned from the start, so a failed program build destroys the half-made renderer and its GL
    // objects. The effects get the same shader header as the renderer's own programs.
    std::unique_ptr<Renderer> renderer(new Renderer());
    std::string error;
    if (!renderer->BuildPrograms(header, error)) return R::Failure(std::move(error));
    Result<std::unique_ptr<ImageEffects>> effects = ImageEffects::Create(header);
    if (!effects) return R::Failure(effects.error());
    renderer->effects_ = std::move(effects.value());
    return R(std::move(renderer));
}

bool Renderer::BuildPrograms(std::string_view header, std::string& error) {
    // Builds into `out` and, on failure, leaves the message in `error`; the callers below then
    // return false at once, so the first fault is the one reported.
    auto build = [&](const char* name, const char* vertex, std::string_view fragment, ShaderProgram& out) {
        // Every fragment body here may colour through the camera's filter.
        const std::string body = std::string(shaders::kColorFilterFunction) + std::string(fragment);
        Result<ShaderProgram> program = ShaderProgram::Build(name, vertex, body, header);
        if (!program) {
            error = program.error();
            return false;
        }
        out = std::move(program.value());
        return true;
    };
    // The mesh variants are built as they are first drawn; the plainest and the fullest are built
    // now, so a fault in either shows here.
    shaderHeader_ = std::string(header);
    for (bool skinned : {false, true})
        for (int variant : {0, kMeshVariants - 1}) {
            Result<ShaderProgram> program = BuildMeshProgram(skinned, variant, header);
            if (!program) {
                error = program.error();
                return false;
            }
            AdoptMeshProgram((skinned ? skinned_ : mesh_)[static_cast<std::size_t>(variant)], std::move(program.value()));
        }
    for (std::size_t filtered : {0u, 1u}) {
        // Index 0 is the plain sky program and index 1 the filtered one; DrawSky picks by the same
        // index.
        const std::string define = filtered ? "#define FILTERED\n" : "";
        if (!build(filtered ? "sky gradient (filtered)" : "sky gradient", shaders::kSkyVertex, define + shaders::kSkyGradientFragment,
                   skyGradient_[filtered].program))
            return false;
        if (!build(filtered ? "sky panorama (filtered)" : "sky panorama", shaders::kSkyVertex, define + shaders::kSkyFragment,
                   skyPanorama_[filtered].program))
            return false;
    }
    if (!build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, shadowRigid_.program)) return false;
    if (!build("skinned shadow", shaders::kSkinnedShadowVertex, shaders::kShadowFragment, shadowSkinned_.program)) return false;
    if (!build("unlit", shaders::kUnlitVertex, shaders::kUnlitFragment, unlit_.program)) return false;
    if (!build("overlay", shaders::kOverlayVertex, shaders::kOverlayFragment, overlay_.program)) return false;

    // Locations belong to one linked program, so they are asked for after the builds and for each
    // program by itself, even where the names are the same.
    for (ShadowProgram* p : {&shadowRigid_, &shadowSkinned_}) {
        p->viewProjection = p->program.Uniform("uViewProjection");
        p->model = p->program.Uniform("uModel");
        p->joints = p->program.Uniform("uJoints");
    }
    for (SkyProgram* p : {&skyGradient_[0], &skyGradient_[1], &skyPanorama_[0], &skyPanorama_[1]}) {
        p->inverseViewProjection = p->program.Uniform("uInverseViewProjection");
        p->cameraPosition = p->program.Uniform("uCameraPosition");
        p->color = p->program.Uniform("uColor");
        p->texture = p->program.Uniform("uTexture");
        p->filterTint = p->program.Uniform("uFilterTint");
        p->filterAdjust = p->program.Uniform("uFilterAdjust");
    }
    unlit_.viewProjection = unlit_.program.Uniform("uViewProjection");
    unlit_.color = unlit_.program.Uniform("uColor");
    unlit_.texture = unlit_.program.Uniform("uTexture");
    unlit_.filterTint = unlit_.program.Uniform("uFilterTint");
    unlit_.filterAdjust = unlit_.program.Uniform("uFilterAdjust");
    overlay_.screenSize = overlay_.program.Uniform("uScreenSize");
    overlay_.texture = overlay_.program.Uniform("uTexture");
    return true;
}

// ---- The frame --------------------------------------------------------------------------------

void Renderer::Draw(const RenderFrame& frame) {
    stats_ = {};
    // The order is fixed: the shadow map needs the sorted opaque list, and it binds its own
    // framebuffers and viewport, so it has to be done before BeginFrame binds the target for the
    // cameras.
    SortMeshes(frame);
    DrawShadowMap(frame);
    BeginFrame(frame);
    // Compares sizes and not the scale, because BeginFrame goes back to the window's size when it
    // draws without the offscreen picture.
    const bool scaledDown = sceneWidth_ != frame.width || sceneHeight_ != frame.height;
    window_ = scaledDown && frame.sceneWindow.width > 0 ? ScaleRect(frame.sceneWindow, frame.renderScale) : frame.sceneWindow;
    for (std::size_t i = 0; i < frame.cameras.size(); ++i) {
        const CameraView& camera = frame.cameras[i];
        const bool finishing = static_cast<int>(i) == finishingCamera_;
        if (sceneWidth_ == frame.width && sceneHeight_ == frame.height) {
            DrawCamera(frame, camera, finishing);
        } else {
            CameraView scaled = camera;
            scaled.viewport = ScaleRect(camera.viewport, frame.renderScale);
            // The radius is in pixels, so it shrinks with the picture and the blur looks as wide
            // after stretching: 8 at half scale becomes 4.
            scaled.focusBlur.maxRadius *= frame.renderScale;
            DrawCamera(frame, scaled, finishing);
        }
        if (finishing) offscreen_ = false;  // the rest draw into the window
    }
    // Blits obey the scissor test too, and the last camera left it on; the copy below would
    // otherwise be cut to that camera's rectangle.
    glDisable(GL_SCISSOR_TEST);
    if (offscreen_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        const bool stretched = sceneWidth_ != frame.width || sceneHeight_ != frame.height;
        glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, frame.width, frame.height, GL_COLOR_BUFFER_BIT,
                          stretched ? GL_LINEAR : GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Drawn after the copy and at the window's own size, so text and panels stay sharp under a
    // reduced render scale and image effects do not touch them.
    DrawOverlay(frame);
    glBindVertexArray(0);
    // Comes after the last draw, so whatever this frame used has been marked before the cache
    // looks for stale entries.
    cache_.EndFrame();
}

void Renderer::BeginFrame(const RenderFrame& frame) {
    // A reduced render scale draws the cameras offscreen too, at the smaller size.
    const float scale = std::clamp(frame.renderScale, 0.25f, 1.0f);
    // Rounding could reach 0 for a tiny window, so a side is kept at 1 pixel or more.
    sceneWidth_ = scale < 1 ? std::max(1, static_cast<int>(std::lround(frame.width * scale))) : frame.width;
    sceneHeight_ = scale < 1 ? std::max(1, static_cast<int>(std::lround(frame.height * scale))) : frame.height;
    const bool wanted = scale < 1 || std::any_of(frame.cameras.begin(), frame.cameras.end(), ImageEffects::Wanted);
    offscreen_ = wanted && scene_.Resize(sceneWidth_, sceneHeight_, true);
    // Without the offscreen picture the scene takes the window's size, which also tells Draw to
    // leave the viewports unscaled.
    if (!offscreen_) {
        sceneWidth_ = frame.width;
        sceneHeight_ = frame.height;
    }
    // The last camera with effects may write its result into the window when it covers the
    // window at full size and no later camera keeps what was drawn before it (the window holds
    // only that camera's picture, not the depth or colour of earlier ones).
    finishingCamera_ = -1;
    // Searched from the back, so `last` is the latest camera in drawing order that needs a pass,
    // and the range from rbegin to it holds the cameras drawn after it.
    const auto last = std::find_if(frame.cameras.rbegin(), frame.cameras.rend(), ImageEffects::Wanted);
    if (offscreen_ && scale >= 1 && last != frame.cameras.rend()) {
        const PixelRect& r = last->viewport;
        const bool covers = r.x <= 0 && r.y <= 0 && r.x + r.width >= frame.width && r.y + r.height >= frame.height;
        const bool laterKeepNothing = std::none_of(frame.cameras.rbegin(), last, [](const CameraView& c) {
            return c.clear == ClearFlags::Nothing;
        });
        // Turns the reverse iterator into a forward index: among three cameras with the middle one
        // found, rend - last is 2 and the index 1.
        if (covers && laterKeepNothing) finishingCamera_ = static_cast<int>(frame.cameras.rend() - last) - 1;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen_ ? scene_.framebuffer() : 0);
    // glClear is limited by the scissor and by the colour and depth masks, so these are reset
    // before the clear below; settings left from the frame before could otherwise keep old pixels.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, sceneWidth_, sceneHeight_);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // Whatever no camera covers is black, not last frame's leftovers.
    const bool covered = !frame.cameras.empty() && frame.cameras.front().clear <= ClearFlags::SolidColor &&
                         frame.cameras.front().viewport.x <= 0 && frame.cameras.front().viewport.y <= 0 &&
                         frame.cameras.front().viewport.width >= frame.width &&
                         frame.cameras.front().viewport.height >= frame.height;
    // The test above counts on the order of ClearFlags: the values up to SolidColor must be the
    // ones that clear colour. Then the first camera does the clearing and a second clear is saved.
    if (!covered) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Our world is left-handed: outward faces run clockwise on screen.
    glFrontFace(GL_CW);
    // Set once here for the frame; the passes just switch culling on or off. DrawSky also counts
    // on GL_LEQUAL, since its pixels lie at the same depth as the cleared buffer.
    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
}

void Renderer::SortMeshes(const RenderFrame& frame) {
    // Keeps indices into frame.meshes, good for this frame only. The vectors are cleared, not
    // freed, so their storage is reused.
    opaque_.clear();
    transparent_.clear();
    for (std::uint32_t i = 0; i < frame.meshes.size(); ++i) {
        const MeshInstance& m = frame.meshes[i];
        // Meshes that are missing or have no indices are dropped here, so the later passes may
        // dereference `mesh` without a check.
        if (!m.mesh || m.mesh->indices().empty()) continue;
        const Material* material = m.material ? m.material : &DefaultMaterial();
        (material->transparent() ? transparent_ : opaque_).push_back(i);
    }
}

void Renderer::DrawCamera(const RenderFrame& frame, const CameraView& camera, bool effectsIntoWindow) {
    const PixelRect& r = camera.viewport;
    // A degenerate viewport is skipped before any state changes; the width and height are divisors
    // in the effects.
    if (r.width <= 0 || r.height <= 0) return;
    // Clearing and drawing stop at the scene window, where the overlay leaves the picture open.
    PixelRect s = r;
    if (window_.width > 0) {
        // The rectangle is cut to the scene window while glViewport keeps the full one, so the
        // picture is cropped and not squeezed. A viewport of 0 to 100 and a window of 60 to 200
        // give a scissor of 60 to 100; with no overlap the size is 0 and nothing is drawn.
        const int x0 = std::max(r.x, window_.x), y0 = std::max(r.y, window_.y);
        const int x1 = std::min(r.x + r.width, window_.x + window_.width);
        const int y1 = std::min(r.y + r.height, window_.y + window_.height);
        s = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    glEnable(GL_SCISSOR_TEST);
    glViewport(r.x, r.y, r.width, r.height);
    glScissor(s.x, s.y, s.width, s.height);
    // A camera filtered by a pass afterwards gets default settings here, so that its colours do
    // not go through the filter twice.
    cameraFilter_ = camera.colorFilter.enabled && ImageEffects::FiltersAsItDraws(camera) ? camera.colorFilter
                                                                                         : ColorFilterSettings{};
    ++cameraPass_;  // the mesh programs' view, light and fog uniforms are this camera's from here
    ClearViewport(camera);
    const Mat4 viewProjection = camera.projection * camera.view;
    DrawOpaque(frame, camera, viewProjection);
    // The sky follows the opaque meshes so that covered pixels are not shaded, and precedes the
    // transparent ones because they blend with it and write no depth that would hold it back.
    if (camera.clear == ClearFlags::Sky && frame.sky) DrawSky(*frame.sky, camera);
    DrawTransparent(frame, camera, viewProjection);
    DrawLinesAndParticles(frame, camera, viewProjection);
    // A camera drawn straight into the window has no scene picture to read back, so its passes are
    // skipped.
    if (!offscreen_ || !ImageEffects::Wanted(camera)) return;
    if (effects_->Apply(camera, scene_, emptyArray_, effectsIntoWindow)) {
        ++stats_.drawCalls;
    } else if (effectsIntoWindow) {
        // No working pictures: the window gets the picture without the effects.
        glDisable(GL_SCISSOR_TEST);
        // The sizes agree one to one, because a finishing camera is chosen only at full scale. The
        // window's framebuffer is bound afterwards, since the remaining cameras draw there.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, sceneWidth_, sceneHeight_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

void Renderer::ClearViewport(const CameraView& camera) {
    // The depth clear has no effect while depth writes are off.
    glDepthMask(GL_TRUE);
    // A clear bypasses the shaders, so the background is filtered on the CPU to match meshes that
    // colour themselves through the filter.
    const Color bg = Filtered(cameraFilter_, camera.background);
    switch (camera.clear) {
    case ClearFlags::Sky:  // the sky itself comes after the opaque meshes
    case ClearFlags::SolidColor:
        glClearColor(bg.r, bg.g, bg.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case ClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case ClearFlags::Nothing: break;
    }
}

void Renderer::DrawSky(const Material& sky, const CameraView& camera) {
    // Only where the depth buffer still holds the far plane: no mesh covers the pixel.
    glEnable(GL_DEPTH_TEST);
    // The sky is tested but not written, so the depth stays at far behind transparent meshes and
    // particles.
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    const Texture* gradient = sky.texture ? SkyGradientOf(*sky.texture) : nullptr;
    const std::size_t filtered = cameraFilter_.enabled ? 1 : 0;
    // A sky without a texture also takes the gradient program: the cache then supplies its white
    // pixel, and the material's colour alone shows.
    const SkyProgram& p = gradient || !sky.texture ? skyGradient_[filtered] : skyPanorama_[filtered];
    glUseProgram(p.program.id());
    // Lets the shader go from a screen position back to a world-space direction; the three
    // vertices come from no buffer.
    const Mat4 inverse = glm::inverse(camera.projection * camera.view);
    glUniformMatrix4fv(p.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(p.cameraPosition, 1, glm::value_ptr(camera.position));
    glUniform4f(p.color, sky.color.r, sky.color.g, sky.color.b, sky.color.a);
    glUniform1i(p.texture, 0);
    SetFilterUniforms(p.filterTint, p.filterAdjust, cameraFilter_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cache_.Get(gradient ? gradient : sky.texture.get()));
    glBindVertexArray(emptyArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
}

const Texture* Renderer::SkyGradientOf(const Texture& panorama) {
    // Examining a panorama means reading its pixels, so the verdict is kept until its id or
    // version changes, a negative one included. There is room for one sky: the returned pointer
    // refers into the cache and is overwritten when another gradient sky comes along.
    SkyGradientCache& c = skyCache_;
    if (c.source != panorama.id() || c.version != panorama.version()) {
        c.source = panorama.id();
        c.version = panorama.version();
        c.usable = IsVerticalGradient(panorama);
        if (c.usable) c.gradient = SkyGradientByHeight(panorama);
    }
    return c.usable ? &c.gradient : nullptr;
}

// ---- Meshes -----------------------------------------------------------------------------------

void Renderer::BeginMeshPass(const RenderFrame& frame) {
    // Other passes change the program and the textures of units 0 to 2 in between.
    boundProgram_ = nullptr;
    // Name 0 belongs to no generated texture, so the first mesh of the pass binds its own.
    boundTexture_ = 0;
    boundGlow_ = 0;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Unit 0 must be active from here on: DrawMesh binds the material's texture without choosing a
    // unit.
    glActiveTexture(GL_TEXTURE0);
    // exp(-(density d)^2) = exp2(-(density^2 log2 e) d^2): one exp2 and no square root a pixel.
    const FogSettings& fog = frame.fog;
    // With density 0.02 the factor is about -0.000577; at distance 50 exp2 of -1.4427 gives 0.368,
    // the same as exp(-1). Disabled fog gives 0, which DrawMesh reads as not fogged.
    fogFactor_ = fog.enabled ? -fog.density * fog.density * std::numbers::log2e_v<float> : 0.0f;
    lampCount_ = std::min(frame.pointLights.size(), kMaxPointLights);
    for (std::size_t i = 0; i < lampCount_; ++i) {
        const PointLight& lamp = frame.pointLights[i];
        // The floor keeps the division below finite for a lamp of range 0. The fourth component
        // holds 1 / range squared, so range 4 sends 0.0625 and the shader can work from squared
        // distances.
        const float range = std::max(lamp.range, 1e-3f);
        lampPositions_[i] = Vec4(lamp.position, 1 / (range * range));
        lampColors_[i] = Vec3(lamp.color.r, lamp.color.g, lamp.color.b);
        lampRanges_[i] = range;
    }
}

void Renderer::UseMeshProgram(MeshProgram& p, const RenderFrame& frame, const CameraView& camera,
                              const Mat4& viewProjection) {
    glUseProgram(p.program.id());
    boundProgram_ = &p;
    // Uniforms stay with their program, so the camera, light and fog values are sent once per
    // program and camera pass. The opaque and transparent passes of one camera share them.
    if (p.cameraPass == cameraPass_) return;
    p.cameraPass = cameraPass_;
    // Forgets what was sent before: a material may have been edited since while keeping its
    // address, and lamp bits may now stand for other lamps. ~0u means that no lamp list has been
    // sent.
    p.material = nullptr;
    p.lamps = ~0u;
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(p.cameraPosition, 1, glm::value_ptr(camera.position));
    const LightSettings& light = frame.light;
    // The light's direction points the way it shines; the shader wants the way towards it. A
    // disabled light is sent with strength 0, which leaves the ambient part.
    const Vec3 toLight = -math::Normalized(light.direction);
    const float strength = light.enabled ? light.intensity : 0.0f;
    glUniform3f(p.toLight, toLight.x, toLight.y, toLight.z);
    glUniform3f(p.lightColor, light.color.r * strength, light.color.g * strength, light.color.b * strength);
    glUniform3f(p.ambient, frame.ambient.r, frame.ambient.g, frame.ambient.b);
    const FogSettings& fog = frame.fog;
    glUniform4f(p.fog, fog.color.r, fog.color.g, fog.color.b, fogFactor_);
    SetFilterUniforms(p.filterTint, p.filterAdjust, cameraFilter_);
    // Map coordinates 0..1 from the light's clip space -1..1.
    const Mat4 toMap = glm::scale(glm::translate(Mat4(1), Vec3{0.5f}), Vec3{0.5f}) * shadowViewProjection_;
    // Built from the matrix of the last drawn map and not from the frame's settings. When the map
    // is kept for several frames the sun's box may have moved on, and lookups have to match the
    // texture as it was drawn.
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(toMap));
    glUniform1f(p.shadowNormalOffset, shadowNormalOffset_);
    glUniform1f(p.shadowStrength, frame.shadow.strength);
}

void Renderer::DrawMesh(const RenderFrame& frame, const CameraView& camera, const Mat4& viewProjection,
                        const DepthEntry& entry) {
    const MeshInstance& instance = frame.meshes[entry.index];
    // A skinned mesh without its skin (or a palette the shader cannot hold) is not drawn.
    const bool skinned = instance.skinned();
    // The range check keeps UploadJoints from reading past the end of frame.joints. DrawShadowMap
    // applies the same test, so a mesh refused here casts no shadow either.
    if (skinned && (!instance.mesh->skinned() || instance.jointCount > kMaxSkinJoints ||
                    instance.firstJoint + instance.jointCount > frame.joints.size()))
        return;
    const Material* material = instance.material ? instance.material : &DefaultMaterial();
    // Only the lamps whose reach touches the mesh's bounds light it.
    unsigned lamps = 0;
    // Collects the lamps as bits, comparing squared distances to save a root. Range 5 and mesh
    // radius 1 touch when the centres are less than 6 apart, so the squared distance has to be
    // under 36.
    for (std::size_t i = 0; i < lampCount_; ++i) {
        const float reach = lampRanges_[i] + entry.radius;
        const Vec3 d = Vec3(lampPositions_[i]) - entry.centre;
        if (glm::dot(d, d) < reach * reach) lamps |= 1u << i;
    }
    // A mesh wholly outside the shadow map's box finds no shadow there; one wholly nearer than the
    // fog shows (under half a step of 255 everywhere) is not fogged.
    const bool shadowed = shadowOn_ && frame.shadow.strength > 0 && frame.light.enabled &&
                          SphereVisible(shadowPlanes_, entry.centre, entry.radius + shadowNormalOffset_);
    // The far side of the bounding sphere decides. With density 0.01 the fog starts to show at
    // about 4.4 units, so a mesh at distance 3 with radius 1 takes the plain variant and one with
    // radius 2 the fogged one.
    const float farthest = entry.distance + entry.radius;
    const bool fogged = fogFactor_ * farthest * farthest < kFogUnseen;
    // Each feature that the mesh does not need is left out of the program, so its pixels cost
    // less. The price is more program changes, which the checks on bound state below keep cheap.
    const int variant = (material->texture ? kTextured : 0) | (material->emissionTexture ? kGlowMapped : 0) |
                        (shadowed ? kShadowed : 0) | (lamps != 0 ? kLamps : 0) | (cameraFilter_.enabled ? kFiltered : 0) |
                        (fogged ? kFogged : 0);
    MeshProgram* program = MeshVariant(skinned, variant);
    if (!program) return;
    MeshProgram& p = *program;
    if (boundProgram_ != &p) UseMeshProgram(p, frame, camera, viewProjection);
    // The record belongs to the program, not to the pass: coming back to a program whose last
    // material was this one needs no upload.
    if (material != p.material) {
        const Color& c = material->color;
        const Color& e = material->emission;
        glUniform4f(p.color, c.r, c.g, c.b, c.a);
        glUniform3f(p.emission, e.r, e.g, e.b);
        p.material = material;
    }
    if (material->texture) {
        const unsigned texture = cache_.Get(material->texture.get());
        if (texture != boundTexture_) {
            glBindTexture(GL_TEXTURE_2D, texture);
            boundTexture_ = texture;
        }
    }
    // The glow map goes to unit 2, and unit 0 is made active again for the next material texture.
    if (material->emissionTexture) {
        const unsigned glow = cache_.Get(material->emissionTexture.get());
        if (glow != boundGlow_) {
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, glow);
            glActiveTexture(GL_TEXTURE0);
            boundGlow_ = glow;
        }
    }
    // The chosen lamps are packed to the front: bits 0 and 3 fill slots 0 and 1 with a count of 2,
    // so the shader's loop has no gaps. With no lamps the variant lacks the lamp code and the
    // arrays are left alone.
    if (lamps != 0 && lamps != p.lamps) {
        std::array<Vec4, kMaxPointLights> positions{};
        std::array<Vec3, kMaxPointLights> colors{};
        GLsizei count = 0;
        for (std::size_t i = 0; i < lampCount_; ++i)
            if (lamps & (1u << i)) {
                positions[static_cast<std::size_t>(count)] = lampPositions_[i];
                colors[static_cast<std::size_t>(count)] = lampColors_[i];
                ++count;
            }
        glUniform1i(p.pointCount, count);
        glUniform4fv(p.pointPositions, count, glm::value_ptr(positions[0]));
        glUniform3fv(p.pointColors, count, glm::value_ptr(colors[0]));
        p.lamps = lamps;
    }
    const GpuMesh& gpu = cache_.Get(*instance.mesh);
    glBindVertexArray(gpu.vertexArray);
    if (skinned) {
        UploadJoints(frame, instance, p.joints);
    } else {
        // Normals need the inverse transpose to stay at right angles to a surface under uneven
        // scale. With x doubled, the tangent (1, -1, 0) becomes (2, -1, 0) and the normal (1, 1,
        // 0) becomes (0.5, 1, 0); their dot product is still 0.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(instance.model)));
        glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(instance.model));
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    }
    // The null pointer is an offset of 0 into the index buffer that the vertex array carries.
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<std::size_t>(gpu.indexCount / 3);
}

void Renderer::UploadJoints(const RenderFrame& frame, const MeshInstance& instance, int uniform) {
    // Three rows of each bone's 3x4 matrix (the fourth row is always 0, 0, 0, 1).
    jointRows_.clear();
    // Gathers rows out of GLM's columns, three vectors a bone: 20 bones send 60. The caller must
    // have checked the joint range, and there must be at least one joint because front() is taken
    // below.
    for (std::uint32_t j = 0; j < instance.jointCount; ++j) {
        const Mat4& m = frame.joints[instance.firstJoint + j];
        for (int r = 0; r < 3; ++r) jointRows_.emplace_back(m[0][r], m[1][r], m[2][r], m[3][r]);
    }
    glUniform4fv(uniform, static_cast<GLsizei>(jointRows_.size()), glm::value_ptr(jointRows_.front()));
}

// ---- The sun's shadow map ---------------------------------------------------------------------

bool Renderer::ResizeShadowMap(int size) {
    // Storage is made anew just when the size changes, so calling this before each drawing costs
    // nothing. The texture names stay the same, and the framebuffers keep referring to them.
    if (size == shadowSize_) return true;
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a compared lookup blends the four nearest comparisons.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups return the result of a comparison and not a depth: a point counts as lit where its
    // own depth is not beyond the stored one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum none = GL_NONE;
    // These framebuffers have depth and no colour, so drawing to and reading from colour buffers
    // is switched off for both.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Far everywhere: a map nothing was drawn into shadows nothing.
    if (complete) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // The kept part: the same format, so it copies into the map as it is.
    glBindTexture(GL_TEXTURE_2D, stillTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, stillFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, stillTexture_, 0);
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // New storage has undefined contents, so the still casters must be drawn again before the copy
    // is used.
    stillValid_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A failure is stored as size 0. DrawShadowMap asks for 1 or more, so the next call does not
    // match and tries again.
    shadowSize_ = complete ? size : 0;
    return complete;
}

// Any consistent order will do for the sort, the intersection and the binary searches, so matrices
// are compared as bytes. std::less gives pointers to unrelated objects a total order, which plain
// < does not promise.
bool Renderer::CasterKey::operator<(const CasterKey& other) const {
    if (mesh != other.mesh) return std::less<const Mesh*>()(mesh, other.mesh);
    return std::memcmp(&model, &other.model, sizeof(Mat4)) < 0;
}

// Bitwise like the order above, and the two must agree. A 0 against a -0 counts as a change, which
// merely makes the caster be drawn as a moving one.
bool Renderer::CasterKey::operator==(const CasterKey& other) const {
    return mesh == other.mesh && std::memcmp(&model, &other.model, sizeof(Mat4)) == 0;
}

// The caller sets framebuffer, viewport and depth state; this only adds depth. The light's matrix
// is sent when the program changes, so a mix of rigid and skinned casters in any order works.
void Renderer::DrawCasters(const RenderFrame& frame, const std::vector<std::uint32_t>& indices) {
    const ShadowProgram* bound = nullptr;
    for (std::uint32_t index : indices) {
        const MeshInstance& instance = frame.meshes[index];
        const bool skinned = instance.skinned();
        const ShadowProgram& p = skinned ? shadowSkinned_ : shadowRigid_;
        if (bound != &p) {
            glUseProgram(p.program.id());
            glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(frame.shadow.lightViewProjection));
            bound = &p;
        }
        if (skinned)
            UploadJoints(frame, instance, p.joints);
        else
            glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(instance.model));
        const GpuMesh& gpu = cache_.Get(*instance.mesh);
        glBindVertexArray(gpu.vertexArray);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        ++stats_.shadowCasters;
        stats_.triangles += static_cast<std::size_t>(gpu.indexCount / 3);
    }
}

void Renderer::DrawShadowMap(const RenderFrame& frame) {
    // Three outcomes: no shadows this frame, the kept map used once more, or a new drawing.
    // shadowOn_ stays false on each early way out that has no usable map.
    shadowOn_ = false;
    const ShadowSettings& shadow = frame.shadow;
    if (!shadow.enabled || !frame.light.enabled || shadow.strength <= 0 || opaque_.empty()) {
        // Dropping the kept map makes the next frame with shadows draw at once, and not reuse a
        // map from before the pause.
        shadowKept_ = false;
        return;
    }
    const int size = std::clamp(shadow.mapSize, 1, 4096);
    // Between drawings the map and the box it was drawn for stay in use.
    if (shadowKept_ && size == shadowSize_ && ++framesSinceShadow_ < std::max(shadow.refreshFrames, 1)) {
        // With refreshFrames at 3, the counter reaches 1 and 2 on the frames that reuse the map
        // and 3 on the one that draws, so one frame in three pays. A value of 1 or less draws each
        // frame.
        shadowOn_ = true;
        return;
    }
    // Cleared before the resize so that a failure there leaves no map marked as usable.
    shadowKept_ = false;
    if (!ResizeShadowMap(size)) return;
    const std::array<Vec4, 6> planes = FrustumPlanes(shadow.lightViewProjection);
    // The casters inside the box; rigid ones drawn just as in the last drawing are still.
    std::vector<std::uint32_t>& all = opaqueCasters_;
    all.clear();
    casters_.clear();
    for (std::uint32_t index : opaque_) {
        const MeshInstance& instance = frame.meshes[index];
        if (!OnLayer(shadow.casterMask, instance.layer)) continue;
        const bool skinned = instance.skinned();
        if (skinned && (!instance.mesh->skinned() || instance.jointCount > kMaxSkinJoints ||
                        instance.firstJoint + instance.jointCount > frame.joints.size()))
            continue;
        Vec3 centre;
        float radius;
        WorldSphere(instance, centre, radius);
        if (!SphereVisible(planes, centre, radius)) continue;
        all.push_back(index);
        // Skinned meshes get no key: their shape can change while mesh and matrix stay the same,
        // so they are drawn as moving.
        if (!skinned) casters_.push_back({instance.mesh, instance.model});
    }
    // The intersection needs both lists sorted; lastCasters_ was sorted when it was this list.
    // What lies in both stood still since the last drawing. A crate that has just arrived
    // somewhere is moving now and joins the still ones at the next drawing, if it has stayed.
    std::sort(casters_.begin(), casters_.end());
    settled_.clear();
    std::set_intersection(casters_.begin(), casters_.end(), lastCasters_.begin(), lastCasters_.end(),
                          std::back_inserter(settled_));
    // Must follow the intersection, which still reads the old list. The swap also keeps both
    // buffers' storage for reuse.
    std::swap(lastCasters_, casters_);

    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Both faces: walls of a single sheet and open meshes still block the sun.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on slanted faces, so that a lit surface
    // does not shadow itself through rounding.
    glPolygonOffset(1.5f, 2.0f);
    // The still casters' depths hold for one light box; if the matrix differs in any bit they are
    // drawn again.
    const bool sameBox = std::memcmp(&stillViewProjection_, &shadow.lightViewProjection, sizeof(Mat4)) == 0;
    if (!stillValid_ || !sameBox || settled_ != stillCasters_) {
        // The kept part anew, from the casters that stood still since the last drawing.
        std::swap(stillCasters_, settled_);
        // moving_ serves as scratch space here and holds the casters that stand still; it is
        // filled again with the moving ones below.
        moving_.clear();
        for (std::uint32_t index : all) {
            const MeshInstance& instance = frame.meshes[index];
            if (!instance.skinned() && std::binary_search(stillCasters_.begin(), stillCasters_.end(),
                                                          CasterKey{instance.mesh, instance.model}))
                moving_.push_back(index);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, stillFramebuffer_);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCasters(frame, moving_);
        stillViewProjection_ = shadow.lightViewProjection;
        stillValid_ = true;
    }
    // Starts the map from the still casters' depth, so they cost a copy and not a draw. A depth
    // blit needs GL_NEAREST and equal formats, which ResizeShadowMap provides.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFramebuffer_);
    glBlitFramebuffer(0, 0, shadowSize_, shadowSize_, 0, 0, shadowSize_, shadowSize_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    // What is left: skinned casters and rigid ones not among the still. They are drawn over the
    // copied depth, and the depth test keeps whichever surface is nearer to the light.
    moving_.clear();
    for (std::uint32_t index : all) {
        const MeshInstance& instance = frame.meshes[index];
        if (instance.skinned() || !std::binary_search(stillCasters_.begin(), stillCasters_.end(),
                                                      CasterKey{instance.mesh, instance.model}))
            moving_.push_back(index);
    }
    DrawCasters(frame, moving_);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Stored with the map because later frames may reuse it: UseMeshProgram and DrawMesh must look
    // up with the box and offset that it was drawn with.
    shadowViewProjection_ = shadow.lightViewProjection;
    shadowPlanes_ = planes;
    shadowNormalOffset_ = shadow.normalOffset;
    framesSinceShadow_ = 0;
    shadowKept_ = true;
    shadowOn_ = true;
}

void Renderer::DrawOpaque(const RenderFrame& frame, const CameraView& camera, const Mat4& viewProjection) {
    if (opaque_.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    // Has to run before the first DrawMesh: it resets the record of bound objects and fills in the
    // fog factor and lamp arrays that DrawMesh reads.
    BeginMeshPass(frame);
    const std::array<Vec4, 6> planes = FrustumPlanes(viewProjection);
    depthOrder_.clear();
    for (std::uint32_t index : opaque_) {
        const MeshInstance& instance = frame.meshes[index];
        if (!OnLayer(camera.cullingMask, instance.layer)) continue;
        Vec3 centre;
        float radius;
        WorldSphere(instance, centre, radius);
        if (!SphereVisible(planes, centre, radius)) {
            ++stats_.culled;
            continue;
        }
        // Centre and radius travel with the entry, since DrawMesh needs them again for lamps,
        // shadow and fog.
        depthOrder_.push_back({glm::distance(centre, camera.position), index, centre, radius});
    }
    // Near to far: what lies behind a drawn surface fails the depth test before it is shaded, which
    // on a phone's fill rate matters more than the program and material changes this costs.
    std::sort(depthOrder_.begin(), depthOrder_.end(), [](const DepthEntry& a, const DepthEntry& b) {
        // std::sort is not stable, so equal distances fall back to the index; otherwise coinciding
        // meshes could change order from frame to frame.
        return a.distance < b.distance || (a.distance == b.distance && a.index < b.index);
    });
    for (const DepthEntry& entry : depthOrder_) DrawMesh(frame, camera, viewProjection, entry);
}

void Renderer::DrawTransparent(const RenderFrame& frame, const CameraView& camera, const Mat4& viewProjection) {
    if (transparent_.empty()) return;
    const std::array<Vec4, 6> planes = FrustumPlanes(viewProjection);
    depthOrder_.clear();
    for (std::uint32_t index : transparent_) {
        const MeshInstance& instance = frame.meshes[index];
        if (!OnLayer(camera.cullingMask, instance.layer)) continue;
        Vec3 centre;
        float radius;
        WorldSphere(instance, centre, radius);
        if (SphereVisible(planes, centre, radius))
            depthOrder_.push_back({glm::distance(centre, camera.position), index, centre, radius});
    }
    if (depthOrder_.empty()) return;
    // Far to near, because blending lays each surface over what is already there.
    std::sort(depthOrder_.begin(), depthOrder_.end(), [](const DepthEntry& a, const DepthEntry& b) { return a.distance > b.distance; });
    glEnable(GL_DEPTH_TEST);
    // Transparent surfaces are hidden by opaque ones but write no depth, so one does not cut away
    // another that is drawn later.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    // Needed again even after DrawOpaque: the sky has since changed the program and the texture of
    // unit 0.
    BeginMeshPass(frame);
    for (const DepthEntry& entry : depthOrder_) DrawMesh(frame, camera, viewProjection, entry);
    glDepthMask(GL_TRUE);
}

// ---- Lines, trails, particles -----------------------------------------------------------------

void Renderer::DrawLinesAndParticles(const RenderFrame& frame, const CameraView& camera, const Mat4& viewProjection) {
    if (frame.lines.empty() && frame.particleBatches.empty()) return;
    // Vertices are built per camera because strips and particles turn to face it. Lines and
    // particles share one vertex and index list, uploaded once and drawn in runs of equal
    // material.
    unlitVertices_.clear();
    unlitIndices_.clear();
    unlitDraws_.clear();
    auto addDraw = [&](const Material* material, std::size_t firstIndex) {
        const auto first = static_cast<std::uint32_t>(firstIndex);
        const auto count = static_cast<std::uint32_t>(unlitIndices_.size() - firstIndex);
        if (count == 0) return;
        // Indices are only ever appended, so a run with the same material as the one before
        // continues it directly: 6 and then 12 indices become one draw of 18. Other materials
        // start a new run, which keeps the frame's order.
        if (!unlitDraws_.empty() && unlitDraws_.back().material == material)
            unlitDraws_.back().indexCount += count;
        else
            unlitDraws_.push_back({material, first, count});
    };

    for (const LineStrip& strip : frame.lines) {
        // Two points are the least that make a strip, and the division by count - 1 below relies
        // on it.
        if (strip.count < 2 || !OnLayer(camera.cullingMask, strip.layer)) continue;
        const std::size_t firstIndex = unlitIndices_.size();
        const LinePoint* points = frame.linePoints.data() + strip.first;
        for (std::uint32_t i = 0; i < strip.count; ++i) {
            const LinePoint& p = points[i];
            // The direction at a point spans its two neighbours, which smooths the joints; at the
            // ends the index is held, so the point itself stands in for the missing neighbour.
            const Vec3 along = points[std::min(i + 1, strip.count - 1)].position - points[i > 0 ? i - 1 : 0].position;
            Vec3 side = glm::cross(along, camera.position - p.position);
            const float length = glm::length(side);
            // The cross product is scaled to half the width: length 4 and width 0.2 give an offset
            // of 0.1. Where neighbouring points coincide or the line runs straight at the camera
            // there is no sideways direction, and the strip narrows to nothing instead of dividing
            // by 0.
            side = length > 1e-6f ? side * (p.width * 0.5f / length) : Vec3{0};
            const float t = static_cast<float>(i) / static_cast<float>(strip.count - 1);
            const auto base = static_cast<std::uint32_t>(unlitVertices_.size());
            unlitVertices_.push_back({p.position - side, {t, 1}, p.color});
            unlitVertices_.push_back({p.position + side, {t, 0}, p.color});
            // Joins this pair of vertices with the pair before, so the first point adds none. For
            // the second point base is 2 and the triangles are 0, 1, 3 and 0, 3, 2.
            if (i > 0) unlitIndices_.insert(unlitIndices_.end(), {base - 2, base - 1, base + 1, base - 2, base + 1, base});
        }
        addDraw(strip.material, firstIndex);
    }

    // The rows of the view matrix's rotation are the camera's right and up axes in world space, so
    // quads built on them face the screen.
    const Vec3 right{camera.view[0][0], camera.view[1][0], camera.view[2][0]};
    const Vec3 up{camera.view[0][1], camera.view[1][1], camera.view[2][1]};
    for (const ParticleBatch& batch : frame.particleBatches) {
        if (batch.count == 0 || !OnLayer(camera.cullingMask, batch.layer)) continue;
        const std::size_t firstIndex = unlitIndices_.size();
        for (std::uint32_t i = 0; i < batch.count; ++i) {
            const Particle& p = frame.particles[batch.first + i];
            const Vec3 r = right * (p.size * 0.5f);
            const Vec3 u = up * (p.size * 0.5f);
            const auto base = static_cast<std::uint32_t>(unlitVertices_.size());
            unlitVertices_.push_back({p.position - r - u, {0, 1}, p.color});
            unlitVertices_.push_back({p.position + r - u, {1, 1}, p.color});
            unlitVertices_.push_back({p.position + r + u, {1, 0}, p.color});
            unlitVertices_.push_back({p.position - r + u, {0, 0}, p.color});
            // Corners run bottom left, bottom right, top right, top left, and the two triangles
            // share the diagonal from 0 to 2. The v coordinate is 0 at the top because pictures
            // store their top row first.
            unlitIndices_.insert(unlitIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        addDraw(batch.material, firstIndex);
    }
    if (unlitDraws_.empty()) return;

    // No vertex array is bound below, so the draws count on Upload leaving the stream's own bound.
    unlitStream_.Upload(unlitVertices_.data(), unlitVertices_.size(), unlitIndices_.data(), unlitIndices_.size());
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Strips can twist and show either side, so both are drawn.
    glDisable(GL_CULL_FACE);
    glUseProgram(unlit_.program.id());
    glUniformMatrix4fv(unlit_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(unlit_.texture, 0);
    SetFilterUniforms(unlit_.filterTint, unlit_.filterAdjust, cameraFilter_);
    glActiveTexture(GL_TEXTURE0);
    for (const UnlitDraw& draw : unlitDraws_) {
        const Material& material = draw.material ? *draw.material : DefaultMaterial();
        glUniform4f(unlit_.color, material.color.r, material.color.g, material.color.b, material.color.a);
        glBindTexture(GL_TEXTURE_2D, cache_.Get(material.texture.get()));
        // With an index buffer bound, the pointer argument is a byte offset: first index 6 means
        // byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(draw.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(draw.firstIndex) * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
        stats_.triangles += draw.indexCount / 3;
    }
    glDepthMask(GL_TRUE);
}

// ---- Overlay ----------------------------------------------------------------------------------

void Renderer::DrawOverlay(const RenderFrame& frame) {
    const DrawList2D& list = frame.overlay;
    if (list.empty()) return;
    // The cameras leave their own viewport and scissor behind, so the overlay sets the whole
    // window again. Depth testing is off, and batches cover one another in list order.
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque window stays opaque: half-transparent over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    overlayStream_.Upload(list.vertices().data(), list.vertices().size(), list.indices().data(), list.indices().size());
    glUseProgram(overlay_.program.id());
    glUniform2f(overlay_.screenSize, static_cast<float>(frame.width), static_cast<float>(frame.height));
    glUniform1i(overlay_.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    for (const Batch2D& batch : list.batches()) {
        if (batch.indexCount == 0) continue;
        glBindTexture(GL_TEXTURE_2D, cache_.Get(batch.texture));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(batch.firstIndex) * sizeof(std::uint32_t)));
        ++stats_.drawCalls;
        stats_.triangles += batch.indexCount / 3;
    }
}

// ---- Read back --------------------------------------------------------------------------------

Texture Renderer::Capture(int width, int height) const {
    Texture image(width, height);
    // Reads the window's framebuffer, so it belongs after Draw and before the buffers are swapped,
    // when the contents are still defined.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Rows follow one another without padding, which the stride of width * 4 below relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> rows(image.pixels().size());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's rows run from the bottom; pictures run from the top.
    std::vector<std::uint8_t>& out = image.mutablePixels();
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // Copies the rows in reverse: with a height of 3, output row 0 comes from GL row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * stride), stride,
                    out.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * stride));
    return image;
}

} // namespace engine
