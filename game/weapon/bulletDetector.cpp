/*
 * Publishes itself as the scene's instance, then initialises the action preset; later it relays
 * slow-motion requests to the TimeManager, dropping them when none is set.
 */
#include "game/weapon/bulletDetector.h"

#include "game/bullet/follow.h"

namespace game {

void bulletDetector::Start() {
    instance = this;
    Inetialize();
}

void bulletDetector::slowMotionNow(float timeValue, float duration) {
    if (time) time->DoSlowotion(timeValue, duration);
}

void bulletDetector::TimeReset() { slowMotionNow(1, 0.1f); }

void bulletDetector::chkFunction() { follow::followChk = folowChkSecond; }

void bulletDetector::Inetialize() {
    if (ActionPresets) ActionPresets->Initialize();
}

} // namespace game
