// The physics module inside a World: components, the step, write-back and contact callbacks.

#include <gtest/gtest.h>

#include "tests/InstalledWorld.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

constexpr double kFrame = 0.02;  // one physics step per frame

/// Writes down every contact callback it gets.
struct ContactLog : Behaviour {
    // Lines keep the order in which callbacks arrived, so a test can compare the whole history at
    // once.
    std::vector<std::string> lines;
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider& other) override { lines.push_back("enter " + other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { lines.push_back("exit " + other.gameObject().name()); }
    void OnCollisionEnter(const Collision& c) override {
        lines.push_back("collide " + c.gameObject->name());
        // The collision is copied because the reference belongs to the caller. The objects it
        // points to are not copied, so they must still be alive when a test reads them.
        collisions.push_back(c);
    }
};

/// Walks its controller along +X at `speed` with gravity, every physics step.
struct Walker : Behaviour {
    // Needs a CharacterController on the same object, which it looks up again in each step.
    float speed = 2;
    float fall = 0;
    void FixedUpdate() override {
        auto* controller = gameObject().GetComponent<CharacterController>();
        const float dt = world().time().deltaTime();
        // On the ground a steady 1 m/s downwards keeps the capsule pressed to it, so it stays
        // grounded. In the air each step of 0.02 s adds about 0.196 m/s.
        fall = controller->isGrounded() ? -1.0f : fall - 9.81f * dt;
        // Move takes a distance, not a velocity, hence the factor dt: 2 m/s becomes 0.04 m per
        // step.
        controller->Move(Vec3{speed, fall, 0} * dt);
    }
};

class PhysicsSystemTest : public ::testing::Test {
protected:
    // Makes an object without a Rigidbody, so its collider is static. Layer and position are set
    // before the collider is added, so it enters the world in the right place and can be hit
    // before any frame has run.
    GameObject& Box(const char* name, const Vec3& position, const Vec3& size, int layer = 0) {
        GameObject& object = world.CreateObject(name);
        object.SetLayer(layer);
        object.transform().SetPosition(position);
        object.AddComponent<BoxCollider>().SetSize(size);
        return object;
    }
    // Centred at -0.5 and 1 high, so the surface is y = 0, the height the other checks count from.
    GameObject& Ground() { return Box("Ground", {0, -0.5f, 0}, {100, 1, 100}); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Tick(kFrame);
    }
    // Starts at height 200 and reaches down to -200, so it meets the topmost collider at (x, z).
    std::optional<RaycastHit> Down(float x, float z) { return Physics::Raycast(world, {x, 200, z}, {0, -1, 0}, 400); }
    std::optional<RaycastHit> Forward(const Vec3& origin) { return Physics::Raycast(world, origin, {0, 0, 1}, 100); }

    test_support::InstalledWorld world;
};

TEST_F(PhysicsSystemTest, RaysHitTheFirstCollider) {
    EXPECT_FALSE(Down(0, 0));
    EXPECT_EQ(Physics::gravity(world), Vec3(0, -9.81f, 0));
    Ground();
    const auto hit = Down(3, 4);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "Ground");
    EXPECT_EQ(hit->transform, &world.Find("Ground")->transform());
    // A collider without a body above it reports no rigidbody, and the transform is then that of
    // its own object.
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_NEAR(hit->point.y, 0, 1e-4f);
}

TEST_F(PhysicsSystemTest, ACollidersObjectLayerSetsWhatMasksSeeItAndChangesAreFollowed) {
    GameObject& box = Box("Box", {0, 0, 10}, {1, 1, 1}, kIgnoreRaycastLayer);
    EXPECT_FALSE(Forward({0, 0, 0}));
    // The same ray finds the box once the mask covers all layers, so the miss above was due to the
    // default mask and not to the geometry.
    EXPECT_TRUE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 1}, 100, kAllLayers));
    box.SetLayer(5);
    // A changed layer is taken over during a frame, so one has to run before the next ray.
    Frames(1);
    EXPECT_TRUE(Forward({0, 0, 0}));
    box.SetLayer(kWalkThruLayer27);
    Frames(1);
    EXPECT_FALSE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 1}, 100, kIgnoreWalkThruLayers));
    // The default mask still sees layer 27; leaving it out takes the special mask used one line
    // up.
    EXPECT_TRUE(Forward({0, 0, 0}));
}

