#pragma once
// A script component: the game's code. The World calls its steps in a fixed order (see World::Tick).

#include <functional>
#include <string>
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

private:
    friend class World;

    struct Handler {
        std::string name;
        std::function<void(const MessageArg&)> call;
    };

    std::uint64_t order_ = 0;
    std::size_t slot_ = 0;   // index in the World's behaviour list
    bool started_ = false;
    bool startQueued_ = false;
    std::vector<Handler> handlers_;
};

} // namespace engine
