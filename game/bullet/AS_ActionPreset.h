#pragma once
// A bullet-camera preset: what the action camera does for one shot. The flying bullet asks the
// action camera for a preset and reports five events to it, in this order over a flight: the
// shot, a target seen at launch, a target seen in flight, a target hit, and the end of the
// bullet's detection. This base class gives the default reactions; presets override them.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace game {

class AS_ActionCamera;
class AS_Bullet;
class AS_BulletHiter;
class bulletDetector;

class AS_ActionPreset : public engine::Behaviour {
public:
    /// The scene's action camera, found by Initialize; empty when the scene has none.
    engine::Ref<AS_ActionCamera> ActionCam;
    /// The scene's slow-motion holder, found by Initialize. The base reactions act only when
    /// it is present.
    engine::Ref<bulletDetector> cam;

    /// Once, when the bullet object is created; `bullet` is the bullet's scene object. Base: none.
    virtual void Shoot(engine::GameObject& bullet);
    /// At launch, for each hit zone on the launch look-ahead (or the first on the predicted
    /// path). Base: the camera's Detected is set.
    virtual void FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point);
    /// At most once per bullet, when the running look-ahead first sees a zone. Base: as above.
    virtual void TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point);
    /// For each zone processed by a running hit ray, before the zone's own hit handling.
    /// Base: the camera's HitTarget is set.
    virtual void TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, const engine::Vec3& point);
    /// Once, after the hit ray that ended detection. Base: without a hit the camera is cleared
    /// and time is driven back to normal speed.
    virtual void OnBulletDestroy();

    /// Finds the scene's action camera and slow-motion holder.
    void Initialize();

    /// The base fields, for this class and every preset class. A preset with fields of its own
    /// defines its Fields in its .cpp, where the camera and holder types are complete.
    template <class T>
    static void Fields(engine::FieldSet<T>& f) {
        f("ActionCam", &AS_ActionPreset::ActionCam)("cam", &AS_ActionPreset::cam);
    }

protected:
    void Start() override { Initialize(); }

    /// `origin` + right x `right` - forward x `back`, along the axes of `axes`: where the
    /// presets put the camera beside and behind a bullet or a target.
    static engine::Vec3 Beside(const engine::Vec3& origin, const engine::Transform& axes, float right, float back);

private:
    void MarkDetected();
};

} // namespace game
