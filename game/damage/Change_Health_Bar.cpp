/*
 * Copies the health kept by another component into two fields and draws their ratio as the bar's
 * fill. Start only takes a first reading; drawing waits for ChangeHealthBar, which reads afresh
 * before it touches the bar.
 */
#include "game/damage/Change_Health_Bar.h"

#include "engine/core/Health.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace game {

void Change_Health_Bar::Start() { Read(); }

bool Change_Health_Bar::Read() {
    const auto* health = gameObject().GetComponent<engine::Health>();
    if (!health) {
        if (!reported_)
            world().log().Write(engine::PathOf(gameObject()) + ": Change_Health_Bar finds no health on its object");
        reported_ = true;
        return false;
    }
    currentHelth = health->healthLeft();
    TotalHealth = health->fullHealth();
    return true;
}

void Change_Health_Bar::ChangeHealthBar() {
    if (!Read() || !Healthbar) return;
    engine::Transform* frame = Healthbar->transform().parent();
    if (frame) frame->gameObject().SetActive(true);
    // A total of 0 gives an empty bar instead of a division by zero; 25 of 100 gives 0.25.
    Healthbar->SetFillAmount(TotalHealth > 0 ? currentHelth / TotalHealth : 0);
    if (Healthbar->fillAmount() == 0 && frame) frame->gameObject().SetActive(false);
}

} // namespace game
