#pragma once
// Turns a world into a RenderFrame: walks the active objects in scene order, lets each enabled
// Renderable add itself, orders the cameras by depth, applies the world's RenderSettings and
// quality, and fits the sun's shadow map to the main camera's view.
// Needs no GL, so headless runs build (and test) frames too. Keeps its memory between frames.

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Camera;
class GameObject;
class Light;
class Mesh;
class World;
struct Material;

class FrameBuilder {
public:
    /// Fills frame() from `world` for a drawable of `width` x `height` pixels.
    void Build(World& world, int width, int height);

    const RenderFrame& frame() const { return frame_; }
    RenderFrame& frame() { return frame_; }
    /// The cameras of the last frame, in drawing order (same order as frame().cameras).
    const std::vector<const Camera*>& cameras() const { return cameras_; }
    /// The camera the player looked through in the last frame (what Camera::Main gave then), or nullptr.
    const Camera* mainCamera() const { return main_; }

    // ---- For Renderable::Collect ------------------------------------------------------------
    /// Game seconds of this frame (trails and particles advance by it).
    float deltaTime() const { return deltaTime_; }
    /// Game seconds since the world started.
    double gameTime() const { return gameTime_; }

    void AddCamera(const Camera& camera);
    /// The first directional light added lights the frame; later ones are ignored. Point
    /// lights are gathered, and the nearest the main camera's view kept.
    void AddLight(const Light& light);
    void AddMesh(const Mesh& mesh, const Material* material, const Mat4& model, int layer);
    /// Room for `count` bone matrices (see RenderFrame::joints); returns the index of the first.
    /// Fill them through frame().joints before the next AddJoints call.
    std::uint32_t AddJoints(std::size_t count);
    /// A skinned mesh posed by `jointCount` matrices from `firstJoint`, culled by the world
    /// sphere (`centre`, `radius`).
    void AddSkinnedMesh(const Mesh& mesh, const Material* material, std::uint32_t firstJoint, std::uint32_t jointCount,
                        const Vec3& centre, float radius, int layer);
    /// Room for a line of `count` points; fill them before the next Add call.
    LinePoint* AddLine(const Material* material, std::size_t count, int layer);
    /// Room for `count` particles; fill them before the next Add call.
    Particle* AddParticles(const Material* material, std::size_t count, int layer);

private:
    void Visit(GameObject& object);
    void AddCameraViews();
    void ApplySettings(const World& world);
    void ApplyQuality(const World& world);
    void FitShadows(const World& world);
    /// The index in frame().cameras of the camera the player looks through.
    std::size_t MainView() const;
    void PickPointLights();

    RenderFrame frame_;
    /// The last frame's shadow box, kept while it still holds the view (see ShadowHolds).
    ShadowSettings keptShadow_;
    std::vector<const Camera*> cameras_;
    /// Camera::Main's answer, found among the cameras as they are added (no second scene walk).
    const Camera* main_ = nullptr;
    const Light* light_ = nullptr;
    std::vector<const Light*> pointLights_;
    struct Candidate {
        float distance;
        const Light* light;
    };
    std::vector<Candidate> candidates_;
    float deltaTime_ = 0;
    double gameTime_ = 0;
};

} // namespace engine
