#pragma once
// Keys, mouse, touches, virtual axes and buttons of one World.
//
// The host (the platform layer, a test, the scenario runner) feeds events between frames:
// KeyDown/KeyUp, MouseMove/MouseButtonDown/MouseButtonUp/MouseScroll, FingerDown/FingerMove/
// FingerUp/FingerCancel, SetAxisValue. At the start of each frame (World::Tick calls
// OnFrameStart right after the clocks advance, before any behaviour step) the queued events
// become this frame's state; everything the game reads during the frame is that state:
//
//  - Edges (GetKeyDown, GetButtonUp, a touch's Began/Ended...) last exactly one frame.
//  - A press and its release fed before the same frame are split: the press shows this frame
//    (held and down), the release on the next frame, so no tap is lost and GetKey sees it.
//  - The mouse acts as one finger (id kMouseFingerId) while mouseActsAsFinger is on (desktop)
//    and it is not captured; phone hosts switch it off and feed fingers. A mouse that is a finger
//    presses what it points at and works neither the "Mouse X"/"Mouse Y" axes nor "Fire1". A
//    captured mouse (SetMouseCaptured: the host hides the cursor and reports raw motion) points
//    at nothing: it turns those axes and its left button is "Fire1".
//  - The first mouse motion after the capture changes, after DropNextMouseMotion (the window
//    got the focus back) and the very first one are dropped: they are jumps of the cursor, not
//    the player's hand.
//  - Pointer listeners (the interface) see each finger's down/move/up in event order and may
//    claim a finger; claimed fingers go to no touch area (see TouchAreas).
//
// Virtual axes (GetAxis smoothed, GetAxisRaw not):
//   "Horizontal"        A/D and left/right arrows, -1..1 (+ host value)
//   "Vertical"          S/W and down/up arrows, -1..1 (+ host value)
//   "Mouse X"           mouse movement this frame x mouseSensitivity (0.01 per pixel), right > 0,
//                       while the mouse is not a finger (captured, or a host without mouse fingers)
//   "Mouse Y"           same, UP > 0 (screen positions grow downwards, this axis does not)
//   "Mouse ScrollWheel" wheel this frame, 0.1 per notch, away from the user > 0
// plus whatever drag areas feed them (TouchAreas::DragOptions) and SetAxisValue.
// Buttons: "Fire1" (left mouse while it is no finger, left ctrl, a pad's right trigger), "Fire2" (right mouse, left alt,
// a pad's left trigger), "Jump" (space), plus press areas feeding them.
// Gamepads (fed by the host from every connected pad, merged): buttons with the same edges as
// keys (GetPadButton...), sticks -1..1 with y UP > 0, triggers 0..1 (GetPadAxis, raw).
// Unknown axis or button names read 0/false and are logged once.
//
//   auto& input = engine::Input::Of(world());
//   if (input.GetButtonDown("Fire2")) Zoom();
//   float look = input.GetAxis("Mouse X");

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"
#include "engine/core/Rect.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchAreas.h"

namespace engine {

/// A finger's change as the interface sees it (screen pixels, top-left origin, y down).
struct PointerEvent {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind = Kind::Down;
    int pointerId = 0;  ///< the finger id
    Vec2 position{0};
};

class Input final : public WorldSystem {
public:
    /// The finger id of the mouse when it acts as a finger.
    static constexpr int kMouseFingerId = -1;
    /// Mouse buttons: 0 left, 1 right, 2 middle.
    static constexpr int kMouseButtons = 3;

    explicit Input(World& world);

    /// The world's Input (installed by the host: engine::InstallModules); throws naming the
    /// module if it is not.
    static Input& Of(World& world);
    /// The world's Input, or nullptr if none was installed.
    static Input* Find(const World& world);

