/*
 * Runs an animal as a state machine that steers a NavMeshAgent and mirrors its state into Animator
 * parameters. Update calls Think while the animal lives and its agent is on the mesh; Think picks
 * the state from the distance to the target, and Enter does the work due once per change. Damage
 * comes in from outside through ApplyDamage, which either kills or startles. The timer nextChoice_
 * has two uses: the end of a rest while idle, and the next strike while attacking.
 */
#include "engine/nav/AnimalAI.h"

#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {

namespace {

/// How far one leg of a flight goes, metres.
constexpr float kFleeLeg = 15;
/// Game seconds between new plans while chasing and fleeing (or sooner, on arrival).
constexpr double kChaseReplan = 0.5;
constexpr double kFleeReplan = 1.0;
/// Degrees per second it turns to face what it strikes.
constexpr float kStrikeTurn = 360;

// Height is dropped, so a target straight overhead counts as distance 0.
float FlatDistance(const Vec3& a, const Vec3& b) { return math::Distance(Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z)); }

} // namespace

void AnimalAI::Awake() { currentHealth = startingHealth; }

// The starting position becomes the centre of all later wandering. A target set beforehand is
// kept; if no object has the tag either, it stays null and the animal just idles and wanders.
void AnimalAI::Start() {
    home_ = transform().position();
    if (!target)
        if (GameObject* player = world().FindWithTag("Player")) target = &player->transform();
    Enter(State::Idle);
}

// Update asks every frame, so the flag keeps a missing agent down to one log line.
NavMeshAgent* AnimalAI::Agent() {
    NavMeshAgent* agent = gameObject().GetComponent<NavMeshAgent>();
    if (!agent && !reportedNoAgent_) {
        reportedNoAgent_ = true;
        world().log().Write(PathOf(gameObject()) + ": AnimalAI needs a NavMeshAgent on its object");
    }
    return agent;
}

// Also called to re-enter the current state: Idle then draws a fresh rest time. Attack and Flee
// set their timers to now, so the first plan is due at once rather than after a leftover delay.
void AnimalAI::Enter(State state) {
    state_ = state;
    const double now = world().time().gameTime();
    NavMeshAgent* agent = gameObject().GetComponent<NavMeshAgent>();
    switch (state) {
        case State::Idle:
            if (agent) agent->ResetPath();
            nextChoice_ = now + world().random().Range(idleSecondsMin, idleSecondsMax);
            break;
        case State::Attack:
            nextChoice_ = now;  // strikes as soon as it is in reach
            nextPlan_ = now;
            break;
        case State::Flee:
            nextPlan_ = now;
            break;
        case State::Dead:
            if (agent) {
                agent->ResetPath();
                agent->SetEnabled(false);
            }
            break;
        case State::Wander:
            break;
    }
    Animate();
}

// Health stops at zero: 25 damage on 10 health leaves 0 and enters Dead. Later hits return early,
// so death is entered once.
void AnimalAI::ApplyDamage(float amount) {
    if (isDead()) return;
    currentHealth = std::max(0.0f, currentHealth - amount);
    if (currentHealth <= 0)
        Enter(State::Dead);
    else
        Startle();
}

// Each call pushes the startled time further out, but the state is entered only when it differs.
// Re-entering Attack on every hit would reset nextChoice_ and let the animal strike ahead of its
// interval.
void AnimalAI::Startle() {
    if (isDead() || !target) return;
    startledUntil_ = world().time().gameTime() + startledSeconds;
    const State reaction = aggressive ? State::Attack : State::Flee;
    if (state_ != reaction) Enter(reaction);
}

bool AnimalAI::startled() const { return !isDead() && world().time().gameTime() < startledUntil_; }

void AnimalAI::StopMoving() {
    if (NavMeshAgent* agent = gameObject().GetComponent<NavMeshAgent>()) agent->ResetPath();
    SetEnabled(false);
}

// Needs an agent on the object; Update has checked that before Think gets here. Directions are
// tried in order, and the first one with a complete path wins.
void AnimalAI::Flee(const Vec3& from) {
    NavMeshAgent* agent = gameObject().GetComponent<NavMeshAgent>();
    const Vec3 here = transform().position();
    Vec3 away = math::Normalized(Vec3(here.x - from.x, 0, here.z - from.z));
    // Standing on the very spot it flees from gives no direction, so its own facing is used.
    if (away == Vec3(0)) away = transform().forward();
    agent->speed = runSpeed;
    // Straight away if it can, else veering more and more to either side.
    for (float turn : {0.0f, 45.0f, -45.0f, 90.0f, -90.0f, 135.0f, -135.0f}) {
        const Vec3 leg = here + math::AngleAxis(turn, math::kUp) * away * kFleeLeg;
        if (agent->SetDestination(leg) && agent->pathStatus() == NavPathStatus::Complete) return;
    }
}

