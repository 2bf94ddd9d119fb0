#pragma once
// The rifle holder under the player: groups the rifle models and forwards the fire, zoom,
// reload and offset commands of the input adapters and interface buttons to the current rifle.
// Before the first frame it puts every object under it on its own layer (the rifles' view layer).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Slider;
} // namespace engine

namespace game {

class Gun;

class GunHanddle : public engine::Behaviour {
public:
    /// The main view camera, given to every rifle as its NormalCamera.
    engine::Ref<engine::Camera> FPScamera;
    /// The rifles; when empty, every active Gun under the holder before the first frame.
    std::vector<engine::Ref<Gun>> Guns;
    int GunIndex = 0;
    engine::Ref<Gun> CurrentGun;
    /// The zoom slider; its maximum is the current rifle's number of zoom steps - 1.
    engine::Ref<engine::Slider> mainSlider;

    /// Makes rifle `index` current (only while the main camera is on).
    void SwitchGun(int index);
    /// The next rifle, wrapping to the first.
    void SwitchGun();
    void Shoot();
    void Zoom();
    void ZoomToggle();
    void ZoomAdjust(int delta);
    void Reload();
    void OffsetAdjust(const engine::Vec2& delta);
    /// The view controller's breath target: 0 holds the breath, 1 breathes.
    void HoldBreath(int noiseMult);

    static void Fields(engine::FieldSet<GunHanddle>& f);

protected:
    void Start() override;

private:
    void DeactivateAll();
    void UpdateSliderRange();
};

} // namespace game
