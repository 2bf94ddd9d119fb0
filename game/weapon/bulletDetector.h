#pragma once
// The scene-wide access point through which the ray detectors and the camera launch request slow
// motion, and the holder that initialises the scene's action preset.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "game/bullet/AS_ActionPreset.h"
#include "game/weapon/TimeManager.h"
#include "engine/core/StaticFields.h"

namespace game {

class bulletDetector : public engine::Behaviour {
public:
    /// The action preset initialised at start; may be empty.
    engine::Ref<AS_ActionPreset> ActionPresets;
    /// The slow-motion controller requests are passed to.
    engine::Ref<TimeManager> time;
    /// Value copied into follow::followChk by chkFunction.
    bool folowChkSecond = false;

    /// The scene's detector, set before its first frame.
    static inline engine::Ref<bulletDetector> instance;
    static void Statics(engine::StaticSet<bulletDetector>& s) { s("instance", &instance); }

    /// Passes the request on: TimeManager::DoSlowotion(timeValue, duration).
    void slowMotionNow(float timeValue, float duration);
    /// Normal speed and a 0.02 s physics step (for scene bindings).
    void TimeReset();
    /// follow::followChk = folowChkSecond (for scene bindings).
    void chkFunction();
    /// Initialises ActionPresets, when set.
    void Inetialize();

    static void Fields(engine::FieldSet<bulletDetector>& f) {
        f("ActionPresets", &bulletDetector::ActionPresets)("time", &bulletDetector::time, engine::FieldFlags::Required)(
            "folowChkSecond", &bulletDetector::folowChkSecond);
    }

protected:
    void Start() override;
};

} // namespace game
