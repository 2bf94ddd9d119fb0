/*
 * Implements the store's three primitives on a sorted map, so contents vanish with the object.
 */
#include "engine/store/MemoryStore.h"

namespace engine {

std::optional<int> MemoryStore::Read(std::string_view key) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

void MemoryStore::Write(std::string_view key, int value) {
    // The map's transparent comparator accepts the view directly, so a string is built only for
    // new keys.
    const auto it = entries_.find(key);
    if (it != entries_.end())
        it->second = value;
    else
        entries_.emplace(std::string(key), value);
}

void MemoryStore::Erase(std::string_view key) {
    const auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
}

} // namespace engine
