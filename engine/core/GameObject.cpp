/*
 * Carries out the scene object operations that others must hear about: layer changes go to the
 * transform's watcher, active changes and new components to the World. Messages reach an object's
 * own behaviours in component order, and can continue up through its ancestors.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
    transform_.gameObject_ = this;
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    const int clamped = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
    if (clamped == layer_) return;
    layer_ = clamped;
    if (transform_.watcher_) transform_.watcher_->PoseChanged(transform_);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->OnActiveChanged(*this);
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    // The back pointer and ownership are in place before the World is told, so code it runs can
    // already use both.
    ref.gameObject_ = this;
    components_.push_back(std::move(component));
    world_->OnComponentAttached(ref);
    return ref;
}

void GameObject::SendMessage(std::string_view operation, const MessageArg& argument) {
    // Handlers may add components; walk by index.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->removed_) continue;
        if (auto* b = c->As<Behaviour>()) b->ReceiveMessage(operation, argument);
    }
}

void GameObject::SendMessageUpwards(std::string_view operation, const MessageArg& argument) {
    Ref<GameObject> current(this);
    while (current) {
        current->SendMessage(operation, argument);
        // A handler may have left the reference empty, so it is tested again before the parent is
        // read.
        Transform* parent = current ? current->transform().parent() : nullptr;
        current = parent ? &parent->gameObject() : nullptr;
    }
}

} // namespace engine
