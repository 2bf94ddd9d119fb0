/*
 * Turns anchors, pivot, offset and size into rectangles by walking up the Transform hierarchy.
 * LayoutRect and ParentLayoutRect call each other, one level per round, until they reach the
 * canvas, a safe-area rectangle or the top of the hierarchy. Nothing is cached here, so a changed
 * field shows in the next query. Layout stays in canvas units with y up; ScreenRect and ScreenQuad
 * convert to pixels with y down as their last step.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/core/World.h"

namespace engine {
namespace {

Vec2 PivotPoint(const Rect& r, const Vec2& pivot) { return {r.x + pivot.x * r.width, r.y + pivot.y * r.height}; }

} // namespace

// The walk goes on past the first Canvas it finds, so a higher one replaces it and a nested Canvas
// has no say in scale or layout.
Canvas* RectTransform::canvas() const {
    Canvas* outermost = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) outermost = c;
    return outermost;
}

RectTransform* RectTransform::parentRect() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (RectTransform* r = t->gameObject().GetComponent<RectTransform>()) return r;
    return nullptr;
}

float RectTransform::ScaleFactor(const Vec2& screenSize) const {
    const Canvas* c = canvas();
    return c ? c->ScaleFactor(screenSize) : 1.0f;
}

namespace {

// The rectangle `rect` is laid out in: its nearest ancestor's, or the whole canvas.
Rect ParentLayoutRect(const RectTransform& rect, const Canvas* canvas, const Vec2& canvasSize);

Rect LayoutRect(const RectTransform& rect, const Canvas* canvas, const Vec2& canvasSize) {
    // The canvas object fills the canvas whatever its own anchors say.
    if (canvas && &canvas->gameObject() == &rect.gameObject()) return {0, 0, canvasSize.x, canvasSize.y};
    const Rect parent = ParentLayoutRect(rect, canvas, canvasSize);
    const Vec2 anchorLow = parent.position() + rect.anchorMin * parent.size();
    const Vec2 anchorHigh = parent.position() + rect.anchorMax * parent.size();
    // Example along x: parent 800 wide at 0, anchors 0.25 and 0.75, sizeDelta -20, pivot 0.5,
    // offset 10. The anchors lie at 200 and 600, so the size is 380, the pivot lands at 410 and
    // the left edge at 220.
    const Vec2 size = anchorHigh - anchorLow + rect.sizeDelta;
    const Vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * rect.pivot + rect.anchoredPosition;
    const Vec2 low = pivotAt - size * rect.pivot;
    return {low.x, low.y, size.x, size.y};
}

Rect ParentLayoutRect(const RectTransform& rect, const Canvas* canvas, const Vec2& canvasSize) {
    // Tested before the ancestor walk, so the rectangles in between have no effect on this one's
    // layout.
    if (rect.inSafeArea) {
        const Screen& on = rect.world().screen();
        const Vec2 screen = on.size();
        const Rect safe = on.safeArea();
        const Vec2 perPixel{screen.x > 0 ? canvasSize.x / screen.x : 1, screen.y > 0 ? canvasSize.y / screen.y : 1};
        // Screen space is y down, canvas space y up.
        return {safe.x * perPixel.x, (screen.y - safe.yMax()) * perPixel.y, safe.width * perPixel.x,
                safe.height * perPixel.y};
    }
    for (const Transform* t = rect.transform().parent(); t; t = t->parent()) {
        if (canvas && &canvas->gameObject() == &t->gameObject()) break;
        if (const RectTransform* r = t->gameObject().GetComponent<RectTransform>())
            return LayoutRect(*r, canvas, canvasSize);
    }
    return {0, 0, canvasSize.x, canvasSize.y};
}

} // namespace

Rect RectTransform::CanvasRect(const Vec2& screenSize) const {
    const Canvas* c = canvas();
    return LayoutRect(*this, c, c ? c->CanvasSize(screenSize) : screenSize);
}

Rect RectTransform::ScreenRect(const Vec2& screenSize) const {
    const Rect r = CanvasRect(screenSize);
    const float s = ScaleFactor(screenSize);
    // The top edge is y + height while y points up. With y 10, height 50 and scale 2 on a screen
    // 720 high, it lands at 720 - 120 = 600.
    return {r.x * s, screenSize.y - (r.y + r.height) * s, r.width * s, r.height * s};
}

Rect RectTransform::ScreenRect() const { return ScreenRect(world().screen().size()); }

std::array<Vec2, 4> RectTransform::ScreenQuad(const Vec2& screenSize) const {
    const Canvas* c = canvas();
    const Vec2 canvasSize = c ? c->CanvasSize(screenSize) : screenSize;
    const Rect own = LayoutRect(*this, c, canvasSize);
    // Canvas space (y up): top-left, top-right, bottom-right, bottom-left.
    std::array<Vec2, 4> corners = {Vec2{own.x, own.yMax()}, Vec2{own.xMax(), own.yMax()}, Vec2{own.xMax(), own.y},
                                   Vec2{own.x, own.y}};
    // Each level turns and scales about its own (unturned) pivot, innermost first; each level's
    // layout is in its parent's unturned frame, so this composes like nested transforms.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        // The walk ends below the canvas object, so that object's own rotation and scale are not
        // applied.
        if (c && &c->gameObject() == &t->gameObject()) break;
        const RectTransform* level = t->gameObject().GetComponent<RectTransform>();
        if (!level) continue;
        const Vec2 pivotAt = PivotPoint(LayoutRect(*level, c, canvasSize), level->pivot);
        const float radians = t->localEulerAngles().z * math::kDeg2Rad;
        const float cs = std::cos(radians), sn = std::sin(radians);
        const Vec2 scale{t->localScale().x, t->localScale().y};
        for (Vec2& p : corners) {
            // Scaling comes before the turn, so it acts along the level's own axes and not the
            // turned ones.
            const Vec2 d = (p - pivotAt) * scale;
            p = pivotAt + Vec2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
        }
    }
    const float s = c ? c->ScaleFactor(screenSize) : 1.0f;
    for (Vec2& p : corners) p = {p.x * s, screenSize.y - p.y * s};
    return corners;
}

std::array<Vec2, 4> RectTransform::ScreenQuad() const { return ScreenQuad(world().screen().size()); }

void RectTransform::SetSize(const Vec2& size, const Vec2& screenSize) {
    const Canvas* c = canvas();
    const Rect parent = ParentLayoutRect(*this, c, c ? c->CanvasSize(screenSize) : screenSize);
    // Solves the size formula of LayoutRect for sizeDelta: 760 wanted in a parent 800 wide with
    // anchors 0 and 1 gives -40. With spread anchors the size holds only while the parent keeps
    // its size.
    sizeDelta = size - (anchorMax - anchorMin) * parent.size();
}

} // namespace engine
