/*
 * Generates the primitive meshes. Each generator adds vertices with outward normals to a Builder
 * and joins them by index, leaving the winding to Builder::Triangle. Round shapes are described as
 * a profile of rings from top to bottom, which Revolve sweeps about Y, and Cap closes the
 * cylinder's ends. Box and Plane lay out their quads directly. Shared builds one mesh per shape
 * and hands out the same ones from then on.
 */
#include "engine/render/ProceduralMesh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::procedural {
namespace {

/// Collects vertices and triangles; triangles are turned so they face along their vertices'
/// normals, which keeps every generator free of winding bookkeeping.
class Builder {
public:
    // The returned index is what Triangle and Quad take. Equal positions are not merged, so
    // corners can carry different normals or texture coordinates.
    std::uint32_t Add(const Vec3& position, const Vec3& normal, const Vec2& uv) {
        vertices_.push_back({position, normal, uv});
        return static_cast<std::uint32_t>(vertices_.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const MeshVertex& va = vertices_[a];
        const MeshVertex& vb = vertices_[b];
        const MeshVertex& vc = vertices_[c];
        // The length of this cross product is twice the triangle's area, and its direction shows
        // which way the winding faces.
        Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
        // The squared length is compared, so the limit is a length of 1e-7, an area of about 5e-8
        // square units whatever the mesh's size.
        if (glm::dot(face, face) < 1e-14f) return;  // collapsed (at a pole): nothing to draw
        // Swapping two corners reverses the face direction. The normals are summed so that all
        // three corners decide, which matters on curved surfaces where they differ.
        if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
        indices_.insert(indices_.end(), {a, b, c});
    }
    // The corners must follow the outline, because the quad is split along a-c. If two
    // neighbouring corners coincide, one half collapses and is dropped while the other is still
    // added.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Moves the arrays into the mesh, so a builder is good for one Build.
    Mesh Build(const char* name) { return Mesh(name, std::move(vertices_), std::move(indices_)); }

private:
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

/// One ring of a surface of revolution about Y: its height, its radius, and the normal's
/// vertical and outward parts.
struct Ring {
    float y;
    float radius;
    float normalY;
    float normalOut;
    float v;
};

/// Joins consecutive rings around Y with `segments` quads each.
void Revolve(Builder& builder, const std::vector<Ring>& rings, int segments) {
    // Vertex indices of the ring above and of the one being added. Swapping them after each ring
    // reuses their storage.
    std::vector<std::uint32_t> previous;
    std::vector<std::uint32_t> current;
    for (const Ring& ring : rings) {
        current.clear();
        // Runs to segments inclusive: the last vertex repeats the first one's position but has u =
        // 1 instead of 0, so the texture does not run backwards across the seam. 24 segments make
        // 25 vertices a ring.
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float phi = u * 2.0f * math::kPi;
            Vec3 out{std::sin(phi), 0, std::cos(phi)};
            // A ring needs a non-zero normalY or normalOut, as a zero vector cannot be normalised.
            Vec3 normal = glm::normalize(out * ring.normalOut + Vec3{0, ring.normalY, 0});
            current.push_back(builder.Add(out * ring.radius + Vec3{0, ring.y, 0}, normal, {u, ring.v}));
        }
        if (!previous.empty())
            for (int s = 0; s < segments; ++s)
                builder.Quad(previous[s], previous[s + 1], current[s + 1], current[s]);
        std::swap(previous, current);
    }
}

// Closes an end with a fan of triangles. It adds its own rim vertices instead of sharing the
// side's, because the flat normal here differs from the side's outward one and keeps the edge
// sharp. The texture coordinates map the disc to a circle of radius 0.5 around (0.5, 0.5).
void Cap(Builder& builder, float y, float radius, float normalY, int segments) {
    const Vec3 normal{0, normalY, 0};
    std::uint32_t centre = builder.Add({0, y, 0}, normal, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        float phi = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * math::kPi;
        Vec3 out{std::sin(phi), 0, std::cos(phi)};
        std::uint32_t index = builder.Add(out * radius + Vec3{0, y, 0}, normal, {0.5f + out.x * 0.5f, 0.5f + out.z * 0.5f});
        // index - 1 is the previous rim vertex, since Add numbers vertices in sequence. The first
        // one has no partner yet, and the last repeats its position to close the fan.
        if (s > 0) builder.Triangle(centre, index - 1, index);
    }
}

} // namespace

Mesh Box(const Vec3& size) {
    Builder builder;
    const Vec3 half = size * 0.5f;
    // Each face: its normal and the two axes spanning it.
    const std::array<std::array<Vec3, 3>, 6> faces{{
        {Vec3{1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 1, 0}},
        {Vec3{-1, 0, 0}, Vec3{0, 0, -1}, Vec3{0, 1, 0}},
        {Vec3{0, 1, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 1}},
        {Vec3{0, -1, 0}, Vec3{1, 0, 0}, Vec3{0, 0, -1}},
        {Vec3{0, 0, 1}, Vec3{-1, 0, 0}, Vec3{0, 1, 0}},
        {Vec3{0, 0, -1}, Vec3{1, 0, 0}, Vec3{0, 1, 0}},
    }};
    for (const auto& [n, u, v] : faces) {
        std::uint32_t corner[4];
        const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            // Texture coordinates 0..1 become -1..1 along the face's axes. On the +X face, (1, 0)
            // gives (1, -1, 1), which a unit box scales to (0.5, -0.5, 0.5).
            Vec3 p = n + u * (uvs[i].x * 2 - 1) + v * (uvs[i].y * 2 - 1);
            corner[i] = builder.Add(p * half, n, uvs[i]);
        }
        builder.Quad(corner[0], corner[1], corner[2], corner[3]);
    }
    return builder.Build("Box");
}

