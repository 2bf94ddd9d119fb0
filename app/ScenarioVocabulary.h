#pragma once
// The registration functions that fill the scenario table; RegisterScenarioVocabulary (in
// ScenarioTable.h) calls each once. Files adding steps add a function here and a line there.

namespace app {

/// wait, frames, tap, wait_until, expect, repeat, store, scroll, key, screenshot; checks of events,
/// log lines, store keys, objects, texts, colours, fill amounts, the scene, the time scale, the
/// physics step and the audio pause.
void RegisterEngineScenarioVocabulary();
/// move; checks of positions, distances and animator parameters.
void RegisterObjectScenarioVocabulary();
/// The game's checks (time_left) and its test-only steps (target_death, level_failed, call).
void RegisterGameScenarioVocabulary();

} // namespace app
