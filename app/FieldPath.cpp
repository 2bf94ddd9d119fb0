/*
 * Resolves a field name from a scenario to a static, a component's registered field or a
 * component's enabled state, then checks, reads or writes it as JSON. Parse settles the name
 * against the registries and needs no world. CheckValue tries a value ahead of time, while Get and
 * Set look the component up in the given world on each call, since it may have come or gone in
 * between. Lookups without an object path go through a cache shared by the whole process.
 */
#include "app/FieldPath.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/ScenarioRunner.h"
#include "engine/core/World.h"

namespace app {
namespace {

std::string Quote(std::string_view text) { return Json(std::string(text)).dump(); }

std::string List(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

std::vector<std::string> FieldNames(const engine::ComponentType& type) {
    std::vector<std::string> names;
    for (const engine::FieldInfo& f : *type.fields) names.push_back(f.name);
    // The enabled state is handled outside the registered fields, so it is added by hand to appear
    // in the error's list.
    names.push_back("enabled");
    return names;
}

/// The first component of a type in scene order, active ones first.
engine::Component* FirstOfType(const engine::World& world, const engine::ComponentType& type) {
    engine::Component* inactive = nullptr;
    // An explicit stack walks each object before its children. Roots and children are pushed in
    // reverse so that the first one is popped first: with roots A and B, and A1 and A2 under A,
    // the order is A, A1, A2, B.
    std::vector<const engine::GameObject*> stack(world.roots().rbegin(), world.roots().rend());
    while (!stack.empty()) {
        const engine::GameObject* object = stack.back();
        stack.pop_back();
        if (engine::Component* found = type.findOn(*object)) {
            if (object->activeInHierarchy()) return found;
            // Only a fallback: the walk goes on, since an active component further down still
            // wins.
            if (!inactive) inactive = found;
        }
        const auto& children = object->transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    return inactive;
}

/// FirstOfType's answer as of a world's structure version, per type: checks wait on a field by
/// reading it every frame, and the scene's structure seldom changes between frames. The handle
/// also tells a component of a world since gone (an answer of nothing is never kept).
struct FirstFound {
    const engine::ComponentType* type = nullptr;
    const engine::World* world = nullptr;
    std::uint64_t version = 0;
    engine::Ref<engine::Component> component;
};

engine::Component* KeptFirstOfType(const engine::World& world, const engine::ComponentType& type) {
    static std::vector<FirstFound> kept;
    auto it = std::find_if(kept.begin(), kept.end(), [&](const FirstFound& f) { return f.type == &type; });
    // An entry counts only for the same world at the same structure version. A handle that yields
    // null, because nothing was found or the component is gone, falls through to a new search.
    if (it != kept.end() && it->world == &world && it->version == world.structureVersion())
        if (engine::Component* component = it->component.get()) return component;
    engine::Component* found = FirstOfType(world, type);
    // Each type has one entry, so asking about another world overwrites the answer for the
    // previous one.
    if (it == kept.end()) it = kept.insert(kept.end(), FirstFound{&type, nullptr, 0, {}});
    it->world = &world;
    it->version = world.structureVersion();
    it->component = found ? engine::Ref<engine::Component>(*found) : engine::Ref<engine::Component>();
    return found;
}

engine::LoadContext ContextOf(const engine::World& world) {
    // The lambda holds a reference to the world, so the context must not outlive it.
    return engine::LoadContext(&world.assets(), [&world](std::string_view name) { return world.FindTemplate(name); });
}

} // namespace

FieldPath FieldPath::Parse(const std::string& text) {
    FieldPath path;
    path.text_ = text;
    // The last colon splits the name: "Player/FPSCamera:Camera.enabled" gives the object path
    // "Player/FPSCamera" and the name "Camera.enabled". Earlier colons stay in the object path.
    const std::size_t colon = text.rfind(':');
    const std::string name = colon == std::string::npos ? text : text.substr(colon + 1);
    if (colon == std::string::npos) {
        // Tried before the dot is required below, since a static may be given by its bare name.
        if ((path.static_ = engine::StaticFields::Global().Find(text))) return path;
        if (text.find('.') == std::string::npos) {
            const auto matching = engine::StaticFields::Global().Matching(text);
            if (matching.size() > 1) throw ScenarioError("field " + Quote(text) + " is ambiguous: " + List(matching));
            throw ScenarioError("unknown field " + Quote(text) + " (statics: " + List(engine::StaticFields::Global().Names()) +
                                "; scene fields are \"Type.field\" or \"Object/Path:Type.field\")");
        }
    } else {
        path.objectPath_ = text.substr(0, colon);
        if (path.objectPath_.empty()) throw ScenarioError("field " + Quote(text) + ": empty object path before \":\"");
    }
    // The first dot ends the type name and later dots belong to the field name: "A.b.c" is field
    // "b.c" of type "A".
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size())
        throw ScenarioError("field " + Quote(text) + ": expected \"Type.field\" or \"Object/Path:Type.field\"");
    const std::string typeName = name.substr(0, dot);
    const std::string fieldName = name.substr(dot + 1);
    path.type_ = engine::ComponentRegistry::Global().Find(typeName);
    if (!path.type_) {
        throw ScenarioError("unknown field " + Quote(text) + ": no component type " + Quote(typeName) +
                            (path.objectPath_.empty() ? " and no static of that name" : ""));
    }
    // Taken before the registered fields are searched. field_ stays null here, so the other
    // methods must test enabled_ before using it.
    if (fieldName == "enabled") {
        path.enabled_ = true;
        return path;
    }
    path.field_ = engine::FindField(*path.type_->fields, fieldName);
    if (!path.field_)
        throw ScenarioError("unknown field " + Quote(text) + ": " + typeName + " has no field " + Quote(fieldName) + " (fields: " +
                            List(FieldNames(*path.type_)) + ")");
    return path;
}

void FieldPath::CheckValue(const Json& value, const engine::World* world) const {
    engine::LoadContext context = world ? ContextOf(*world) : engine::LoadContext(nullptr, nullptr);
    context.where = text_;
    try {
        if (static_) {
            static_->check(value, context);
        } else if (enabled_) {
            // Called for its check alone; the value is discarded.
            BoolValue(value, text_);
        } else {
            // Read into a scratch component, outside any world; its references are never resolved.
            std::unique_ptr<engine::Component> scratch = type_->create();
            field_->read(scratch.get(), value, context);
        }
    } catch (const engine::FieldError& e) {
        // Relies on the message of a failed name lookup starting with "no ". If that wording
        // changes, a check without a world would refuse names it has no means to look up.
        const std::string message = e.what();
        // Without a world, asset names cannot be looked up: only the value's shape is checked.
        if (!world && message.starts_with("no ")) return;
        throw ScenarioError(text_ + ": " + message);
    }
}

// missing is written only when null is returned; Get and Set use it as the text of their
// ScenarioFailure.
engine::Component* FieldPath::Component(engine::World& world, std::string& missing) const {
    engine::Component* component = nullptr;
    if (objectPath_.empty()) {
        component = KeptFirstOfType(world, *type_);
        if (!component) missing = "no " + type_->name + " in scene " + Quote(world.activeScene());
        return component;
    }
    engine::GameObject* object = world.FindIncludingInactive(objectPath_);
    if (!object) {
        missing = "no object " + Quote(objectPath_) + " in scene " + Quote(world.activeScene());
        return nullptr;
    }
    component = type_->findOn(*object);
    if (!component) missing = Quote(objectPath_) + " has no " + type_->name;
    return component;
}

Json FieldPath::Get(engine::World& world) const {
    if (static_) return static_->write();
    std::string missing;
    engine::Component* component = Component(world, missing);
    if (!component) throw ScenarioFailure(missing);
    return enabled_ ? Json(component->enabled()) : field_->write(component);
}

void FieldPath::Set(engine::World& world, const Json& value) const {
    engine::LoadContext context = ContextOf(world);
    context.SetScope(world.roots());
    context.where = text_;
    try {
        if (static_) {
            static_->read(value, context);
        } else {
            std::string missing;
            engine::Component* component = Component(world, missing);
            if (!component) throw ScenarioFailure(missing);
            if (enabled_)
                component->SetEnabled(BoolValue(value, text_));
            else
                field_->read(component, value, context);
        }
        // The fixups follow the read and stay inside the same try, so a FieldError from a
        // reference also ends as a ScenarioFailure.
        context.RunFixups();
    } catch (const engine::FieldError& e) {
        throw ScenarioFailure(std::string("cannot set ") + e.what());
    }
}

} // namespace app
