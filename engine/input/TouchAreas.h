#pragma once
// Named touch areas on screen rectangles, the touch controls of a phone game:
//
//  - a drag area turns the movement of a finger that went down inside it into an axis pair: the
//    finger's movement this frame in pixels, x to the right and y UP, times the area's
//    sensitivity. It reads zero while the finger rests and from the frame after it lifts.
//  - a press area gives button state for a finger that went down inside it: down on the frame
//    it went down, held while it stays down (wherever it moves), up on the frame it lifts.
//
// Each area follows one finger at a time (the first that went down inside it). A finger belongs
// to at most one area: the last added area that contains the point where it went down. Fingers
// claimed by the interface (a tap on a widget, see Input::AddPointerListener) go to no area.
// An area may also drive virtual axes or a button of Input by name (e.g. a drag area feeding
// "Mouse X"/"Mouse Y", a press area feeding "Fire1").
//
//   auto& areas = engine::Input::Of(world).touchAreas();
//   areas.AddDragArea("Look", [] { return engine::Rect{640, 0, 640, 720}; }, 0.05f);
//   engine::Vec2 look = areas.GetAxis("Look");

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/input/Touch.h"

namespace engine {

class TouchAreas {
public:
    /// Gives an area's rectangle in screen pixels; asked whenever a finger goes down, so areas
    /// laid out by the interface follow the screen size.
    using RectSource = std::function<Rect()>;

    struct DragOptions {
        float sensitivity = 1;       ///< axis units per pixel of finger movement
        std::string horizontalAxis;  ///< Input axis that also reads x (e.g. "Mouse X"), or empty
        std::string verticalAxis;    ///< Input axis that also reads y (e.g. "Mouse Y"), or empty
    };
    struct PressOptions {
        std::string button;  ///< Input button that also reads this area (e.g. "Fire1"), or empty
    };

    /// Adds (or replaces, keeping its finger) the drag area `name`.
    void AddDragArea(std::string name, RectSource rect, DragOptions options);
    void AddDragArea(std::string name, RectSource rect, float sensitivity = 1) {
        AddDragArea(std::move(name), std::move(rect), DragOptions{sensitivity, {}, {}});
    }
    /// Adds (or replaces, keeping its finger) the press area `name`.
    void AddPressArea(std::string name, RectSource rect, PressOptions options = {});
    /// Removes an area; a press area held at that moment reports no up edge.
    void RemoveArea(std::string_view name);
    bool HasArea(std::string_view name) const;

    /// The drag of the named drag area this frame (x right, y up, times sensitivity); zero for
    /// an unknown name, a press area, or no finger moving.
    Vec2 GetAxis(std::string_view name) const;
    /// Held: a finger that went down in the named press area is still down.
    bool GetButton(std::string_view name) const;
    /// True only on the frame the finger went down.
    bool GetButtonDown(std::string_view name) const;
    /// True only on the frame the finger lifted (or was canceled).
    bool GetButtonUp(std::string_view name) const;
    /// Whether the named area is following a finger now.
    bool HasFinger(std::string_view name) const;

    /// The sum of the drag areas' contributions to an Input axis this frame.
    float AxisContribution(std::string_view axis) const;
    /// Whether some drag area feeds this Input axis / some press area this Input button.
    bool FeedsAxis(std::string_view axis) const;
    bool FeedsButton(std::string_view button) const;
    /// Whether a press area feeding this Input button is held / went down / went up this frame.
    bool ButtonHeld(std::string_view button) const;
    bool ButtonDown(std::string_view button) const;
    bool ButtonUp(std::string_view button) const;

    /// Called by Input once per frame after the touches were updated. `claimed(fingerId)` says
    /// whether the interface took a finger.
    void Update(const std::vector<Touch>& touches, const std::function<bool(int)>& claimed);

private:
    enum class Kind { Drag, Press };
    struct Area {
        std::string name;
        Kind kind = Kind::Drag;
        RectSource rect;
        DragOptions drag;
        PressOptions press;
        bool hasFinger = false;
        int finger = 0;
        Vec2 axis{0};
        bool down = false;  // edges of this frame
        bool up = false;
    };
    Area* FindArea(std::string_view name);
    const Area* FindArea(std::string_view name) const;
    Area& Place(std::string name, Kind kind, RectSource rect);

    std::vector<Area> areas_;
};

} // namespace engine