TEST_F(PhysicsSystemTest, ACollidersRemovedFromPlayAreNoLongerHit) {
    GameObject& box = Box("Box", {0, 0, 10}, {1, 1, 1});
    Box("Far", {0, 0, 20}, {1, 1, 1});
    auto* collider = box.GetComponent<BoxCollider>();
    ASSERT_EQ(Forward({0, 0, 0})->collider, collider);

    collider->SetEnabled(false);
    // Enabling, disabling and switching the object on or off act at once, with no frame in
    // between. Destroy below takes effect during the frame that follows it.
    EXPECT_EQ(Forward({0, 0, 0})->collider->gameObject().name(), "Far");
    EXPECT_EQ(Physics::RaycastAll(world, {0, 0, 0}, {0, 0, 1}, 100).size(), 1u);
    collider->SetEnabled(true);
    EXPECT_EQ(Forward({0, 0, 0})->collider, collider);

    box.SetActive(false);
    EXPECT_EQ(Forward({0, 0, 0})->collider->gameObject().name(), "Far");
    box.SetActive(true);
    EXPECT_EQ(Forward({0, 0, 0})->collider, collider);

    world.Destroy(box);
    Frames(1);
    EXPECT_EQ(Forward({0, 0, 0})->collider->gameObject().name(), "Far");
}

TEST_F(PhysicsSystemTest, MovingAStaticObjectMovesItsColliderBeforeTheNextStep) {
    GameObject& parent = world.CreateObject("Door");
    GameObject& panel = Box("Panel", {0, 0, 10}, {2, 2, 0.2f});
    // The parent still stands at the origin, so the panel's local and world positions agree.
    panel.transform().SetParent(&parent.transform());
    EXPECT_TRUE(Forward({0, 0, 0}));
    // Only the parent's transform is written, so the panel's collider has to be found through the
    // hierarchy.
    parent.transform().SetPosition({30, 0, 0});  // the child moves with its parent
    Frames(1);
    EXPECT_FALSE(Forward({0, 0, 0}));
    const auto hit = Forward({30, 0, 0});
    ASSERT_TRUE(hit);
    // The panel is 0.2 deep with its centre at 10, so its near face is at 9.9.
    EXPECT_NEAR(hit->distance, 9.9f, 1e-4f);

    panel.transform().SetLocalScale({1, 1, 10});  // a new scale rebuilds the shape
    Frames(1);
    // Scaled by 10 the panel is 2 deep, which brings the near face to 9. A collider that had just
    // been moved would still give 9.9.
    EXPECT_NEAR(Forward({30, 0, 0})->distance, 9, 1e-4f);
}

TEST_F(PhysicsSystemTest, OnlyMovedCollidersAreSyncedYetEveryLaterMoveIsFollowed) {
    // Many still boxes beside one that keeps moving, is read between moves (a read cleans the
    // pose the step would otherwise find changed), moves twice between steps, and finally goes
    // away with a move not yet synced.
    for (int i = 0; i < 50; ++i) Box("Still", {-200.0f - static_cast<float>(i) * 5, 0, 10}, {1, 1, 1});
    GameObject& box = Box("Box", {0, 0, 10}, {1, 1, 1});
    for (int round = 1; round <= 3; ++round) {
        const float x = static_cast<float>(round) * 20;
        box.transform().SetPosition({x - 5, 0, 10});
        (void)box.transform().position();
        // The second move comes after a read has refreshed the pose. The step has to end up at
        // this position, not at the one 5 to the left.
        box.transform().SetPosition({x, 0, 10});
        Frames(1);
        const auto hit = Forward({x, 0, 0});
        ASSERT_TRUE(hit) << "round " << round;
        EXPECT_EQ(hit->collider->gameObject().name(), "Box");
        // The place left behind is x - 20: 0, then 20, then 40. A hit there would mean a stale
        // copy of the collider.
        EXPECT_FALSE(Forward({x - 20, 0, 0})) << "round " << round;
    }
    EXPECT_EQ(Forward({-200, 0, 0})->collider->gameObject().name(), "Still");

    box.transform().SetPosition({500, 0, 10});
    world.Destroy(box);
    Frames(2);
    EXPECT_FALSE(Forward({500, 0, 0}));
    // 60 is the last place that reached the physics world and 500 the one that never did; the
    // destroyed box may be at neither.
    EXPECT_FALSE(Forward({60, 0, 0}));
}

