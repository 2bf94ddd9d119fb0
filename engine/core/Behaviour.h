#pragma once
// A script component: the game's code. The World calls its steps in a fixed order (see World::Tick).

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Message.h"
#include "engine/core/Sequence.h"

namespace engine {

class Collider;
struct Collision;
class GameObject;

class Behaviour : public Component {
public:
    Behaviour();
    ~Behaviour() override;

    /// Creation order within the world; behaviours step in this order.
    std::uint64_t order() const { return order_; }

    // Frame steps, called by the World (see World::Tick for the order).
    /// Once, before the first Update, once the behaviour is enabled and active.
    virtual void Start() {}
    /// Every frame.
    virtual void Update() {}
    /// Every physics step (Time::physicsStep of game time).
    virtual void FixedUpdate() {}
    /// Every frame, after all Updates, delayed calls, sequences and tweens.
    virtual void LateUpdate() {}
    /// Contacts, delivered after the physics step that began or ended them.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    /// The application went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}

    /// Calls `operation` after `delaySeconds` of game time. `name` identifies it for
    /// CancelInvoke/IsInvoking. Pending calls end with the behaviour.
    void Invoke(std::string name, float delaySeconds, std::function<void()> operation);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    /// Starts a timed sequence owned by this behaviour; it runs at once up to its first wait.
    /// Returns an id for StopSequence (0 if the sequence ended without waiting).
    std::uint64_t StartSequence(Sequence sequence);
    void StopSequence(std::uint64_t id);
    void StopAllSequences();

    /// Registers a handler for a named message (see GameObject::SendMessageUpwards).
    void OnMessage(std::string name, std::function<void(const MessageArg&)> handler);
    /// Calls the handler for `operation` if there is one; returns whether there was.
    bool ReceiveMessage(std::string_view operation, const MessageArg& argument);

    /// The frame steps the World calls on this behaviour, as bits of Hook: those its class
    /// overrides (set when it is made by AddComponent or the component registry), all of them
    /// when not known. A step the class leaves empty costs nothing per frame. Set before the
    /// behaviour is attached to its object.
    enum Hook : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllHooks = 7 };
    std::uint8_t hooks() const { return hooks_; }
    void SetHooks(std::uint8_t hooks) { hooks_ = hooks; }

private:
    friend class World;

    struct Handler {
        std::string name;
        std::function<void(const MessageArg&)> call;
    };

    std::uint64_t order_ = 0;
    std::size_t slot_ = 0;   // index in the World's behaviour list
    std::uint8_t hooks_ = kAllHooks;
    std::size_t hookSlots_[3] = {0, 0, 0};  // index in the World's list of each hook it has
    bool started_ = false;
    bool startQueued_ = false;
    std::vector<Handler> handlers_;
};

/// The frame steps class T overrides (see Behaviour::hooks). A step T hides from outside counts as
/// overridden.
template <class T>
constexpr std::uint8_t HooksOf() {
    static_assert(std::is_base_of_v<Behaviour, T>);
    using Step = void (Behaviour::*)();
    std::uint8_t hooks = 0;
    if constexpr (!requires { &T::FixedUpdate; }) hooks |= Behaviour::kFixedUpdate;
    else if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Step>) hooks |= Behaviour::kFixedUpdate;
    if constexpr (!requires { &T::Update; }) hooks |= Behaviour::kUpdate;
    else if constexpr (!std::is_same_v<decltype(&T::Update), Step>) hooks |= Behaviour::kUpdate;
    if constexpr (!requires { &T::LateUpdate; }) hooks |= Behaviour::kLateUpdate;
    else if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Step>) hooks |= Behaviour::kLateUpdate;
    return hooks;
}

} // namespace engine
