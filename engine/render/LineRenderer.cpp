/*
 * Keeps a list of points and, when a frame is collected, writes them with blended width and colour
 * into storage the FrameBuilder hands out.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/FrameBuilder.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<std::size_t>(std::max(count, 0)), Vec3{0}); }

void LineRenderer::SetPosition(int index, const Vec3& position) {
    if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<std::size_t>(index)] : Vec3{0};
}

void LineRenderer::Collect(FrameBuilder& frame) {
    // One point makes no segment, and would make last, the divisor below, zero.
    if (positions.size() < 2) return;
    LinePoint* out = frame.AddLine(material.get(), positions.size(), gameObject().layer());
    const float last = static_cast<float>(positions.size() - 1);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Blends by index, not by distance: of five points, the second gets 0.25 however far along
        // it lies.
        const float t = static_cast<float>(i) / last;
        out[i].position = useWorldSpace ? positions[i] : transform().TransformPoint(positions[i]);
        out[i].width = math::Lerp(startWidth, endWidth, t);
        out[i].color = math::Lerp(startColor, endColor, t);
    }
}

} // namespace engine