TEST_F(PhysicsSystemTest, ARigidBodyFallsAndItsTransformFollows) {
    GameObject& ball = world.CreateObject("Ball");
    ball.transform().SetPosition({0, 100, 0});
    ball.AddComponent<SphereCollider>();
    auto& body = ball.AddComponent<Rigidbody>();
    Frames(50);
    // Each step adds to the speed first and moves by the new speed, so step n falls 9.81 * 0.02 *
    // 0.02 * n. Summed over 50 steps that is 0.003924 * 1275, about 5.003 m, where the exact
    // formula for one second gives 4.905.
    EXPECT_NEAR(100 - ball.transform().position().y, 9.81f * 0.02f * 0.02f * 50 * 51 / 2, 2e-3f);
    // 50 steps of 0.02 s are one second, so the speed equals gravity.
    EXPECT_NEAR(body.velocity().y, -9.81f, 1e-3f);
    const auto hit = Down(0, 0);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, &body);
    // The default sphere has a radius of 0.5, and the ray from above meets its top.
    EXPECT_NEAR(hit->point.y, ball.transform().position().y + 0.5f, 1e-3f);
}

TEST_F(PhysicsSystemTest, ChildCollidersMakeOneBodyThatMovesTheWholeObject) {
    Ground();
    GameObject& crate = world.CreateObject("Crate");
    crate.transform().SetPosition({0, 3, 0});
    GameObject& left = world.CreateObject("Left", &crate.transform());
    left.transform().SetLocalPosition({-1, 0, 0});
    left.AddComponent<BoxCollider>();
    GameObject& right = world.CreateObject("Right", &crate.transform());
    right.transform().SetLocalPosition({1, 0, 0});
    right.AddComponent<BoxCollider>();
    GameObject& sensor = world.CreateObject("Sensor", &crate.transform());
    sensor.AddComponent<SphereCollider>().SetTrigger(true);
    auto& body = crate.AddComponent<Rigidbody>();
    // Without turning, the crate stays level, so its own height and its children's can be compared
    // with the same number.
    body.SetFreezeRotation(true);
    Frames(150);

    // The children are unit cubes at the crate's own height, so it comes to rest half a metre
    // above the ground.
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(left.transform().position().y, 0.5f, 0.02f);
    // Ignoring triggers leaves the solid boxes, and x = 1 is the middle of the right one.
    const auto hit = Physics::Raycast(world, {1, 10, 0}, {0, -1, 0}, 100, kAllLayers, QueryTriggers::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, right.GetComponent<BoxCollider>());
    EXPECT_EQ(hit->rigidbody, &body);
    // For a collider that belongs to a body, the hit's transform is the one of the object with the
    // Rigidbody, while the collider is still the child's.
    EXPECT_EQ(hit->transform, &crate.transform());
    EXPECT_EQ(right.GetComponent<BoxCollider>()->attachedRigidbody(), &body);
    // The trigger follows the body as a collider of its own.
    const auto sensed = Physics::Raycast(world, {0, 10, 0}, {0, -1, 0}, 100);
    ASSERT_TRUE(sensed);
    EXPECT_EQ(sensed->collider, sensor.GetComponent<SphereCollider>());
    // The sensor's centre has come down to 0.5 with the crate, and its radius of 0.5 puts the top
    // at 1.
    EXPECT_NEAR(sensed->point.y, 1, 0.03f);
}

