#pragma once
// The screen of one World: its size in pixels, its density, the safe area and the orientation.
// The host sets it (the window host from the drawable, a phone host from the device, headless
// hosts keep the default) before the frame, as it advances Time; cameras and the interface
// read it, and nothing else owns a screen size.

#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace engine {

enum class ScreenOrientation {
    Landscape,  ///< wider than high
    Portrait    ///< higher than wide
};

class Screen {
public:
    /// The size a headless world draws and lays out for: a landscape phone screen of 720 lines.
    static constexpr Vec2 kDefaultSize{1280, 720};

    /// Drawable size in pixels.
    Vec2 size() const { return size_; }
    float width() const { return size_.x; }
    float height() const { return size_.y; }
    /// Pixels per point (1 on a desktop monitor, 2 to 3 on phones): sizes meant for the hand,
    /// such as a finger's drag threshold, are points times this.
    float density() const { return density_; }
    /// The screen's edges that notches, rounded corners and system bars leave free, pixels
    /// (all 0 on a desktop window). They stay through a resize; the host sets new ones when the
    /// device turns.
    struct Insets {
        float left = 0, top = 0, right = 0, bottom = 0;
        friend bool operator==(const Insets&, const Insets&) = default;
    };
    Insets safeInsets() const { return safeInsets_; }
    /// What the insets leave of the screen, pixels, top-left origin, y down (the whole screen
    /// without insets; never smaller than nothing). Interface rectangles marked `inSafeArea`
    /// are laid out inside it.
    Rect safeArea() const;
    /// Landscape when at least as wide as high, unless the host set it.
    ScreenOrientation orientation() const { return orientation_; }

    // ---- Set by the host ---------------------------------------------------------------------
    /// A new size; the orientation follows its shape. Sizes below one pixel (a minimised
    /// window) are ignored.
    void SetSize(const Vec2& pixels);
    void SetDensity(float pixelsPerPoint) { density_ = pixelsPerPoint > 0 ? pixelsPerPoint : density_; }
    void SetSafeInsets(const Insets& insets) { safeInsets_ = insets; }
    void SetOrientation(ScreenOrientation orientation) { orientation_ = orientation; }

private:
    Vec2 size_ = kDefaultSize;
    float density_ = 1;
    Insets safeInsets_;
    ScreenOrientation orientation_ = ScreenOrientation::Landscape;
};

} // namespace engine
