// Nearest-hit and all-hits ray casts of PhysicsWorld: layers, triggers, distances, order.

#include <algorithm>
#include <functional>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>
#include <random>

#include "BodyBuilders.h"
#include "engine/physics/BulletMath.h"

namespace engine {
namespace {

using test::AddBox;
using test::AddStaticBox;
using test::RayAlong;

// Unit length, so a hit's distance reads directly as z for rays that start at z = 0.
const Vec3 kForward{0, 0, 1};

struct LayerCase {
    int layer;
    // Bit n stands for layer n. The type is signed, so a mask that includes layer 31 is a negative
    // number.
    std::int32_t mask;
    bool hit;
};

// The fixture holds no state. Each case builds its own world, so cases can't affect one another.
class LayerMaskTest : public ::testing::TestWithParam<LayerCase> {};

// Puts one box on the case's layer and sends the same ray through both casts, so a mask that only
// one of them honoured would fail here.
TEST_P(LayerMaskTest, NearestAndAllHitsAgreeWithTheMask) {
    const LayerCase c = GetParam();
    PhysicsWorld world;
    AddStaticBox(world, {0, 0, 10}, {1, 1, 1}, c.layer);
    world.Step(0.02f);

    // The box spans z = 9 to 11, well within the 100 units of the ray, so the mask alone decides
    // between hit and miss.
    const Ray ray = RayAlong({0, 0, 0}, kForward, 100, c.mask);
    EXPECT_EQ(world.Raycast(ray).has_value(), c.hit) << "layer " << c.layer;
    std::vector<RayHit> hits;
    world.RaycastAll(ray, hits);
    EXPECT_EQ(hits.size(), c.hit ? 1u : 0u) << "layer " << c.layer;
}

// The five false cases are the layers whose bits are clear in this mask: 2, 4, 26, 27 and 29.
// Layers 1, 3 and 5 sit right beside cleared bits and would catch a shift by one; layer 31 checks
// the sign bit.
INSTANTIATE_TEST_SUITE_P(
    IgnoreWalkThru, LayerMaskTest,
    ::testing::Values(LayerCase{0, kIgnoreWalkThruLayers, true}, LayerCase{1, kIgnoreWalkThruLayers, true},
                      LayerCase{3, kIgnoreWalkThruLayers, true}, LayerCase{5, kIgnoreWalkThruLayers, true},
                      LayerCase{31, kIgnoreWalkThruLayers, true}, LayerCase{2, kIgnoreWalkThruLayers, false},
                      LayerCase{4, kIgnoreWalkThruLayers, false}, LayerCase{26, kIgnoreWalkThruLayers, false},
                      LayerCase{27, kIgnoreWalkThruLayers, false}, LayerCase{29, kIgnoreWalkThruLayers, false}));

// This mask leaves out layer 2 alone, so layers 4 and 29, which the other mask skips, must be hit
// here.
INSTANTIATE_TEST_SUITE_P(DefaultLayers, LayerMaskTest,
                         ::testing::Values(LayerCase{0, kDefaultRaycastLayers, true},
                                           LayerCase{2, kDefaultRaycastLayers, false},
                                           LayerCase{4, kDefaultRaycastLayers, true},
                                           LayerCase{29, kDefaultRaycastLayers, true},
                                           LayerCase{31, kDefaultRaycastLayers, true}));

// Pins the values bit by bit, since the cases above sample just some layers. In 0xD3FFFFEB the top
// byte 1101 0011 clears bits 29, 27 and 26, and the low byte 1110 1011 clears bits 4 and 2. The
// casts to unsigned keep the comparison with the hexadecimal literals free of sign trouble.
TEST(LayerMask, NamedMasksHaveTheExpectedBits) {
    EXPECT_EQ(static_cast<std::uint32_t>(kIgnoreWalkThruLayers), 0xD3FFFFEBu);
    EXPECT_EQ(static_cast<std::uint32_t>(kDefaultRaycastLayers), 0xFFFFFFFBu);
}

TEST(RayCast, ThreeBoxesInARow) {
    PhysicsWorld world;
    // Added in the order far, near, middle, so a cast that simply returned the first or last body
    // added would not pass.
    PhysicsBody& far = AddStaticBox(world, {0, 0, 30}, {1, 1, 1});
    PhysicsBody& near = AddStaticBox(world, {0, 0, 10}, {1, 1, 1});
    PhysicsBody& middle = AddStaticBox(world, {0, 0, 20}, {1, 1, 1});
    // Spans x = 4 to 6 while the ray stays at x = 0, so it must be absent from both results.
    AddStaticBox(world, {5, 0, 15}, {1, 1, 1});  // beside the ray
    world.Step(0.02f);

    const Ray ray = RayAlong({0, 0, 0}, kForward, 100);
    const auto nearest = world.Raycast(ray);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->body, &near);
    // The box is centred at z = 10 with half extent 1, so its near face lies at z = 9 and that
    // face's normal points back along the ray.
    EXPECT_NEAR(nearest->distance, 9, 1e-4);
    EXPECT_NEAR(nearest->point.z, 9, 1e-4);
    EXPECT_NEAR(nearest->normal.z, -1, 1e-4);

