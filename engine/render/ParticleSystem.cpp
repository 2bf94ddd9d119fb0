/*
 * Moves, emits and draws one system's particles. Collect first calls Simulate, which ages and
 * moves the live particles, drops the expired ones and only then runs the emission clock, so new
 * particles are drawn at age zero. The steady rate, the bursts and outside Emit calls meet in
 * EmitOne, which enforces maxParticles.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/FrameBuilder.h"

namespace engine {
namespace {
constexpr Vec3 kGravity{0, -9.81f, 0};
} // namespace

void ParticleSystem::Awake() {
    random_.Seed(randomSeed);
    particles_.reserve(static_cast<std::size_t>(std::max(maxParticles, 0)));
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    emissionDebt_ = 0;
    // RunBursts leaves out its lower bound, so -1 is passed to let a burst at exactly 0 qualify.
    RunBursts(-1, 0);  // bursts at time 0 fire at once
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    // A direction in the cone, uniform over its cap of the unit sphere.
    const float cosMax = std::cos(math::Clamp(coneAngle, 0.0f, 180.0f) * math::kDeg2Rad);
    // Uniform in the cosine means uniform over the cap's area. At 90 degrees cosMax is 0 and the
    // cosine spans 0..1; at 0 degrees it stays 1.
    const float cosTheta = 1 - random_.Value() * (1 - cosMax);
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = random_.Value() * 2 * math::kPi;
    Vec3 direction{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    Vec3 position = emitRadius > 0 ? random_.InsideUnitSphere() * emitRadius : Vec3{0};
    if (worldSpace) {
        position = transform().TransformPoint(position);
        direction = transform().TransformDirection(direction);
    }
    // The lifetime floor keeps age / lifetime in Collect from dividing by zero.
    particles_.push_back({position, direction * startSpeed, 0, std::max(startLifetime, 1e-4f)});
}

void ParticleSystem::RunBursts(float from, float to) {
    // The interval is half-open so that back-to-back steps fire a burst once: one at 0.5 belongs
    // to the step 0.4..0.5, not to 0.5..0.6.
    for (const ParticleBurst& burst : bursts)
        if (burst.time > from && burst.time <= to) Emit(burst.count);
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0) return;
    // Exact for a constant pull, so the path does not depend on the frame rate.
    const Vec3 pull = kGravity * gravityModifier;
    for (Live& p : particles_) {
        p.age += seconds;
        // Must come before the velocity update, since the formula needs the velocity at the start
        // of the step.
        p.position += p.velocity * seconds + pull * (0.5f * seconds * seconds);
        p.velocity += pull * seconds;
    }
    std::erase_if(particles_, [](const Live& p) { return p.age >= p.lifetime; });
    if (!playing_) return;

    const float cycle = std::max(duration, 1e-3f);
    float remaining = seconds;
    while (remaining > 0 && playing_) {
        // Steps end at the cycle boundary. With a cycle of 1 s, 2.5 s from time 0 run as 1, 1 and
        // 0.5, so no cycle's bursts are skipped.
        const float step = std::min(remaining, cycle - time_);
        const float from = time_;
        time_ += step;
        remaining -= step;
        emissionDebt_ += emissionRate * step;
        // The small allowance keeps 20 per second x 0.05 s from coming out as 0.99999 particles.
        const int owed = static_cast<int>(emissionDebt_ + 1e-4f);
        // The fraction carries over: 10 per second for 0.25 s owes 2.5, emits 2 and keeps 0.5. The
        // allowance can leave a tiny negative debt, which the next step repays.
        emissionDebt_ -= static_cast<float>(owed);
        Emit(owed);
        RunBursts(from, time_);
        if (time_ >= cycle) {
            if (looping) {
                time_ = 0;
                RunBursts(-1, 0);
            } else {
                playing_ = false;
            }
        }
    }
}

void ParticleSystem::Collect(FrameBuilder& frame) {
    Simulate(frame.deltaTime());
    if (particles_.empty()) return;
    Particle* out = frame.AddParticles(material.get(), particles_.size(), gameObject().layer());
    const Mat4& toWorld = transform().localToWorld();
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        const Live& p = particles_[i];
        const float t = p.age / p.lifetime;
        out[i].position = worldSpace ? p.position : Vec3(toWorld * Vec4(p.position, 1));
        out[i].size = startSize;
        out[i].color = math::Lerp(startColor, endColor, t);
    }
}

} // namespace engine
