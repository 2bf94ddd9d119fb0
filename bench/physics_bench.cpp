// Physics speed: the same workload run twice in one process, through the engine (scene objects
// with colliders and rigid bodies, PhysicsSystem steps, Physics::Raycast) and through raw Bullet
// (btDiscreteDynamicsWorld::stepSimulation, rayTest with a closest-hit callback), with both
// figures and their ratio.
//
// Workload: a ground box; static boxes (half extents 1-5 x 1-10 x 1-5, random yaw) over a
// 2,000 x 2,000 m square; 1 m dynamic boxes dropped from 2-30 m that never sleep; physics frames
// at 50 Hz; horizontal nearest-hit rays of 2,000 m per frame, all generated before timing.
//
//   physics_bench [--static N] [--dynamic N] [--frames N] [--rays N] [--seed N] [--sweep]
// --sweep also runs 100, 1,000 and 10,000 static boxes and 20, 200 and 2,000 rays per frame.
//
// Raw Bullet reports a few more hits (about 0.6 %): its convex ray test is approximate on long
// rays and counts some rays that pass a box edge within millimetres as hits (and places some
// hits centimetres early). The engine intersects boxes exactly.

#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/InstalledWorld.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vec3;

// Seconds per physics step, 50 steps a second. Both sides advance by exactly this much per frame,
// so their step times cover the same simulated time.
constexpr float kStep = 0.02f;
constexpr float kRayLength = 2000;
// Also the ground box's half extent in x and z, so anything placed within ±1000 starts above the
// ground.
constexpr float kHalfSquare = 1000;

struct Options {
    int statics = 1000;
    int dynamics = 100;
    int frames = 600;
    int rays = 200;
    unsigned seed = 1;
    bool sweep = false;
};

// A static box as half extents and a yaw. Raw Bullet takes the half extents as they are; the
// engine side doubles them, because its collider is given a full size.
struct BoxSpec {
    Vec3 position;
    Vec3 half;
    float yawDegrees;
};

struct RaySpec {
    Vec3 origin;
    Vec3 direction;
};

// Plain data that both scenes read and neither changes. The rays lie frame after frame in one
// array: ray r of frame f is at f * raysPerFrame + r.
struct Workload {
    std::vector<BoxSpec> statics;
    std::vector<Vec3> dynamics;
    std::vector<RaySpec> rays;  // frames x rays per frame
    int frames;
    int raysPerFrame;
};

// Draws everything from one generator in a fixed order, so the same options and seed repeat the
// same workload in the same build. The braces evaluate left to right, which keeps x, y and z in
// order. Adding, removing or reordering a draw shifts everything drawn after it; a different
// number of static boxes therefore also changes the dynamic boxes and the rays.
Workload Generate(const Options& o) {
    std::mt19937 random(o.seed);
    std::uniform_real_distribution<float> across(-kHalfSquare, kHalfSquare), halfXZ(1, 5), halfY(1, 10),
        yaw(0, 360), drop(2, 30), height(0.5f, 3), turn(0, 2 * engine::math::kPi);
    Workload w;
    w.frames = o.frames;
    w.raysPerFrame = o.rays;
    for (int i = 0; i < o.statics; ++i) {
        BoxSpec box;
        box.half = {halfXZ(random), halfY(random), halfXZ(random)};
        // The centre sits one half height up, so the box stands on y = 0, the top of the ground
        // box (centre -1, half height 1). A half height of 4 gives a box from 0 to 8.
        box.position = {across(random), box.half.y, across(random)};
        box.yawDegrees = yaw(random);
        w.statics.push_back(box);
    }
    // The drop height is that of the box's centre. Nothing checks for overlap, so a box may start
    // inside a static one or inside another dynamic one.
    for (int i = 0; i < o.dynamics; ++i) w.dynamics.push_back({across(random), drop(random), across(random)});
    w.rays.reserve(static_cast<std::size_t>(o.frames) * static_cast<std::size_t>(o.rays));
    for (int i = 0; i < o.frames * o.rays; ++i) {
        const float angle = turn(random);
        // Sine and cosine make a level direction of length 1, so a distance along the ray is in
        // metres. Angle 0 points along +z, a quarter turn along +x. Origins are 0.5 to 3 m up, so
        // a ray at 2.5 m passes over a box of half height 1, whose top is at 2 m.
        w.rays.push_back({{across(random), height(random), across(random)}, {std::sin(angle), 0, std::cos(angle)}});
    }
    return w;
}

