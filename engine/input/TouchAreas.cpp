/*
 * Binds fingers to named screen areas and turns them into drag axes and press buttons. Update does
 * the work once per touch list: it clears the last results, gives new fingers to areas, and
 * records movement and edges in each area. The getters read that stored state, either by area name
 * or by the axis or button name that areas feed. A finger stays with its area until it ends,
 * disappears from the list or the area is removed, even if it slides outside the rectangle.
 */
#include "engine/input/TouchAreas.h"

#include <algorithm>

namespace engine {

TouchAreas::Area* TouchAreas::FindArea(std::string_view name) {
    for (Area& a : areas_)
        if (a.name == name) return &a;
    return nullptr;
}

const TouchAreas::Area* TouchAreas::FindArea(std::string_view name) const {
    for (const Area& a : areas_)
        if (a.name == name) return &a;
    return nullptr;
}

// Reusing a name updates the area in place: it keeps its stacking position, its finger and its
// current edges, so a rectangle can be replaced during a drag without dropping it.
TouchAreas::Area& TouchAreas::Place(std::string name, Kind kind, RectSource rect) {
    Area* area = FindArea(name);
    if (!area) {
        areas_.push_back({});
        area = &areas_.back();
        area->name = std::move(name);
    }
    area->kind = kind;
    area->rect = std::move(rect);
    return *area;
}

void TouchAreas::AddDragArea(std::string name, RectSource rect, DragOptions options) {
    Place(std::move(name), Kind::Drag, std::move(rect)).drag = std::move(options);
}

void TouchAreas::AddPressArea(std::string name, RectSource rect, PressOptions options) {
    Place(std::move(name), Kind::Press, std::move(rect)).press = std::move(options);
}

void TouchAreas::RemoveArea(std::string_view name) {
    // Removing a held area gives no up edge. Its finger is past Began by the next Update, so no
    // other area picks it up.
    std::erase_if(areas_, [name](const Area& a) { return a.name == name; });
}

bool TouchAreas::HasArea(std::string_view name) const { return FindArea(name) != nullptr; }

Vec2 TouchAreas::GetAxis(std::string_view name) const {
    const Area* a = FindArea(name);
    return a && a->kind == Kind::Drag ? a->axis : Vec2{0};
}

bool TouchAreas::GetButton(std::string_view name) const {
    const Area* a = FindArea(name);
    return a && a->kind == Kind::Press && a->hasFinger;
}

bool TouchAreas::GetButtonDown(std::string_view name) const {
    const Area* a = FindArea(name);
    return a && a->kind == Kind::Press && a->down;
}

bool TouchAreas::GetButtonUp(std::string_view name) const {
    const Area* a = FindArea(name);
    return a && a->kind == Kind::Press && a->up;
}

bool TouchAreas::HasFinger(std::string_view name) const {
    const Area* a = FindArea(name);
    return a && a->hasFinger;
}

float TouchAreas::AxisContribution(std::string_view axis) const {
    float sum = 0;
    for (const Area& a : areas_) {
        if (a.kind != Kind::Drag) continue;
        // Two separate tests, so an area naming the same axis for both directions adds x and y;
        // several drag areas on one axis also add up.
        if (a.drag.horizontalAxis == axis) sum += a.axis.x;
        if (a.drag.verticalAxis == axis) sum += a.axis.y;
    }
    return sum;
}

bool TouchAreas::FeedsAxis(std::string_view axis) const {
    // An empty name is refused first, so it cannot match areas that leave an axis name empty.
    return !axis.empty() && std::any_of(areas_.begin(), areas_.end(), [axis](const Area& a) {
        return a.kind == Kind::Drag && (a.drag.horizontalAxis == axis || a.drag.verticalAxis == axis);
    });
}

bool TouchAreas::FeedsButton(std::string_view button) const {
    return !button.empty() && std::any_of(areas_.begin(), areas_.end(), [button](const Area& a) {
        return a.kind == Kind::Press && a.press.button == button;
    });
}

bool TouchAreas::ButtonHeld(std::string_view button) const {
    return std::any_of(areas_.begin(), areas_.end(), [button](const Area& a) {
        return a.kind == Kind::Press && a.press.button == button && a.hasFinger;
    });
}

bool TouchAreas::ButtonDown(std::string_view button) const {
    return std::any_of(areas_.begin(), areas_.end(), [button](const Area& a) {
        return a.kind == Kind::Press && a.press.button == button && a.down;
    });
}

bool TouchAreas::ButtonUp(std::string_view button) const {
    // Edges belong to areas, not to the shared button: if two areas feed it and one is released,
    // this is true while ButtonHeld is still true through the other.
    return std::any_of(areas_.begin(), areas_.end(), [button](const Area& a) {
        return a.kind == Kind::Press && a.press.button == button && a.up;
    });
}

void TouchAreas::Update(const std::vector<Touch>& touches, const std::function<bool(int)>& claimed) {
    for (Area& a : areas_) {
        a.axis = Vec2{0};
        a.down = false;
        a.up = false;
    }
    for (const Touch& touch : touches) {
        Area* owner = nullptr;
        for (Area& a : areas_)
            if (a.hasFinger && a.finger == touch.fingerId) owner = &a;

        // Claims are checked at Began and not again, so a finger that starts outside every area
        // never enters one by sliding in.
        if (!owner && touch.phase == TouchPhase::Began && !claimed(touch.fingerId)) {
            // The last added area is on top.
            for (auto it = areas_.rbegin(); it != areas_.rend(); ++it) {
                // An area holds one finger at a time; a second finger on it falls through to a
                // free area underneath. The rectangle is evaluated here, so moving it later does
                // not affect a finger already held.
                if (it->hasFinger || !it->rect || !it->rect().Contains(touch.position)) continue;
                owner = &*it;
                owner->hasFinger = true;
                owner->finger = touch.fingerId;
                owner->down = true;
                break;
            }
        }
        if (!owner) continue;

        if (owner->kind == Kind::Drag)
            owner->axis = Vec2{touch.deltaPosition.x, -touch.deltaPosition.y} * owner->drag.sensitivity;
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            // Freed at once, so a finger listed later that begins here in the same Update can take
            // the area, which then reports both up and down.
            owner->hasFinger = false;
            owner->up = true;
        }
    }
    // A finger that vanished without an end (its area was replaced, the host lost it) frees the area.
    for (Area& a : areas_) {
        // Areas whose finger ended above are already free and skipped, leaving those still held by
        // an id absent from the list.
        if (!a.hasFinger) continue;
        const bool listed = std::any_of(touches.begin(), touches.end(),
                                        [&a](const Touch& t) { return t.fingerId == a.finger; });
        if (!listed) {
            a.hasFinger = false;
            a.up = true;
        }
    }
}

} // namespace engine
