/*
 * Halts the car by switching off its path follower and spin when the car itself, or an object with
 * a listed tag, enters the trigger.
 */
#include "game/actors/triggerenter.h"

#include <algorithm>

#include "engine/nav/WaypointMover.h"
#include "engine/physics/Collider.h"
#include "game/actors/rotation1.h"

namespace game {

void triggerenter::OnTriggerEnter(engine::Collider& other) {
    if (!car) return;
    const engine::GameObject& entering = other.gameObject();
    // The collider that enters may sit on a child of the car, so descendants count as the car too.
    const bool isCar = &entering == car.get() || entering.transform().IsChildOf(car->transform());
    if (!isCar && std::find(tags.begin(), tags.end(), entering.tag()) == tags.end()) return;
    if (auto* path = car->GetComponent<engine::WaypointMover>()) path->SetEnabled(false);
    if (auto* spin = car->GetComponent<rotation1>()) spin->SetEnabled(false);
}

} // namespace game
