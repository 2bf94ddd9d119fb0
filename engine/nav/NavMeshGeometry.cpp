/*
 * Collects a level's fixed colliders as one list of world-space triangles and hashes that list
 * together with the build settings. FromStaticColliders filters the colliders under a root and
 * hands each to AddBox, AddMesh or, for round shapes, a bounding box that also ends in AddBox.
 * Both append rounded vertices and outward-wound indices to the shared arrays, so the mesh is cut
 * from the same millimetre values that Fingerprint hashes.
 */
#include "engine/nav/NavMeshGeometry.h"

#include <cmath>
#include <cstring>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Mover.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

// Millimetres: the fingerprint must not change with the last bits of a transform's maths.
Vec3 Rounded(const Vec3& v) {
    return {std::round(v.x * 1000.0f) / 1000.0f, std::round(v.y * 1000.0f) / 1000.0f, std::round(v.z * 1000.0f) / 1000.0f};
}

// The w of 1 makes the matrix's translation apply to the point.
Vec3 Apply(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1.0f)); }

// True when the object and its ancestors up to `root` are active by themselves.
bool PresentUnder(const GameObject& object, const GameObject& root) {
    // Root is matched before its own active flag is read, so an inactive root does not exclude
    // what lies under it, while an inactive object between the two does.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (&t->gameObject() == &root) return true;
        if (!t->gameObject().activeSelf()) return false;
    }
    return true;
}

// True when the object or an ancestor up to `root` moves itself, is animated, or is moved by
// physics: characters, vehicles and props, not level architecture.
bool MovesItself(const GameObject& object, const GameObject& root) {
    // The components are tested before the comparison with root, so a Mover or Rigidbody on root
    // itself excludes every collider below it.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (o.GetComponent<Mover>() || o.GetComponent<CharacterController>() || o.GetComponent<Rigidbody>() ||
            o.GetComponent<Animator>() || o.GetComponent<Animation>())
            return true;
        if (&o == &root) return false;
    }
    return false;
}

// The box that holds a sphere or capsule collider, in world axes.
void AddBounds(NavMeshGeometry& geometry, const Vec3& min, const Vec3& max) {
    geometry.AddBox(Mat4(1.0f), (min + max) * 0.5f, max - min);
}

// Axis is 0, 1 or 2 for the direction a capsule's height runs along; a sphere passes -1 and keeps
// equal sides. With radius 0.5, height 2, axis 1 and unit scale the half sizes are 0.5, 1, 0.5;
// turned a quarter about z, the world box has 1, 0.5, 0.5.
void AddRoundShape(NavMeshGeometry& geometry, const Collider& collider, float radius, float height, int axis) {
    const Transform& t = collider.transform();
    // A mirrored object has negative scale, which would otherwise give negative half sizes.
    const Vec3 scale = glm::abs(t.lossyScale());
    // The radius grows with the largest scale axis, so a non-uniformly scaled shape is still
    // enclosed. The maximum on the next line keeps a capsule shorter than its diameter from losing
    // its round ends.
    Vec3 half(radius * std::max({scale.x, scale.y, scale.z}));
    if (axis >= 0 && axis <= 2) half[axis] = std::max(half[axis], height * 0.5f * scale[axis]);
    // A turned capsule's box: the corners of its local box, turned.
    const Vec3 centre = t.TransformPoint(collider.center());
    // The limits start inverted so that the first corner replaces both.
    Vec3 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
        const Vec3 p = centre + t.rotation() * corner;
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    AddBounds(geometry, min, max);
}

} // namespace

Aabb NavMeshGeometry::bounds() const {
    if (vertices.empty()) return {};
    Aabb box{vertices[0], vertices[0]};
    for (const Vec3& v : vertices) {
        box.min = glm::min(box.min, v);
        box.max = glm::max(box.max, v);
    }
    return box;
}

void NavMeshGeometry::AddBox(const Mat4& toWorld, const Vec3& center, const Vec3& size) {
    // Indices are offset by the vertices already present, so shapes can be appended one after
    // another.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const Vec3 half = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
        vertices.push_back(Rounded(Apply(toWorld, center + corner)));
    }
    const Vec3 middle = Apply(toWorld, center);
    // Each face as a quad of corner numbers (bit 0: +x, bit 1: +y, bit 2: +z); its two
    // triangles are wound so that their normal points away from the box's middle, whatever
    // the transform (a mirrored one included).
    static constexpr std::uint32_t kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                                  {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& face : kFaces) {
        const Vec3& a = vertices[base + face[0]];
        const Vec3& b = vertices[base + face[1]];
        const Vec3& c = vertices[base + face[2]];
        // Recast judges slope from a triangle's normal, so a floor wound the wrong way would count
        // as unwalkable. For an unrotated box the top face 2, 3, 7, 6 has a normal pointing down,
        // the dot product is negative, and the triangles become 2, 7, 3 and 2, 6, 7.
        const bool outward = glm::dot(glm::cross(b - a, c - a), a - middle) > 0;
        const std::uint32_t quad[4] = {base + face[0], base + face[1], base + face[2], base + face[3]};
        if (outward) {
            indices.insert(indices.end(), {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]});
        } else {
            indices.insert(indices.end(), {quad[0], quad[2], quad[1], quad[0], quad[3], quad[2]});
        }
    }
}