    std::vector<RayHit> hits;
    world.RaycastAll(ray, hits);
    ASSERT_EQ(hits.size(), 3u);
    std::vector<PhysicsBody*> struck;
    for (const RayHit& h : hits) struck.push_back(h.body);
    // Both lists are sorted by address to compare them as sets, because the all-hits cast makes no
    // promise of distance order.
    std::sort(struck.begin(), struck.end());
    std::vector<PhysicsBody*> expected{&near, &middle, &far};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(struck, expected);
    for (const RayHit& h : hits) {
        // The near face is one half extent before the centre, giving 9, 19 and 29 for the three
        // boxes whatever order they arrive in.
        EXPECT_NEAR(h.distance, h.body->pose().position.z - 1, 1e-3);
        EXPECT_NEAR(h.normal.z, -1, 1e-3);
    }
}

// The all-hits cast hands colliders back in the order of Bullet's own ray walk (moving tree, then
// resting tree, depth first), not by distance: the game relies on exactly that order.
TEST(RayCast, AllHitsComeInBulletsOwnOrder) {
    PhysicsWorld world;
    // A fixed seed keeps the scene the same from run to run, so a failing index can be reproduced.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> along(5, 400), size(0.5f, 2);
    // The boxes are centred on the z axis and reach at least 0.5 to each side, so a ray along that
    // axis crosses every one. Their depths end by z = 400.2, short of the ray's 500.
    for (int i = 0; i < 40; ++i) test::AddStaticBox(world, {0, 0, along(random)}, {size(random), size(random), 0.2f});
    world.Step(0.02f);
    world.Step(0.02f);
    world.Step(0.02f);  // these now rest in the tree of resting objects
    // No Step follows, so these 20 are still in the moving tree when the ray is cast. With both
    // trees filled, the test covers the order between the trees as well as the order inside each.
    for (int i = 0; i < 20; ++i) test::AddStaticBox(world, {0, 0, along(random)}, {size(random), size(random), 0.2f});

    std::vector<RayHit> hits;
    world.RaycastAll(test::RayAlong({0, 0, 0}, kForward, 500), hits);
    // Bullet's callback appends objects as the ray walk reports them, which makes its list the
    // reference order. It must cover the same segment as the ray above, 500 units from the origin.
    btCollisionWorld::AllHitsRayResultCallback reference(btVector3(0, 0, 0), btVector3(0, 0, 500));
    world.bulletWorld().rayTest(reference.m_rayFromWorld, reference.m_rayToWorld, reference);

    // Both sizes are asserted before the loop, because it indexes the two lists with the same i.
    ASSERT_EQ(hits.size(), 60u);
    ASSERT_EQ(static_cast<std::size_t>(reference.m_collisionObjects.size()), hits.size());
    bool sorted = true;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(&hits[i].body->bulletBody(), reference.m_collisionObjects[static_cast<int>(i)]) << i;
        if (i > 0 && hits[i].distance < hits[i - 1].distance) sorted = false;
    }
    // Guards the test itself: if the walk happened to yield ascending distances, a cast that
    // sorted its hits would pass unnoticed.
    EXPECT_FALSE(sorted);
}