TEST_F(PhysicsSystemTest, AKinematicBodyReleasedToGravityFalls) {
    Ground();
    GameObject& bridge = world.CreateObject("Bridge");
    bridge.transform().SetPosition({0, 5, 0});
    auto& body = bridge.AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    GameObject& plank = world.CreateObject("Plank", &bridge.transform());
    // The collider is on the child, but the body is on the bridge, so it is the bridge's transform
    // that the fall has to move.
    plank.AddComponent<BoxCollider>().SetSize({4, 0.2f, 1});
    Frames(20);
    // While kinematic and without gravity the bridge must not drift at all, so that the fall
    // afterwards is due to the release.
    EXPECT_FLOAT_EQ(bridge.transform().position().y, 5);
    body.SetIsKinematic(false);
    body.SetUseGravity(true);
    // Two seconds are ample for a fall of 4.9 m, which takes about one.
    Frames(100);
    // The plank is 0.2 thick, so the bridge rests with its centre 0.1 above the ground.
    EXPECT_NEAR(bridge.transform().position().y, 0.1f, 0.03f);
}

TEST_F(PhysicsSystemTest, AControllerWalkingThroughATriggerEntersAndLeavesOnce) {
    Ground();
    GameObject& zone = Box("Zone", {4, 1, 0}, {1, 2, 4});
    zone.GetComponent<BoxCollider>()->SetTrigger(true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    GameObject& player = world.CreateObject("Player");
    player.transform().SetPosition({0, 1.5f, 0});
    auto& controller = player.AddComponent<CharacterController>();
    auto& playerLog = player.AddComponent<ContactLog>();
    // Walker steers the controller from FixedUpdate, so the zone is crossed in moves of 0.04 m and
    // not in one jump.
    player.AddComponent<Walker>();

    Frames(200);  // 8 m at 2 m/s: through the zone and out
    // The zone spans 3.5 to 4.5 in x, so beyond 6 the capsule has left it completely.
    EXPECT_GT(player.transform().position().x, 6);
    EXPECT_TRUE(controller.isGrounded());
    EXPECT_NEAR(controller.velocity().x, 2, 1e-3f);
    // Both the zone and the player hear of the overlap, each with the other's name, and a stay of
    // many steps adds no lines.
    EXPECT_EQ(zoneLog.lines, (std::vector<std::string>{"enter Player", "exit Player"}));
    EXPECT_EQ(playerLog.lines, (std::vector<std::string>{"enter Zone", "exit Zone"}));
}

TEST_F(PhysicsSystemTest, AControllerLandsAndReportsGrounded) {
    Ground();
    GameObject& player = world.CreateObject("Player");
    player.transform().SetPosition({0, 6, 0});
    auto& controller = player.AddComponent<CharacterController>();
    // Speed 0 leaves the fall alone, so the player lands right below its start.
    player.AddComponent<Walker>().speed = 0;
    Frames(5);
    EXPECT_FALSE(controller.isGrounded());
    // Five steps of falling reach about 0.98 m/s, so the limit of 0.5 leaves plenty of room while
    // still showing that the speed grows.
    EXPECT_LT(controller.velocity().y, -0.5f);
    Frames(100);
    EXPECT_TRUE(controller.isGrounded());
    // The object's position is the capsule's centre, half of its height of 2 above the ground. The
    // tolerance takes in the small gap the controller keeps.
    EXPECT_NEAR(player.transform().position().y, 1, 0.02f);
    // The bounds of its collider stand on the ground.
    EXPECT_NEAR(controller.bounds().min.y, 0, 0.03f);
    EXPECT_NEAR(controller.bounds().center().x, 0, 1e-4f);
}

TEST_F(PhysicsSystemTest, AControllersOwnChildCollidersNeitherBlockNorPushIt) {
    // A walking person's hit zones hang below its controller and overlap its capsule.
    Ground();
    GameObject& walker = world.CreateObject("Walker");
    walker.transform().SetPosition({0, 1, 0});
    walker.AddComponent<CharacterController>();
    walker.AddComponent<Walker>();
    GameObject& chest = world.CreateObject("Chest", &walker.transform());
    // The chest is off centre on all three axes, so if it pushed the capsule, the walker would
    // drift in z, where it is never told to move.
    chest.transform().SetLocalPosition({0.3f, 0.4f, 0.2f});
    chest.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.3f});
    Frames(100);  // 2 s at 2 m/s
    // 100 steps of 0.04 m are 4 m; a blocked walker would fall short.
    EXPECT_NEAR(walker.transform().position().x, 4, 0.05f);
    EXPECT_NEAR(walker.transform().position().z, 0, 1e-3f);
}