    // ---- Fed by the host between frames ------------------------------------------------------
    void KeyDown(Key key);
    void KeyUp(Key key);
    /// Screen pixels, top-left origin, y down; the motion is the change since the last position fed.
    void MouseMove(const Vec2& position);
    /// A move with the device's own motion (pixels, y down), which goes on while the cursor is
    /// held still by a capture.
    void MouseMove(const Vec2& position, const Vec2& motion);
    /// The next mouse motion is a jump, not a movement (e.g. the window got the focus back).
    void DropNextMouseMotion() { queue_.push_back({EventKind::DropMotion}); }
    void MouseButtonDown(int button);
    void MouseButtonUp(int button);
    /// Wheel notches, away from the user > 0.
    void MouseScroll(float notches);
    void FingerDown(int fingerId, const Vec2& position);
    void FingerMove(int fingerId, const Vec2& position);
    void FingerUp(int fingerId, const Vec2& position);
    void FingerCancel(int fingerId);
    /// A value an axis holds until changed (a gamepad stick, an on-screen joystick); added to
    /// what keys, mouse and drag areas give. 0 to release.
    void SetAxisValue(std::string_view axis, float value);
    /// Whether the mouse also acts as a finger (desktop: on; phones: off).
    void SetMouseActsAsFinger(bool on) { mouseActsAsFinger_ = on; }
    bool mouseActsAsFinger() const { return mouseActsAsFinger_; }
    /// Default axis units per pixel of mouse movement.
    static constexpr float kMouseUnitsPerPixel = 0.01f;
    /// Axis units per pixel of mouse movement for "Mouse X"/"Mouse Y" (kMouseUnitsPerPixel by default).
    void SetMouseSensitivity(float unitsPerPixel) { mouseSensitivity_ = unitsPerPixel; }
    float mouseSensitivity() const { return mouseSensitivity_; }
    /// The game asks for the mouse to be captured (hidden cursor, raw motion: play) or free
    /// (panels, menus). Takes effect at the next frame start; the window host follows it.
    void SetMouseCaptured(bool captured) { captureWanted_ = captured; }
    /// The capture in force this frame.
    bool mouseCaptured() const { return captured_; }
    /// The capture asked for (what the host should apply before the next frame).
    bool mouseCaptureWanted() const { return captureWanted_; }

    // ---- Gamepads (fed by the host) ----------------------------------------------------------
    void PadButtonDown(PadButton button);
    void PadButtonUp(PadButton button);
    /// Sticks -1..1 (y DOWN > 0, as pads report it), triggers 0..1.
    void PadAxisMotion(PadAxis axis, float value);
    /// A pad was plugged in or pulled out; `connected` counts pads still there. When the last
    /// one goes, its buttons are released and its axes go to rest.
    void PadConnection(int connected);

    /// Turns the events fed since the last frame into this frame's state. Called by
    /// OnFrameStart; `realSeconds` is this frame's real length (for axis smoothing).
    void BeginFrame(float realSeconds);
    void OnFrameStart() override;

    // ---- Read by the game during the frame ----------------------------------------------------
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    /// By key name (see KeyFromName); unknown names read false and are logged once.
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    /// Any key or mouse button held / pressed this frame.
    bool anyKey() const;
    bool anyKeyDown() const;