// Totals of one run, divided only when printed. The rays count covers the whole run: 600 frames of
// 200 rays make 120,000, and 0.6 s spent on them gives 5 us a ray.
struct Figures {
    double stepSeconds = 0;  // total over all frames
    double raySeconds = 0;
    long hits = 0;
    int frames = 0;
    int rays = 0;
    double perStepMs() const { return stepSeconds * 1e3 / frames; }
    double perRayUs() const { return raySeconds * 1e6 / rays; }
    double perFrameMs() const { return (stepSeconds + raySeconds) * 1e3 / frames; }
};

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// ---- Raw Bullet -------------------------------------------------------------------------------

class RawBullet {
public:
    explicit RawBullet(const Workload& w)
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        // Replaces Bullet's default of 10 m/s² downwards. It comes before the boxes because a
        // dynamic body takes over the world's gravity when it is added.
        world_.setGravity(btVector3(0, -9.81f, 0));
        AddBox({0, -1, 0}, {kHalfSquare, 1, kHalfSquare}, 0, 0);
        for (const BoxSpec& box : w.statics) AddBox(box.position, box.half, box.yawDegrees, 0);
        // Half extents of 0.5 give the 1 m cubes; mass 1 makes them dynamic, while the ground and
        // the static boxes above pass mass 0.
        for (const Vec3& p : w.dynamics) AddBox(p, {0.5f, 0.5f, 0.5f}, 0, 1);
    }
    // The bodies are destroyed before world_, since members go in reverse order of declaration.
    // Bullet's world destructor still walks the bodies registered with it, so each must be taken
    // out first.
    ~RawBullet() {
        for (auto& body : bodies_) world_.removeRigidBody(body.get());
    }

    Figures Run(const Workload& w) {
        Figures f;
        f.frames = w.frames;
        f.rays = w.frames * w.raysPerFrame;
        for (int frame = 0; frame < w.frames; ++frame) {
            const auto stepStart = Clock::now();
            // Zero substeps makes Bullet take one step of exactly kStep. With its defaults, one
            // substep of 1/60 s at most, a frame of 0.02 s would simulate just 0.0167 s and drop
            // the rest.
            world_.stepSimulation(kStep, 0);
            f.stepSeconds += Since(stepStart);
            const auto rayStart = Clock::now();
            for (int r = 0; r < w.raysPerFrame; ++r) {
                const RaySpec& ray = w.rays[static_cast<std::size_t>(frame * w.raysPerFrame + r)];
                const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
                const btVector3 to = from + btVector3(ray.direction.x, ray.direction.y, ray.direction.z) * kRayLength;
                // A new callback for each ray: it keeps the closest hit fraction found so far, and
                // a used one would reject farther hits of the next ray.
                btCollisionWorld::ClosestRayResultCallback closest(from, to);
                world_.rayTest(from, to, closest);
                f.hits += closest.hasHit();
            }
            f.raySeconds += Since(rayStart);
        }
        return f;
    }

