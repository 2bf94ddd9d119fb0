/*
 * Stores through the subclass's Write before notifying the observer, if set.
 */
#include "engine/store/KeyValueStore.h"

namespace engine {

void KeyValueStore::SetInt(std::string_view key, int value) {
    Write(key, value);
    if (observer_) observer_(key, value);
}

} // namespace engine
