#pragma once
// Components that other folders (or later work) provide, reached by the name they are
// registered under: the follow camera's chase, a civilian's navigation and flee behaviours.
// A type not registered, or not on the object, reads as nothing.

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace game {

/// The first component of the type registered as `typeName` on `object`, or nullptr.
inline engine::Component* FindRegisteredComponent(const engine::GameObject& object, const char* typeName) {
    const engine::ComponentType* type = engine::ComponentRegistry::Global().Find(typeName);
    return type ? type->findOn(object) : nullptr;
}

} // namespace game