private:
    void AddBox(const Vec3& position, const Vec3& half, float yawDegrees, float mass) {
        shapes_.push_back(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)));
        btVector3 inertia(0, 0, 0);
        // A static body keeps zero inertia; a dynamic one needs the inertia of its shape to turn
        // when it is hit.
        if (mass > 0) shapes_.back()->calculateLocalInertia(mass, inertia);
        auto body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shapes_.back().get(), inertia));
        // Set directly, because the body has no motion state to read its pose from, and before
        // addRigidBody, so the broadphase gets its bounds at the final pose.
        body->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), yawDegrees * engine::math::kDeg2Rad),
                                            btVector3(position.x, position.y, position.z)));
        // Keeps resting boxes in the simulation, as SetCanSleep(false) does on the engine side.
        // Otherwise they would fall asleep and the step would get cheaper during the run.
        if (mass > 0) body->setActivationState(DISABLE_DEACTIVATION);
        world_.addRigidBody(body.get());
        bodies_.push_back(std::move(body));
    }

    // The order of these members matters: world_ holds pointers to the four objects above it, so
    // they must be built before it and destroyed after it.
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    // Owns the shapes the bodies point to; declared before bodies_, so the shapes outlive them.
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

// ---- The engine ---------------------------------------------------------------------------------

class EngineScene {
public:
    // Adds the same boxes in the same order as RawBullet. A static box is an object with a
    // collider and no Rigidbody.
    explicit EngineScene(const Workload& w) {
        AddBox({0, -1, 0}, {kHalfSquare, 1, kHalfSquare}, 0);
        for (const BoxSpec& box : w.statics) AddBox(box.position, box.half, box.yawDegrees);
        for (const Vec3& p : w.dynamics) {
            engine::GameObject& object = AddBox(p, {0.5f, 0.5f, 0.5f}, 0);
            object.AddComponent<engine::Rigidbody>().SetCanSleep(false);
        }
        system_ = world_.GetSystem<engine::PhysicsSystem>();
    }

    /// `sceneQueries`: through Physics::Raycast (hit records with collider, transform and rigid
    /// body); otherwise PhysicsWorld::Raycast alone.
    Figures Run(const Workload& w, bool sceneQueries) {
        Figures f;
        f.frames = w.frames;
        f.rays = w.frames * w.raysPerFrame;
        engine::PhysicsWorld& physics = system_->physics();
        for (int frame = 0; frame < w.frames; ++frame) {
            const auto stepStart = Clock::now();
            // Calls the physics system directly instead of World::Tick, so the rest of a tick
            // stays out of the step time.
            system_->OnPhysicsStep(kStep);
            f.stepSeconds += Since(stepStart);
            const auto rayStart = Clock::now();
            for (int r = 0; r < w.raysPerFrame; ++r) {
                const RaySpec& ray = w.rays[static_cast<std::size_t>(frame * w.raysPerFrame + r)];
                if (sceneQueries)
                    f.hits += engine::Physics::Raycast(world_, ray.origin, ray.direction, kRayLength).has_value();
                else
                    f.hits += physics.Raycast(engine::Ray{ray.origin, ray.direction, kRayLength}).has_value();
            }
            f.raySeconds += Since(rayStart);
        }
        return f;
    }

private:
    engine::GameObject& AddBox(const Vec3& position, const Vec3& half, float yawDegrees) {
        engine::GameObject& object = world_.CreateObject("Box");
        object.transform().SetPositionAndRotation(position, engine::math::Euler(0, yawDegrees, 0));
        // SetSize takes the full size: half extents of {2, 4, 1} become {4, 8, 2}.
        object.AddComponent<engine::BoxCollider>().SetSize(half * 2.0f);
        return object;
    }

    test_support::InstalledWorld world_;
    engine::PhysicsSystem* system_ = nullptr;
};

// ---- Report ---------------------------------------------------------------------------------------