// Brackets the near face at z = 9: a length of 8.9 stops short of it and 9.1 reaches it. At length
// 15 the all-hits cast must leave out the second box, whose face is at 19.
TEST(RayCast, MaximumDistanceIsRespected) {
    PhysicsWorld world;
    AddStaticBox(world, {0, 0, 10}, {1, 1, 1});
    AddStaticBox(world, {0, 0, 20}, {1, 1, 1});
    world.Step(0.02f);

    EXPECT_FALSE(world.Raycast(RayAlong({0, 0, 0}, kForward, 8.9f)));
    EXPECT_TRUE(world.Raycast(RayAlong({0, 0, 0}, kForward, 9.1f)));
    std::vector<RayHit> hits;
    world.RaycastAll(RayAlong({0, 0, 0}, kForward, 15), hits);
    EXPECT_EQ(hits.size(), 1u);
}

// One shape at the world origin, one ray, and the distance and normal worked out by hand for the
// point where they meet.
struct SurfaceCase {
    const char* name;
    // A factory rather than a shape, because the cases are copied out of an initializer list and a
    // unique_ptr can't be copied.
    std::function<std::unique_ptr<btCollisionShape>()> shape;
    Quat rotation;
    Vec3 origin;
    // Must have unit length, since the expected hit point is computed as origin + direction *
    // distance.
    Vec3 direction;
    float distance;
    Vec3 normal;
};

// Each shape is hit exactly where its surface is, by both casts.
TEST(RayCast, ShapesAreHitOnTheirSurface) {
    // The turned box has its edge at z = -1.414. At x = 0.3 the slanted face has receded by 0.3 to
    // z = -1.114, so the ray from z = -10 travels 8.886. The offset keeps the ray off the edge
    // itself, where the normal would be ambiguous.
    const float s2 = std::sqrt(2.0f);
    // The capsule height includes both caps: with height 2 the top is at y = 1, so a ray from y =
    // 5 travels 4. The last argument picks the axis, 0 for X and 1 for Y; lying along X with
    // height 3, the tip is at 1.5 and the distance 8.5.
    const std::vector<SurfaceCase> cases{
        {"box face", [] { return shapes::Box({1, 2, 3}); }, Quat(1, 0, 0, 0), {0, 0, -10}, {0, 0, 1}, 7, {0, 0, -1}},
        {"box turned 45 degrees", [] { return shapes::Box({1, 1, 1}); }, math::Euler(0, 45, 0), {0.3f, 0, -10},
         {0, 0, 1}, 10 - (s2 - 0.3f), {1 / s2, 0, -1 / s2}},
        {"sphere", [] { return shapes::Sphere(2); }, Quat(1, 0, 0, 0), {0, 10, 0}, {0, -1, 0}, 8, {0, 1, 0}},
        {"capsule side", [] { return shapes::Capsule(0.5f, 2, 1); }, Quat(1, 0, 0, 0), {-10, 0.3f, 0}, {1, 0, 0},
         9.5f, {-1, 0, 0}},
        {"capsule cap", [] { return shapes::Capsule(0.5f, 2, 1); }, Quat(1, 0, 0, 0), {0, 5, 0}, {0, -1, 0}, 4,
         {0, 1, 0}},
        {"capsule along X", [] { return shapes::Capsule(0.5f, 3, 0); }, Quat(1, 0, 0, 0), {10, 0, 0}, {-1, 0, 0},
         8.5f, {1, 0, 0}},
    };
    for (const SurfaceCase& c : cases) {
        // A new world for each case, so shapes that share the origin never meet.
        PhysicsWorld world;
        BodyDesc desc = test::Desc(BodyType::Static, {0, 0, 0}, test::Part(c.shape()));
        desc.pose.rotation = c.rotation;
        world.AddBody(std::move(desc));
        world.Step(0.02f);
        const Ray ray = RayAlong(c.origin, c.direction, 100);
        const auto hit = world.Raycast(ray);
        // Asserts rather than expects, because the lines below dereference the hit.
        ASSERT_TRUE(hit) << c.name;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.name;
        // Checks the point separately from the distance, so the two fields of a hit can't
        // disagree.
        EXPECT_NEAR(glm::distance(hit->point, c.origin + c.direction * c.distance), 0, 1e-4f) << c.name;
        EXPECT_NEAR(glm::distance(hit->normal, c.normal), 0, 1e-4f) << c.name;
        std::vector<RayHit> hits;
        world.RaycastAll(ray, hits);
        ASSERT_EQ(hits.size(), 1u) << c.name;
        EXPECT_NEAR(hits[0].distance, c.distance, 1e-4f) << c.name;
    }
}

