/*
 * Turns a camera's fields and its object's pose into viewports, matrices and point conversions,
 * with the maths left to the projection helpers. The queries work on the world's current screen
 * size, while View takes the size from its caller and packs what one draw needs into a CameraView.
 * Nothing is cached here, so each call uses the pose and fields as they are then.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ColorFilter.h"
#include "engine/render/FocusBlur.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Projection.h"

namespace engine {
Vec2 Camera::screenSize() const { return world().screen().size(); }

PixelRect Camera::pixelRect() const {
    const Vec2 screen = screenSize();
    return projection::ViewportPixels(rect, static_cast<int>(screen.x), static_cast<int>(screen.y));
}

float Camera::aspect() const {
    const PixelRect r = pixelRect();
    return r.height > 0 ? static_cast<float>(r.width) / static_cast<float>(r.height) : 1.0f;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screenPoint) const {
    return projection::ScreenToWorld(screenPoint, transform().position(), transform().rotation(), fieldOfView, pixelRect());
}

Vec3 Camera::WorldToScreenPoint(const Vec3& worldPoint) const {
    return projection::WorldToScreen(worldPoint, transform().position(), transform().rotation(), fieldOfView, pixelRect());
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewportPoint) const {
    const PixelRect r = pixelRect();
    // With a viewport 960 pixels wide starting at x 960, a viewport x of 0.5 becomes 1440. z
    // passes through unchanged.
    const Vec3 screen{static_cast<float>(r.x) + viewportPoint.x * static_cast<float>(r.width),
                      static_cast<float>(r.y) + viewportPoint.y * static_cast<float>(r.height), viewportPoint.z};
    return ScreenToWorldPoint(screen);
}

Mat4 Camera::viewMatrix() const { return projection::View(transform().position(), transform().rotation()); }

Mat4 Camera::projectionMatrix() const { return projection::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane); }

CameraView Camera::View(int width, int height) const {
    CameraView view;
    view.position = transform().position();
    view.view = projection::View(view.position, transform().rotation());
    view.viewport = projection::ViewportPixels(rect, width, height);
    // aspect() would use the world's screen; this ratio must fit the size passed in. A viewport of
    // no height gives 1 instead of dividing by zero.
    const float viewAspect =
        view.viewport.height > 0 ? static_cast<float>(view.viewport.width) / static_cast<float>(view.viewport.height) : 1.0f;
    view.projection = projection::Perspective(fieldOfView, viewAspect, nearClipPlane, farClipPlane);
    view.clear = clearFlags;
    view.background = backgroundColor;
    // -1 becomes all 32 bits set, so every layer passes.
    view.cullingMask = static_cast<std::uint32_t>(cullingMask);
    view.nearPlane = nearClipPlane;
    view.farPlane = farClipPlane;
    // A missing or disabled effect leaves the view's default settings.
    if (const FocusBlur* blur = gameObject().GetComponent<FocusBlur>(); blur && blur->enabled())
        view.focusBlur = blur->settings();
    if (const ColorFilter* filter = gameObject().GetComponent<ColorFilter>(); filter && filter->enabled())
        view.colorFilter = filter->settings();
    return view;
}

Camera* Camera::Main(const World& world) {
    // The check is part of the search, so a tagged but disabled camera does not hide an enabled
    // one.
    GameObject* object = world.FindWithTag("MainCamera", [](GameObject& o) {
        const Camera* camera = o.GetComponent<Camera>();
        return camera && camera->isActiveAndEnabled();
    });
    return object ? object->GetComponent<Camera>() : nullptr;
}

void Camera::Collect(FrameBuilder& frame) { frame.AddCamera(*this); }

} // namespace engine