void Report(const Options& o) {
    // Generated once, so the three runs get identical boxes and rays.
    const Workload w = Generate(o);
    // Each side runs on a fresh scene; raw Bullet first, then the engine twice (scene-level and
    // physics-world-level rays need fresh scenes so both see the same simulation).
    Figures raw, engine, bare;
    {
        // Building the scene is not timed, as Run measures its own loops. The braces destroy each
        // scene before the next is built.
        RawBullet scene(w);
        raw = scene.Run(w);
    }
    {
        EngineScene scene(w);
        engine = scene.Run(w, true);
    }
    {
        EngineScene scene(w);
        bare = scene.Run(w, false);
    }
    std::printf("\n%d static boxes, %d dynamic boxes, %d frames at 50 Hz, %d rays of %.0f m per frame, seed %u\n",
                o.statics, o.dynamics, o.frames, o.rays, kRayLength, o.seed);
    std::printf("  %-34s %12s %12s %8s\n", "", "engine", "raw Bullet", "ratio");
    // A ratio below 1 means the engine is faster. The goal is just printed; missing it does not
    // change the exit code.
    std::printf("  %-34s %12.4f %12.4f %8.3f   (goal <= 1.1)\n", "physics step, ms", engine.perStepMs(),
                raw.perStepMs(), engine.perStepMs() / raw.perStepMs());
    std::printf("  %-34s %12.3f %12.3f %8.3f   (goal <= 0.5)\n", "nearest-hit ray (Physics::Raycast), us",
                engine.perRayUs(), raw.perRayUs(), engine.perRayUs() / raw.perRayUs());
    // The bare run supplies this row alone. The step and frame rows use the run with scene-level
    // rays.
    std::printf("  %-34s %12.3f %12.3f %8.3f\n", "nearest-hit ray (PhysicsWorld), us", bare.perRayUs(),
                raw.perRayUs(), bare.perRayUs() / raw.perRayUs());
    std::printf("  %-34s %12.4f %12.4f %8.3f\n", "frame (step + rays), ms", engine.perFrameMs(), raw.perFrameMs(),
                engine.perFrameMs() / raw.perFrameMs());
    std::printf("  %-34s %12ld %12ld\n", "rays that hit", engine.hits, raw.hits);
}

// Reads a whole number or ends the program with code 2, so a caller gets a value from 0 to
// 10,000,000.
int ParseCount(const char* text, const char* option) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The empty text needs its own test, since strtol reads it as 0 with nothing left over. "12x"
    // stops at the x, and a number too large for long comes back as the largest long, which the
    // upper limit rejects.
    if (!text[0] || *end || value < 0 || value > 10'000'000) {
        std::fprintf(stderr, "physics_bench: %s needs a whole number from 0 to 10000000, got \"%s\"\n", option, text);
        std::exit(2);
    }
    return static_cast<int>(value);
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--sweep") {
            o.sweep = true;
            continue;
        }
        int* target = arg == "--static" ? &o.statics : arg == "--dynamic" ? &o.dynamics : arg == "--frames" ? &o.frames
                      : arg == "--rays"                                                         ? &o.rays
                                                                                                : nullptr;
        // The seed is unsigned and so cannot go through the int pointer above. A final --seed
        // without a value falls through to the usage message, as target is null.
        if (arg == "--seed" && i + 1 < argc) {
            o.seed = static_cast<unsigned>(ParseCount(argv[++i], "--seed"));
            continue;
        }
        if (!target || i + 1 >= argc) {
            std::fprintf(stderr,
                         "physics_bench: unknown option \"%s\"\n"
                         "usage: physics_bench [--static N] [--dynamic N] [--frames N] [--rays N] [--seed N] [--sweep]\n",
                         arg.c_str());
            std::exit(2);
        }
        *target = ParseCount(argv[++i], arg.c_str());
    }
    // The times per frame divide by the number of frames, so 0 becomes 1.
    if (o.frames == 0) o.frames = 1;
    return o;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    Report(options);
    if (!options.sweep) return 0;
    // Each sweep changes one count and takes the others from the command line. With the first
    // report, --sweep prints seven in all.
    for (int statics : {100, 1000, 10000}) {
        Options o = options;
        o.statics = statics;
        Report(o);
    }
    for (int rays : {20, 200, 2000}) {
        Options o = options;
        o.rays = rays;
        Report(o);
    }
    return 0;
}