// Handles the target first and returns while engaged with it; only a calm animal reaches the idle
// and wander steps at the end.
void AnimalAI::Think(float now) {
    NavMeshAgent* agent = gameObject().GetComponent<NavMeshAgent>();
    const Vec3 here = transform().position();
    // With no target the distance is infinite.
    const float distance = target ? FlatDistance(target->position(), here) : std::numeric_limits<float>::infinity();

    if (target && aggressive) {
        if (distance <= attackRange) {
            if (state_ != State::Attack) Enter(State::Attack);
            // Stands still to strike. Having no path also makes the chase below plan at once when
            // the target steps out of reach.
            if (agent->hasPath()) agent->ResetPath();
            const Vec3 toward = target->position() - here;
            // A target directly above or below leaves no flat direction to look along, so the turn
            // is skipped.
            if (math::Magnitude(Vec3(toward.x, 0, toward.z)) > 1e-4f)
                transform().SetRotation(math::RotateTowards(transform().rotation(), math::LookRotation(Vec3(toward.x, 0, toward.z)),
                                                            kStrikeTurn * world().time().deltaTime()));
            // A strike here is a count and an animation trigger; the target's health is not
            // touched. The count goes up even without an Animator.
            if (now >= nextChoice_) {
                ++attacks_;
                nextChoice_ = now + attackInterval;
                if (Animator* animator = gameObject().GetComponent<Animator>(); animator && !attackTrigger.empty())
                    animator->SetTrigger(attackTrigger);
            }
            return;
        }
        // Noticing and giving up use different distances, so the state does not flicker at one
        // border. With noticeDistance 10 and calmDistance 20, a target at 15 is ignored by an idle
        // animal but still chased by an attacking one. Being startled keeps the chase going beyond
        // calmDistance.
        if (distance <= noticeDistance || (state_ == State::Attack && (distance <= calmDistance || startled()))) {
            if (state_ != State::Attack) Enter(State::Attack);
            agent->speed = runSpeed;
            if (now >= nextPlan_ || !agent->hasPath()) {
                agent->SetDestination(target->position());
                nextPlan_ = now + kChaseReplan;
            }
            return;
        }
        if (state_ == State::Attack) Enter(State::Idle);
    } else if (target) {
        if (distance <= noticeDistance || (state_ == State::Flee && (distance < calmDistance || startled()))) {
            if (state_ != State::Flee) Enter(State::Flee);
            // Arrival also triggers a plan, so a short leg does not leave it standing until the
            // timer runs out.
            if (now >= nextPlan_ || agent->hasArrived() || !agent->hasPath()) {
                Flee(target->position());
                nextPlan_ = now + kFleeReplan;
            }
            return;
        }
        if (state_ == State::Flee) Enter(State::Idle);
    }

    if (state_ == State::Idle && now >= nextChoice_) {
        std::optional<Vec3> point;
        // Picks around home_, not the current position, so repeated walks do not drift away from
        // the start.
        if (agent->navMesh()) point = agent->navMesh()->RandomPointAround(home_, wanderRadius, world().random());
        if (point) {
            agent->speed = walkSpeed;
            agent->SetDestination(*point);
            Enter(State::Wander);
        } else {
            Enter(State::Idle);  // nowhere to go: stand a while longer
        }
    } else if (state_ == State::Wander && (agent->hasArrived() || !agent->hasPath())) {
        Enter(State::Idle);
    }
}

void AnimalAI::Update() {
    if (isDead()) return;
    NavMeshAgent* agent = Agent();
    if (!agent || !agent->isOnNavMesh()) return;
    Think(static_cast<float>(world().time().gameTime()));
    Animate();
}

// Walk and run also need a path still being followed, so an animal striking on the spot shows
// neither. An empty parameter name leaves that parameter out.
void AnimalAI::Animate() {
    Animator* animator = gameObject().GetComponent<Animator>();
    if (!animator) return;
    const NavMeshAgent* agent = gameObject().GetComponent<NavMeshAgent>();
    const bool moving = agent && agent->enabled() && agent->hasPath() && !agent->hasArrived();
    if (!walkParameter.empty()) animator->SetBool(walkParameter, state_ == State::Wander && moving);
    if (!runParameter.empty())
        animator->SetBool(runParameter, (state_ == State::Flee || state_ == State::Attack) && moving);
    if (!deadParameter.empty()) animator->SetBool(deadParameter, state_ == State::Dead);
}

} // namespace engine