void NavMeshGeometry::AddMesh(const Mat4& toWorld, const std::vector<Vec3>& meshVertices,
                              const std::vector<std::uint32_t>& meshIndices) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (const Vec3& v : meshVertices) vertices.push_back(Rounded(Apply(toWorld, v)));
    // A negative determinant means the transform mirrors the mesh and reverses its winding;
    // swapping two indices per triangle turns the faces outward again.
    const bool mirrored = glm::determinant(Mat4(toWorld)) < 0;
    const auto count = static_cast<std::uint32_t>(meshVertices.size());
    // The bound on i + 2 drops an incomplete triangle at the end of the list.
    for (std::size_t i = 0; i + 2 < meshIndices.size(); i += 3) {
        const std::uint32_t a = meshIndices[i], b = meshIndices[i + 1], c = meshIndices[i + 2];
        // Checked against this mesh's own count before base is added, since a stray index could
        // otherwise land on another shape's vertices.
        if (a >= count || b >= count || c >= count) continue;
        if (mirrored)
            indices.insert(indices.end(), {base + a, base + c, base + b});
        else
            indices.insert(indices.end(), {base + a, base + b, base + c});
    }
}

// Vertices are appended in the order the colliders are visited, and Fingerprint depends on that
// order, so rearranging colliders changes the hash even when the shapes stay the same.
NavMeshGeometry NavMeshGeometry::FromStaticColliders(const GameObject& root, std::int32_t layerMask) {
    NavMeshGeometry geometry;
    for (const Collider* collider : root.GetComponentsInChildren<Collider>(true)) {
        const GameObject& object = collider->gameObject();
        if (!collider->enabled() || collider->isTrigger()) continue;
        if ((layerMask & LayerBit(object.layer())) == 0) continue;
        if (!PresentUnder(object, root) || MovesItself(object, root)) continue;
        const Mat4& toWorld = object.transform().localToWorld();
        if (const auto* box = collider->As<BoxCollider>()) {
            geometry.AddBox(toWorld, box->center(), box->size());
        } else if (const auto* mesh = collider->As<MeshCollider>()) {
            // A mesh collider with no mesh assigned adds nothing.
            if (mesh->mesh()) geometry.AddMesh(toWorld, mesh->mesh()->vertices, mesh->mesh()->indices);
        } else if (const auto* sphere = collider->As<SphereCollider>()) {
            AddRoundShape(geometry, *sphere, sphere->radius(), 0, -1);
        } else if (const auto* capsule = collider->As<CapsuleCollider>()) {
            AddRoundShape(geometry, *capsule, capsule->radius(), capsule->height(), capsule->direction());
        }
    }
    return geometry;
}

std::uint64_t NavMeshGeometry::Fingerprint(const NavMeshSettings& settings) const {
    // 64-bit FNV-1a over whole millimetres, the indices and the settings.
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](std::int64_t value) {
        // Bytes are taken by shifting, lowest first, so the hash does not depend on the machine's
        // byte order.
        for (int i = 0; i < 8; ++i) {
            hash ^= static_cast<std::uint64_t>(value >> (8 * i)) & 0xffu;
            hash *= 1099511628211ull;
        }
    };
    // A coordinate of 1.234 gives 1234. The settings go through the same scaling, so a slope of 45
    // degrees is mixed as 45000, and a change too small to alter the rounded thousandth leaves the
    // hash as it was.
    auto mm = [](float metres) { return static_cast<std::int64_t>(std::llround(static_cast<double>(metres) * 1000.0)); };
    for (const Vec3& v : vertices) {
        mix(mm(v.x));
        mix(mm(v.y));
        mix(mm(v.z));
    }
    for (std::uint32_t i : indices) mix(i);
    for (float s : {settings.cellSize, settings.cellHeight, settings.agentHeight, settings.agentRadius, settings.agentMaxClimb,
                    settings.agentMaxSlope})
        mix(mm(s));
    return hash;
}

} // namespace engine
