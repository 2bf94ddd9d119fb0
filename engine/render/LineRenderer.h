#pragma once
// A polyline through a list of points, drawn as a flat band that turns to face the camera.
// Width and colour blend from the start to the end of the line.

#include <memory>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Renderable.h"

namespace engine {

class LineRenderer : public Renderable {
public:
    std::vector<Vec3> positions;
    /// true: positions are world points; false: points in the object's own space.
    bool useWorldSpace = true;
    /// World units across at the first and at the last point.
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    /// Multiplies the colours (and gives a texture along the line); nullptr for plain colours.
    std::shared_ptr<Material> material;

    int positionCount() const { return static_cast<int>(positions.size()); }
    /// New points start at the origin.
    void SetPositionCount(int count);
    /// Indices outside 0..positionCount()-1 are ignored.
    void SetPosition(int index, const Vec3& position);
    /// The origin for an index outside the list.
    Vec3 GetPosition(int index) const;

    void Collect(FrameBuilder& frame) override;

    static void Fields(FieldSet<LineRenderer>& f) {
        f("positions", &LineRenderer::positions)("useWorldSpace", &LineRenderer::useWorldSpace)(
            "startWidth", &LineRenderer::startWidth, FieldRange::AtLeast(0))(
            "endWidth", &LineRenderer::endWidth, FieldRange::AtLeast(0))("startColor", &LineRenderer::startColor)(
            "endColor", &LineRenderer::endColor)("material", &LineRenderer::material);
    }
};

} // namespace engine
