#pragma once
// A call set in scene data: one operation (see Operations.h) of a component on a scene object,
// with its integer argument when the operation takes one. Buttons keep a list of them for their
// click. In scene files:
//   {"target": "/Menu", "call": "MainMenuScript.OnPlayButtonClicked"}
//   {"target": "/Menu/LevelPanel", "call": "LevelSelection.SelectLevel", "argument": 3}
//   {"target": "/Canvas/ModePanel", "call": "GameObject.SetActive", "argument": 0}
// Everything is checked at load: the component type and its operation, the argument given
// exactly when the operation takes one, the object and its component, and the argument's rule.

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Operations.h"

namespace engine {

struct BoundCall {
    /// The component called, or the object itself for GameObject's operations.
    Ref<Object> target;
    const OperationInfo* operation = nullptr;
    int argument = 0;
    /// As written in the scene file, for messages and writing back.
    std::string targetPath;
    std::string callName;

    /// Calls the operation; nothing once the target is gone.
    void Invoke() const;
};

template <>
struct FieldCodec<BoundCall> {
    static void Read(const Json& v, BoundCall& out, LoadContext& context);
    static Json Write(const BoundCall& v);
};

} // namespace engine
