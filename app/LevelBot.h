#pragma once
// A player that needs nobody at the controls, for checking that every level can be won.
//
// It plays the gameplay scene the way a person does, through the same controls: it reads the
// briefing to its end and taps its OK button; it finds the level's targets with the game's own scene
// queries; it turns the view only through the look controller's input (the "Mouse X" and
// "Mouse Y" axes, as a mouse or a stick would), never by setting the view; it raises the scope
// (Fire2), steps the zoom with the wheel to suit the distance and holds its breath (left shift);
// it waits until the crosshair rests on the target and the aim dot shows green (in scenes with an
// aim ray), fires (Fire1) and reloads (R) when the magazine runs low. Before every shot it traces
// the bullet's path itself: it never fires while the path's first hit is not the target, or while
// a civilian's hit zone lies where the bullet could still strike it. A moving target is led by
// its speed over the bullet's flight; when the lead takes the crosshair off the target the aim
// dot cannot mark it, and the bot fires a plain shot without waiting for the mark.
//
// The driver is frame-based: call BeforeFrame() before each World::Tick, headless or windowed.
// RunBotLevels plays a list of levels headless on the simulated clock and reports each one.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/input/Key.h"

namespace engine {
class Collider;
class GameObject;
class Template;
class World;
} // namespace engine

namespace game {
class AS_BulletHiter;
class DamageManager;
class FPSController;
class Gun;
} // namespace game

namespace app {

class LevelBot {
public:
    explicit LevelBot(engine::World& world);
    ~LevelBot();
    LevelBot(const LevelBot&) = delete;
    LevelBot& operator=(const LevelBot&) = delete;

    /// Reads the screen and feeds this frame's input. Call once before each frame.
    void BeforeFrame();
    /// The level has ended (its success or failure panel is up).
    bool finished() const;
    /// True in the frame in which the bot pulls the trigger (scope up, crosshair on the target).
    bool firing() const { return firing_; }
    /// True in the frame before it pulls the trigger: everything is ready for the shot.
    bool onTarget() const { return readyLastFrame_; }
    /// True from the first frame of play in which the view is at rest, before any turn.
    bool atPost() const { return atPost_; }
    /// What the bot is doing, for messages: "briefing", "turning to Level_03/Targets/Agent", ...
    std::string activity() const;

    /// Degrees the view may rest off the aim point (as a fraction of the zone's own angular
    /// radius) for the bot to fire.
    static constexpr float kAimFraction = 0.5f;
    /// Metres behind the first struck collider where the bullet may still strike in the same
    /// step: a civilian zone in that stretch blocks the shot (the bullet's running ray is 40).
    static constexpr float kPassThrough = 45;

private:
    enum class Phase { Briefing, Choose, Turn, Scope, Aim, Shot, Ended };

    struct Aim {
        engine::Ref<game::DamageManager> target;
        engine::Ref<engine::Collider> zone;
        /// The target's position last frame (to estimate its speed) and its speed, metres per second.
        engine::Vec3 lastPosition{0};
        engine::Vec3 velocity{0};
        bool tracked = false;
    };

    void ReleaseInputs();
    bool TapObjectiveOk();
    bool ChooseTarget();
    /// The zone of `target` the bot aims at from here: a kill zone with a clear path first.
    engine::Collider* ClearZone(game::DamageManager& target, const engine::Vec3& eye);
    /// What a bullet from `eye` along `direction` would meet, for a target `targetDistance` away.
    struct Path {
        /// Nothing stops it short of the target, and no civilian's zone lies where it may strike.
        bool clear = false;
        /// The first thing it strikes is one of the target's zones.
        bool onTarget = false;
    };
    Path TracePath(const engine::Vec3& eye, const engine::Vec3& direction, const game::DamageManager& target,
                   float targetDistance) const;
    /// Where to aim now: the zone's centre led by its speed over the bullet's flight.
    engine::Vec3 AimPoint() const;
    void TrackTarget(float gameSeconds);
    /// Turns the view towards `point` through the look input; returns the angle left, degrees.
    float Steer(const engine::Vec3& point, float gain);
    void WantZoomFor(float distance);
    bool ScopeUp() const;
    bool AimRayGreen() const;
    bool ViewSteady() const;
    void Press(engine::Key key);
    void Hold(engine::Key key, bool held);

