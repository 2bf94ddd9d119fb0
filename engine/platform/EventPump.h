#pragma once
// Turns SDL events into the world's input (keys, mouse, wheel, fingers) and tells the host what
// else happened: quit, the application going to the background and back, a new window size,
// a fullscreen toggle (F11 or Alt+Enter). Game controllers are opened when plugged in (and at
// start: SDL reports those already there as added) and closed when pulled out; their buttons,
// sticks and triggers reach Input merged, as one pad.
//
// Mouse events that SDL makes up from touches are dropped (the touches come as fingers), and so
// are finger events it makes up from the mouse: each contact reaches Input once. Positions
// become drawable pixels (SDL gives mouse positions in window points and fingers as 0..1).

#include <SDL.h>
#include <cstdint>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/core/Screen.h"

namespace engine {

class Input;
enum class Key;

enum class PadButton;
enum class PadAxis;

/// The key of an SDL key code, Key::None for keys the game does not know.
Key KeyFromSdl(SDL_Keycode code);
/// The pad button or axis of an SDL game-controller one, Count for those the game does not know.
PadButton PadButtonFromSdl(std::uint8_t button);
PadAxis PadAxisFromSdl(std::uint8_t axis);

class EventPump {
public:
    enum class Action {
        None,
        Quit,
        Pause,             ///< lost focus or minimised (after being neither)
        Resume,            ///< focused and shown again
        Resize,            ///< the window's size changed
        ToggleFullscreen,
    };

    explicit EventPump(Input& input) : input_(&input) {}
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    /// Drawable size in pixels and window size in points, for converting positions.
    void SetSizes(const Vec2& drawablePixels, const Vec2& windowPoints);

    Action Handle(const SDL_Event& event);

    bool paused() const { return focusLost_ || minimised_; }

private:
    Action HandleWindow(const SDL_WindowEvent& event);
    Action PauseChange(bool wasPaused) const;
    Vec2 FromPoints(float x, float y) const { return {x * pointToPixel_.x, y * pointToPixel_.y}; }
    int FingerIdOf(SDL_FingerID id);
    void HandlePad(const SDL_Event& event);

    Input* input_;
    Vec2 drawable_ = Screen::kDefaultSize;
    Vec2 pointToPixel_{1, 1};
    bool focusLost_ = false;
    bool minimised_ = false;
    std::unordered_map<SDL_FingerID, int> fingerIds_;
    int nextFingerId_ = 1;
    std::unordered_map<SDL_JoystickID, SDL_GameController*> pads_;
};

} // namespace engine
