#pragma once
// The health of one shootable target (a person or an animal), on the target's root object. Hit
// zones take damage off it; when it runs out the target dies once: the kill is counted against
// the level's remaining targets (the last one completes the level) and, for a target tagged
// "Enemy", on the running mission's kill counter (ObjectiveHandler), the kill is shown slowed
// with the kill camera, the living target is swapped for a dead body in the same pose, and a
// distance score is reported.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/core/StaticFields.h"

namespace game {

class DamageManager : public engine::Behaviour {
public:
    /// Dead-body variants, chosen by the kind of hit (index 2: a kill shot, 0: the body).
    std::vector<std::shared_ptr<const engine::Template>> deadbody;
    /// Remaining health; damage is taken only while it is at least 1.
    int hp = 100;
    /// Base points of this target for the distance score.
    int Score = 10;
    /// Shot distance of the last damaging hit (world units, from the shot's start).
    float distancedamage = 0;
    /// This target's kill has been counted.
    bool killed = false;

    /// Kills made since the gameplay screen's restart or home button last reset it.
    static inline int KilledAnimal = 0;
    /// A target has died since the last target started (fleeing civilians watch it).
    static inline bool isDead = false;
    static void Statics(engine::StaticSet<DamageManager>& s) { s("isDead", &isDead)("KilledAnimal", &KilledAnimal); }

    /// Time scale the kill is shown at.
    static constexpr float kKillTimeScale = 0.3f;
    /// Kind of hit of a kill shot (head, brain, heart).
    static constexpr int kKillShot = 2;

    /// Takes `damage` off the health while the target is alive and dies at 0 or below.
    /// `velosity` is the bullet's impulse (unused); `distance` the shot distance; `suffix` the
    /// zone's kind of hit.
    void ApplyDamage(int damage, const engine::Vec3& velosity, float distance, int suffix);
    /// The kill (counted once), the body swap when `suffix` names a variant, then AfterDead.
    void Dead(int suffix);
    /// Reports the kill's distance score (Score, x5 for a kill shot) to the scene's
    /// ScoreManager, once per kill.
    void AfterDead(int suffix);
    /// Gives `dst` and its descendants the world pose of their namesakes under `src`
    /// (first match by name at each level); parts without a namesake keep their pose.
    static void CopyTransformsRecurse(const engine::Transform& src, engine::Transform& dst);

    static void Fields(engine::FieldSet<DamageManager>& f) {
        f("deadbody", &DamageManager::deadbody)("hp", &DamageManager::hp)(
            "Score", &DamageManager::Score, engine::FieldRange::AtLeast(0))(
            "distancedamage", &DamageManager::distancedamage)("killed", &DamageManager::killed);
    }

protected:
    void Start() override;
    void Update() override;

private:
    void CountKill();
    void SwapForDeadBody(int suffix);

    bool scored_ = false;  // the distance score of this kill was reported
};

} // namespace game
