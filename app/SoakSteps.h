#pragma once
// Scenario vocabulary for long runs: random finger gestures over the view, and a check that what a
// run holds (objects, pending calls, running sequences, heap) stays flat between two moments.
//
//   {"touches": {"count": 20, "area": [0.1, 0.2, 0.9, 0.8], "seed": 7}}
//       that many random taps and drags inside the area (fractions of the screen from the
//       top-left), none starting on an interface control; one seeded stream per run
//   {"mark": "warm"}
//       remembers the run's footprint now under that name
//   "growth": {"since": "warm", "objects": 0, "calls": {"max": 2}, "sequences": 0, "heap_mb": {"max": 8}}
//       a check: how much each has grown since the mark, as numeric forms

namespace app {

void RegisterSoakScenarioVocabulary();

} // namespace app
