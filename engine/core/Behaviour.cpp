/*
 * Forwards delayed calls and sequences to the world's scheduler, with the behaviour as their
 * owner, and keeps message handlers in the behaviour itself. The scheduler calls reach the world
 * through the game object, so the behaviour must be attached first; registering a handler needs no
 * world.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/World.h"

namespace engine {

Behaviour::Behaviour() = default;
Behaviour::~Behaviour() = default;

void Behaviour::Invoke(std::string name, float delaySeconds, std::function<void()> operation) {
    // The scheduler gets a due time, not a delay: at game time 12, a delay of 1.5 gives 13.5.
    World& w = world();
    w.scheduler().Invoke(*this, std::move(name), w.time().gameTime() + delaySeconds, std::move(operation));
}

void Behaviour::CancelInvoke(std::string_view name) { world().scheduler().Cancel(*this, name); }
void Behaviour::CancelInvoke() { world().scheduler().CancelAll(*this); }
bool Behaviour::IsInvoking(std::string_view name) const { return world().scheduler().IsPending(*this, name); }

std::uint64_t Behaviour::StartSequence(Sequence sequence) {
    return world().scheduler().Start(*this, std::move(sequence), world());
}
void Behaviour::StopSequence(std::uint64_t id) { world().scheduler().Stop(id); }
void Behaviour::StopAllSequences() { world().scheduler().StopAllOf(*this); }

void Behaviour::OnMessage(std::string name, std::function<void(const MessageArg&)> handler) {
    handlers_.push_back({std::move(name), std::move(handler)});
}

bool Behaviour::ReceiveMessage(std::string_view operation, const MessageArg& argument) {
    // The first handler registered under a name wins; later ones with that name are not reached.
    for (const Handler& h : handlers_)
        if (h.name == operation) {
            h.call(argument);
            return true;
        }
    return false;
}

} // namespace engine