TEST_F(PhysicsSystemTest, CollisionEnterReachesBothObjects) {
    GameObject& ground = Ground();
    auto& groundLog = ground.AddComponent<ContactLog>();
    GameObject& crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
    auto& crateBody = crate.AddComponent<Rigidbody>();
    auto& crateLog = crate.AddComponent<ContactLog>();
    Frames(150);
    EXPECT_EQ(groundLog.lines, (std::vector<std::string>{"collide Crate"}));
    EXPECT_EQ(crateLog.lines, (std::vector<std::string>{"collide Ground"}));
    ASSERT_EQ(crateLog.collisions.size(), 1u);
    const Collision& hit = crateLog.collisions[0];
    // Each side gets the normal turned towards itself, so the ground's log below has the same
    // normal with the opposite sign.
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);  // pointing from the ground to the crate
    EXPECT_GT(hit.impulse.y, 0);
    // The rigidbody in a collision is the other side's: the ground, which has none, is told the
    // crate's.
    EXPECT_EQ(groundLog.collisions[0].rigidbody, &crateBody);
    EXPECT_NEAR(groundLog.collisions[0].normal.y, -1, 1e-3f);
}

/// Removes things from inside its callbacks.
struct Remover : Behaviour {
    // Set by the test before the first step; it decides what the callback removes.
    enum class How { DestroyOtherNow, DestroyOtherAtEndOfFrame, DeactivateSelf } how = How::DestroyOtherNow;
    int calls = 0;
    void OnTriggerEnter(Collider& other) override {
        ++calls;
        switch (how) {
            // The other object is gone when this call returns, so `other` must not be touched
            // after it, and any reports still waiting for that object have to be dropped.
            case How::DestroyOtherNow: world().DestroyImmediate(other.gameObject()); break;
            // The object lives on until the frame ends, so the second zone still gets its report
            // about it.
            case How::DestroyOtherAtEndOfFrame: world().Destroy(other.gameObject()); break;
            case How::DeactivateSelf: gameObject().SetActive(false); break;
        }
    }
};

