#pragma once
// Scenario vocabulary of shooting: turning the view onto an object, pressing and holding buttons,
// finger drags, raising the scope, painting a widget, behaviour fields, and the running account
// of the demo. Listed in RegisterScenarioVocabulary.

#include "engine/core/Math.h"

namespace game {
class FPSController;
}

namespace app {

/// aim, press, hold, drag, scope, paint, field (a step), account; the check field.
void RegisterShootingScenarioVocabulary();

/// Sets the view controller's look angles (smoothed and target alike) so its view camera points
/// at `point`; the pose follows in the controller's next frame. A camera off the turning point
/// needs a few frames of this to settle exactly.
void PointViewAt(game::FPSController& view, const engine::Vec3& point);

} // namespace app
