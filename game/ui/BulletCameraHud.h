#pragma once
// Keeps the play controls out of the bullet camera's picture: the Canvas on this object (or, on
// an object without one, its text or image: the "Find your target" hint) draws only while the
// view is the player's own, not while the follow camera rides a bullet or the action camera
// shows the hit. It only stops the drawing; the controls stay where they are and keep their
// state.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace game {

class BulletCameraHud : public engine::Behaviour {
public:
    static void Fields(engine::FieldSet<BulletCameraHud>&) {}

    /// The bullet camera shows now.
    static bool BulletCameraShowing();

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Show(bool shown);
};

} // namespace game
