#pragma once
// Operations: the public operations of a component type that scene data may call (a button's
// click, see BoundCall). Each type declares them once, by name, beside its fields:
//
//   static void Operations(engine::OperationSet<LevelSelection>& o) {
//       o("Start_Game", &LevelSelection::Start_Game)(
//         "SelectLevel", &LevelSelection::SelectLevel, engine::IndexInto(&LevelSelection::Levels, "Levels"));
//   }
//
// An operation takes nothing or one integer. An integer operation names the rule its argument
// must keep (an index into one of the component's tables, a range); the rule is checked when the
// scene is loaded, against the component as the scene file filled it. Scene objects themselves
// have one operation, "GameObject.SetActive" (argument 0 hides, 1 shows), for panel switching.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Object.h"

namespace engine {

/// Nothing when `argument` suits the component, else why not ("15 is past the 15 entries of Levels").
template <class C>
using ArgumentRule = std::function<std::optional<std::string>(const C& component, int argument)>;

/// One declared operation of a type (a component type, or GameObject), type-erased.
struct OperationInfo {
    std::string name;
    bool takesArgument = false;
    std::function<void(Object& target, int argument)> call;
    /// For operations that take an argument.
    std::function<std::optional<std::string>(const Object& target, int argument)> checkArgument;
};

template <class C>
class OperationSet {
public:
    explicit OperationSet(std::vector<OperationInfo>& out) : out_(&out) {}

    template <class Base>
    OperationSet& operator()(const char* name, void (Base::*operation)()) {
        static_assert(std::is_base_of_v<Base, C>);
        OperationInfo info;
        info.name = name;
        info.call = [operation](Object& c, int) { (static_cast<C&>(c).*operation)(); };
        out_->push_back(std::move(info));
        return *this;
    }

    template <class Base>
    OperationSet& operator()(const char* name, void (Base::*operation)(int), ArgumentRule<C> rule) {
        static_assert(std::is_base_of_v<Base, C>);
        OperationInfo info;
        info.name = name;
        info.takesArgument = true;
        info.call = [operation](Object& c, int argument) { (static_cast<C&>(c).*operation)(argument); };
        info.checkArgument = [rule = std::move(rule)](const Object& c, int argument) {
            return rule(static_cast<const C&>(c), argument);
        };
        out_->push_back(std::move(info));
        return *this;
    }

private:
    std::vector<OperationInfo>* out_;
};

template <class T>
concept HasOperations = requires(OperationSet<T>& o) { T::Operations(o); };

template <class T>
const std::vector<OperationInfo>& OperationsOf() {
    static const std::vector<OperationInfo> operations = [] {
        std::vector<OperationInfo> out;
        if constexpr (HasOperations<T>) {
            OperationSet<T> set(out);
            T::Operations(set);
        }
        return out;
    }();
    return operations;
}

const OperationInfo* FindOperation(const std::vector<OperationInfo>& operations, std::string_view name);

/// The argument is an index into the component's table `table` (named `tableName` in messages):
/// 0 up to its last entry, as the scene file filled it.
template <class C, class T>
ArgumentRule<C> IndexInto(std::vector<T> C::*table, const char* tableName) {
    return [table, tableName](const C& component, int argument) -> std::optional<std::string> {
        const std::size_t size = (component.*table).size();
        if (argument >= 0 && static_cast<std::size_t>(argument) < size) return std::nullopt;
        return fmt::format("argument {} is not an index of {}, which has {} entries", argument, tableName, size);
    };
}

/// The argument lies in `low`..`high`, both included.
template <class C>
ArgumentRule<C> InRange(int low, int high) {
    return [low, high](const C&, int argument) -> std::optional<std::string> {
        if (argument >= low && argument <= high) return std::nullopt;
        return fmt::format("argument {} is outside {}..{}", argument, low, high);
    };
}

} // namespace engine
