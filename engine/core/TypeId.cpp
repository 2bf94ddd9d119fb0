/*
 * Numbers classes from 1 up in order of first request, and repeats that number ever after.
 */
#include "engine/core/TypeId.h"

#include <typeindex>
#include <unordered_map>

namespace engine {

TypeId TypeIdOf(const std::type_info& type) {
    static std::unordered_map<std::type_index, TypeId> ids;
    const auto [it, added] = ids.try_emplace(std::type_index(type), static_cast<TypeId>(ids.size() + 1));
    return it->second;
}

} // namespace engine
