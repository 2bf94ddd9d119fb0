#pragma once
// The gun close-up: lives on the camera that shows a rifle model. The rifle turns slowly about
// its own vertical axis, in the direction of the player's last horizontal drag ("Mouse X"), and
// faster while the finger moves. The part buttons (butt, body, magazine, scope, muzzle) stop the
// turning and fly the camera to that part's view; Back returns it to its home marker and the
// turning resumes.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Operations.h"

namespace game {

class CameraLookSc : public engine::Behaviour {
public:
    /// Degrees per second of the turn, and per second per unit of the drag axis.
    static constexpr float kTurnRate = 10;
    /// Fraction of the way to the part view covered per second.
    static constexpr float kApproachRate = 2;
    /// Seconds of the look and of the way back.
    static constexpr float kTweenSeconds = 2;

    /// Camera positions of the part views, and the points they look at.
    engine::Ref<engine::Transform> backBut, mag, scope, body, muzzle;
    engine::Ref<engine::Transform> backbuLook, magLook, scopeLook, bodyLook, muzzleLook;
    /// The whole-rifle view Back returns to: where the camera stands and what it looks at.
    engine::Ref<engine::Transform> allPos, allLook;
    /// Moving markers: where the camera is heading and where it looks.
    engine::Ref<engine::Transform> targetPos, targetLook;
    /// The rifle model shown.
    engine::Ref<engine::GameObject> gun;

    static void Fields(engine::FieldSet<CameraLookSc>& f);
    static void Operations(engine::OperationSet<CameraLookSc>& o);

    bool turning() const { return rotate; }
    float direction() const { return speed; }

    // Part buttons.
    void ButtFun();
    void bodyFun();
    void MagFun();
    void scopeFun();
    void MuzzleFun();
    void Back();

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void ViewPart(const engine::Ref<engine::Transform>& position, const engine::Ref<engine::Transform>& look);

    bool rotate = true;
    int horizontalValue = 0;
    float speed = 1;
    /// The point the one look tween was started towards (part view only).
    engine::Vec3 lookPoint_{0};
    bool looking_ = false;
};

} // namespace game