TEST(RayCast, RaysHitTriggersUnlessAskedNotTo) {
    PhysicsWorld world;
    // The last argument makes this box a trigger. It stands in front of the wall, so the nearest
    // body depends on how triggers are treated.
    PhysicsBody& trigger = AddBox(world, BodyType::Static, {0, 0, 5}, {1, 1, 1}, 0, true);
    PhysicsBody& wall = AddStaticBox(world, {0, 0, 10}, {1, 1, 1});
    world.Step(0.02f);

    EXPECT_EQ(world.Raycast(RayAlong({0, 0, 0}, kForward))->body, &trigger);
    // Ignoring the trigger must let the ray carry on to the wall behind it, not end in a miss.
    EXPECT_EQ(world.Raycast(RayAlong({0, 0, 0}, kForward, 100, kAllLayers, QueryTriggers::Ignore))->body, &wall);
    std::vector<RayHit> hits;
    world.RaycastAll(RayAlong({0, 0, 0}, kForward, 100, kAllLayers, QueryTriggers::Ignore), hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].body, &wall);
}

TEST(RayCast, ARayStartingInsideAColliderDoesNotReportIt) {
    PhysicsWorld world;
    AddStaticBox(world, {0, 0, 0}, {1, 1, 1});
    world.AddBody(test::Desc(BodyType::Static, {0, 0, 4}, test::Part(shapes::Sphere(1))));
    world.AddBody(test::Desc(BodyType::Static, {0, 0, 8}, test::Part(shapes::Capsule(0.5f, 2, 1))));
    world.Step(0.02f);

    // Starts at the centre of the box, the sphere and the capsule in turn. The ray points down
    // because the colliders are spaced along z: it leaves its own one without meeting the others,
    // so an exit surface wrongly reported would be the only possible hit.
    for (const Vec3 origin : {Vec3{0, 0, 0}, Vec3{0, 0, 4}, Vec3{0, 0, 8}}) {
        const Ray ray = RayAlong(origin, {0, -1, 0}, 10);
        EXPECT_FALSE(world.Raycast(ray)) << origin.z;
        std::vector<RayHit> hits;
        world.RaycastAll(ray, hits);
        EXPECT_TRUE(hits.empty()) << origin.z;
    }
}

TEST(RayCast, RemovedBodiesAreNoLongerHit) {
    PhysicsWorld world;
    PhysicsBody& near = AddStaticBox(world, {0, 0, 10}, {1, 1, 1});
    PhysicsBody& far = AddStaticBox(world, {0, 0, 20}, {1, 1, 1});
    world.Step(0.02f);
    // No Step comes between the removal and the casts, so the body has to vanish from queries at
    // once.
    world.RemoveBody(near);

    const auto hit = world.Raycast(RayAlong({0, 0, 0}, kForward));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, &far);
    std::vector<RayHit> hits;
    world.RaycastAll(RayAlong({0, 0, 0}, kForward), hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].body, &far);
}

