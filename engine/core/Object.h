#pragma once
// The base of everything that lives in a scene (objects and their components), and the safe
// handle to it. Every object takes a slot in one process-wide table; a handle holds the slot and
// the slot's generation, so a handle to a removed object reads as empty instead of dangling.
// The engine runs on one thread: the table needs no locking.

#include <cstdint>
#include <type_traits>

namespace engine {

struct ObjectId {
    std::uint32_t index = 0;  ///< slot in the object table; 0 is "no object"
    std::uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

    /// True while the object's slot still names it (always true for a live object).
    static bool IsAlive(ObjectId id);

private:
    ObjectId id_;
};

/// A safe reference to a scene object or component. Reads as empty once the object is removed.
/// Cheap to copy (two words and a pointer); check it (`if (ref)`) before each use.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object), id_(object ? object->id() : ObjectId{}) {}
    Ref(T& object) : Ref(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    /// The object, or nullptr once it was removed (or if the ref was never set).
    T* get() const { return ptr_ && Object::IsAlive(id_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    ObjectId id_{};
};

} // namespace engine
