/*
 * Keeps a list of dropped points in order of age and turns it into a line each time the trail is
 * collected. Collecting first advances the list, which removes expired points and may add one,
 * then emits the remaining points followed by the object's current position.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/FrameBuilder.h"

namespace engine {

void TrailRenderer::Advance(double now, const Vec3& position) {
    const double lifetime = std::max(time, 0.0f);
    // Points are stored oldest first, so the first one still alive ends the expired stretch. A
    // lifetime of 0 expires them all.
    const auto faded = std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.born < lifetime; });
    points_.erase(points_.begin(), faded);
    if (!emitting) return;
    if (points_.empty() || glm::distance(points_.back().position, position) >= minVertexDistance)
        points_.push_back({position, now});
}

void TrailRenderer::Collect(FrameBuilder& frame) {
    const Vec3 head = transform().position();
    Advance(frame.gameTime(), head);
    // The band runs from the oldest point to the object itself.
    const bool headIsLastPoint = !points_.empty() && points_.back().position == head;
    const std::size_t count = points_.size() + (headIsLastPoint ? 0 : 1);
    if (count < 2) return;
    LinePoint* out = frame.AddLine(material.get(), count, gameObject().layer());
    // The floor keeps the division below defined when `time` is 0.
    const double lifetime = std::max(static_cast<double>(time), 1e-6);
    for (std::size_t i = 0; i < count; ++i) {
        // If the newest point already sits at the head, i never reaches this index and no
        // duplicate is emitted.
        const bool isHead = i == points_.size();
        const Vec3 position = isHead ? head : points_[i].position;
        // With a lifetime of 5, a point dropped 2 seconds ago has age 0.4.
        const float age = isHead ? 0.0f : static_cast<float>((frame.gameTime() - points_[i].born) / lifetime);
        out[i].position = position;
        out[i].width = math::Lerp(startWidth, endWidth, age);
        out[i].color = math::Lerp(startColor, endColor, age);
    }
}

} // namespace engine
