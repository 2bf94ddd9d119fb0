// Trails and particles over game time, headless.
#include <gtest/gtest.h>

#include "tests/InstalledWorld.h"
#include "engine/core/World.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

using engine::ParticleSystem;
using engine::TrailRenderer;
using engine::Vec3;

// Feeds game time to trails and particle systems and checks the points, particles and lines that
// result, with no window or GL context. The trail tests either call Advance with hand-picked times
// and positions or tick a world and look at the built frame. The particle tests set up a system on
// an inactive object, activate it, and then step it with Simulate or a world tick. Counts depend
// on the order of these calls, since points and particles from earlier steps stay until their time
// runs out or they are cleared.
TEST(TrailRenderer, DropsPointsAsTheObjectMovesAndForgetsThemAfterItsTime) {
    test_support::InstalledWorld world;
    engine::GameObject& bullet = world.CreateObject("Bullet");
    auto& trail = bullet.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 1;

    trail.Advance(0.0, {0, 0, 0});
    trail.Advance(0.1, {0, 0, 0.5f});  // moved less than the minimum: no point
    EXPECT_EQ(trail.pointCount(), 1);
    trail.Advance(0.2, {0, 0, 1});
    trail.Advance(0.3, {0, 0, 2});
    EXPECT_EQ(trail.pointCount(), 3);
    // The object has not moved since 0.3, so no point is added. The first is now 0.55 s old and
    // goes, while those from 0.2 and 0.3 are 0.35 and 0.25 s old and stay.
    trail.Advance(0.55, {0, 0, 2});  // the first point is older than 0.5 s
    EXPECT_EQ(trail.pointCount(), 2);
    trail.emitting = false;
    // With emitting off, a move of 7 units adds nothing, yet ageing goes on: the last two points
    // are now 0.7 and 0.6 s old.
    trail.Advance(0.9, {0, 0, 9});
    EXPECT_EQ(trail.pointCount(), 0);
}

TEST(TrailRenderer, DrawsFromTheOldestPointToTheObjectAndRestartsWhenEnabled) {
    test_support::InstalledWorld world;
    engine::GameObject& bullet = world.CreateObject("Bullet");
    auto& trail = bullet.AddComponent<TrailRenderer>();
    // Longer than all the ticks of this test together, so no point is lost to age and the counts
    // depend on movement and enabling alone.
    trail.time = 10;
    trail.startWidth = 1;
    trail.endWidth = 0;
    engine::FrameBuilder builder;
    // One unit of movement, one tick and one build per step leave points at z = 0, 1, 2 and 3.
    for (int i = 0; i < 4; ++i) {
        bullet.transform().SetPosition({0, 0, static_cast<float>(i)});
        world.Tick(1.0);
        builder.Build(world, 100, 100);
    }
    const engine::RenderFrame& frame = builder.frame();
    ASSERT_EQ(frame.lines.size(), 1u);
    ASSERT_EQ(frame.lines[0].count, 4u);
    EXPECT_EQ(frame.linePoints.back().position, Vec3(0, 0, 3));
    EXPECT_FLOAT_EQ(frame.linePoints.back().width, 1);  // the newest end is the widest
    EXPECT_LT(frame.linePoints.front().width, 1);

    trail.SetEnabled(false);
    bullet.transform().SetPosition({0, 0, 50});
    trail.SetEnabled(true);  // a bullet's trail starts where the chase starts
    world.Tick(1.0);
    builder.Build(world, 100, 100);
    // The old points are gone, or a line would stretch from z = 3 to z = 50. The single new point
    // is not enough for a line, so the frame has none.
    EXPECT_EQ(trail.pointCount(), 1);
    EXPECT_TRUE(builder.frame().lines.empty());
}

namespace {

// Keeps one object and hands out a particle system that emits nothing by itself: a 0.5 s cycle
// without looping, rate 0 and a lifetime of 1 s. A test changes the fields it cares about and then
// activates the object.
struct ParticleFixture : ::testing::Test {
    test_support::InstalledWorld world;
    engine::GameObject& object = world.CreateObject("Glow");
    ParticleSystem* Make(bool playOnAwake) {
        // Must come before AddComponent: the component then wakes when the test activates the
        // object, with playOnAwake and the other fields already set.
        object.SetActive(false);
        auto& p = object.AddComponent<ParticleSystem>();
        p.playOnAwake = playOnAwake;
        p.emissionRate = 0;
        p.startLifetime = 1;
        p.duration = 0.5f;
        p.looping = false;
        return &p;
    }
};

} // namespace

