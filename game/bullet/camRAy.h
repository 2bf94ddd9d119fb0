#pragma once
// The aiming aid on the player's view: every frame one ray along the view marks what lies under
// the crosshair. A person's or an enemy's hit zone paints the aim dot green (a shot then rides
// the bullet), plays the dot's animator and shows the distance text; anything else, or nothing
// at all (the sky), paints it red again. It arms and disarms the bullet camera
// (follow::followChk) only while no bullet is in flight, so a plain bullet already flying never
// turns its detectors on part-way, and a bullet camera is never ended by where the view points.

#include <cstdint>

#include "engine/core/Fields.h"
#include "engine/physics/Layers.h"
#include "game/bullet/AS_ActionPreset.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

class camRAy : public AS_ActionPreset {
public:
    /// The aim mark, red or green; it carries an animator that plays only while a target is under the aim.
    engine::Ref<engine::Image> simpleAim;
    /// Shown while the aim ray rests on a hit zone, hidden otherwise.
    engine::Ref<engine::Text> showDistance;
    /// Hidden whenever the aim ray rests on something that is not a target.
    engine::Ref<engine::Text> BodyDetectiontext;

    /// The same layers as the bullet's hit rays: walk-through layers do not stop the aim.
    static constexpr std::int32_t ignoreWalkThru = engine::kIgnoreWalkThruLayers;
    /// Length of the aim ray (world units).
    static constexpr float kRayLength = 2000;

    static void Fields(engine::FieldSet<camRAy>& f);

protected:
    void Update() override;

private:
    /// Paints the aim dot and runs or holds its animator.
    void Mark(bool target);
    void ShowTexts(bool distance);
};

} // namespace game
