/*
 * Switches its object off at whichever comes first: the timer set in Start, or goesWith becoming
 * inactive.
 */
#include "game/weapon/camoff.h"

#include "engine/core/GameObject.h"

namespace game {

void camoff::Start() {
    Invoke("Off", kOffSeconds, [this] { Off(); });
}

void camoff::Update() {
    if (goesWith && !goesWith->activeInHierarchy()) Off();
}

void camoff::Off() { gameObject().SetActive(false); }

} // namespace game
