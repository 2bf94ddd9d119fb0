#pragma once
// The clocks of one World. Game time is real time multiplied by the time scale; slow motion and
// the pause are nothing but a small time scale. Real time never stretches.

#include <chrono>
#include <cstdint>

namespace engine {

class Time {
public:
    /// Factor from real to game time: 1 normal, 0.01 slow motion, 0.001 paused. Never negative.
    float timeScale() const { return timeScale_; }
    /// The one way to change the game's speed. The physics step follows the scale
    /// (normalPhysicsStep() x scale, at least kSmallestPhysicsStep), so physics runs the same
    /// number of steps per real second at every speed: it neither falls behind game time after
    /// slow motion nor asks one frame for dozens of tiny steps at normal speed.
    void SetTimeScale(float scale);

    /// Length of one physics step in game seconds: normalPhysicsStep() x timeScale().
    float physicsStep() const { return physicsStep_; }
    /// Physics step at time scale 1, game seconds (0.02: 50 steps per real second).
    float normalPhysicsStep() const { return normalPhysicsStep_; }
    void SetNormalPhysicsStep(float seconds);
    /// Shortest physics step (game seconds): near-still speeds (the briefing's hold) step rarely
    /// rather than with steps too small to advance anything.
    static constexpr float kSmallestPhysicsStep = 1e-6f;

    /// Largest real time one frame may advance (seconds); longer frames are cut to this.
    float maxFrameStep() const { return maxFrameStep_; }
    void SetMaxFrameStep(float seconds) { maxFrameStep_ = seconds > 0 ? seconds : maxFrameStep_; }

    /// Game seconds of this frame; inside FixedUpdate, the physics step.
    float deltaTime() const { return inPhysicsStep_ ? physicsStep_ : gameDelta_; }
    /// Real seconds of this frame.
    float realDeltaTime() const { return static_cast<float>(realDelta_); }
    /// Game seconds since the world started (advanced per frame).
    double gameTime() const { return gameTime_; }
    /// Game time reached by the physics steps; trails gameTime() by less than one step.
    double physicsTime() const { return physicsTime_; }
    /// Real seconds since the world started.
    double realTime() const { return realTime_; }
    /// Frames run so far; the frame being run has this number.
    std::uint64_t frameCount() const { return frameCount_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }

    /// Frames per second the host aims for (0: as fast as vsync allows). Hosts read it.
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

private:
    friend class World;

    float timeScale_ = 1.0f;
    float normalPhysicsStep_ = 0.02f;
    float physicsStep_ = 0.02f;
    float maxFrameStep_ = 1.0f / 3.0f;
    float gameDelta_ = 0;
    double realDelta_ = 0;
    double gameTime_ = 0;
    double physicsTime_ = 0;
    double physicsAccumulator_ = 0;
    double realTime_ = 0;
    std::uint64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
    int targetFrameRate_ = 60;
};

/// A clock for tests and the scenario runner: each frame lasts exactly `frameSeconds` of real time.
class ManualClock {
public:
    explicit ManualClock(double frameSeconds = 1.0 / 60.0) : frameSeconds_(frameSeconds) {}
    double NextFrame() { return frameSeconds_; }
    double frameSeconds() const { return frameSeconds_; }

private:
    double frameSeconds_;
};

/// The wall clock for the app: each call gives the real seconds since the previous call.
class RealClock {
public:
    RealClock() : last_(std::chrono::steady_clock::now()) {}
    double NextFrame() {
        auto now = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return seconds;
    }

private:
    std::chrono::steady_clock::time_point last_;
};

} // namespace engine
