#include "engine/ui/Image.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Direction of each radial origin, as a counterclockwise angle from +u in degrees.
constexpr float kRadialOriginDegrees[4] = {-90, 0, 90, 180};  // Bottom, Right, Top, Left

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

// How far along the fill a point lies, 0..1; the fill covers the points below the fill amount.
float FillProgress(Image::FillMethod method, int origin, bool clockwise, const Vec2& uv) {
    switch (method) {
    case Image::FillMethod::Horizontal: return origin == 1 ? 1 - uv.x : uv.x;
    case Image::FillMethod::Vertical: return origin == 1 ? 1 - uv.y : uv.y;
    case Image::FillMethod::Radial360: {
        const Vec2 d = uv - Vec2{0.5f, 0.5f};
        if (d.x == 0 && d.y == 0) return 0;
        const float angle = std::atan2(d.y, d.x) * math::kRad2Deg;
        const float start = kRadialOriginDegrees[origin >= 0 && origin < 4 ? origin : 0];
        return Wrap360(clockwise ? start - angle : angle - start) / 360.0f;
    }
    }
    return 0;
}

} // namespace

void Image::SetFillAmount(float amount) { fillAmount_ = math::Clamp01(amount); }

bool Image::FillCovers(FillMethod method, int origin, bool clockwise, float amount, const Vec2& uv) {
    if (amount >= 1) return true;
    if (amount <= 0) return false;
    return FillProgress(method, origin, clockwise, uv) < amount;
}

bool Image::Covers(const Vec2& uv) const {
    if (uv.x < 0 || uv.x > 1 || uv.y < 0 || uv.y > 1) return false;
    if (type == Type::Simple) return true;
    return FillCovers(fillMethod, fillOrigin, fillClockwise, fillAmount_, uv);
}

bool Image::CoversScreenPoint(const Vec2& screenPoint) const {
    const Rect r = ScreenRect();
    if (r.width <= 0 || r.height <= 0) return false;
    // Screen y grows downwards, uv v grows upwards.
    return Covers({(screenPoint.x - r.x) / r.width, (r.yMax() - screenPoint.y) / r.height});
}

} // namespace engine