// Two trigger zones hold the same two balls: four overlaps begin in one step, and every
// callback removes something.
TEST_F(PhysicsSystemTest, CallbacksMayRemoveObjects) {
    struct Case {
        Remover::How how;
        int calls;         // Remover calls over both zones
        bool ballsRemain;
    };
    // Two zones times two balls make four reports. Destroying at once lets each ball be reported a
    // single time, which leaves 2; destroying at the end of the frame lets all 4 through; a zone
    // that hides itself misses its second ball, which leaves 2 again.
    for (const Case c : {Case{Remover::How::DestroyOtherNow, 2, false},  // each ball at its first report
                         Case{Remover::How::DestroyOtherAtEndOfFrame, 4, false},
                         Case{Remover::How::DeactivateSelf, 2, true}}) {  // each zone hears once, then hides
        // Each case gets a world of its own, so no object or contact carries over from the one
        // before.
        test_support::InstalledWorld fresh;
        // The return type is spelled out because a lambda would otherwise return a copy of the
        // Remover, and the call counts would be read from that copy.
        auto zoneAt = [&](const char* name, float x) -> Remover& {
            GameObject& zone = fresh.CreateObject(name);
            zone.transform().SetPosition({x, 0, 0});
            zone.AddComponent<BoxCollider>().SetTrigger(true);
            auto& remover = zone.AddComponent<Remover>();
            remover.how = c.how;
            return remover;
        };
        Remover& first = zoneAt("First", 0);
        // The default box is 1 wide, so the zones cover -0.5 to 0.5 and 0 to 1 in x. The balls at
        // x = 0.25 are inside both.
        Remover& second = zoneAt("Second", 0.5f);
        // A Ref turns empty once its object is destroyed, so it can be tested afterwards where a
        // plain pointer would dangle.
        std::vector<Ref<GameObject>> balls;
        for (float z : {-0.25f, 0.25f}) {
            GameObject& ball = fresh.CreateObject("Ball");
            // The balls are 0.5 apart with a radius of 0.1, so they do not touch each other and
            // cause no reports of their own.
            ball.transform().SetPosition({0.25f, 0, z});
            ball.AddComponent<SphereCollider>().SetRadius(0.1f);
            // Without gravity the balls stay where they are, inside both zones, for all the
            // frames.
            ball.AddComponent<Rigidbody>().SetUseGravity(false);
            ball.AddComponent<ContactLog>();
            balls.emplace_back(&ball);
        }
        // The removals happen in the first contacts; the further frames would show late or
        // repeated callbacks.
        for (int i = 0; i < 3; ++i) fresh.Tick(kFrame);
        EXPECT_EQ(first.calls + second.calls, c.calls) << static_cast<int>(c.how);
        EXPECT_EQ(balls[0] && balls[1], c.ballsRemain) << static_cast<int>(c.how);
        // The line above would also accept one lost ball as not remaining. This one demands that
        // both share the same fate.
        EXPECT_EQ(!balls[0] && !balls[1], !c.ballsRemain) << static_cast<int>(c.how);
        if (c.how == Remover::How::DeactivateSelf) {
            // A total of 2 could also be one zone hearing twice, so each zone is checked by
            // itself.
            EXPECT_EQ(first.calls, 1);
            EXPECT_EQ(second.calls, 1);
            for (const Ref<GameObject>& ball : balls)
                for (const std::string& line : ball->GetComponent<ContactLog>()->lines)
                    EXPECT_EQ(line.rfind("enter", 0), 0u) << line;  // hidden zones end without exits
        }
    }
}

