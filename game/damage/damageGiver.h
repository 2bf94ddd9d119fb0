#pragma once
// Contact damage to the player: a trigger on an attacker (a guard dog's jaws) that hurts the
// player's DamageCharacter by DamageHealth each time the player's collider enters it, and
// flashes the screen's blood image for a second. Every entry hits again (no cooldown); the
// attacker decides when the trigger is live. Collisions that are not trigger entries do nothing.
//
//   {"name": "Jaws", "layer": 2, "components": [
//     {"type": "CapsuleCollider", "isTrigger": true, "enabled": false, "radius": 0.3, "height": 0.8},
//     {"type": "damageGiver", "DamageHealth": 10}]}
//
// The blood image is the screen controller's BloodImage, taken before the first frame from the
// GamePlay_UI_Handler on the object tagged "GameController".

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Operations.h"

namespace game {

class damageGiver : public engine::Behaviour {
public:
    /// The screen's blood image; set before the first frame.
    engine::Ref<engine::GameObject> DamageImage;
    /// Damage dealt per entry.
    int DamageHealth = 10;

    /// Seconds (scaled) the blood image stays after a contact.
    static constexpr float kBloodSeconds = 1;

    static void Fields(engine::FieldSet<damageGiver>& f) {
        f("DamageImage", &damageGiver::DamageImage)("DamageHealth", &damageGiver::DamageHealth);
    }

    /// Hides DamageImage (a delayed call after each contact).
    void HideImage();

    static void Operations(engine::OperationSet<damageGiver>& o) { o("HideImage", &damageGiver::HideImage); }

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace game
