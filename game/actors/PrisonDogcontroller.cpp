#include "game/actors/PrisonDogcontroller.h"

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace game {

void PrisonDogcontroller::Fields(engine::FieldSet<PrisonDogcontroller>& f) {
    using D = PrisonDogcontroller;
    f("Target", &D::Target)("dead", &D::dead)("navstopdistance", &D::navstopdistance, engine::FieldRange::AtLeast(0))(
        "punchRate", &D::punchRate, engine::FieldRange::AtLeast(0))(
        "max_followdistance", &D::max_followdistance, engine::FieldRange::AtLeast(0))("enemycol", &D::enemycol)(
        "barksound", &D::barksound)("runningsound", &D::runningsound)("attacksound", &D::attacksound)(
        "distance", &D::distance)("canPunch", &D::canPunch)("punch", &D::punch)("rate", &D::rate)(
        "YPrevAngle", &D::YPrevAngle);
}

void PrisonDogcontroller::Start() {
    navAgent_ = gameObject().GetComponent<engine::NavMeshAgent>();
    audio_ = gameObject().GetComponent<engine::AudioSource>();
    animator_ = gameObject().GetComponent<engine::Animator>();
}

void PrisonDogcontroller::Update() {
    // The player is found once; a won level deactivates it, and an inactive player is no target.
    if (!Target) Target = world().FindWithTag("Player");
    const bool present = Target && Target->activeInHierarchy();
    const engine::Vec3 here = transform().position();
    distance = present ? glm::length(Target->transform().position() - here) : std::numeric_limits<float>::infinity();

    if (dead) {
        if (navAgent_ && navAgent_->enabled()) {
            navAgent_->ResetPath();
            navAgent_->SetEnabled(false);
        }
    } else {
        if (present && distance < max_followdistance) {
            Chase(Target->transform().position());
        } else if (!present && navAgent_ && navAgent_->hasPath()) {
            navAgent_->ResetPath();  // nobody to run at: it stands where it is
        }
        if (animator_ && navAgent_ && navAgent_->speed > 0)
            animator_->SetFloat("speed", glm::length(navAgent_->velocity()) / navAgent_->speed);

        // The agent halts at its stopping distance along the mesh, which lies a little above the
        // ground the player stands on: the reach allows for it.
        const float reach = (navAgent_ ? navAgent_->stoppingDistance : navstopdistance) + kReachSlack;
        canPunch = present && distance <= reach;
        if (canPunch) {
            TurnTowards(Target->transform().position());
            if (rate > punchRate) {
                punch = true;
                rate = 0;
            } else {
                rate += world().time().deltaTime();
            }
            // An attack that is due waits for the last window to close: with a punchRate below the
            // window's length, windows would otherwise open over each other.
            if (punch && !attacking_) Attack();
        } else {
            punch = false;
        }
    }
    YPrevAngle = transform().eulerAngles().y;
}

void PrisonDogcontroller::Chase(const engine::Vec3& goal) {
    if (!navAgent_) return;
    if (!navAgent_->enabled()) navAgent_->SetEnabled(true);
    navAgent_->stoppingDistance = navstopdistance;
    navAgent_->SetDestination(goal);
}

void PrisonDogcontroller::TurnTowards(const engine::Vec3& point) {
    engine::Vec3 toward = point - transform().position();
    toward.y = 0;
    if (glm::length(toward) < 1e-4f) return;
    const engine::Vec3 euler = transform().eulerAngles();
    const float wanted = engine::math::EulerAngles(engine::math::LookRotation(engine::math::Normalized(toward))).y;
    const float yaw = engine::math::LerpAngle(euler.y, wanted, world().time().deltaTime() * kTurnRate);
    transform().SetEulerAngles({euler.x, yaw, euler.z});
}

void PrisonDogcontroller::Attack() {
    punch = false;
    attacking_ = true;
    if (audio_) {
        audio_->clip = nullptr;
        audio_->loop = false;
        audio_->Stop();
    }
    if (animator_) animator_->SetTrigger("Attack");
    Invoke("re_offcollider", kWindowCloses, [this] { re_offcollider(); });
    Invoke("re_oncollider", kWindowOpens, [this] { re_oncollider(); });
    if (audio_ && attacksound) audio_->PlayOneShot(attacksound, kAttackVolume);
}

void PrisonDogcontroller::re_oncollider() {
    if (enemycol) enemycol->SetEnabled(true);
}

void PrisonDogcontroller::re_offcollider() {
    if (enemycol) enemycol->SetEnabled(false);
    if (audio_) {
        audio_->clip = barksound;
        audio_->loop = true;
        audio_->Play();
    }
    attacking_ = false;
}

} // namespace game
