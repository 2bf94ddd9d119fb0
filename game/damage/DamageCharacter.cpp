/*
 * Carries a character from damage to death. Damage arrives by the two messages bound in Awake or
 * by direct calls, and both ways end in TakeOff, which lowers the health, redraws the bar and
 * starts Death. The dead_ flag is tested first on both ways and in Death itself, so later hits
 * change nothing.
 */
#include "game/damage/DamageCharacter.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/level/ObjectiveHandler.h"
#include "game/ui/GamePlay_UI_Handler.h"

namespace game {
namespace {

/// The amount a damage message carries (the bullet sends a float; scene bindings may send an int).
float AmountOf(const engine::MessageArg& argument) {
    if (const float* f = std::get_if<float>(&argument)) return *f;
    if (const int* i = std::get_if<int>(&argument)) return static_cast<float>(*i);
    // An argument that is neither float nor int counts as 0 damage: the hit reaction still runs,
    // but the health stays as it was.
    return 0;
}

} // namespace

void DamageCharacter::Awake() {
    OnMessage(kApplyDamageMessage, [this](const engine::MessageArg& a) { ApplyDamage(AmountOf(a)); });
    OnMessage(kDamageMessage, [this](const engine::MessageArg& a) { Damage(AmountOf(a)); });
}

void DamageCharacter::Start() {
    PlayerDied = false;
    // Replaces a currentHealth loaded through the fields, so the character begins with full
    // health.
    currentHealth = TotalHealth;
    ShowHealth();
}

void DamageCharacter::ApplyDamage(float damageReceived) {
    if (dead_) return;
    if (gameObject().CompareTag("Player")) PlayOnce(hitsound);
    ShowBarFrame(true);
    TakeOff(damageReceived);
}

void DamageCharacter::Damage(float damageReceived) {
    if (dead_) return;
    PlayOnce(hitsound);
    ShowBarFrame(true);
    world().log().Write("DamageCalled");
    if (gameObject().name().find("Lion") != std::string::npos)
        if (auto* animator = gameObject().GetComponent<engine::Animator>()) animator->SetTrigger("Hit");
    TakeOff(damageReceived);
}

void DamageCharacter::TakeOff(float damageReceived) {
    // The result is not clamped: 10 health less 25 leaves -15, which is why the death test is <=
    // 0.
    currentHealth -= damageReceived;
    ShowHealth();
    if (currentHealth <= 0 && !PlayerDied) Death();
}

void DamageCharacter::Death() {
    // A character left standing at death (no DeathObject) dies once: it must not die again, and
    // count its kill again, on every later hit.
    if (dead_) return;
    // Set before the reactions below, so a call that leads back here from one of them returns at
    // once.
    dead_ = true;
    engine::World& w = world();
    ShowBarFrame(false);
    if (DeathObject) {
        w.Instantiate(*DeathObject, transform().position(), transform().rotation());
        // The tag checks and sounds below still use this object, so they rely on Destroy not
        // freeing it on the spot.
        w.Destroy(gameObject());
    }
    if (gameObject().CompareTag("Player")) {
        PlayOnce(deadSound);
        if (GamePlay_UI_Handler::instance) GamePlay_UI_Handler::instance->Level_Failed();
        PlayerDied = true;
    }
    if (gameObject().CompareTag("Enemy")) {
        if (ObjectiveHandler::instance) ObjectiveHandler::instance->EnemyKilled();
        PlayOnce(deadSound);
    }
}

void DamageCharacter::ShowBarFrame(bool shown) {
    if (!HealthBar) return;
    if (engine::Transform* frame = HealthBar->transform().parent()) frame->gameObject().SetActive(shown);
}

void DamageCharacter::ShowHealth() {
    if (HealthBar && TotalHealth > 0) HealthBar->SetFillAmount(currentHealth / TotalHealth);
}

void DamageCharacter::PlayOnce(const std::shared_ptr<engine::AudioClip>& clip) {
    if (clip && audioSource) audioSource->PlayOneShot(clip);
}

} // namespace game
