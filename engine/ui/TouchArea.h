#pragma once
// A touch area laid out by the interface: registers its RectTransform's screen rectangle with
// Input's TouchAreas under `areaName` while it is enabled and active (see TouchAreas).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class TouchArea : public Component {
public:
    enum class Kind { Drag, Press };

    /// The name the game reads it by ("Look", "Fire"...).
    std::string areaName;
    Kind kind = Kind::Drag;
    /// Drag: axis units per pixel of finger movement (typical 0.05..1).
    float sensitivity = 1;
    /// Drag: Input axes that also read this area (e.g. "Mouse X", "Mouse Y"); may be empty.
    std::string horizontalAxis;
    std::string verticalAxis;
    /// Press: Input button that also reads this area (e.g. "Fire1"); may be empty.
    std::string button;

    static void Fields(FieldSet<TouchArea>& f) {
        f("areaName", &TouchArea::areaName, FieldFlags::Required)("kind", &TouchArea::kind, FieldRange::Between(0, 1))(
            "sensitivity", &TouchArea::sensitivity)("horizontalAxis", &TouchArea::horizontalAxis)(
            "verticalAxis", &TouchArea::verticalAxis)("button", &TouchArea::button);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string registered_;  // the name it was registered under
};

} // namespace engine
