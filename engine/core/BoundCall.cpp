/*
 * Turns a call written in scene data into a checked pointer to an operation and a target object,
 * and back into JSON. Reading has two stages: the keys, type, operation and presence of the
 * argument are checked at once, while the target's path is resolved in a step deferred through the
 * load context. Until that step has run, a newly made call has no target and invoking it does
 * nothing.
 */
#include "engine/core/BoundCall.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

// The result points into `operations`, so that list must outlive each call that keeps it and must
// not change meanwhile.
const OperationInfo* FindOperation(const std::vector<OperationInfo>& operations, std::string_view name) {
    for (const OperationInfo& o : operations)
        if (o.name == name) return &o;
    return nullptr;
}

void BoundCall::Invoke() const {
    if (Object* object = target.get(); object && operation) operation->call(*object, argument);
}

namespace {

constexpr std::string_view kObjectType = "GameObject";

void SetActive(GameObject& object, int active) { object.SetActive(active != 0); }

const std::vector<OperationInfo>& ObjectOperations() {
    // Static because bound calls keep pointers to its elements.
    static const std::vector<OperationInfo> operations = [] {
        OperationInfo setActive;
        setActive.name = "SetActive";
        setActive.takesArgument = true;
        // The cast holds because Read pairs these operations only with the GameObject itself,
        // never with a component.
        setActive.call = [](Object& o, int argument) { SetActive(static_cast<GameObject&>(o), argument); };
        setActive.checkArgument = [](const Object&, int argument) -> std::optional<std::string> {
            if (argument == 0 || argument == 1) return std::nullopt;
            return fmt::format("argument {} is neither 0 (hide) nor 1 (show)", argument);
        };
        return std::vector<OperationInfo>{setActive};
    }();
    return operations;
}

std::string OperationNames(const std::vector<OperationInfo>& operations) {
    std::string names;
    for (const OperationInfo& o : operations) names += (names.empty() ? "" : ", ") + o.name;
    return names.empty() ? "none" : names;
}

} // namespace

void FieldCodec<BoundCall>::Read(const Json& v, BoundCall& out, LoadContext& context) {
    if (!v.is_object()) ThrowExpected("a call such as {\"target\": \"/Menu\", \"call\": \"Type.Operation\"}", v);
    // Unknown keys are errors, so a misspelt "argument" is reported by its own name.
    for (const auto& [key, value] : v.items())
        if (key != "target" && key != "call" && key != "argument") throw FieldError(fmt::format("unknown key \"{}\" in a call", key));
    if (!v.contains("target")) throw FieldError("a call without a \"target\" object");
    if (!v.contains("call")) throw FieldError("a call without a \"call\" (\"Type.Operation\")");
    FieldCodec<std::string>::Read(v.at("target"), out.targetPath, context);
    FieldCodec<std::string>::Read(v.at("call"), out.callName, context);

    // The last dot splits the name: "A.B.Run" gives type "A.B" and operation "Run". "Run", ".Run"
    // and "Menu." are refused, as one part would be missing.
    const std::size_t dot = out.callName.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == out.callName.size())
        throw FieldError(fmt::format("call \"{}\": expected \"Type.Operation\"", out.callName));
    const std::string typeName = out.callName.substr(0, dot);
    const std::string operationName = out.callName.substr(dot + 1);
    const bool onObject = typeName == kObjectType;
    // A null type from here on means the call goes to the object itself; the deferred step relies
    // on this.
    const ComponentType* type = onObject ? nullptr : ComponentRegistry::Global().Find(typeName);
    if (!onObject && !type) throw FieldError(fmt::format("call \"{}\": unknown component type \"{}\"", out.callName, typeName));
    const std::vector<OperationInfo>& operations = onObject ? ObjectOperations() : *type->operations;
    out.operation = FindOperation(operations, operationName);
    if (!out.operation)
        throw FieldError(fmt::format("call \"{}\": {} has no operation \"{}\" (known: {})", out.callName, typeName,
                                     operationName, OperationNames(operations)));
    const bool hasArgument = v.contains("argument");
    if (out.operation->takesArgument && !hasArgument)
        throw FieldError(fmt::format("call \"{}\": needs an integer \"argument\"", out.callName));
    if (!out.operation->takesArgument && hasArgument)
        throw FieldError(fmt::format("call \"{}\": takes no argument", out.callName));
    // Invoke passes the argument to every operation, so one that takes none gets 0, even when
    // `out` held another value before.
    out.argument = 0;
    if (hasArgument) {
        try {
            FieldCodec<int>::Read(v.at("argument"), out.argument, context);
        } catch (const FieldError& e) {
            // Thrown again to put the call's name in front of the codec's message.
            throw FieldError(fmt::format("call \"{}\": argument: {}", out.callName, e.what()));
        }
    }

    // The deferred step writes through this pointer, so `out` must stay at its address, and the
    // context alive, until that step has run.
    BoundCall* slot = &out;
    LoadContext* loading = &context;
    context.Defer(context.where, [slot, type, loading] {
        GameObject* object = loading->Resolve(slot->targetPath);
        if (!object) throw FieldError(fmt::format("call \"{}\": no object at \"{}\"", slot->callName, slot->targetPath));
        Object* target = object;
        if (type) {
            target = type->findOn(*object);
            if (!target)
                throw FieldError(fmt::format("call \"{}\": object \"{}\" has no {}", slot->callName, slot->targetPath, type->name));
        }
        // Checked only now because the rule may depend on the target found, not just on the
        // number.
        if (slot->operation->takesArgument)
            if (auto wrong = slot->operation->checkArgument(*target, slot->argument))
                throw FieldError(fmt::format("call \"{}\" on \"{}\": {}", slot->callName, slot->targetPath, *wrong));
        // Set last, so a call that fails a check is not bound to the new target.
        slot->target = target;
    });
}

Json FieldCodec<BoundCall>::Write(const BoundCall& v) {
    Json out = {{"target", v.targetPath}, {"call", v.callName}};
    // Written from the stored texts, so it works without a resolved target.
    if (v.operation && v.operation->takesArgument) out["argument"] = v.argument;
    return out;
}

} // namespace engine