    /// Screen pixels, top-left origin, y down.
    Vec2 mousePosition() const { return mousePosition_; }
    /// Movement of the mouse this frame, screen pixels (y down).
    Vec2 mouseDelta() const { return mouseDelta_; }
    /// Wheel notches this frame.
    float mouseScrollDelta() const { return scrollDelta_; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    bool GetPadButton(PadButton button) const;
    bool GetPadButtonDown(PadButton button) const;
    bool GetPadButtonUp(PadButton button) const;
    /// Raw: sticks -1..1 with y UP > 0, triggers 0..1 (shape sticks with ShapeStick).
    float GetPadAxis(PadAxis axis) const;
    /// Pads connected now.
    int padCount() const { return padCount_; }

    /// Fingers listed this frame (Ended and Canceled ones for their last frame), in the order
    /// they went down.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    /// The finger at `index` (0..touchCount()-1). Outside that range: a touch of no finger
    /// (fingerId kNoFingerId, phase Canceled, so nothing starts or ends a gesture on it), and the
    /// log says so once per index.
    const Touch& GetTouch(int index) const;
    static constexpr int kNoFingerId = -2;
    const std::vector<Touch>& touches() const { return touches_; }

    TouchAreas& touchAreas() { return touchAreas_; }
    const TouchAreas& touchAreas() const { return touchAreas_; }

    /// Listeners see every finger change in order during BeginFrame, before touch areas do; a
    /// listener returning true on a Down claims that finger until it lifts.
    using PointerListener = std::function<bool(const PointerEvent&)>;
    int AddPointerListener(PointerListener listener);
    void RemovePointerListener(int id);
    /// Whether a listener claimed this finger (true until the finger is no longer listed).
    bool IsClaimed(int fingerId) const;

private:
    enum class EventKind {
        KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Scroll, FingerDown, FingerMove, FingerUp, FingerCancel,
        DropMotion, PadDown, PadUp, PadAxis, PadConnection
    };
    struct Event {
        EventKind kind;
        int code = 0;  // key, mouse button, finger id, pad button or axis
        Vec2 position{0};
        float amount = 0;
        Vec2 motion{0};
    };
    /// Held state and this frame's edges of a key, a mouse button or a virtual button.
    struct Edge {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct Finger {
        Touch touch;
        Vec2 framePosition{0};  // where it was at the start of the frame
        bool claimed = false;
    };
    /// A key, mouse button or finger: the unit within which event order is kept when deferring.
    struct Channel {
        int group;
        int code;
        friend bool operator==(const Channel&, const Channel&) = default;
    };

    static Channel ChannelOf(const Event& event);
    bool Apply(const Event& event);  // false: the event belongs to the next frame
    static bool Press(Edge& edge);
    static bool Release(Edge& edge);
    bool BeginFinger(int id, const Vec2& position);
    void MoveFinger(int id, const Vec2& position);
    bool EndFinger(int id, const Vec2* position, TouchPhase phase);
    Finger* FindFinger(int id);
    void Notify(PointerEvent::Kind kind, Finger& finger);
    void UpdateVirtualButtons();
    void StepSmoothedAxis(float& value, float target, float realSeconds) const;
    float KeyAxis(Key negative, Key positive, Key altNegative, Key altPositive) const;
    float AxisValue(std::string_view name, bool raw) const;
    const Edge* FindButton(std::string_view name) const;
    const Edge& KeyEdge(Key key) const;
    void Unknown(std::string_view what, std::string_view name) const;

    World* world_;
    std::vector<Event> queue_;
    float frameSeconds_ = 0;
    std::array<Edge, static_cast<std::size_t>(Key::Count)> keys_{};
    std::array<Edge, kMouseButtons> mouseButtons_{};
    Vec2 mousePosition_{0};
    Vec2 mouseDelta_{0};
    Vec2 motionSum_{0};     // mouse motion applied this frame
    Vec2 lastFedPosition_{0};
    bool dropNextMotion_ = true;  // the first motion of all is where the cursor happened to be
    float scrollDelta_ = 0;
    float mouseSensitivity_ = kMouseUnitsPerPixel;
    bool mouseActsAsFinger_ = true;
    bool captureWanted_ = false;
    bool captured_ = false;
    bool MouseIsFinger() const { return mouseActsAsFinger_ && !captured_; }
    void ApplyCapture();

    std::array<Edge, static_cast<std::size_t>(PadButton::Count)> padButtons_{};
    std::array<float, static_cast<std::size_t>(PadAxis::Count)> padAxes_{};
    int padCount_ = 0;

    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    TouchAreas touchAreas_;

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, float, NameHash, std::equal_to<>> hostAxes_;  // looked up by string_view
    float horizontal_ = 0;  // smoothed key axes
    float vertical_ = 0;
    Edge fire1_, fire2_, jump_;

    struct Listener {
        int id;
        PointerListener call;
    };
    std::vector<Listener> listeners_;
    int nextListenerId_ = 1;

    mutable std::unordered_set<std::string> reportedUnknown_;
};

} // namespace engine
