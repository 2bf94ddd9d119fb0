#pragma once
// The component types scene files may name. Each module registers its types once at start-up
// (engine::RegisterCoreComponents, the physics, render and game modules' own functions). A type
// with static fields listed in its Statics also registers those (see StaticFields.h).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Operations.h"
#include "engine/core/StaticFields.h"

namespace engine {

struct ComponentType {
    std::string name;
    const std::type_info* type = nullptr;
    std::function<std::unique_ptr<Component>()> create;
    const std::vector<FieldInfo>* fields = nullptr;
    /// The operations scene data may call (see Operations.h); empty for most types.
    const std::vector<OperationInfo>* operations = nullptr;
    /// The first component of exactly this type (or derived) on an object.
    std::function<Component*(const GameObject&)> findOn;
};

class ComponentRegistry {
public:
    /// The registry of the process (component types are static facts of the program).
    static ComponentRegistry& Global();

    template <class T>
    void Add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        ComponentType type;
        type.name = std::move(name);
        type.type = &typeid(T);
        type.create = []() -> std::unique_ptr<Component> {
            auto component = std::make_unique<T>();
            if constexpr (std::is_base_of_v<Behaviour, T>) component->SetHooks(HooksOf<T>());
            return component;
        };
        type.fields = &FieldsOf<T>();
        type.operations = &OperationsOf<T>();
        type.findOn = [](const GameObject& o) -> Component* { return o.GetComponent<T>(); };
        if constexpr (HasStatics<T>) StaticFields::Global().Add<T>(type.name);
        AddType(std::move(type));
    }
    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(const std::type_info& type) const;

private:
    void AddType(ComponentType type);
    std::vector<ComponentType> types_;
};

} // namespace engine