    engine::World& world_;
    Phase phase_ = Phase::Briefing;
    Aim aim_;
    bool firing_ = false;
    bool atPost_ = false;
    bool aimRay_ = false;
    bool breathHeld_ = false;
    bool readyLastFrame_ = false;
    int frameInPhase_ = 0;
    /// Real seconds the whole briefing has been on the panel.
    float readSeconds_ = 0;
    int wantedZoom_ = 0;
    // The bot's account of each look axis (yaw, pitch), in degrees: what it asked for last frame
    // and the frame before, what the view has still to ease onto, how fast the wanted direction
    // turns per frame and a slow correction for what the account misses.
    struct AxisTurn {
        float asked = 0;
        float applying = 0;
        float gap = 0;
        float rate = 0;
        float lastWanted = 0;
        float integral = 0;
    };
    AxisTurn turns_[2];
    bool wantedKnown_ = false;
    engine::Vec3 lastForward_{0, 0, 1};
    float lastTurn_ = 0;
    /// The bullet template whose speed bulletSpeed_ holds (metres per second).
    const engine::Template* speedOf_ = nullptr;
    float bulletSpeed_ = 0;
    /// Why the bot stopped before the level ended ("" while it plays).
    std::string trouble_;
};

/// A level the bot can play: a mission level by its combined index (0..29, the "Game_Play"
/// scene) or a hunting level by its slot (0..14, the "Hunting" scene).
struct BotLevel {
    int index = 0;
    bool hunting = false;
    bool operator==(const BotLevel&) const = default;
};

/// What the bot did in one level.
struct BotLevelResult {
    /// Combined level index, 0..29, or the hunting slot, 0..14.
    int level = 0;
    bool hunting = false;
    std::string title;
    bool won = false;
    /// The failed panel's reason line ("" for time-up), or why the bot gave up.
    std::string reason;
    int shots = 0;
    int bulletCameraShots = 0;
    int kills = 0;
    /// Targets to kill: those of the start and those a mission's later objective brought in.
    int targets = 0;
    /// Seconds left on the level clock at the end.
    float timeLeft = 0;
    bool civilianShot = false;
    std::uint64_t frames = 0;
};

struct BotOptions {
    /// The content folder (scenes/, templates/).
    std::filesystem::path contentDir;
    /// Levels to play, in order.
    std::vector<BotLevel> levels;
    /// Seed of the world's random source.
    std::optional<std::uint64_t> seed;
    /// Copies the game's debug log to stderr.
    bool echoLog = false;
    /// Prints a running account of each level on stdout (mission, shots, hits, kills, result).
    bool account = false;
};

/// The speed, metres per second, at which the bullets a template makes leave the muzzle: the
/// MuzzleVelocity of its root's AS_Bullet, or the bullet's own default where the template leaves
/// it out. An error names the template when there is no such bullet to read.
engine::Result<float> MuzzleVelocityOf(const engine::Template& bullet);

/// "all", "mode1", "mode2" or a combined level index 0..29; "hunting" (all 15 hunting levels) or
/// "h" and a hunting slot 0..14 ("h3"). Comma-separated lists allowed.
engine::Result<std::vector<BotLevel>> ParseBotLevels(std::string_view text);
/// Plays each level headless, from the briefing to its success or failure panel.
std::vector<BotLevelResult> RunBotLevels(const BotOptions& options);
/// The results as an aligned table: level, title, result, shots, kills, time left, bullet-camera shots.
std::string BotTable(const std::vector<BotLevelResult>& results);

} // namespace app
