#pragma once
// Scenario vocabulary of shooting: turning the view onto an object, pressing and holding buttons,
// finger drags, raising the scope, painting a widget, behaviour fields, and the running account
// of the demo. Listed in RegisterScenarioVocabulary.

namespace app {

/// aim, press, hold, drag, scope, paint, field (a step), account; the check field.
void RegisterShootingScenarioVocabulary();

} // namespace app
