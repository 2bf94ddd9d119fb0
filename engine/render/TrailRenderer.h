#pragma once
// A trail behind a moving object: it drops a point each time the object has moved
// `minVertexDistance`, and each point fades out `time` seconds (game time) after it was dropped.
// Width and colour blend from the newest point (start) to the oldest (end). Enabling the
// component starts a fresh trail where the object is; a disabled trail is neither drawn nor grown.

#include <memory>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Renderable.h"

namespace engine {

class TrailRenderer : public Renderable {
public:
    /// Seconds of game time a point lasts; typical 0.5..5.
    float time = 5;
    /// World units across at the object (start) and at the oldest point (end).
    float startWidth = 1;
    float endWidth = 0;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    /// World units the object moves before a new point is dropped; typical 0.1.
    float minVertexDistance = 0.1f;
    /// false: no new points (the trail still fades).
    bool emitting = true;
    std::shared_ptr<Material> material;

    /// Removes every point.
    void Clear() { points_.clear(); }
    /// Points dropped and not yet faded (the object's own position is not counted).
    int pointCount() const { return static_cast<int>(points_.size()); }

    /// Ages the trail to game time `now` and drops a point at `position` if it moved far enough.
    void Advance(double now, const Vec3& position);

    void Collect(FrameBuilder& frame) override;

    static void Fields(FieldSet<TrailRenderer>& f) {
        f("time", &TrailRenderer::time, FieldRange::Between(0, 60))(
            "startWidth", &TrailRenderer::startWidth, FieldRange::AtLeast(0))(
            "endWidth", &TrailRenderer::endWidth, FieldRange::AtLeast(0))("startColor", &TrailRenderer::startColor)(
            "endColor", &TrailRenderer::endColor)(
            "minVertexDistance", &TrailRenderer::minVertexDistance, FieldRange::AtLeast(0))(
            "emitting", &TrailRenderer::emitting)("material", &TrailRenderer::material);
    }

protected:
    void OnEnable() override { points_.clear(); }

private:
    struct Point {
        Vec3 position;
        double born;
    };
    std::vector<Point> points_;  // oldest first
};

} // namespace engine
