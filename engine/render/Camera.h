#pragma once
// A perspective camera at its object's pose, looking along the object's +Z. Only enabled cameras
// on active objects draw; they draw in ascending depth (ties: scene order), so a camera with a
// higher depth draws over lower ones, inside its viewport rectangle.
//
// Screen points are pixels with the origin at the bottom-left of the screen; their z is the
// distance in front of the camera in world units. The screen is the world's Screen (World::screen(),
// which the window host keeps equal to the drawable; headless worlds keep its default size), so
// every query here also works headless.

#include <cstdint>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderable.h"

namespace engine {

class World;

class Camera : public Renderable {
public:
    /// Vertical angle of view, degrees; typical 60 (a zoomed scope goes down to about 5).
    float fieldOfView = 60;
    /// World units; nothing nearer or farther is drawn.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    /// Drawing order among cameras: higher draws later, on top.
    float depth = 0;
    /// Viewport on the screen, normalised: x, y (from the bottom-left), width, height.
    Vec4 rect{0, 0, 1, 1};
    /// Bit n set: objects on layer n are drawn. -1 draws every layer.
    int cullingMask = -1;
    /// In scene files: 0 Sky, 1 SolidColor, 2 DepthOnly, 3 Nothing.
    ClearFlags clearFlags = ClearFlags::Sky;
    /// Colour of SolidColor clears (and of Sky clears when the world has no sky material).
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

    /// Pixels of the screen the camera draws on.
    Vec2 screenSize() const;
    /// The viewport in screen pixels.
    PixelRect pixelRect() const;
    /// Width / height of the viewport.
    float aspect() const;

    Vec3 ScreenToWorldPoint(const Vec3& screenPoint) const;
    /// z of the result: distance in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& worldPoint) const;
    /// Viewport points: x and y 0..1 across the camera's viewport, z distance as above.
    Vec3 ViewportToWorldPoint(const Vec3& viewportPoint) const;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;

    /// What the renderer needs of this camera on a screen of `width` x `height` pixels,
    /// including the image effects on its object.
    CameraView View(int width, int height) const;

    /// The first enabled camera tagged "MainCamera" on an active object, or nullptr.
    static Camera* Main(const World& world);

    void Collect(FrameBuilder& frame) override;

    static void Fields(FieldSet<Camera>& f) {
        f("fieldOfView", &Camera::fieldOfView, FieldRange::Inside(0, 180))(
            "nearClipPlane", &Camera::nearClipPlane, FieldRange::Above(0))(
            "farClipPlane", &Camera::farClipPlane, FieldRange::Above(0))("depth", &Camera::depth)(
            "rect", &Camera::rect, FieldRange::Between(0, 1))("cullingMask", &Camera::cullingMask)(
            "clearFlags", &Camera::clearFlags, FieldRange::Between(0, 3))("backgroundColor", &Camera::backgroundColor);
    }
};

} // namespace engine
