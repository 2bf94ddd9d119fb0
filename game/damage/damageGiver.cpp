/*
 * Hurts the player on trigger entry and flashes the blood image, which Start looks up and a
 * delayed HideImage call turns off again.
 */
#include "game/damage/damageGiver.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/damage/DamageCharacter.h"
#include "game/ui/GamePlay_UI_Handler.h"

namespace game {

void damageGiver::Start() {
    // When the lookup finds no screen handler, DamageImage keeps whatever reference it already
    // had.
    if (engine::GameObject* controller = world().FindWithTag("GameController"))
        if (auto* screen = controller->GetComponent<GamePlay_UI_Handler>()) DamageImage = screen->BloodImage;
}

void damageGiver::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& struck = other.gameObject();
    if (!struck.CompareTag("Player")) return;
    if (DamageImage) DamageImage->SetActive(true);
    // Each contact hides the image a second later; an earlier contact's call may hide it sooner.
    Invoke("HideImage", kBloodSeconds, [this] { HideImage(); });
    // Looked up after the flash, so a player object without DamageCharacter still shows the blood
    // image.
    if (auto* health = struck.GetComponent<DamageCharacter>()) health->ApplyDamage(static_cast<float>(DamageHealth));
}

void damageGiver::HideImage() {
    if (DamageImage) DamageImage->SetActive(false);
}

} // namespace game
