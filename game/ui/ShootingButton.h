#pragma once
// The look of a round play control over a touch area (fire, scope, reload): a plate and an icon.
// The plate takes the pressed colour while a finger is on the area or its Input button is held
// (the mouse button or a pad trigger that works the same button), the active colour while the
// button's work is on (the scope's picture showing, a reload under way), and the disabled colour,
// with the icon faded, while the rifle cannot do what the button asks (fire or reload while it
// cools down or works the bolt; fire while it reloads). The scope is lit by what the player
// sees, not by the rifle's zoom flag: the flag stays up while the view is away from the scope
// (the gun view still lowering, the bullet camera), and a lit button there would lie.
// It only colours: the touch area keeps working as it did.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace game {

class ShootingButton : public engine::Behaviour {
public:
    enum class Role { Fire, Scope, Reload };
    enum class Look { Normal, Pressed, Active, Disabled };

    Role role = Role::Fire;
    /// The plate; the Image on this object when empty.
    engine::Ref<engine::Image> plate;
    engine::Ref<engine::Image> icon;
    engine::Color normalColor{0.06f, 0.08f, 0.1f, 0.5f};
    engine::Color pressedColor{0.91f, 0.64f, 0.23f, 0.85f};
    engine::Color activeColor{0.55f, 0.38f, 0.12f, 0.7f};
    engine::Color disabledColor{0.06f, 0.08f, 0.1f, 0.3f};
    engine::Color iconColor = engine::Color::White();
    /// The icon's opacity while disabled, as a share of iconColor's.
    float disabledIconAlpha = 0.35f;

    static void Fields(engine::FieldSet<ShootingButton>& f) {
        f("role", &ShootingButton::role, engine::FieldRange::Between(0, 2))("plate", &ShootingButton::plate)(
            "icon", &ShootingButton::icon)("normalColor", &ShootingButton::normalColor)(
            "pressedColor", &ShootingButton::pressedColor)("activeColor", &ShootingButton::activeColor)(
            "disabledColor", &ShootingButton::disabledColor)("iconColor", &ShootingButton::iconColor)(
            "disabledIconAlpha", &ShootingButton::disabledIconAlpha, engine::FieldRange::Between(0, 1));
    }

    /// What the control shows now (as of the last frame).
    Look look() const { return look_; }
    /// The look for this frame's input and rifle.
    Look CurrentLook() const;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Show(Look look);
    Look look_ = Look::Normal;
};

} // namespace game
