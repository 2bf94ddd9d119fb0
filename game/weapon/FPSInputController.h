#pragma once
// The desktop and pad input adapter of the view controller: mouse look (and the touch look drag
// that feeds the same axes), keys to walk, Shift to run and hold the breath, Fire1 to fire (held),
// Fire2 to raise the scope, the wheel to zoom (in past the top raises the scope, out past the
// first step lowers it), R or the on-screen reload button to reload, Q to switch rifles, Z/X/C/V
// to adjust the aim offset.
// A pad: right stick looks (dead zone and curve), left stick walks, right trigger fires, left
// trigger raises the scope, the shoulders step the zoom, X reloads.
// All look input is scaled by the player's sensitivity setting. While the screen controller
// says the level is not in play (briefing, a panel up, the level over), nothing looks or fires:
// a click on a panel button is a click, not a shot.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class FPSController;
class GunHanddle;

class FPSInputController : public engine::Behaviour {
public:
    /// The rifle holder commands go to; the first under this object when empty.
    engine::Ref<GunHanddle> gunHanddle;
    /// The press area of the on-screen reload button (none of that name: no button).
    std::string reloadArea = "Reload";

    /// Multiplier on all look input (the player's setting, read before the first frame).
    float lookSensitivity = 1;

    /// Walking speed multiplier while left Shift is held.
    static constexpr float kRunBoost = 1.4f;
    /// Look units per second of a fully tilted right stick (x 15 degrees per unit unzoomed).
    static constexpr float kPadLookRate = 8;
    static constexpr float kPadDeadZone = 0.2f;
    static constexpr float kPadCurve = 2;

    /// Reads the sensitivity setting again (after the player changed it).
    void ReadSettings();

    static void Fields(engine::FieldSet<FPSInputController>& f);

protected:
    void Start() override;
    void Update() override;

private:
    void StepZoom(GunHanddle& holder, int step);
    engine::Ref<FPSController> controller_;
};

} // namespace game
