/*
 * Turns SDL events into calls on the input object and returns an Action for what the caller must
 * do itself: quit, toggle fullscreen, resize, pause or resume. Handle dispatches on the event type
 * and passes window and gamepad events to their own handlers. App and window events set the
 * minimised and focus flags, and Pause or Resume is returned only when paused() changes across the
 * event. Finger positions are scaled by the size given to SetSizes, so that must be set before
 * touches arrive and again after a resize.
 */
#include "engine/platform/EventPump.h"

#include <algorithm>

#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"

namespace engine {

// The three ranges rely on Key listing its letters, digits and function keys in the same unbroken
// order as SDL: SDLK_c is two past SDLK_a, so it becomes Key::A + 2. Unmapped codes give None,
// which Handle drops.
Key KeyFromSdl(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;  // a phone's back button
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    default: return Key::None;
    }
}

void EventPump::SetSizes(const Vec2& drawablePixels, const Vec2& windowPoints) {
    drawable_ = drawablePixels;
    // A 1440 point window with 2880 drawable pixels gives a factor of 2. A window size of zero
    // falls back to 1 instead of dividing by zero.
    pointToPixel_ = {windowPoints.x > 0 ? drawablePixels.x / windowPoints.x : 1.0f,
                     windowPoints.y > 0 ? drawablePixels.y / windowPoints.y : 1.0f};
}

// Gives SDL's finger ids small numbers in order of first appearance. The counter moves on only
// when the id was new, so a finger keeps its number until it lifts.
int EventPump::FingerIdOf(SDL_FingerID id) {
    auto [it, added] = fingerIds_.try_emplace(id, nextFingerId_);
    if (added) ++nextFingerId_;
    return it->second;
}

EventPump::Action EventPump::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: return Action::Quit;
    case SDL_APP_WILLENTERBACKGROUND: {
        // Must be read before the flags change, since PauseChange compares it with the state
        // afterwards.
        const bool was = paused();
        minimised_ = true;
        return PauseChange(was);
    }
    case SDL_APP_DIDENTERFOREGROUND: {
        const bool was = paused();
        minimised_ = false;
        // Focus is reset too, so a loss noted earlier does not outlast the return to the
        // foreground.
        focusLost_ = false;
        return PauseChange(was);
    }
    case SDL_WINDOWEVENT: return HandleWindow(event.window);
    case SDL_KEYDOWN: {
        // A held key counts as one press, and holding F11 does not keep toggling fullscreen.
        if (event.key.repeat) return Action::None;
        const SDL_Keycode code = event.key.keysym.sym;
        // These presses are taken here and do not reach the input. Only the main Return key works
        // with Alt; keypad Enter is passed on as Return.
        if (code == SDLK_F11 || (code == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT))) return Action::ToggleFullscreen;
        if (Key key = KeyFromSdl(code); key != Key::None) input_->KeyDown(key);
        return Action::None;
    }
    case SDL_KEYUP:
        if (Key key = KeyFromSdl(event.key.keysym.sym); key != Key::None) input_->KeyUp(key);
        return Action::None;
    case SDL_MOUSEMOTION:
        // The relative motion goes on while a capture holds the cursor still.
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            input_->MouseMove(FromPoints(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)),
                              FromPoints(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)));
        return Action::None;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL also makes mouse events out of touches. The finger cases already report those, so
        // letting these through would count one tap twice.
        if (event.button.which == SDL_TOUCH_MOUSEID) return Action::None;
        // Buttons are numbered 0 left, 1 right, 2 middle, unlike SDL, where middle comes before
        // right; extra buttons are ignored.
        const int button = event.button.button == SDL_BUTTON_LEFT ? 0 : event.button.button == SDL_BUTTON_RIGHT ? 1
                           : event.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
        if (button < 0) return Action::None;
        // The press happens where the pointer is, even if no motion event said so yet.
        input_->MouseMove(FromPoints(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        if (event.type == SDL_MOUSEBUTTONDOWN)
            input_->MouseButtonDown(button);
        else
            input_->MouseButtonUp(button);
        return Action::None;
    }
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) return Action::None;
        float notches = event.wheel.preciseY;
        // SDL reverses the sign when the system scrolls in the flipped direction; negating it
        // gives the same meaning on every setup.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        input_->MouseScroll(notches);
        return Action::None;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The mirror case of the mouse filter: touches that SDL makes out of mouse events are
        // already handled as mouse input.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return Action::None;
        const int id = FingerIdOf(event.tfinger.fingerId);
        // SDL reports window fingers as fractions of the window, so x = 0.5 on a 1920 pixel wide
        // drawable is 960.
        const Vec2 at{event.tfinger.x * drawable_.x, event.tfinger.y * drawable_.y};
        if (event.type == SDL_FINGERDOWN) {
            input_->FingerDown(id, at);
        } else if (event.type == SDL_FINGERMOTION) {
            input_->FingerMove(id, at);
        } else {
            input_->FingerUp(id, at);
            // Forgotten only after FingerUp has used the number; if SDL reuses the id, the next
            // touch gets a new one.
            fingerIds_.erase(event.tfinger.fingerId);
        }
        return Action::None;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: HandlePad(event); return Action::None;
    default: return Action::None;
    }
}