TEST(RayCast, ACompoundReportsTheStruckPart) {
    PhysicsWorld world;
    // Just the addresses matter: they serve as two distinct owner tags for the parts.
    int first = 0, second = 0;
    BodyDesc desc;
    desc.type = BodyType::Kinematic;
    desc.pose.position = {0, 0, 10};
    // Part poses are relative to the body, so the box ends up at x = -3 and the sphere at x = 3,
    // both at z = 10.
    desc.parts.push_back(test::Part(shapes::Box({1, 1, 1}), &first, Pose{{-3, 0, 0}}));
    desc.parts.push_back(test::Part(shapes::Sphere(1), &second, Pose{{3, 0, 0}}));
    PhysicsBody& body = world.AddBody(std::move(desc));
    world.Step(0.02f);

    // Both parts have their front at z = 9 and belong to the same body, so the part index is the
    // one thing that tells the two hits apart.
    for (const auto& [x, owner] : {std::pair{-3.0f, &first}, std::pair{3.0f, &second}}) {
        const Ray ray = RayAlong({x, 0, 0}, kForward);
        const auto hit = world.Raycast(ray);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->body, &body);
        EXPECT_EQ(body.partOwner(hit->part), owner);
        EXPECT_NEAR(hit->distance, 9, 1e-3);
        std::vector<RayHit> hits;
        world.RaycastAll(ray, hits);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(body.partOwner(hits[0].part), owner);
    }
}

TEST(RayCast, MeshCollidersAreHitOncePerCollider) {
    PhysicsWorld world;
    // A closed cube of triangles: a ray through it crosses two faces.
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                      {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    // Twelve triangles, two per face. On the faces at z = -1 and z = 1 they share a diagonal
    // through the centre, exactly where the ray passes, so several triangles may be touched and
    // still just one hit is allowed.
    mesh->indices = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                     3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};
    // The scale doubles the cube to half extent 2, which puts its near face at z = 8 and its far
    // face at z = 12.
    auto shape = shapes::Mesh(mesh, {2, 2, 2});
    ASSERT_TRUE(shape);
    world.AddBody(test::Desc(BodyType::Static, {0, 0, 10}, test::Part(std::move(shape))));
    world.Step(0.02f);

    const Ray ray = RayAlong({0, 0, 0}, kForward);
    const auto hit = world.Raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8, 1e-3);
    // Leaves the sign open: by the right-hand rule the winding 0, 1, 2 gives a normal along +z,
    // pointing with the ray and not against it.
    EXPECT_NEAR(std::abs(hit->normal.z), 1, 1e-3);
    std::vector<RayHit> hits;
    world.RaycastAll(ray, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, 8, 1e-3);
}

// A refused mesh yields a null shape. The cases are index 3 with three vertices, where 2 is the
// highest valid index, an index count that isn't a multiple of three, and no mesh at all.
TEST(RayCast, BadMeshesAreRefused) {
    auto outOfRange = std::make_shared<TriangleMesh>();
    outOfRange->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    outOfRange->indices = {0, 1, 3};
    EXPECT_FALSE(shapes::Mesh(outOfRange, {1, 1, 1}));
    auto ragged = std::make_shared<TriangleMesh>();
    ragged->vertices = outOfRange->vertices;
    ragged->indices = {0, 1};
    EXPECT_FALSE(shapes::Mesh(ragged, {1, 1, 1}));
    EXPECT_FALSE(shapes::Mesh(nullptr, {1, 1, 1}));
}

