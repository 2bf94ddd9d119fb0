#include "engine/core/BoundCall.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

const OperationInfo* FindOperation(const std::vector<OperationInfo>& operations, std::string_view name) {
    for (const OperationInfo& o : operations)
        if (o.name == name) return &o;
    return nullptr;
}

void BoundCall::Invoke() const {
    if (Component* component = target.get(); component && operation) operation->call(*component, argument);
}

namespace {

std::string OperationNames(const ComponentType& type) {
    std::string names;
    for (const OperationInfo& o : *type.operations) names += (names.empty() ? "" : ", ") + o.name;
    return names.empty() ? "none" : names;
}

} // namespace

void FieldCodec<BoundCall>::Read(const Json& v, BoundCall& out, LoadContext& context) {
    if (!v.is_object()) ThrowExpected("a call such as {\"target\": \"/Menu\", \"call\": \"Type.Operation\"}", v);
    for (const auto& [key, value] : v.items())
        if (key != "target" && key != "call" && key != "argument") throw FieldError(fmt::format("unknown key \"{}\" in a call", key));
    if (!v.contains("target")) throw FieldError("a call without a \"target\" object");
    if (!v.contains("call")) throw FieldError("a call without a \"call\" (\"Type.Operation\")");
    FieldCodec<std::string>::Read(v.at("target"), out.targetPath, context);
    FieldCodec<std::string>::Read(v.at("call"), out.callName, context);

    const std::size_t dot = out.callName.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == out.callName.size())
        throw FieldError(fmt::format("call \"{}\": expected \"Type.Operation\"", out.callName));
    const std::string typeName = out.callName.substr(0, dot);
    const std::string operationName = out.callName.substr(dot + 1);
    const ComponentType* type = ComponentRegistry::Global().Find(typeName);
    if (!type) throw FieldError(fmt::format("call \"{}\": unknown component type \"{}\"", out.callName, typeName));
    out.operation = FindOperation(*type->operations, operationName);
    if (!out.operation)
        throw FieldError(fmt::format("call \"{}\": {} has no operation \"{}\" (known: {})", out.callName, typeName,
                                     operationName, OperationNames(*type)));
    const bool hasArgument = v.contains("argument");
    if (out.operation->takesArgument && !hasArgument)
        throw FieldError(fmt::format("call \"{}\": needs an integer \"argument\"", out.callName));
    if (!out.operation->takesArgument && hasArgument)
        throw FieldError(fmt::format("call \"{}\": takes no argument", out.callName));
    out.argument = 0;
    if (hasArgument) {
        try {
            FieldCodec<int>::Read(v.at("argument"), out.argument, context);
        } catch (const FieldError& e) {
            throw FieldError(fmt::format("call \"{}\": argument: {}", out.callName, e.what()));
        }
    }

    BoundCall* slot = &out;
    LoadContext* loading = &context;
    context.Defer(context.where, [slot, type, loading] {
        GameObject* object = loading->Resolve(slot->targetPath);
        if (!object) throw FieldError(fmt::format("call \"{}\": no object at \"{}\"", slot->callName, slot->targetPath));
        Component* component = type->findOn(*object);
        if (!component)
            throw FieldError(fmt::format("call \"{}\": object \"{}\" has no {}", slot->callName, slot->targetPath, type->name));
        if (slot->operation->takesArgument)
            if (auto wrong = slot->operation->checkArgument(*component, slot->argument))
                throw FieldError(fmt::format("call \"{}\" on \"{}\": {}", slot->callName, slot->targetPath, *wrong));
        slot->target = component;
    });
}

Json FieldCodec<BoundCall>::Write(const BoundCall& v) {
    Json out = {{"target", v.targetPath}, {"call", v.callName}};
    if (v.operation && v.operation->takesArgument) out["argument"] = v.argument;
    return out;
}

} // namespace engine
