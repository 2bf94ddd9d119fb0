#pragma once
// Draws a RenderFrame with OpenGL 3.3 core (and nothing an OpenGL ES 3.0 device lacks).
//
// First, when the frame has a shadow and the map is due (ShadowSettings::refreshFrames), the sun's
// depth map: every opaque mesh on a caster layer inside the light's box, depth only. Then per camera, in depth order: clear (colour and depth, depth or nothing) inside its viewport,
// opaque meshes near to far (one draw each, culled by layer mask and view volume, so hidden
// surfaces fail the depth test before they are shaded), the sky where no mesh was drawn (at the
// far plane, behind the depth test, so covered pixels cost nothing), see-through meshes far to
// near, lines and trails, particles, then the camera's image effects.
// Last, the flat overlay across the whole drawable.
// While any camera of the frame has an image effect, cameras draw into an offscreen picture; the
// last pass of the last camera with effects writes straight into the window when that camera
// covers the window (cameras after it draw into the window too), otherwise the picture is copied
// to the window at the end. Without effects cameras draw into the window directly.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/gl/GpuCache.h"
#include "engine/render/gl/ImageEffects.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/StreamBuffer.h"
#include "engine/render/Texture.h"

namespace engine {

class Renderer {
public:
    /// Needs a current GL context (see GlContext); the error names the shader that failed.
    /// `header` starts every shader: kGlslHeader for desktop GL, kGlslEsHeader for GL ES 3.0.
    static Result<std::unique_ptr<Renderer>> Create(std::string_view header = kGlslHeader);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws the frame into the window's back buffer (present it afterwards).
    void Draw(const RenderFrame& frame);

    /// Reads the back buffer as drawn, rows from the top. Slow: screenshots and tests.
    Texture Capture(int width, int height) const;

    struct Stats {
        int drawCalls = 0;
        std::size_t triangles = 0;
        int culled = 0;
        /// Meshes drawn into the shadow map (also counted in drawCalls).
        int shadowCasters = 0;
    };
    /// Counts of the last Draw.
    const Stats& stats() const { return stats_; }

private:
    Renderer();
    bool BuildPrograms(std::string_view header, std::string& error);
    void BeginFrame(const RenderFrame& frame);
    void SortMeshes(const RenderFrame& frame);
    void DrawCamera(const RenderFrame& frame, const CameraView& camera, bool effectsIntoWindow);
    void ClearViewport(const CameraView& camera);
    void DrawSky(const Material& sky, const CameraView& camera);
    struct MeshProgram;
    static Result<ShaderProgram> BuildMeshProgram(bool skinned, int variant, std::string_view header);
    void AdoptMeshProgram(MeshProgram& p, ShaderProgram program);
    /// The variant's program, built on first use; nullptr if it does not build.
    MeshProgram* MeshVariant(bool skinned, int variant);
    void UseMeshProgram(MeshProgram& program, const RenderFrame& frame, const CameraView& camera,
                        const Mat4& viewProjection);
    /// Before a run of DrawMesh calls: forgets the bound program and textures, and works out the
    /// frame's lamps for the camera.
    void BeginMeshPass(const RenderFrame& frame);
    struct DepthEntry;
    /// Draws one mesh, with the rigid or the skinned program in the variant it needs.
    void DrawMesh(const RenderFrame& frame, const CameraView& camera, const Mat4& viewProjection, const DepthEntry& entry);
    void DrawOpaque(const RenderFrame& frame, const CameraView& camera, const Mat4& viewProjection);
    void DrawTransparent(const RenderFrame& frame, const CameraView& camera, const Mat4& viewProjection);
    void DrawLinesAndParticles(const RenderFrame& frame, const CameraView& camera, const Mat4& viewProjection);
    void DrawOverlay(const RenderFrame& frame);
    void SetMaterialColor(int colorUniform, const Material* material);
    /// The sun's depth map of the frame's casters; leaves shadowOn_ saying whether there is one.
    void DrawShadowMap(const RenderFrame& frame);
    bool ResizeShadowMap(int size);
    void UploadJoints(const RenderFrame& frame, const MeshInstance& instance, int uniform);