Mesh Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<Ring> profile;
    // theta runs from the +Y pole down to the -Y pole, both included. Rings at the poles shrink to
    // a point, so the quads touching them yield one triangle each.
    for (int r = 0; r <= rings; ++r) {
        float theta = static_cast<float>(r) / static_cast<float>(rings) * math::kPi;
        profile.push_back({std::cos(theta) * radius, std::sin(theta) * radius, std::cos(theta), std::sin(theta),
                           1.0f - static_cast<float>(r) / static_cast<float>(rings)});
    }
    Builder builder;
    Revolve(builder, profile, segments);
    return builder.Build("Sphere");
}

Mesh Capsule(float radius, float height, int segments, int ringsPerCap) {
    segments = std::max(segments, 3);
    ringsPerCap = std::max(ringsPerCap, 1);
    // Height 2 and radius 0.5 leave 0.5. A height below two radii gives 0, and the result is a
    // sphere of the given radius.
    const float middle = std::max(height * 0.5f - radius, 0.0f);  // half length of the straight part
    const float total = 2 * (middle + radius);
    std::vector<Ring> profile;
    auto add = [&](float theta, float centreY) {
        float y = centreY + std::cos(theta) * radius;
        // v follows height, not angle, so the texture is spread evenly along Y: with a total of 2,
        // y = 1 gives v = 1 and y = -1 gives 0.
        profile.push_back({y, std::sin(theta) * radius, std::cos(theta), std::sin(theta), 0.5f + y / total});
    };
    for (int r = 0; r <= ringsPerCap; ++r) add(static_cast<float>(r) / static_cast<float>(ringsPerCap) * math::kPi * 0.5f, middle);
    // The equator is added a second time, at -middle. The quads between the two equators form the
    // straight side, and they collapse and are dropped when middle is 0.
    for (int r = 0; r <= ringsPerCap; ++r)
        add(math::kPi * 0.5f + static_cast<float>(r) / static_cast<float>(ringsPerCap) * math::kPi * 0.5f, -middle);
    Builder builder;
    Revolve(builder, profile, segments);
    return builder.Build("Capsule");
}

Mesh Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float half = height * 0.5f;
    Builder builder;
    Revolve(builder, {{half, radius, 0, 1, 1}, {-half, radius, 0, 1, 0}}, segments);
    Cap(builder, half, radius, 1, segments);
    Cap(builder, -half, radius, -1, segments);
    return builder.Build("Cylinder");
}

Mesh Plane(const Vec2& size, int divisions) {
    divisions = std::max(divisions, 1);
    Builder builder;
    const int n = divisions + 1;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            Vec2 uv{static_cast<float>(i) / static_cast<float>(divisions), static_cast<float>(j) / static_cast<float>(divisions)};
            builder.Add({(uv.x - 0.5f) * size.x, 0, (uv.y - 0.5f) * size.y}, {0, 1, 0}, uv);
        }
    for (int j = 0; j < divisions; ++j)
        for (int i = 0; i < divisions; ++i) {
            // Matches the order in which the loops above added the vertices, row by row: with 10
            // divisions a row has 11, so (1, 2) is vertex 23. Changing either order breaks the
            // other.
            auto at = [n](int x, int z) { return static_cast<std::uint32_t>(z * n + x); };
            builder.Quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
        }
    return builder.Build("Plane");
}

std::shared_ptr<const Mesh> Shared(PrimitiveShape shape) {
    // The order must match PrimitiveShape, whose value is used unchecked as the index. The meshes
    // are all built on the first call.
    static const std::array<std::shared_ptr<const Mesh>, 5> meshes{
        std::make_shared<const Mesh>(Box(Vec3{1})),
        std::make_shared<const Mesh>(Sphere(0.5f)),
        std::make_shared<const Mesh>(Capsule(0.5f, 2.0f)),
        std::make_shared<const Mesh>(Cylinder(0.5f, 2.0f)),
        std::make_shared<const Mesh>(Plane(Vec2{10}, 10)),
    };
    return meshes[static_cast<std::size_t>(shape)];
}

} // namespace engine::procedural