// Count stands for a button the engine does not know, and HandlePad drops it; PadAxisFromSdl
// follows the same rule.
PadButton PadButtonFromSdl(std::uint8_t button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DPadRight;
    default: return PadButton::Count;
    }
}

PadAxis PadAxisFromSdl(std::uint8_t axis) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::RightTrigger;
    default: return PadAxis::Count;
    }
}

// Closes the pads still open, so it has to run before SDL itself is shut down.
EventPump::~EventPump() {
    for (auto& [id, pad] : pads_)
        if (pad) SDL_GameControllerClose(pad);
}

void EventPump::HandlePad(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // `which` is a device index here; later events name the pad by its instance id.
        SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
        if (!pad) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        // SDL counts opens of the same pad, so closing here gives back only the extra one and the
        // stored handle stays valid.
        if (!pads_.try_emplace(id, pad).second) SDL_GameControllerClose(pad);  // already open
        input_->PadConnection(static_cast<int>(pads_.size()));
        return;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        // On removal `which` is already the instance id, the key used in pads_; a pad that was
        // never stored is ignored.
        auto it = pads_.find(event.cdevice.which);
        if (it == pads_.end()) return;
        if (it->second) SDL_GameControllerClose(it->second);
        pads_.erase(it);
        input_->PadConnection(static_cast<int>(pads_.size()));
        return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        // The pad's id is not passed on, so all open pads act as one.
        const PadButton button = PadButtonFromSdl(event.cbutton.button);
        if (button == PadButton::Count) return;
        if (event.type == SDL_CONTROLLERBUTTONDOWN)
            input_->PadButtonDown(button);
        else
            input_->PadButtonUp(button);
        return;
    }
    // Dividing by 32767 makes full deflection exactly 1; the lowest stick value, -32768, comes to
    // just under -1 and is clamped.
    case SDL_CONTROLLERAXISMOTION: {
        const PadAxis axis = PadAxisFromSdl(event.caxis.axis);
        if (axis == PadAxis::Count) return;
        // SDL gives -32768..32767 for sticks and 0..32767 for triggers.
        input_->PadAxisMotion(axis, std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f));
        return;
    }
    default: return;
    }
}

EventPump::Action EventPump::HandleWindow(const SDL_WindowEvent& event) {
    const bool was = paused();
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: focusLost_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        focusLost_ = false;
        input_->DropNextMouseMotion();  // the pointer comes back from wherever it was
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
    // SDL sends this event for size changes made by the program as well as by the user. It returns
    // early because no pause flag has changed.
    case SDL_WINDOWEVENT_SIZE_CHANGED: return Action::Resize;
    default: return Action::None;
    }
    return PauseChange(was);
}

// An event that leaves the state as it was, such as a second focus loss in a row, gives None, so
// Pause is not repeated.
EventPump::Action EventPump::PauseChange(bool wasPaused) const {
    if (paused() == wasPaused) return Action::None;
    return paused() ? Action::Pause : Action::Resume;
}

} // namespace engine
