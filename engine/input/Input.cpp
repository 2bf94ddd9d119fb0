/*
 * Turns input events, fed whenever the host has them, into one steady state per frame, and answers
 * queries about it. The feeding calls append to queue_; OnFrameStart, run before the behaviours'
 * steps, has BeginFrame apply that queue to the edges, fingers, motion and scroll sums. A release
 * that arrives in the same frame as its press waits for the next frame, so code that polls once a
 * frame still sees a quick tap. Pointer listeners are called while events are applied; touches,
 * touch areas, virtual buttons and smoothed axes are worked out afterwards from the result.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {
namespace {

// At 3 units per second a held key brings its axis from 0 to 1 in a third of a second.
constexpr float kKeyAxisSensitivity = 3;  // units per second toward a pressed direction
constexpr float kKeyAxisGravity = 3;      // units per second back to rest
constexpr float kScrollPerNotch = 0.1f;

// Events of one channel (a group plus a code) must keep their order. The group tells key 3 from
// finger 3, so holding back one doesn't hold back the other.
enum ChannelGroup { kKeyChannel, kMouseButtonChannel, kFingerChannel, kPadChannel, kNoChannel };

float Sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

} // namespace

Input::Input(World& world) : world_(&world) {}

Input& Input::Of(World& world) {
    if (Input* input = world.GetSystem<Input>()) return *input;
    World::ModuleNotInstalled("input");
}

Input* Input::Find(const World& world) { return world.GetSystem<Input>(); }

// ---- Feeding ----------------------------------------------------------------------------------

void Input::KeyDown(Key key) {
    // None and Count are dropped here because Apply indexes keys_ with the code unchecked; the
    // mouse and pad feeds filter for the same reason.
    if (key != Key::None && key != Key::Count) queue_.push_back({EventKind::KeyDown, static_cast<int>(key)});
}
void Input::KeyUp(Key key) {
    if (key != Key::None && key != Key::Count) queue_.push_back({EventKind::KeyUp, static_cast<int>(key)});
}
// Motion is measured from the last position fed, not the last applied, so queued moves add up:
// from x = 10, feeding 14 and then 20 queues motions of 4 and 6, which sum to 10.
void Input::MouseMove(const Vec2& position) { MouseMove(position, position - lastFedPosition_); }
void Input::MouseMove(const Vec2& position, const Vec2& motion) {
    lastFedPosition_ = position;
    queue_.push_back({EventKind::MouseMove, 0, position, 0, motion});
}
void Input::MouseButtonDown(int button) {
    if (button >= 0 && button < kMouseButtons) queue_.push_back({EventKind::MouseDown, button});
}
void Input::MouseButtonUp(int button) {
    if (button >= 0 && button < kMouseButtons) queue_.push_back({EventKind::MouseUp, button});
}
void Input::MouseScroll(float notches) { queue_.push_back({EventKind::Scroll, 0, {}, notches}); }
void Input::FingerDown(int fingerId, const Vec2& position) {
    queue_.push_back({EventKind::FingerDown, fingerId, position});
}
void Input::FingerMove(int fingerId, const Vec2& position) {
    queue_.push_back({EventKind::FingerMove, fingerId, position});
}
void Input::FingerUp(int fingerId, const Vec2& position) {
    queue_.push_back({EventKind::FingerUp, fingerId, position});
}
void Input::FingerCancel(int fingerId) { queue_.push_back({EventKind::FingerCancel, fingerId}); }

void Input::PadButtonDown(PadButton button) {
    if (button != PadButton::Count) queue_.push_back({EventKind::PadDown, static_cast<int>(button)});
}
void Input::PadButtonUp(PadButton button) {
    if (button != PadButton::Count) queue_.push_back({EventKind::PadUp, static_cast<int>(button)});
}
void Input::PadAxisMotion(PadAxis axis, float value) {
    if (axis != PadAxis::Count) queue_.push_back({EventKind::PadAxis, static_cast<int>(axis), {}, value});
}
// Takes the number of pads present, not a yes or no.
void Input::PadConnection(int connected) { queue_.push_back({EventKind::PadConnection, connected}); }

// Bypasses the queue: the value can be read at once and stays until it is set again, as BeginFrame
// doesn't clear it. Setting a name also makes it known to AxisValue.
void Input::SetAxisValue(std::string_view axis, float value) { hostAxes_[std::string(axis)] = value; }

// ---- The frame --------------------------------------------------------------------------------

void Input::OnFrameStart() { BeginFrame(world_->time().realDeltaTime()); }

// The order matters: last frame's edges and sums are cleared, capture is settled, events are
// applied, and the rest is derived from the outcome. The seconds are real time, so the smoothed
// axes keep moving while game time is slowed or stopped.
void Input::BeginFrame(float realSeconds) {
    frameSeconds_ = realSeconds;
    for (Edge& e : keys_) e.down = e.up = false;
    for (Edge& e : mouseButtons_) e.down = e.up = false;
    for (Edge& e : padButtons_) e.down = e.up = false;
    scrollDelta_ = 0;
    motionSum_ = Vec2{0};
    // Finished fingers stay listed for the frame in which they ended and are dropped here, at the
    // start of the next.
    std::erase_if(fingers_, [](const Finger& f) {
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    for (Finger& f : fingers_) {
        f.touch.phase = TouchPhase::Stationary;
        f.framePosition = f.touch.position;
    }
    // Must follow the phase reset above: EndFinger refuses a finger that is still in Began, and
    // ApplyCapture doesn't try again.
    ApplyCapture();

    // Events a listener feeds while we dispatch go to the next frame.
    std::vector<Event> events = std::move(queue_);
    queue_.clear();
    std::vector<Event> later;
    std::vector<Channel> deferred;
    // Take down, up, down of one key fed together. This frame presses it and refuses the up, which
    // blocks the second down. The next frame applies the up and refuses the down, as the key was
    // released in that same frame. The third frame presses it again.
    for (const Event& event : events) {
        Channel channel = ChannelOf(event);
        // Mouse moves follow the mouse finger once its release is deferred.
        if (event.kind == EventKind::MouseMove && MouseIsFinger()) channel = {kMouseButtonChannel, 0};
        // Once one event of a channel waits, its later ones must wait too, or a second press could
        // overtake the release before it.
        const bool blocked = channel.group != kNoChannel &&
                             std::find(deferred.begin(), deferred.end(), channel) != deferred.end();
        if (blocked || !Apply(event)) {
            later.push_back(event);
            if (!blocked) deferred.push_back(channel);
        }
    }
    // Deferred events are older than those listeners fed during the loop, so they go in front.
    queue_.insert(queue_.begin(), later.begin(), later.end());

    // Published after the loop: a listener that reads the mouse axes during dispatch still gets
    // the previous frame's delta.
    mouseDelta_ = motionSum_;

    touches_.clear();
    for (Finger& f : fingers_) {
        // For a finger that began this frame, framePosition is the touch-down point, so the delta
        // covers any moves that followed within the frame.
        f.touch.deltaPosition = f.touch.position - f.framePosition;
        f.touch.deltaTime = f.touch.phase == TouchPhase::Began ? 0 : realSeconds;
        touches_.push_back(f.touch);
    }
    // Needs the finished touch list and the claims listeners made during the loop, and must come
    // before UpdateVirtualButtons, which asks the areas what they hold.
    touchAreas_.Update(touches_, [this](int id) { return IsClaimed(id); });

    UpdateVirtualButtons();
    StepSmoothedAxis(horizontal_, KeyAxis(Key::A, Key::D, Key::LeftArrow, Key::RightArrow), realSeconds);
    StepSmoothedAxis(vertical_, KeyAxis(Key::S, Key::W, Key::DownArrow, Key::UpArrow), realSeconds);
}

// Kinds without a channel are ones Apply always accepts. A new kind that Apply can refuse needs a
// channel here, or nothing would hold back the events that depend on it.
Input::Channel Input::ChannelOf(const Event& event) {
    switch (event.kind) {
    case EventKind::KeyDown:
    case EventKind::KeyUp: return {kKeyChannel, event.code};
    case EventKind::MouseDown:
    case EventKind::MouseUp: return {kMouseButtonChannel, event.code};
    case EventKind::FingerDown:
    case EventKind::FingerMove:
    case EventKind::FingerUp:
    case EventKind::FingerCancel: return {kFingerChannel, event.code};
    case EventKind::PadDown:
    case EventKind::PadUp: return {kPadChannel, event.code};
    case EventKind::MouseMove:
    case EventKind::Scroll:
    case EventKind::DropMotion:
    case EventKind::PadAxis:
    case EventKind::PadConnection: break;
    }
    return {kNoChannel, 0};
}

// False asks BeginFrame to offer the event again next frame; true means it is used up, even if it
// changed nothing.
bool Input::Press(Edge& edge) {
    if (edge.held) return true;   // a repeat: nothing new
    if (edge.up) return false;    // released this frame: the new press starts next frame
    edge.held = edge.down = true;
    return true;
}

bool Input::Release(Edge& edge) {
    if (!edge.held) return true;  // never pressed (e.g. held before the world existed)
    if (edge.down) return false;  // pressed this frame: let it be held for one frame first
    edge.held = false;
    edge.up = true;
    return true;
}

bool Input::Apply(const Event& event) {
    switch (event.kind) {
    case EventKind::KeyDown: return Press(keys_[static_cast<std::size_t>(event.code)]);
    case EventKind::KeyUp: return Release(keys_[static_cast<std::size_t>(event.code)]);
    case EventKind::MouseMove:
        mousePosition_ = event.position;
        // Only the motion is dropped; the position above still counts. The flag stays set until a
        // move arrives, even if that takes several frames.
        if (dropNextMotion_)
            dropNextMotion_ = false;
        else
            motionSum_ += event.motion;
        if (MouseIsFinger()) MoveFinger(kMouseFingerId, event.position);
        return true;
    case EventKind::DropMotion: dropNextMotion_ = true; return true;
    case EventKind::PadDown: return Press(padButtons_[static_cast<std::size_t>(event.code)]);
    case EventKind::PadUp: return Release(padButtons_[static_cast<std::size_t>(event.code)]);
    // An axis is a level, not an edge: the last value fed wins and holds until another arrives.
    case EventKind::PadAxis: padAxes_[static_cast<std::size_t>(event.code)] = event.amount; return true;
    case EventKind::PadConnection:
        padCount_ = std::max(0, event.code);
        // The pads share one set of buttons and axes, so the state is cleared when the last pad
        // goes, not when one of several does. A release still waiting in the queue then finds its
        // button not held and does nothing.
        if (padCount_ == 0) {
            // A pulled pad sends no releases: let go of everything it held.
            for (Edge& e : padButtons_)
                if (e.held) {
                    e.held = false;
                    e.up = true;
                }
            padAxes_.fill(0);
        }
        return true;
    case EventKind::MouseDown: {
        Edge& edge = mouseButtons_[static_cast<std::size_t>(event.code)];
        // Press also returns true for a repeat, so the earlier state is needed to tell a new
        // press, which may begin a finger, from a repeated one.
        const bool wasHeld = edge.held;
        if (!Press(edge)) return false;
        if (event.code == 0 && !wasHeld && MouseIsFinger()) BeginFinger(kMouseFingerId, mousePosition_);
        return true;
    }
    case EventKind::MouseUp: {
        Edge& edge = mouseButtons_[static_cast<std::size_t>(event.code)];
        const bool wasHeld = edge.held;
        if (!Release(edge)) return false;
        // MouseIsFinger isn't asked here: a finger begun earlier must end even if the mouse has
        // changed its role since. The result can be ignored, because the finger began together
        // with the button's press and is past Began once Release accepts.
        if (event.code == 0 && wasHeld) EndFinger(kMouseFingerId, &mousePosition_, TouchPhase::Ended);
        return true;
    }
    case EventKind::Scroll: scrollDelta_ += event.amount; return true;
    case EventKind::FingerDown: return BeginFinger(event.code, event.position);
    case EventKind::FingerMove: MoveFinger(event.code, event.position); return true;
    case EventKind::FingerUp: return EndFinger(event.code, &event.position, TouchPhase::Ended);
    case EventKind::FingerCancel: return EndFinger(event.code, nullptr, TouchPhase::Canceled);
    }
    return true;
}

Input::Finger* Input::FindFinger(int id) {
    for (Finger& f : fingers_)
        if (f.touch.fingerId == id) return &f;
    return nullptr;
}

// Returns false while the id still belongs to a finger that finished this frame, so the old touch
// is listed as ended before a new one takes over its id.
bool Input::BeginFinger(int id, const Vec2& position) {
    if (Finger* existing = FindFinger(id)) {
        const TouchPhase phase = existing->touch.phase;
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) return false;
        MoveFinger(id, position);  // a second down for a finger that is down: only a move
        return true;
    }
    Finger finger;
    finger.touch.fingerId = id;
    finger.touch.position = finger.touch.startPosition = position;
    finger.touch.phase = TouchPhase::Began;
    finger.framePosition = position;
    fingers_.push_back(finger);
    Notify(PointerEvent::Kind::Down, fingers_.back());
    return true;
}

// Moves for an id that isn't down are ignored. An unchanged position neither notifies nor alters
// the phase, so a finger held still reads as Stationary.
void Input::MoveFinger(int id, const Vec2& position) {
    Finger* finger = FindFinger(id);
    if (!finger || finger->touch.phase == TouchPhase::Ended || finger->touch.phase == TouchPhase::Canceled) return;
    if (finger->touch.position == position) return;
    finger->touch.position = position;
    // Began outranks Moved: a finger that lands and slides within one frame still shows its start.
    if (finger->touch.phase != TouchPhase::Began) finger->touch.phase = TouchPhase::Moved;
    Notify(PointerEvent::Kind::Move, *finger);
}

// A null position keeps the last one known. True also covers a finger that isn't there or has
// already finished, since nothing is left to wait for.
bool Input::EndFinger(int id, const Vec2* position, TouchPhase phase) {
    Finger* finger = FindFinger(id);
    if (!finger || finger->touch.phase == TouchPhase::Ended || finger->touch.phase == TouchPhase::Canceled)
        return true;
    // Holds the end back for a frame, so that the touch is listed as Began before it is listed as
    // Ended or Canceled.
    if (finger->touch.phase == TouchPhase::Began) return false;
    if (position) finger->touch.position = *position;
    finger->touch.phase = phase;
    Notify(phase == TouchPhase::Ended ? PointerEvent::Kind::Up : PointerEvent::Kind::Cancel, *finger);
    return true;
}

void Input::Notify(PointerEvent::Kind kind, Finger& finger) {
    const PointerEvent event{kind, finger.touch.fingerId, finger.touch.position};
    const int id = finger.touch.fingerId;
    // A listener may add or remove listeners, or feed events: work on copies.
    const std::vector<Listener> listeners = listeners_;
    bool claimed = false;
    // The call stands first in the expression, so each listener hears the event even after another
    // has claimed it.
    for (const Listener& l : listeners) claimed = l.call(event) || claimed;
    // Answers to Move, Up and Cancel are ignored; a claim made at Down lasts until the finger is
    // dropped.
    if (kind == PointerEvent::Kind::Down && claimed)
        if (Finger* f = FindFinger(id)) f->claimed = true;
}

// Ids count up, so removing an old id can't take out a newer listener. One added from inside a
// listener first hears the next event.
int Input::AddPointerListener(PointerListener listener) {
    listeners_.push_back({nextListenerId_, std::move(listener)});
    return nextListenerId_++;
}

void Input::RemovePointerListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

bool Input::IsClaimed(int fingerId) const {
    for (const Finger& f : fingers_)
        if (f.touch.fingerId == fingerId) return f.claimed;
    return false;
}

// Edges come from comparing the combined state with the previous frame's. With Left Control held,
// squeezing the right trigger gives no second Fire1 down, and releasing either gives no up while
// the other is still held.
void Input::UpdateVirtualButtons() {
    auto update = [this](Edge& edge, std::string_view name, bool held) {
        held = held || touchAreas_.ButtonHeld(name);
        edge.down = held && !edge.held;
        edge.up = !held && edge.held;
        edge.held = held;
    };
    // A mouse that is a finger presses what it points at, as a finger does: its left button fires nothing.
    update(fire1_, "Fire1",
           (GetMouseButton(0) && !MouseIsFinger()) || GetKey(Key::LeftControl) ||
               GetPadAxis(PadAxis::RightTrigger) >= kTriggerPressed);
    update(fire2_, "Fire2",
           GetMouseButton(1) || GetKey(Key::LeftAlt) || GetPadAxis(PadAxis::LeftTrigger) >= kTriggerPressed);
    update(jump_, "Jump", GetKey(Key::Space));
}

// With frames of 0.1 s a press moves the value 0, 0.3, 0.6, 0.9, 1. Reversing from 0.8 to a target
// of -1 drops to 0 first, so that frame already ends at -0.3 instead of 0.5.
void Input::StepSmoothedAxis(float& value, float target, float realSeconds) const {
    if (target != 0) {
        if (Sign(value) != 0 && Sign(value) != Sign(target)) value = 0;  // snap on reversal
        value = math::MoveTowards(value, target, kKeyAxisSensitivity * realSeconds);
    } else {
        value = math::MoveTowards(value, 0, kKeyAxisGravity * realSeconds);
    }
}

// Opposite keys cancel to 0, which lets the smoothed axis fall back to rest; a key and its
// alternative together count once.
float Input::KeyAxis(Key negative, Key positive, Key altNegative, Key altPositive) const {
    float v = 0;
    if (GetKey(positive) || GetKey(altPositive)) v += 1;
    if (GetKey(negative) || GetKey(altNegative)) v -= 1;
    return v;
}

// ---- Reading ----------------------------------------------------------------------------------

const Input::Edge& Input::KeyEdge(Key key) const {
    // A shared blank edge for None and codes outside the array, so the key queries answer false
    // for them without a check of their own.
    static const Edge kNone;
    const auto index = static_cast<std::size_t>(key);
    return key == Key::None || index >= keys_.size() ? kNone : keys_[index];
}

// Sums keys or mouse, the host's value and touch drag. `raw` matters just for Horizontal and
// Vertical, where it skips the smoothing.
float Input::AxisValue(std::string_view name, bool raw) const {
    auto host = hostAxes_.find(name);
    const float hostValue = host == hostAxes_.end() ? 0.0f : host->second;
    const float drag = touchAreas_.AxisContribution(name);
    if (name == "Horizontal" || name == "Vertical") {
        const float keys = raw ? KeyAxis(name == "Horizontal" ? Key::A : Key::S, name == "Horizontal" ? Key::D : Key::W,
                                         name == "Horizontal" ? Key::LeftArrow : Key::DownArrow,
                                         name == "Horizontal" ? Key::RightArrow : Key::UpArrow)
                               : (name == "Horizontal" ? horizontal_ : vertical_);
        // Drag is added outside the clamp, so the result can pass 1: keys 1, host 0.5 and drag 0.4
        // give 1 + 0.4 = 1.4.
        return math::Clamp(keys + hostValue, -1, 1) + drag;
    }
    // A mouse that is a finger points; only a captured (or finger-less) mouse turns these axes.
    const float mouseScale = MouseIsFinger() ? 0.0f : mouseSensitivity_;
    // The delta is the distance moved in this frame, not a speed, so it isn't multiplied by the
    // frame time.
    if (name == "Mouse X") return mouseDelta_.x * mouseScale + hostValue + drag;
    if (name == "Mouse Y") return -mouseDelta_.y * mouseScale + hostValue + drag;
    // Two notches in one frame read as 0.2.
    if (name == "Mouse ScrollWheel") return scrollDelta_ * kScrollPerNotch + hostValue + drag;
    if (host == hostAxes_.end() && !touchAreas_.FeedsAxis(name)) Unknown("axis", name);
    return hostValue + drag;
}

float Input::GetAxis(std::string_view name) const { return AxisValue(name, false); }
float Input::GetAxisRaw(std::string_view name) const { return AxisValue(name, true); }

// These three already include the touch areas of the same name through UpdateVirtualButtons. For
// other names the callers ask the areas directly.
const Input::Edge* Input::FindButton(std::string_view name) const {
    if (name == "Fire1") return &fire1_;
    if (name == "Fire2") return &fire2_;
    if (name == "Jump") return &jump_;
    return nullptr;
}

bool Input::GetButton(std::string_view name) const {
    if (const Edge* e = FindButton(name)) return e->held;
    if (!touchAreas_.FeedsButton(name)) Unknown("button", name);
    return touchAreas_.ButtonHeld(name);
}

bool Input::GetButtonDown(std::string_view name) const {
    if (const Edge* e = FindButton(name)) return e->down;
    if (!touchAreas_.FeedsButton(name)) Unknown("button", name);
    return touchAreas_.ButtonDown(name);
}

bool Input::GetButtonUp(std::string_view name) const {
    if (const Edge* e = FindButton(name)) return e->up;
    if (!touchAreas_.FeedsButton(name)) Unknown("button", name);
    return touchAreas_.ButtonUp(name);
}

bool Input::GetKey(Key key) const { return KeyEdge(key).held; }
bool Input::GetKeyDown(Key key) const { return KeyEdge(key).down; }
bool Input::GetKeyUp(Key key) const { return KeyEdge(key).up; }

// A name that KeyFromName maps to None is reported, then reads as a key that isn't held.
bool Input::GetKey(std::string_view name) const {
    const Key key = KeyFromName(name);
    if (key == Key::None) Unknown("key", name);
    return GetKey(key);
}
bool Input::GetKeyDown(std::string_view name) const {
    const Key key = KeyFromName(name);
    if (key == Key::None) Unknown("key", name);
    return GetKeyDown(key);
}
bool Input::GetKeyUp(std::string_view name) const {
    const Key key = KeyFromName(name);
    if (key == Key::None) Unknown("key", name);
    return GetKeyUp(key);
}

// Pad buttons and touches don't count, but a mouse acting as a finger does, because its button
// edge is set as well.
bool Input::anyKey() const {
    auto held = [](const Edge& e) { return e.held; };
    return std::any_of(keys_.begin(), keys_.end(), held) || std::any_of(mouseButtons_.begin(), mouseButtons_.end(), held);
}

bool Input::anyKeyDown() const {
    auto down = [](const Edge& e) { return e.down; };
    return std::any_of(keys_.begin(), keys_.end(), down) || std::any_of(mouseButtons_.begin(), mouseButtons_.end(), down);
}

bool Input::GetMouseButton(int button) const {
    return button >= 0 && button < kMouseButtons && mouseButtons_[static_cast<std::size_t>(button)].held;
}
bool Input::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && mouseButtons_[static_cast<std::size_t>(button)].down;
}
bool Input::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && mouseButtons_[static_cast<std::size_t>(button)].up;
}

bool Input::GetPadButton(PadButton button) const {
    return button != PadButton::Count && padButtons_[static_cast<std::size_t>(button)].held;
}
bool Input::GetPadButtonDown(PadButton button) const {
    return button != PadButton::Count && padButtons_[static_cast<std::size_t>(button)].down;
}
bool Input::GetPadButtonUp(PadButton button) const {
    return button != PadButton::Count && padButtons_[static_cast<std::size_t>(button)].up;
}
float Input::GetPadAxis(PadAxis axis) const {
    if (axis == PadAxis::Count) return 0;
    const float value = padAxes_[static_cast<std::size_t>(axis)];
    // Pads report stick y growing downwards; the game reads up > 0, as for the mouse.
    return axis == PadAxis::LeftY || axis == PadAxis::RightY ? -value : value;
}

// Takes up the wanted capture state at the start of a frame, before its events, and does nothing
// unless it changed.
void Input::ApplyCapture() {
    if (captured_ == captureWanted_) return;
    captured_ = captureWanted_;
    dropNextMotion_ = true;  // the cursor jumps when it is caught or let go
    // A mouse finger that was down when the mouse was caught lifts without a tap.
    if (captured_)
        if (FindFinger(kMouseFingerId)) EndFinger(kMouseFingerId, nullptr, TouchPhase::Canceled);
}

// The reference points into touches_, which BeginFrame rebuilds, so copy the touch to keep it past
// this frame. A bad index gives a static touch that reads as cancelled, and each such index is
// logged once.
const Touch& Input::GetTouch(int index) const {
    static const Touch kNoTouch{.fingerId = kNoFingerId, .phase = TouchPhase::Canceled};
    if (index < 0 || index >= touchCount()) {
        if (reportedUnknown_.insert(fmt::format("touch:{}", index)).second)
            world_->log().Write(fmt::format("Input: GetTouch({}) asked for a finger that is not there ({} listed this "
                                            "frame); it reads as no finger",
                                            index, touchCount()));
        return kNoTouch;
    }
    return touches_[static_cast<std::size_t>(index)];
}

// Queries may run every frame, so the set lets one log line through for each kind and name. The
// caller still goes on to return its neutral value.
void Input::Unknown(std::string_view what, std::string_view name) const {
    if (reportedUnknown_.insert(fmt::format("{}:{}", what, name)).second)
        world_->log().Write(fmt::format("Input: no {} named \"{}\"", what, name));
}

} // namespace engine
