#pragma once
// The kill camera: for a moment after a kill it shows the victim from beside the line of fire,
// a few metres off and a little above, turning slowly round them, then hands the view back. A
// wall or a building between the victim and the chosen spot pulls the camera in front of it; when
// that leaves it too close, it tries the other side of the line of fire.
//
// DamageManager calls Frame at a kill (through `instance`); the camera is the Camera on this
// object, off between kills.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/StaticFields.h"

namespace engine {
class Camera;
}

namespace game {

class KillCamera : public engine::Behaviour {
public:
    /// Metres from the victim's centre to the camera.
    float distance = 4.5f;
    /// Metres the camera stands above the victim's centre.
    float height = 0.9f;
    /// Degrees between the line back to the shooter and the camera's side of it.
    float sideAngle = 40;
    /// Height of the victim's centre above their feet (the object's origin), metres.
    float centreHeight = 1.0f;
    /// Degrees a second the camera turns round the victim (real time).
    float orbitSpeed = 12;
    /// Real seconds it shows the kill.
    float showSeconds = 1.8f;
    /// Nearest the camera may come, metres; a spot closer than this behind a wall is rejected.
    float nearest = 1.5f;

    static void Fields(engine::FieldSet<KillCamera>& f) {
        f("distance", &KillCamera::distance, engine::FieldRange::Above(0))("height", &KillCamera::height)(
            "sideAngle", &KillCamera::sideAngle, engine::FieldRange::Between(0, 180))(
            "centreHeight", &KillCamera::centreHeight)("orbitSpeed", &KillCamera::orbitSpeed)(
            "showSeconds", &KillCamera::showSeconds, engine::FieldRange::Above(0))(
            "nearest", &KillCamera::nearest, engine::FieldRange::Above(0));
    }

    /// The scene's kill camera: the last one awake.
    static inline engine::Ref<KillCamera> instance;
    static void Statics(engine::StaticSet<KillCamera>& s) { s("instance", &instance); }

    /// Shows the victim whose feet are at `victim`, shot from `shooter`.
    void Frame(const engine::Vec3& victim, const engine::Vec3& shooter);
    /// The spot the camera would take for that kill (before it starts turning).
    engine::Vec3 Spot(const engine::Vec3& victim, const engine::Vec3& shooter) const;
    /// It is showing a kill now.
    bool showing() const { return showing_; }
    /// The point it looks at while showing.
    engine::Vec3 focus() const { return focus_; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Camera* camera() const;
    /// The spot `degrees` round from the line back to the shooter, pulled in front of walls;
    /// returns its distance from the focus.
    float Try(const engine::Vec3& centre, const engine::Vec3& back, float degrees, engine::Vec3& spot) const;

    bool showing_ = false;
    engine::Vec3 focus_{0};
    double shownAt_ = 0;
};

} // namespace game
