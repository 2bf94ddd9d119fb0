/*
 * Fills the process-wide scenario table by running the registration functions in turn; call_once
 * keeps repeated or concurrent calls from filling it again.
 */
#include "app/ScenarioVocabulary.h"

#include <mutex>

#include "app/FieldSteps.h"
#include "app/ScenarioTable.h"
#include "app/ShootingSteps.h"
#include "app/SoakSteps.h"

namespace app {

void RegisterScenarioVocabulary() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Order counts: a later function's entry replaces an earlier one of the same name.
        RegisterEngineScenarioVocabulary();
        RegisterObjectScenarioVocabulary();
        RegisterFieldScenarioVocabulary();
        RegisterGameScenarioVocabulary();
        RegisterShootingScenarioVocabulary();
        RegisterSoakScenarioVocabulary();
    });
}

} // namespace app
