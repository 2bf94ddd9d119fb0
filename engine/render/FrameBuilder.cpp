/*
 * Gathers what a world shows into one frame. The walk over the objects calls back into the Add
 * methods, which fill the draw lists and note cameras and lights; the later steps turn those notes
 * into views, light, shadow and quality limits. Once sorted, cameras_ and frame_.cameras share
 * their indices, and MainView depends on it. Apart from the kept shadow box, what one build
 * gathers is dropped at the start of the next.
 */
#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShadowFit.h"

namespace engine {

void FrameBuilder::Build(World& world, int width, int height) {
    frame_.Clear();
    cameras_.clear();
    main_ = nullptr;
    light_ = nullptr;
    pointLights_.clear();
    frame_.width = width;
    frame_.height = height;
    // Set before the walk, because a Renderable may ask for both times while it collects.
    deltaTime_ = world.time().deltaTime();
    gameTime_ = world.time().gameTime();
    for (GameObject* root : world.roots()) Visit(*root);
    // The order matters from here: quality, shadows and point lights read the finished views, and
    // FitShadows also needs the light direction that ApplySettings writes.
    AddCameraViews();
    ApplySettings(world);
    ApplyQuality(world);
    FitShadows(world);
    PickPointLights();
}

void FrameBuilder::AddCamera(const Camera& camera) {
    cameras_.push_back(&camera);
    // Cameras come in scene order, each while it draws: the main camera is the first whose
    // object is tagged "MainCamera" and has it as its first camera (what Camera::Main finds).
    const GameObject& object = camera.gameObject();
    if (!main_ && object.CompareTag("MainCamera") && object.GetComponent<Camera>() == &camera) main_ = &camera;
}

// Searches after the sort, as sorting may have moved the main camera. The result is 0 for an empty
// list too, so callers check first that there is a view.
std::size_t FrameBuilder::MainView() const {
    // The main camera while it draws, else the first camera (the bullet camera, a menu's).
    if (main_)
        for (std::size_t i = 0; i < cameras_.size(); ++i)
            if (cameras_[i] == main_) return i;
    return 0;
}

void FrameBuilder::PickPointLights() {
    if (pointLights_.empty() || frame_.cameras.empty()) return;
    // Nearest the line of sight, out to 150 m: the lamps the player looks at, near or far.
    const CameraView& view = frame_.cameras[MainView()];
    const Vec3 eye = view.position;
    // glm indexes column first, so this reads the third row; in a world-to-view rotation, that row
    // is the view axis expressed in world space.
    const Vec3 ahead = math::Normalized(Vec3{view.view[0][2], view.view[1][2], view.view[2][2]});  // the view's +Z
    constexpr float kSight = 150;
    candidates_.clear();
    for (const Light* light : pointLights_) {
        const Vec3 p = light->transform().position();
        // Finds the nearest point on the sight segment; the clamp measures a lamp behind the eye
        // from the eye itself. Subtracting the range scores the edge of the light, not its centre:
        // a lamp 4 m off the line with range 10 scores -6 and beats one on the line with range 5,
        // which scores -5.
        const float along = std::clamp(glm::dot(p - eye, ahead), 0.0f, kSight);
        candidates_.push_back({glm::distance(p, eye + ahead * along) - light->range, light});
    }
    const std::size_t keep = std::min(candidates_.size(), kMaxPointLights);
    // Orders just the lights that are kept; the rest stay in no particular order.
    std::partial_sort(candidates_.begin(), candidates_.begin() + static_cast<std::ptrdiff_t>(keep), candidates_.end(),
                      [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    for (std::size_t i = 0; i < keep; ++i) {
        const Light& light = *candidates_[i].light;
        Color c = light.color;
        c.r *= light.intensity;
        c.g *= light.intensity;
        c.b *= light.intensity;
        frame_.pointLights.push_back({light.transform().position(), c, light.range});
    }
}

// An early return leaves the frame's shadow as Clear left it, and keptShadow_ as the last fitted
// frame left it.
void FrameBuilder::FitShadows(const World& world) {
    if (!light_ || !light_->shadows || light_->shadowStrength <= 0 || frame_.cameras.empty()) return;
    const QualitySettings* quality = QualitySettings::Find(world);
    // A world without QualitySettings uses the last row of the table. A size of 0 or less means no
    // shadow map.
    const int mapSize = quality ? quality->shadowMapSize() : QualitySettings::Table().back().shadowMapSize;
    if (mapSize <= 0) return;
    // The map covers what the player looks at.
    const CameraView& view = frame_.cameras[MainView()];
    frame_.shadow = FitShadow(view, frame_.light.direction, light_->shadowDistance, mapSize);
    // A view that only sways keeps its box, and with it the map's still part.
    if (ShadowHolds(keptShadow_, frame_.shadow)) frame_.shadow.lightViewProjection = keptShadow_.lightViewProjection;
    // Stored after the box is chosen, so the next frame is compared with the box really in use and
    // not with a fresh fit that was discarded.
    keptShadow_ = frame_.shadow;
    frame_.shadow.strength = light_->shadowStrength;
    frame_.shadow.casterMask = view.cullingMask;
}

void FrameBuilder::ApplyQuality(const World& world) {
    const QualitySettings* quality = QualitySettings::Find(world);
    if (!quality) return;
    const QualityLevel& row = quality->current();
    frame_.renderScale = row.renderScale;
    for (CameraView& camera : frame_.cameras) {
        // Quality can switch an effect off but never on: the camera must have asked for it.
        camera.focusBlur.enabled = camera.focusBlur.enabled && row.focusBlur;
        camera.colorFilter.enabled = camera.colorFilter.enabled && row.colorFilter;
    }
    const std::size_t total = frame_.particles.size();
    // A budget of 0 or less means no limit.
    if (row.particleBudget <= 0 || total <= static_cast<std::size_t>(row.particleBudget)) return;
    // Every system keeps the same share, so none vanishes while another stays whole.
    const double share = static_cast<double>(row.particleBudget) / static_cast<double>(total);
    for (ParticleBatch& batch : frame_.particleBatches)
        batch.count = static_cast<std::uint32_t>(static_cast<double>(batch.count) * share);
}

// Depth first, an object's own components before its children. An inactive object ends its whole
// branch. This order decides which directional light wins, which tagged camera is the main one and
// how cameras of equal depth are drawn.
void FrameBuilder::Visit(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components())
        if (auto* renderable = component->As<Renderable>(); renderable && renderable->enabled())
            renderable->Collect(*this);
    for (Transform* child : object.transform().children()) Visit(child->gameObject());
}

void FrameBuilder::AddCameraViews() {
    // Insertion sort: stable (cameras of equal depth keep scene order) and, unlike
    // std::stable_sort, without a scratch buffer from the heap each frame.
    for (std::size_t i = 1; i < cameras_.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j) std::swap(cameras_[j], cameras_[j - 1]);
    for (const Camera* camera : cameras_) frame_.cameras.push_back(camera->View(frame_.width, frame_.height));
}

// Without RenderSettings in the world, sky, fog and ambient light keep the values Clear gave them.
void FrameBuilder::ApplySettings(const World& world) {
    if (light_) {
        frame_.light.enabled = true;
        frame_.light.direction = light_->transform().forward();
        frame_.light.color = light_->color;
        frame_.light.intensity = light_->intensity;
    } else {
        frame_.light.enabled = false;
    }
    if (const RenderSettings* settings = RenderSettings::Find(world)) {
        frame_.sky = settings->skybox.get();
        frame_.fog = {settings->fog, settings->fogColor, settings->fogDensity};
        frame_.ambient = settings->ambientLight;
    }
}

void FrameBuilder::AddLight(const Light& light) {
    if (light.kind == Light::Kind::Point)
        pointLights_.push_back(&light);
    else if (!light_)
        light_ = &light;
}

void FrameBuilder::AddMesh(const Mesh& mesh, const Material* material, const Mat4& model, int layer) {
    frame_.meshes.push_back({&mesh, material, model, layer});
}

// Gives an index and not a pointer, since a later resize may move the matrices: with 40 already
// there, a request for 25 returns 40 and leaves 65.
std::uint32_t FrameBuilder::AddJoints(std::size_t count) {
    const auto first = static_cast<std::uint32_t>(frame_.joints.size());
    frame_.joints.resize(frame_.joints.size() + count);
    return first;
}

void FrameBuilder::AddSkinnedMesh(const Mesh& mesh, const Material* material, std::uint32_t firstJoint, std::uint32_t jointCount,
                                  const Vec3& centre, float radius, int layer) {
    // The model matrix is the identity, because the joint matrices do the placing.
    MeshInstance instance{&mesh, material, Mat4{1}, layer, firstJoint, jointCount, centre, radius};
    frame_.meshes.push_back(instance);
}

// The line entry stores an index, which survives growth of linePoints; the returned pointer does
// not, as the next resize may move the buffer.
LinePoint* FrameBuilder::AddLine(const Material* material, std::size_t count, int layer) {
    const auto first = static_cast<std::uint32_t>(frame_.linePoints.size());
    frame_.linePoints.resize(frame_.linePoints.size() + count);
    frame_.lines.push_back({material, first, static_cast<std::uint32_t>(count), layer});
    return frame_.linePoints.data() + first;
}

// Works as AddLine does, pointer lifetime included. The count recorded here may be lowered later
// by ApplyQuality, so it is not final until Build returns.
Particle* FrameBuilder::AddParticles(const Material* material, std::size_t count, int layer) {
    const auto first = static_cast<std::uint32_t>(frame_.particles.size());
    frame_.particles.resize(frame_.particles.size() + count);
    frame_.particleBatches.push_back({material, first, static_cast<std::uint32_t>(count), layer});
    return frame_.particles.data() + first;
}

} // namespace engine
