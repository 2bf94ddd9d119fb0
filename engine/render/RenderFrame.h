#pragma once
// A plain description of one frame: what each camera sees and how, the meshes, lines and
// particles of the scene, the sky, fog and light, and the flat drawing on top. The scene's
// RenderSystem fills one each frame; tests and benchmarks may fill one by hand. Containers keep
// their memory between frames (Clear does not free).

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"

namespace engine {

class Mesh;
struct Material;

/// What a camera does to its viewport before drawing.
enum class ClearFlags : std::uint8_t {
    Sky,         ///< the sky material (or the background colour when there is none), and depth
    SolidColor,  ///< the background colour, and depth
    DepthOnly,   ///< depth only: draws over what earlier cameras drew
    Nothing,     ///< keeps colour and depth
};

/// Pixels of the drawable, origin at the bottom-left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// Blurs what lies away from the focal distance.
struct FocusBlurSettings {
    bool enabled = false;
    /// Distance from the camera that stays sharp, world units; typical 10.
    float focalDistance = 10;
    /// Depth of the sharp band around it, world units; typical 5.
    float focalRange = 5;
    /// Blur radius far from focus, pixels; typical 6.
    float maxRadius = 6;
};

/// Recolours the camera's picture: tint, then saturation, contrast and brightness.
struct ColorFilterSettings {
    bool enabled = false;
    /// Multiplies every pixel.
    Color tint = Color::White();
    /// 0 grey, 1 unchanged, above 1 stronger colours.
    float saturation = 1;
    /// 1 unchanged; stretches around mid grey.
    float contrast = 1;
    /// 1 unchanged; multiplies at the end.
    float brightness = 1;
};

struct CameraView {
    Mat4 view{1};
    Mat4 projection{1};
    /// World position (fog distance, billboards).
    Vec3 position{0};
    PixelRect viewport;
    ClearFlags clear = ClearFlags::Sky;
    Color background{0.19f, 0.3f, 0.47f, 1};
    /// Bit n set: objects on layer n are drawn.
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    float nearPlane = 0.3f;
    float farPlane = 1000;
    FocusBlurSettings focusBlur;
    ColorFilterSettings colorFilter;
};

/// Most bones one skinned mesh may have (the vertex shader's palette).
inline constexpr std::uint32_t kMaxSkinJoints = 64;

struct MeshInstance {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    /// Rigid meshes: mesh space to world. Skinned ones ignore it (their bones place them).
    Mat4 model{1};
    int layer = 0;
    /// Skinned meshes: `jointCount` matrices from `firstJoint` in RenderFrame::joints, one per
    /// bone of the skin; 0 for a rigid mesh.
    std::uint32_t firstJoint = 0;
    std::uint32_t jointCount = 0;
    /// World bounding sphere for culling (radius 0: taken from the mesh bounds and `model`).
    Vec3 cullCentre{0};
    float cullRadius = 0;

    bool skinned() const { return jointCount > 0; }
};

/// One point of a line or trail.
struct LinePoint {
    Vec3 position{0};
    /// World units across.
    float width = 0.1f;
    Color color;
};

/// A polyline of `count` points from `first` in RenderFrame::linePoints, drawn as a flat band
/// turned toward the camera.
struct LineStrip {
    const Material* material = nullptr;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    int layer = 0;
};

struct Particle {
    Vec3 position{0};
    /// World units across.
    float size = 1;
    Color color;
};

/// `count` particles from `first` in RenderFrame::particles, drawn as camera-facing squares.
struct ParticleBatch {
    const Material* material = nullptr;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    int layer = 0;
};

struct FogSettings {
    bool enabled = false;
    Color color{0.5f, 0.5f, 0.5f, 1};
    /// Exponential-squared fog: visibility exp(-(density x distance)^2); typical 0.01.
    float density = 0.01f;
};

struct LightSettings {
    bool enabled = true;
    /// The way the light travels (world), e.g. (0, -1, 0) straight down.
    Vec3 direction{0.3f, -0.8f, 0.5f};
    Color color = Color::White();
    float intensity = 1;
};

/// Light from a point (a street lamp), fading to nothing at `range`.
struct PointLight {
    Vec3 position{0};
    /// Colour times intensity.
    Color color = Color::White();
    float range = 10;
};

/// Most point lights a frame lights its meshes with (the mesh shader's arrays).
inline constexpr std::size_t kMaxPointLights = 4;

/// Sunlight blocked by what lies between the sun and a surface: one depth map seen from the
/// light, over a box that holds what the main camera sees up to `distance` (see ShadowFit.h).
struct ShadowSettings {
    bool enabled = false;
    /// World to the light's clip space: x and y across the map, z along the light, -1..1.
    Mat4 lightViewProjection{1};
    /// Depth map pixels a side.
    int mapSize = 1024;
    /// Share of the sunlight a shadow takes away: 0 none, 1 all of it.
    float strength = 0.75f;
    /// World units the lookup point moves out of its surface, along the normal, against acne
    /// (about one map pixel; ShadowFit sets it).
    float normalOffset = 0.05f;
    /// Bit n set: meshes on layer n cast shadows.
    std::uint32_t casterMask = 0xFFFFFFFFu;
    /// The map is drawn on every this many frames and kept in between, with the box it was drawn
    /// for (moving casters' shadows follow at that rate); 1 draws it every frame.
    int refreshFrames = 2;
};

struct RenderFrame {
    /// Drawable size, pixels.
    int width = 0;
    int height = 0;
    /// In drawing order (lowest depth first).
    std::vector<CameraView> cameras;
    std::vector<MeshInstance> meshes;
    /// Bone matrices of the skinned meshes: bone's world pose x its inverse bind pose, so a
    /// bind-pose vertex lands where the bone took it.
    std::vector<Mat4> joints;
    std::vector<LinePoint> linePoints;
    std::vector<LineStrip> lines;
    std::vector<Particle> particles;
    std::vector<ParticleBatch> particleBatches;
    /// nullptr: cameras that clear to the sky use their background colour.
    const Material* sky = nullptr;
    FogSettings fog;
    LightSettings light;
    ShadowSettings shadow;
    /// At most kMaxPointLights, those nearest what the main camera looks at.
    std::vector<PointLight> pointLights;
    Color ambient{0.35f, 0.35f, 0.4f, 1};
    /// Interface and labels, drawn last over every camera.
    DrawList2D overlay;
    /// The cameras draw at this fraction of width and height, stretched to the drawable
    /// afterwards (the overlay is drawn at full size); 1 draws at full size.
    float renderScale = 1;
    /// Drawable pixels (origin bottom-left) outside which the overlay hides the 3D picture
    /// opaquely (a raised scope's surround): cameras draw only inside it. Empty: everywhere.
    PixelRect sceneWindow;

    void Clear() {
        cameras.clear();
        meshes.clear();
        joints.clear();
        linePoints.clear();
        lines.clear();
        particles.clear();
        particleBatches.clear();
        sky = nullptr;
        fog = {};
        light = {};
        shadow = {};
        pointLights.clear();
        ambient = {0.35f, 0.35f, 0.4f, 1};
        overlay.Clear();
        renderScale = 1;
        sceneWindow = {};
    }
};

} // namespace engine
