/*
 * Checks the geometry of the built-in shapes on the CPU, without a GL context. A table of shapes
 * with their expected bounds drives two tests, one for size and one for indices, normals and
 * winding, so a new row is covered by both. A third test calls the sized builders directly and
 * compares bounds and triangle counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ProceduralMesh.h"

using engine::Mesh;
using engine::PrimitiveShape;
using engine::Vec3;

namespace {

struct ShapeCase {
    const char* name;
    PrimitiveShape shape;
    Vec3 min;
    Vec3 max;
};

// Capsule and cylinder are 2 high and 1 wide, the plane is 10 x 10 and flat at y = 0, and the
// others fit a unit cube.
const ShapeCase kShapes[] = {
    {"Box", PrimitiveShape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"Sphere", PrimitiveShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"Capsule", PrimitiveShape::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {"Cylinder", PrimitiveShape::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {"Plane", PrimitiveShape::Plane, {-5, 0, -5}, {5, 0, 5}},
};

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

TEST(ProceduralMesh, UnitShapesHaveTheirDocumentedSize) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        // Keeps just a reference, so it relies on Shared to hold the mesh after the returned
        // pointer is gone.
        const Mesh& mesh = *engine::procedural::Shared(c.shape);
        // The tolerance leaves room for round shapes, whose flat facets may stop slightly short of
        // the true radius.
        ExpectNear(mesh.bounds().min, c.min, 0.02f);
        ExpectNear(mesh.bounds().max, c.max, 0.02f);
    }
}

TEST(ProceduralMesh, EveryTriangleFacesOutwardWithUnitNormals) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        const Mesh& mesh = *engine::procedural::Shared(c.shape);
        ASSERT_EQ(mesh.indices().size() % 3, 0u);
        ASSERT_GT(mesh.triangleCount(), 0u);
        // Comes before the triangle loop, which uses these indices without a check; a failed
        // ASSERT ends the test first.
        for (std::uint32_t index : mesh.indices()) ASSERT_LT(index, mesh.vertices().size());
        for (const auto& v : mesh.vertices()) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        for (std::size_t t = 0; t < mesh.indices().size(); t += 3) {
            const Vec3& a = mesh.vertices()[mesh.indices()[t]].position;
            const Vec3& b = mesh.vertices()[mesh.indices()[t + 1]].position;
            const Vec3& d = mesh.vertices()[mesh.indices()[t + 2]].position;
            // The order of the corners sets the direction of this vector, and its length is twice
            // the area, so zero means a degenerate triangle.
            const Vec3 face = glm::cross(b - a, d - a);
            ASSERT_GT(glm::length(face), 0.0f) << "triangle " << t / 3 << " has no area";
            // Convex shapes centred on the origin: outward is away from the centre; the plane faces +Y.
            const Vec3 outward = c.shape == PrimitiveShape::Plane ? Vec3{0, 1, 0} : (a + b + d) / 3.0f;
            ASSERT_GT(glm::dot(face, outward), 0.0f) << "triangle " << t / 3 << " faces inward";
        }
    }
}

TEST(ProceduralMesh, SizesScaleTheShapes) {
    const Mesh box = engine::procedural::Box({2, 4, 6});
    // Sizes are full extents around the origin, so {2, 4, 6} reaches to {1, 2, 3}.
    ExpectNear(box.bounds().max, {1, 2, 3}, 1e-5f);
    EXPECT_EQ(box.triangleCount(), 12u);
    const Mesh capsule = engine::procedural::Capsule(0.25f, 3);
    // The height of 3 includes the caps, so the top is at 1.5.
    ExpectNear(capsule.bounds().max, {0.25f, 1.5f, 0.25f}, 0.01f);
    // Shorter than its two caps: it stays a sphere rather than turning inside out.
    const Mesh squat = engine::procedural::Capsule(1, 0.5f);
    // Two caps of radius 1 need a height of 2, more than the 0.5 asked for, so the result reaches
    // 1 on all axes.
    ExpectNear(squat.bounds().max, {1, 1, 1}, 0.01f);
    const Mesh plane = engine::procedural::Plane({2, 8}, 4);
    // 4 x 4 cells of two triangles each make 32.
    EXPECT_EQ(plane.triangleCount(), 32u);
    ExpectNear(plane.bounds().max, {1, 0, 4}, 1e-5f);
}