TEST_F(ParticleFixture, BurstsFireAtTheirTimeInEachCycle) {
    ParticleSystem& p = *Make(false);
    p.bursts = {{0, 5}, {0.25f, 3}};
    p.looping = true;
    // Outlives the whole test, so no particle dies and the counts add up.
    p.startLifetime = 10;
    object.SetActive(true);
    EXPECT_FALSE(p.isPlaying());
    p.Play();
    EXPECT_EQ(p.particleCount(), 5) << "a burst at time 0 fires on Play";
    p.Simulate(0.2f);
    EXPECT_EQ(p.particleCount(), 5);
    // Time goes from 0.2 to 0.3 and passes the burst at 0.25: 5 + 3 = 8.
    p.Simulate(0.1f);
    EXPECT_EQ(p.particleCount(), 8);
    p.Simulate(0.25f);  // the cycle of 0.5 s starts over: the first burst again
    EXPECT_EQ(p.particleCount(), 13);
}

TEST_F(ParticleFixture, SteadyRateAndTheEndOfAOneShotCycle) {
    ParticleSystem& p = *Make(true);
    // 20 per second over the 0.5 s cycle gives the 10 particles expected below.
    p.emissionRate = 20;
    object.SetActive(true);
    ASSERT_TRUE(p.isEmitting()) << "plays on awake";
    for (int i = 0; i < 10; ++i) p.Simulate(0.05f);  // the whole 0.5 s cycle
    EXPECT_EQ(p.particleCount(), 10);
    EXPECT_FALSE(p.isEmitting());
    EXPECT_TRUE(p.isPlaying()) << "live particles keep it playing";
    // A full lifetime after emission ended, so even the newest particle is dead and nothing keeps
    // the system playing.
    p.Simulate(1.0f);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isPlaying());
    p.Play();  // a spent one-shot system plays again
    EXPECT_TRUE(p.isEmitting());
}

TEST_F(ParticleFixture, StopEndsEmissionAndPlayOnAPlayingSystemDoesNotRestartIt) {
    ParticleSystem& p = *Make(false);
    p.bursts = {{0, 4}};
    p.looping = true;
    object.SetActive(true);
    p.Play();
    p.Simulate(0.1f);
    p.Play();  // already playing: no second burst
    EXPECT_EQ(p.particleCount(), 4);
    EXPECT_FLOAT_EQ(p.time(), 0.1f);
    p.Stop();
    // The four particles are 0.6 s old after this step, within their lifetime of 1 s, so a changed
    // count could come only from new emission.
    p.Simulate(0.5f);  // the next cycle would have burst again
    EXPECT_EQ(p.particleCount(), 4);
    // Emit adds particles directly, even on a stopped system.
    p.Emit(2);
    EXPECT_EQ(p.particleCount(), 6);
    p.Clear();
    EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(ParticleFixture, ParticlesFlyInTheConeFallWithGravityAndRespectTheCap) {
    ParticleSystem& p = *Make(false);
    p.maxParticles = 50;
    p.coneAngle = 10;
    p.startSpeed = 10;
    p.gravityModifier = 1;
    object.SetActive(true);
    // 30 more than maxParticles allows; the surplus is dropped. Emit needs no Play before it.
    p.Emit(80);
    EXPECT_EQ(p.particleCount(), 50);
    p.Simulate(0.5f);
    engine::FrameBuilder builder;
    builder.Build(world, 100, 100);
    for (const engine::Particle& particle : builder.frame().particles) {
        // About 5 ahead along +Z within 10 degrees, and pulled down by 9.81 x 0.5^2 / 2.
        EXPECT_GT(particle.position.z, 4.8f);
        // Adding the 1.226 fall back to y leaves the sideways drift of the cone. At speed 10 for
        // 0.5 s that is at most 5 x sin 10° = 0.87, just under the limit of 5 x tan 10° + 0.01 =
        // 0.89.
        EXPECT_LT(std::hypot(particle.position.x, particle.position.y + 1.226f), 5 * std::tan(10 * engine::math::kDeg2Rad) + 0.01f);
    }
}

TEST_F(ParticleFixture, SameSeedSameParticles) {
    // Builds a new world per call, so two runs differ in nothing but the seed. The seed is set
    // before the object is activated and before Emit draws its random directions.
    auto run = [](std::uint32_t seed) {
        engine::World w;
        engine::GameObject& o = w.CreateObject("P");
        o.SetActive(false);
        auto& p = o.AddComponent<ParticleSystem>();
        p.playOnAwake = false;
        p.randomSeed = seed;
        p.coneAngle = 60;
        o.SetActive(true);
        p.Emit(5);
        engine::FrameBuilder builder;
        w.Tick(0.1);
        builder.Build(w, 10, 10);
        std::vector<Vec3> positions;
        for (const auto& particle : builder.frame().particles) positions.push_back(particle.position);
        return positions;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}
