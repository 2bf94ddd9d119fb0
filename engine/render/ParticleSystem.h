#pragma once
// Simple particles: emitted from the object into a cone around its +Z at a steady rate and in
// timed bursts, moving in a straight line (bent by gravity), blending from startColor to endColor
// over their life. Simulated in game time each frame while enabled and active (slow motion slows
// them); the random source is the system's own, so particles never disturb the game's.
//
// Play starts a cycle of `duration` seconds (bursts fire when the cycle reaches their time);
// looping systems start over, others stop emitting at the end. Play on a playing system does
// nothing. Stop ends emission; live particles finish their lives.

#include <memory>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderable.h"

namespace engine {

/// The most particles one system may hold (its storage is reserved up front) or emit at once.
inline constexpr int kMostParticles = 10000;

struct ParticleBurst {
    /// Seconds into the cycle.
    float time = 0;
    int count = 10;
    static void Fields(FieldSet<ParticleBurst>& f) {
        f("time", &ParticleBurst::time, FieldRange::AtLeast(0))(
            "count", &ParticleBurst::count, FieldRange::Between(0, kMostParticles));
    }
};

class ParticleSystem : public Renderable {
public:
    /// Seconds of one cycle.
    float duration = 5;
    bool looping = true;
    /// Play when the object first wakes.
    bool playOnAwake = true;
    /// Seconds a particle lives.
    float startLifetime = 5;
    /// World units per second at emission.
    float startSpeed = 5;
    /// World units across.
    float startSize = 1;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    /// Multiplies gravity (9.81 down); 0 floats.
    float gravityModifier = 0;
    /// Particles per second while emitting.
    float emissionRate = 10;
    std::vector<ParticleBurst> bursts;
    /// Emission beyond this many live particles is dropped.
    int maxParticles = 1000;
    /// Half-angle of the emission cone about +Z, degrees (0: straight ahead, 90: a hemisphere).
    float coneAngle = 25;
    /// Particles start within a ball of this radius around the object (0: at its centre).
    float emitRadius = 0;
    /// true: particles stay where they were emitted when the object moves; false: they move with it.
    bool worldSpace = false;
    std::uint32_t randomSeed = 1;
    std::shared_ptr<Material> material;

    void Play();
    void Stop();
    /// Removes every live particle.
    void Clear() { particles_.clear(); }
    /// Emits `count` particles now, playing or not.
    void Emit(int count);

    /// Emitting, or particles still alive after Stop or the end of a cycle.
    bool isPlaying() const { return playing_ || !particles_.empty(); }
    bool isEmitting() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Seconds into the current cycle.
    float time() const { return time_; }

    /// Advances by `seconds` of game time (called for each frame while enabled and active).
    void Simulate(float seconds);

    void Collect(FrameBuilder& frame) override;

    static void Fields(FieldSet<ParticleSystem>& f) {
        f("duration", &ParticleSystem::duration, FieldRange::Above(0))("looping", &ParticleSystem::looping)(
            "playOnAwake", &ParticleSystem::playOnAwake)(
            "startLifetime", &ParticleSystem::startLifetime, FieldRange::AtLeast(0))(
            "startSpeed", &ParticleSystem::startSpeed)("startSize", &ParticleSystem::startSize, FieldRange::AtLeast(0))(
            "startColor", &ParticleSystem::startColor)("endColor", &ParticleSystem::endColor)(
            "gravityModifier", &ParticleSystem::gravityModifier)(
            "emissionRate", &ParticleSystem::emissionRate, FieldRange::Between(0, 100000))(
            "bursts", &ParticleSystem::bursts, FieldRange::Count(0, 64))(
            "maxParticles", &ParticleSystem::maxParticles, FieldRange::Between(0, kMostParticles))(
            "coneAngle", &ParticleSystem::coneAngle, FieldRange::Between(0, 180))(
            "emitRadius", &ParticleSystem::emitRadius, FieldRange::AtLeast(0))(
            "worldSpace", &ParticleSystem::worldSpace)("randomSeed", &ParticleSystem::randomSeed)(
            "material", &ParticleSystem::material);
    }

protected:
    void Awake() override;

private:
    struct Live {
        Vec3 position;  // world or local, see worldSpace
        Vec3 velocity;
        float age;
        float lifetime;
    };
    void EmitOne();
    void RunBursts(float from, float to);

    std::vector<Live> particles_;
    Random random_;
    float time_ = 0;
    float emissionDebt_ = 0;  // fraction of a particle owed by the steady rate
    bool playing_ = false;
};

} // namespace engine
