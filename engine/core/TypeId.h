#pragma once
// Small process-wide numbers for classes, so the type checks on per-frame paths (GetComponent<T>
// and friends) are a table look-up. A dynamic_cast walks the class hierarchy and, when it fails,
// compares type names; a scene query fails it on nearly every component it passes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine {

/// 0 stands for "not assigned yet".
using TypeId = std::uint32_t;

/// The id of a class: the same whichever way it is asked for (by type_info or by TypeIdOf<T>).
TypeId TypeIdOf(const std::type_info& type);

template <class T>
TypeId TypeIdOf() {
    static const TypeId id = TypeIdOf(typeid(T));
    return id;
}

/// Whether an object whose most derived class has id `actual` is a `To`, for one source pointer
/// type `From`: the first question for each class is answered by dynamic_cast, later ones from a
/// table. The engine runs on one thread: the tables need no locking.
template <class To, class From>
class CastTable {
public:
    static bool Is(const From* object, TypeId actual) {
        if (actual < size_ && answers_[actual] != kUnknown) return answers_[actual] == kYes;
        return Learn(object, actual);
    }

private:
    enum : std::uint8_t { kUnknown, kNo, kYes };

    [[gnu::noinline]] static bool Learn(const From* object, TypeId actual) {
        if (actual >= size_) Grow(std::max<std::size_t>(2 * size_, actual + 1));
        const bool is = dynamic_cast<const To*>(object) != nullptr;
        answers_[actual] = is ? kYes : kNo;
        return is;
    }

    static void Grow(std::size_t size) {
        auto* grown = new std::uint8_t[size]();  // all kUnknown
        std::copy(answers_, answers_ + size_, grown);
        delete[] answers_;
        answers_ = grown;
        size_ = size;
    }

    // A plain array, so the table is constant-initialised with every standard library (a vector's
    // constructor is not constexpr in all of them) and is there before any constructor runs.
    static constinit inline std::uint8_t* answers_ = nullptr;
    static constinit inline std::size_t size_ = 0;
};

} // namespace engine