// The nearest-hit cast walks the trees itself and clips the ray as it goes: on a crowded random
// scene with every kind of shape, resting and moving, it must find the nearest of all hits, and
// agree with Bullet's own closest-hit ray test. Bullet's convex ray test is approximate near box
// edges (it rounds them by the collision margin and can stray by a few centimetres on long rays),
// so that comparison allows for a few edge cases.
TEST(RayCast, NearestHitIsTheNearestOfAllHitsAndMatchesBullet) {
    PhysicsWorld world;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-40, 40), size(0.3f, 3), unit(-1, 1), angle(0, 6.283f);
    for (int i = 0; i < 300; ++i) {
        const Vec3 position{spread(random), spread(random) * 0.2f, spread(random)};
        // Adding 2 keeps the axis' z between 1 and 3, so the vector being normalized can't come
        // near zero length.
        const Pose local{{}, glm::angleAxis(angle(random), math::Normalized({unit(random), unit(random), unit(random) + 2}))};
        std::unique_ptr<btCollisionShape> shape;
        switch (i % 3) {
            case 0: shape = shapes::Box({size(random), size(random), size(random)}); break;
            case 1: shape = shapes::Sphere(size(random)); break;
            default: shape = shapes::Capsule(size(random) * 0.5f, size(random) * 3, i % 2); break;
        }
        // One body in five is dynamic, 60 of the 300, and i % 32 spreads the bodies over all 32
        // layers so that both masks have something to reject.
        BodyDesc desc = test::Desc(i % 5 == 0 ? BodyType::Dynamic : BodyType::Static, position,
                                   test::Part(std::move(shape), nullptr, local), i % 32);
        desc.motion.useGravity = false;
        world.AddBody(std::move(desc));
    }
    world.Step(0.02f);

    const int rays = 3000;
    int hitCount = 0, agreeWithBullet = 0;
    for (int i = 0; i < rays; ++i) {
        // Origins range over 1.5 times the spread of the bodies, so rays start outside the crowd
        // as well as within it, sometimes inside a collider.
        const Vec3 origin{spread(random) * 1.5f, spread(random) * 0.3f, spread(random) * 1.5f};
        const Vec3 direction = math::Normalized({unit(random), unit(random) * 0.3f, unit(random)});
        const std::int32_t mask = i % 2 ? kDefaultRaycastLayers : kIgnoreWalkThruLayers;
        const Ray ray = RayAlong(origin, direction, 120, mask);

        const auto hit = world.Raycast(ray);
        std::vector<RayHit> all;
        world.RaycastAll(ray, all);
        // Stops at the first disagreement. It also ensures that the list is not empty when its
        // minimum is dereferenced below.
        ASSERT_EQ(hit.has_value(), !all.empty()) << "ray " << i;

        btCollisionWorld::ClosestRayResultCallback reference(bullet::ToBt(origin), bullet::ToBt(origin + direction * 120.0f));
        // Bullet tests filters both ways: the ray's group against the body's mask and the body's
        // group against the ray's mask. With every group bit set the first test doesn't restrict
        // anything, leaving the choice to the layer mask.
        reference.m_collisionFilterGroup = -1;
        reference.m_collisionFilterMask = mask;
        world.bulletWorld().rayTest(reference.m_rayFromWorld, reference.m_rayToWorld, reference);
        // Two misses count as agreement, as do two hits less than 0.05 apart. Bullet reports a
        // fraction of the segment, so it's multiplied by the length 120 first.
        if (hit.has_value() == reference.hasHit() &&
            (!hit || std::abs(hit->distance - reference.m_closestHitFraction * 120) < 0.05f))
            ++agreeWithBullet;

        if (!hit) continue;
        ++hitCount;
        // A linear search for the minimum, because the list comes in tree order and its first
        // entry needn't be the nearest.
        const auto nearestOfAll = std::min_element(all.begin(), all.end(), [](const RayHit& a, const RayHit& b) {
            return a.distance < b.distance;
        });
        EXPECT_EQ(hit->body, nearestOfAll->body) << "ray " << i;
        EXPECT_FLOAT_EQ(hit->distance, nearestOfAll->distance) << "ray " << i;
        EXPECT_NEAR(glm::length(hit->normal), 1, 1e-3f);
        // The struck surface must face the ray, which also rules out reporting the far side of a
        // shape.
        EXPECT_LT(glm::dot(hit->normal, direction), 0) << "ray " << i;
        EXPECT_LE(hit->distance, 120);
        EXPECT_TRUE(mask & LayerBit(hit->body->layer())) << "ray " << i;
    }
    EXPECT_GT(hitCount, rays / 5);  // the scene is crowded enough to test something
    // More than 2970 of the 3000 rays must agree, which leaves room for at most 29 differing edge
    // cases.
    EXPECT_GT(agreeWithBullet, rays * 99 / 100) << "of " << rays;
}

} // namespace
} // namespace engine
