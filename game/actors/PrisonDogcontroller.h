#pragma once
// A guard dog: it chases the player over the nav mesh (through the NavMeshAgent on its object)
// once the player is closer than max_followdistance, turns to face the player within reach
// (navstopdistance, plus kReachSlack), and attacks each time its time in reach passes punchRate. An attack stops
// the bark loop, fires the animator's "Attack" trigger, plays the attack sound and opens the
// attack window: the attack collider (enemycol, a trigger carrying a damageGiver) is live from
// 0.5 s to 1.5 s after the attack starts, and the bark loop starts again at its end. A new
// attack waits for the window to close, whatever punchRate is.
//
//   {"type": "PrisonDogcontroller", "punchRate": 1.2, "enemycol": "/Guard_Dog/Jaws",
//    "barksound": "bark", "attacksound": "bite"}
//
// The dog needs a NavMeshAgent, an AudioSource and an Animator (float "speed": the agent's speed
// over its top speed; trigger "Attack") on its object. It finds the player (tagged "Player")
// once; while the player is inactive (a won level hides it) the dog stands and barks. `dead`
// stops it for good.

#include <limits>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Operations.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"

namespace game {

class PrisonDogcontroller : public engine::Behaviour {
public:
    /// The player, found once by its tag.
    engine::Ref<engine::GameObject> Target;
    /// Stops the dog for good (a scene setting).
    bool dead = false;
    /// Stopping distance given to the agent, metres; also the attack reach.
    float navstopdistance = 2;
    /// Seconds of time in reach between attacks.
    float punchRate = 1;
    /// The dog chases only while the player is closer than this, metres.
    float max_followdistance = 25;
    /// The attack collider, live only during the attack window.
    engine::Ref<engine::Collider> enemycol;
    /// Looped after each attack.
    std::shared_ptr<engine::AudioClip> barksound;
    /// Not played by the dog (kept for scenes that name it).
    std::shared_ptr<engine::AudioClip> runningsound;
    /// Played once at the start of each attack, at volume kAttackVolume.
    std::shared_ptr<engine::AudioClip> attacksound;

    // What the dog saw and decided this frame.
    /// Distance to the player, metres (infinity while there is no active player).
    float distance = std::numeric_limits<float>::infinity();
    /// The player is within reach this frame.
    bool canPunch = false;
    /// An attack is due.
    bool punch = false;
    /// Time in reach since the last attack, seconds.
    float rate = 0;
    /// The dog's yaw at the end of the last frame, degrees.
    float YPrevAngle = 0;

    static constexpr float kWindowOpens = 0.5f;
    static constexpr float kWindowCloses = 1.5f;
    static constexpr float kAttackVolume = 0.6f;
    /// Metres the reach allows beyond the stopping distance: the agent halts at its stopping
    /// distance on the nav mesh, which lies a little above the ground (0.1 m at the usual cell
    /// height), so the dog's distance to a player on the ground ends a little over it.
    static constexpr float kReachSlack = 0.2f;
    /// Turning towards the player in reach: the yaw eases by this x the frame time.
    static constexpr float kTurnRate = 6;

    static void Fields(engine::FieldSet<PrisonDogcontroller>& f);

    /// The attack window opens / closes (delayed calls of each attack).
    void re_oncollider();
    void re_offcollider();
    static void Operations(engine::OperationSet<PrisonDogcontroller>& o) {
        o("re_oncollider", &PrisonDogcontroller::re_oncollider)("re_offcollider", &PrisonDogcontroller::re_offcollider);
    }
    /// True from an attack's start until its window closed.
    bool attacking() const { return attacking_; }

protected:
    void Start() override;
    void Update() override;

private:
    void Chase(const engine::Vec3& goal);
    void TurnTowards(const engine::Vec3& point);
    void Attack();

    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::NavMeshAgent> navAgent_;
    engine::Ref<engine::AudioSource> audio_;
    bool attacking_ = false;
};

} // namespace game
