#pragma once
// Timed sequences: behaviour routines written as C++20 coroutines that wait and go on later.
//
//   Sequence Gun::Cooldown() {
//       co_await WaitSeconds(0.8f);   // game seconds: stretched by slow motion and the pause
//       co_await NextFrame();
//       co_await WaitRealSeconds(1);  // real seconds: ignore the time scale
//       co_await OtherSequence();     // runs another sequence to its end
//   }
//   StartSequence(Cooldown());
//
// A sequence runs synchronously up to its first wait when started. The World resumes waiting
// sequences once per frame, after the frame steps. A sequence ends when it returns, when its
// behaviour is removed, or when its object is deactivated.

#include "engine/core/Coroutine.h"
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class World;

/// What a suspended sequence waits for.
struct SequenceWait {
    enum class Kind { None, GameSeconds, RealSeconds, Frame, Child };
    Kind kind = Kind::None;
    double until = 0;          ///< game or real time at which to go on
    std::uint64_t frame = 0;   ///< frame after which to go on
};

class Sequence {
public:
    struct promise_type {
        World* world = nullptr;
        SequenceWait wait;
        std::coroutine_handle<promise_type> child;   // the sequence this one awaits
        std::coroutine_handle<promise_type> parent;  // the sequence awaiting this one

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle handle) : handle_(handle) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Sequence() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a sequence runs it as a child: the parent goes on when the child ends.
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    void Reset();
    Handle handle_;
};

/// Waits `seconds` of game (scaled) time.
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of real (unscaled) time.
struct WaitRealSeconds {
    explicit WaitRealSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

} // namespace engine