    struct MeshProgram {
        ShaderProgram program;
        bool tried = false;
        int viewProjection = -1, model = -1, normalMatrix = -1, color = -1, emission = -1, texture = -1, toLight = -1,
            lightColor = -1, ambient = -1, cameraPosition = -1, fog = -1, joints = -1, filterTint = -1, filterAdjust = -1,
            shadowMatrix = -1, shadowNormalOffset = -1, shadowMap = -1, shadowStrength = -1, emissionMap = -1,
            pointCount = -1, pointPositions = -1, pointColors = -1;
        /// What the program's uniforms hold (a program keeps them while others are in use): the
        /// camera pass of its view, light and fog, the material of its colours, the lamps it lights with.
        std::uint64_t cameraPass = 0;
        const Material* material = nullptr;
        unsigned lamps = 0;
    };
    /// Mesh program variants, by bits of the #defines they are built with.
    static constexpr int kTextured = 1, kGlowMapped = 2, kShadowed = 4, kLamps = 8, kFiltered = 16, kFogged = 32;
    static constexpr int kMeshVariants = 64;
    std::string shaderHeader_;
    std::array<MeshProgram, kMeshVariants> mesh_;
    std::array<MeshProgram, kMeshVariants> skinned_;
    // The program in use for meshes, the textures bound for them, and the camera pass being drawn.
    MeshProgram* boundProgram_ = nullptr;
    unsigned boundTexture_ = 0;
    unsigned boundGlow_ = 0;
    std::uint64_t cameraPass_ = 0;
    /// This camera pass's lamps as the shader takes them: xyz and 1 / range^2, colour; and their
    /// ranges for telling which meshes they reach.
    std::array<Vec4, kMaxPointLights> lampPositions_{};
    std::array<Vec3, kMaxPointLights> lampColors_{};
    std::array<float, kMaxPointLights> lampRanges_{};
    std::size_t lampCount_ = 0;
    /// The fog's exp2 factor this frame (0: none), and the planes of the box the shadow map covers.
    float fogFactor_ = 0;
    std::array<Vec4, 6> shadowPlanes_{};
    struct SkyProgram {
        ShaderProgram program;
        int inverseViewProjection, cameraPosition, color, texture, filterTint, filterAdjust;
    };
    /// A vertical gradient, read by the height of the view direction; [1] with the camera's filter.
    std::array<SkyProgram, 2> skyGradient_;
    /// Any other picture, read by longitude and elevation; [1] with the camera's filter.
    std::array<SkyProgram, 2> skyPanorama_;
    /// The sky material's picture resampled by height (see SkyGradient.h), remade when it changes.
    struct SkyGradientCache {
        std::uint64_t source = 0;
        std::uint64_t version = 0;
        bool usable = false;
        Texture gradient;
    } skyCache_;
    /// The resampled gradient of `panorama`, or nullptr when it is no vertical gradient.
    const Texture* SkyGradientOf(const Texture& panorama);
    struct ShadowProgram {
        ShaderProgram program;
        int viewProjection, model, joints;
    };
    ShadowProgram shadowRigid_;
    ShadowProgram shadowSkinned_;
    /// The sun's depth map (a depth texture compared on lookup) and its framebuffer; 1 x 1 until
    /// a frame asks for shadows, so the mesh programs always have a depth map to point at.
    unsigned shadowTexture_ = 0;
    unsigned shadowFramebuffer_ = 0;
    /// The still casters' part of the map, kept between drawings: a drawing copies it into the
    /// map and adds only what moved (skinned meshes always count as moving). Remade when the box,
    /// the size or the set of still casters changes.
    unsigned stillTexture_ = 0;
    unsigned stillFramebuffer_ = 0;
    bool stillValid_ = false;
    Mat4 stillViewProjection_{1};
    /// A rigid caster as drawn: a caster is still when a drawing finds it as the one before did.
    struct CasterKey {
        const Mesh* mesh;
        Mat4 model;
        bool operator<(const CasterKey& other) const;
        bool operator==(const CasterKey& other) const;
    };
    std::vector<CasterKey> stillCasters_;   // in the kept part, sorted
    std::vector<CasterKey> lastCasters_;    // the last drawing's rigid casters, sorted
    std::vector<CasterKey> casters_;        // this drawing's, sorted
    std::vector<CasterKey> settled_;        // this drawing's found in the last one too
    std::vector<std::uint32_t> moving_;     // meshes (frame indices) to draw, kept part or over it
    std::vector<std::uint32_t> opaqueCasters_;  // every caster inside the box
    void DrawCasters(const RenderFrame& frame, const std::vector<std::uint32_t>& indices);
    int shadowSize_ = 0;
    /// Whether this frame's meshes look the sun up in the map.
    bool shadowOn_ = false;
    /// The map holds a drawing (of the box below) that later frames may reuse.
    bool shadowKept_ = false;
    int framesSinceShadow_ = 0;
    Mat4 shadowViewProjection_{1};
    float shadowNormalOffset_ = 0;
    struct UnlitProgram {
        ShaderProgram program;
        int viewProjection, color, texture, filterTint, filterAdjust;
    } unlit_;
    struct OverlayProgram {
        ShaderProgram program;
        int screenSize, texture;
    } overlay_;

    struct UnlitVertex {
        Vec3 position;
        Vec2 uv;
        Color color;
    };
    struct UnlitDraw {
        const Material* material;
        std::uint32_t firstIndex;
        std::uint32_t indexCount;
    };
    struct DepthEntry {
        float distance;
        std::uint32_t index;
        /// The mesh's bounding sphere in the world.
        Vec3 centre;
        float radius;
    };

    GpuCache cache_;
    std::unique_ptr<ImageEffects> effects_;
    StreamBuffer unlitStream_;
    StreamBuffer overlayStream_;
    unsigned emptyArray_ = 0;
    RenderTarget scene_;
    bool offscreen_ = false;
    /// The camera (index) whose effects finish the offscreen drawing straight into the window; -1
    /// when the offscreen picture is copied to the window at the end instead.
    int finishingCamera_ = -1;
    /// The colour filter the camera being drawn applies in its shaders (disabled when none, or
    /// when its viewport is filtered by a pass afterwards).
    ColorFilterSettings cameraFilter_;
    /// The frame's scene window at the size the cameras draw (width 0: none).
    PixelRect window_;
    /// Size the cameras draw at this frame (the drawable's, or smaller by the render scale).
    int sceneWidth_ = 0;
    int sceneHeight_ = 0;

    // Reused every frame.
    std::vector<std::uint32_t> opaque_;
    std::vector<std::uint32_t> transparent_;
    std::vector<DepthEntry> depthOrder_;
    std::vector<Vec4> jointRows_;
    std::vector<UnlitVertex> unlitVertices_;
    std::vector<std::uint32_t> unlitIndices_;
    std::vector<UnlitDraw> unlitDraws_;
    Stats stats_;
};

} // namespace engine
