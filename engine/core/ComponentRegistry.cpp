/*
 * Keeps the process's component types in one list, searched in order by name or by exact C++ type.
 */
#include "engine/core/ComponentRegistry.h"

#include <algorithm>

namespace engine {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::AddType(ComponentType type) {
    // A name registered again replaces its old entry. Erasing and appending can both move entries,
    // so pointers from Find hold only until the next registration.
    std::erase_if(types_, [&](const ComponentType& t) { return t.name == type.name; });
    types_.push_back(std::move(type));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    for (const ComponentType& t : types_)
        if (t.name == name) return &t;
    return nullptr;
}

const ComponentType* ComponentRegistry::Find(const std::type_info& type) const {
    for (const ComponentType& t : types_)
        if (*t.type == type) return &t;
    return nullptr;
}

std::string ComponentTypeName(const std::type_info& type) {
    const ComponentType* t = ComponentRegistry::Global().Find(type);
    return t ? t->name : type.name();
}

} // namespace engine
