#pragma once
// The health of a character hurt by plain damage rather than by hit zones: the player (bitten by
// a guard dog), a mission character, a dog. Damage comes from a damageGiver's contact, or from a
// bullet through its "ApplyDamage" message (AS_Bullet sends it up from the struck hit zone).
// The bar's frame (the parent of HealthBar) shows on the first damage; at 0 health the character
// dies once: the bar hides, a DeathObject (when set) takes the character's place, and the tag
// decides the rest:
//   "Player"  the dead sound plays and the level fails (through the screen's level-ends-once rule);
//   "Enemy"   the kill counts for the running mission objective (ObjectiveHandler.EnemyKilled).
// A dead character takes no more damage. A character that is also a target (a DamageManager)
// counts its kill there: give such a character no "Enemy" death here as well.
//
//   {"type": "DamageCharacter", "TotalHealth": 100, "HealthBar": "/Controls/HealthBar/Fill",
//    "hitsound": "hurt", "deadSound": "hurt", "audioSource": "/Player"}
//
// HealthBar, the sounds and audioSource are optional; what is missing is skipped.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Health.h"
#include "engine/core/Operations.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"

namespace game {

class DamageCharacter : public engine::Behaviour, public engine::Health {
public:
    /// Full health.
    float TotalHealth = 100;
    /// Health left; TotalHealth before the first frame; may go below 0.
    float currentHealth = 100;
    /// Created in the character's place at death; the character's object is then removed.
    std::shared_ptr<const engine::Template> DeathObject;
    /// The health bar (a filled image); its parent object is the bar's frame.
    engine::Ref<engine::Image> HealthBar;
    /// Played on damage (always through Damage, only for the player through ApplyDamage).
    std::shared_ptr<engine::AudioClip> hitsound;
    /// Played at death.
    std::shared_ptr<engine::AudioClip> deadSound;
    /// Plays both sounds as one-shots.
    engine::Ref<engine::AudioSource> audioSource;
    /// Set when a character tagged "Player" has died.
    bool PlayerDied = false;

    static void Fields(engine::FieldSet<DamageCharacter>& f) {
        f("TotalHealth", &DamageCharacter::TotalHealth, engine::FieldRange::Above(0))(
            "currentHealth", &DamageCharacter::currentHealth)("DeathObject", &DamageCharacter::DeathObject)(
            "HealthBar", &DamageCharacter::HealthBar)("hitsound", &DamageCharacter::hitsound)(
            "deadSound", &DamageCharacter::deadSound)("audioSource", &DamageCharacter::audioSource)(
            "PlayerDied", &DamageCharacter::PlayerDied);
    }

    static void Operations(engine::OperationSet<DamageCharacter>& o) { o("Death", &DamageCharacter::Death); }

    /// Takes `damageReceived` off the health (a contact, a bullet's message) and dies at 0.
    void ApplyDamage(float damageReceived);
    /// The same for attackers set up in the scene: always sounds the hit, writes "DamageCalled"
    /// to the log, and plays the "Hit" trigger of a character whose name holds "Lion".
    void Damage(float damageReceived);
    /// The death (once per character); run by the two above when the health runs out.
    void Death();
    /// True once Death ran.
    bool dead() const { return dead_; }

    float healthLeft() const override { return currentHealth; }
    float fullHealth() const override { return TotalHealth; }

    /// Names of the messages that reach ApplyDamage and Damage.
    static constexpr const char* kApplyDamageMessage = "ApplyDamage";
    static constexpr const char* kDamageMessage = "Damage";

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowBarFrame(bool shown);
    void ShowHealth();
    void TakeOff(float damageReceived);
    void PlayOnce(const std::shared_ptr<engine::AudioClip>& clip);

    bool dead_ = false;
};

} // namespace game
