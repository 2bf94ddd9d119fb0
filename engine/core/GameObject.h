#pragma once
// A scene object: a name, a tag, a layer, an active flag, a transform and components.
// Objects are created and removed through their World.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Message.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return *world_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// "Untagged" unless set.
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics and camera layer, 0..31.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    /// The object's own flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every ancestor is active: only then do its components run.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activating runs Awake (first time) and OnEnable of its components and its descendants',
    /// deactivating runs OnDisable and ends their sequences.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    /// Adds a component; if the object is active in the hierarchy it is woken and enabled at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        ref.typeId_ = TypeIdOf<T>();
        if constexpr (std::is_base_of_v<Behaviour, T>) ref.SetHooks(HooksOf<T>());
        AttachComponent(std::move(component));
        return ref;
    }
    /// Adds an already built component (the scene loader builds components by type name).
    Component& AttachComponent(std::unique_ptr<Component> component);

    /// The first component of type T (or derived), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->removed_)
                if (auto* t = c->template As<T>()) return t;
        return nullptr;
    }
    /// The first component of type T (or derived) that `accept(T&)` takes, or nullptr; nothing
    /// is allocated.
    template <class T, class Accept>
    T* FindComponent(Accept&& accept) const {
        for (const auto& c : components_)
            if (!c->removed_)
                if (auto* t = c->template As<T>(); t && accept(*t)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (!c->removed_)
                if (auto* t = c->template As<T>()) found.push_back(t);
        return found;
    }
    /// This object first, then its descendants depth first; inactive ones only if asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    /// The same into `found` (emptied first), which keeps its memory: for queries run often.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive = false) const {
        found.clear();
        CollectInChildren(found, includeInactive);
    }
    /// This object first, then each ancestor.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* found = t->gameObject().GetComponent<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls the handlers named `operation` on this object's behaviours, then on each ancestor's.
    /// No receiver is required.
    void SendMessageUpwards(std::string_view operation, const MessageArg& argument = {});
    /// Calls the handlers named `operation` on this object's behaviours only.
    void SendMessage(std::string_view operation, const MessageArg& argument = {});

    /// Marked for removal at the end of this frame.
    bool removalPending() const { return removalPending_; }

private:
    friend class World;
    friend class Transform;

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (!c->removed_)
                if (auto* t = c->template As<T>()) found.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().CollectInChildren(found, includeInactive);
    }

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the object joins the world
    bool removalPending_ = false;
    bool live_ = false;  // false while the scene loader or a template is still building it
    bool dead_ = false;  // removed; its memory goes at the end of the removal pass
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace engine
