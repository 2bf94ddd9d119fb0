#pragma once
// An animal's mind, walking through the NavMeshAgent on its object: it stands (Idle), strolls
// to random points around where it started (Wander), runs from its threat when that comes near
// (Flee, calm animals) or runs at it and strikes when in reach (Attack, aggressive animals), and
// keeps its health: `currentHealth` starts at `startingHealth`, ApplyDamage takes from it, and
// at 0 it is Dead and moves no more (a health bar reads it through engine::Health). Every choice
// is timed in game seconds and drawn from the world's seeded random source.
//
// A startled animal (Startle: a shot struck near it; or it was hurt) reacts to its threat for
// `startledSeconds` wherever the threat is: a calm one flees, an aggressive one charges, even
// from a hunter far beyond its notice and calm distances.
//
//   {"type": "AnimalAI", "startingHealth": 120, "aggressive": true, "runSpeed": 8}
//
// It drives the object's Animator, if any, through bool parameters named by `walkParameter`,
// `runParameter` and `deadParameter` and the trigger `attackTrigger` ("" leaves one out).
// What a strike does to its victim is the scene's (a damage trigger on the animal); the
// animal only runs the strike's timing (attacksMade counts them).

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Health.h"
#include "engine/core/Mover.h"

namespace engine {

class NavMeshAgent;

class AnimalAI : public Behaviour, public Mover, public Health {
public:
    enum class State { Idle, Wander, Flee, Attack, Dead };

    /// Full health; `currentHealth` starts here.
    float startingHealth = 100;
    /// Health left; the animal dies when it reaches 0.
    float currentHealth = 100;
    /// Attacks its threat instead of fleeing from it.
    bool aggressive = false;
    /// The threat; empty: the object tagged "Player", looked up before the first frame.
    Ref<Transform> target;
    /// The threat this close (metres) makes it flee or attack.
    float noticeDistance = 30;
    /// It calms down (fleeing) or gives up (chasing) once the threat is this far, metres.
    float calmDistance = 60;
    /// Within this it strikes, metres.
    float attackRange = 2.5f;
    /// Game seconds between strikes.
    float attackInterval = 1.5f;
    /// Wander points lie within this of its starting point, metres.
    float wanderRadius = 12;
    /// Game seconds it stands between strolls, drawn between the two.
    float idleSecondsMin = 2;
    float idleSecondsMax = 6;
    /// Metres per second strolling, and fleeing or charging.
    float walkSpeed = 1.5f;
    float runSpeed = 7;
    /// Animator parameters ("" for none).
    std::string walkParameter = "Walk";
    std::string runParameter = "Run";
    std::string deadParameter = "Died";
    std::string attackTrigger = "Attack";
    /// Game seconds a startle lasts.
    float startledSeconds = 8;

    static void Fields(FieldSet<AnimalAI>& f) {
        f("startingHealth", &AnimalAI::startingHealth, FieldRange::Above(0))("aggressive", &AnimalAI::aggressive)(
            "target", &AnimalAI::target)("noticeDistance", &AnimalAI::noticeDistance, FieldRange::AtLeast(0))(
            "calmDistance", &AnimalAI::calmDistance, FieldRange::AtLeast(0))(
            "attackRange", &AnimalAI::attackRange, FieldRange::AtLeast(0))(
            "attackInterval", &AnimalAI::attackInterval, FieldRange::AtLeast(0))(
            "wanderRadius", &AnimalAI::wanderRadius, FieldRange::AtLeast(0))(
            "idleSecondsMin", &AnimalAI::idleSecondsMin, FieldRange::AtLeast(0))(
            "idleSecondsMax", &AnimalAI::idleSecondsMax, FieldRange::AtLeast(0))(
            "walkSpeed", &AnimalAI::walkSpeed, FieldRange::AtLeast(0))(
            "runSpeed", &AnimalAI::runSpeed, FieldRange::AtLeast(0))("walkParameter", &AnimalAI::walkParameter)(
            "runParameter", &AnimalAI::runParameter)("deadParameter", &AnimalAI::deadParameter)(
            "attackTrigger", &AnimalAI::attackTrigger)(
            "startledSeconds", &AnimalAI::startledSeconds, FieldRange::AtLeast(0));
    }

    State state() const { return state_; }
    bool isDead() const { return state_ == State::Dead; }
    /// Takes `amount` from the health (nothing once dead); at 0 the animal dies. An animal that
    /// is hurt and lives is startled.
    void ApplyDamage(float amount);
    /// For startledSeconds from now the animal flees from its threat (calm) or charges it
    /// (aggressive), however far it is. Nothing once dead or without a threat.
    void Startle();
    /// Whether a startle is running.
    bool startled() const;
    /// Strikes made so far.
    int attacksMade() const { return attacks_; }
    /// Where it started; wander points are drawn around it.
    const Vec3& home() const { return home_; }

    /// Halts it: it disables itself and its agent's walk ends.
    void StopMoving() override;

    /// Its health, for bars that show it (engine::Health).
    float healthLeft() const override { return currentHealth; }
    float fullHealth() const override { return startingHealth; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    NavMeshAgent* Agent();
    void Enter(State state);
    void Think(float now);
    void Flee(const Vec3& from);
    void Animate();

    State state_ = State::Idle;
    Vec3 home_{0};
    double nextChoice_ = 0;  // game time of the next idle or strike decision
    double nextPlan_ = 0;    // game time a chase or flight plans again
    double startledUntil_ = -1;  // game time the startle ends
    int attacks_ = 0;
    bool reportedNoAgent_ = false;
};

} // namespace engine
