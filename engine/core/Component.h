#pragma once
// A part of a scene object: a transform, a collider, a camera, a behaviour...

#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/TypeId.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;

    /// Whether the component takes part; a disabled component keeps its data but gets no steps.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;
    /// True once Awake ran (the object was active in the hierarchy at least once).
    bool awoken() const { return awoken_; }

    /// This component as a T (its class or a base of it), or nullptr: what dynamic_cast answers,
    /// looked up by the component's class id after the first time.
    template <class T>
    T* As() {
        if constexpr (std::is_base_of_v<Component, T>)
            return CastTable<std::remove_cv_t<T>, Component>::Is(this, typeId()) ? static_cast<T*>(this) : nullptr;
        else
            return dynamic_cast<T*>(this);
    }
    template <class T>
    const T* As() const {
        return const_cast<Component*>(this)->As<const T>();
    }
    /// The id of the component's own class (see TypeId.h).
    TypeId typeId() const {
        if (!typeId_) [[unlikely]]
            typeId_ = TypeIdOf(typeid(*this));
        return typeId_;
    }

protected:
    /// Once, the first time the object is active in the hierarchy, even if the component is disabled.
    virtual void Awake() {}
    /// Each time the component becomes enabled while its object is active in the hierarchy.
    virtual void OnEnable() {}
    /// Each time it stops being enabled-and-active (disabled, object deactivated, or removed).
    virtual void OnDisable() {}
    /// Once, when the component or its object is removed (only if Awake ran).
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    mutable TypeId typeId_ = 0;  // known once asked for, or set by whoever made the component
    bool enabled_ = true;
    bool awoken_ = false;
    bool isEnabledAndActive_ = false;  // whether OnEnable ran without a matching OnDisable
    bool removed_ = false;             // marked for removal
};

} // namespace engine