TEST_F(PhysicsSystemTest, SceneFilesFillThePhysicsFields) {
    // The loader finds component types by name, so they have to be registered before Build reads
    // the scene.
    engine::physics::RegisterComponents(ComponentRegistry::Global());
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->name = "ramp";
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Two triangles make the square floor, 10 by 10 at height 0. Both are wound so that their
    // normals point up, towards the rays from above.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    // The floor refers to the mesh by this key, so the asset is added before the scene is built.
    world.assets().Add<TriangleMesh>("ramp", mesh);
    SceneLoader::Build(world, Json::parse(R"js([
      {"name": "Floor", "components": [{"type": "MeshCollider", "mesh": "ramp"}]},
      {"name": "Crate", "layer": 3, "position": [0, 5, 0], "components": [
        {"type": "BoxCollider", "size": [2, 2, 2], "center": [0, 1, 0], "isTrigger": false},
        {"type": "Rigidbody", "mass": 4, "drag": 0.5, "angularDrag": 1, "useGravity": false,
         "isKinematic": true, "freezeRotation": true}]},
      {"name": "Pole", "position": [10, 0, 0], "components": [
        {"type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": 1, "isTrigger": true}]},
      {"name": "Ball", "position": [20, 0, 0], "components": [{"type": "SphereCollider", "radius": 2}]},
      {"name": "Guard", "position": [30, 1, 0], "components": [
        {"type": "CharacterController", "radius": 0.4, "height": 1.8, "slopeLimit": 30, "stepOffset": 0.2,
         "skinWidth": 0.02}]}
    ])js"));
    auto* body = world.Find("Crate")->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(body->mass(), 4);
    EXPECT_FLOAT_EQ(body->drag(), 0.5f);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(body->useGravity());
    EXPECT_TRUE(body->freezeRotation());
    // The crate stands over the floor here, so the ray meets its top first. Its layer 3 is among
    // those the default mask sees.
    const auto top = Down(0, 0);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->point.y, 7, 1e-4f);  // object at 5, centre 1 above it, half size 1
    // The crate reaches just 1 from the origin in x and z, so at (3, 3) the way down to the floor
    // is free.
    EXPECT_NEAR(Down(3, 3)->point.y, 0, 1e-4f);  // the mesh floor
    // The height of 3 includes the round ends, so the pole, centred at 0, tops out at 1.5. It is a
    // trigger, and rays hit those by default.
    EXPECT_NEAR(Down(10, 0)->point.y, 1.5f, 1e-4f);
    EXPECT_TRUE(world.Find("Pole")->GetComponent<CapsuleCollider>()->isTrigger());
    EXPECT_NEAR(Down(20, 0)->point.y, 2, 1e-4f);
    const CharacterSettings guard = world.Find("Guard")->GetComponent<CharacterController>()->settings();
    EXPECT_FLOAT_EQ(guard.slopeLimit, 30);
    EXPECT_FLOAT_EQ(guard.stepOffset, 0.2f);
    EXPECT_FLOAT_EQ(guard.skinWidth, 0.02f);
    // The guard's centre is at 1 and half of its height of 1.8 lies above it. This shows that
    // radius and height reached the capsule as well as the settings.
    EXPECT_NEAR(Down(30, 0)->point.y, 1.9f, 1e-3f);
}

TEST_F(PhysicsSystemTest, ABrokenMeshIsReportedByName) {
    std::vector<std::string> lines;
    // The sink is handed a view, so each line is copied into a string that lasts beyond the call.
    world.log().AddSink([&](std::string_view line) { lines.emplace_back(line); });
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{0, 0, 0}};
    // Index 7 points past the single vertex, so no shape can be made from this mesh.
    mesh->indices = {0, 0, 7};
    GameObject& rock = world.CreateObject("Rock");
    auto& collider = rock.AddComponent<MeshCollider>();
    EXPECT_TRUE(lines.empty());  // no mesh yet: simply not in the world
    // The mesh is tried as soon as it is set: the report is there without any frame having run.
    collider.SetMesh(mesh);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"Rock\""), std::string::npos) << lines[0];
    // A refused mesh leaves the collider on its object but out of the physics world, just as if it
    // had none.
    EXPECT_FALSE(rock.GetComponent<MeshCollider>()->inWorld());
}

TEST_F(PhysicsSystemTest, RaycastAllFindsEveryColliderAlongTheRay) {
    Box("A", {0, 0, 10}, {1, 1, 1});
    Box("B", {0, 0, 20}, {1, 1, 1});
    Box("C", {0, 0, 30}, {1, 1, 1});
    const auto hits = Physics::RaycastAll(world, {0, 0, 0}, {0, 0, 1});  // no length: as far as it goes
    std::vector<std::string> names;
    for (const RaycastHit& h : hits) names.push_back(h.collider->gameObject().name());
    // The hits are sorted by name because the test does not count on RaycastAll giving them in
    // order of distance.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
    const auto nearest = Physics::Raycast(world, {0, 0, 0}, {0, 0, 5});  // the direction need not be unit
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->collider->gameObject().name(), "A");
    // The distance is in world units and not in multiples of the direction: the near face is at 10
    // - 0.5 = 9.5, although the direction is 5 long.
    EXPECT_NEAR(nearest->distance, 9.5f, 1e-4f);
}

} // namespace
} // namespace engine
