#pragma once
// A field a scenario names, to read (checks, traces) or to set (the "set" step):
//
//   "Timer.time"                                   the first Timer of the scene (active ones first)
//   "Level_01/Targets/Target_A:DamageManager.hp"   the DamageManager on that object
//   "Player/FPSCamera:Camera.enabled"              whether a component is enabled
//   "follow.followChk", "DamageManager.isDead"     a static of the program (engine::StaticFields)
//   "isDead", "CurrLevelIndex"                     a static by its bare name, when only one has it
//
// Scene fields are the registered fields of the component type (engine::ComponentRegistry), read
// and written through the same codecs and errors as scene files. A name that is both a static and
// a component type's field ("Gun.camDetachChk") is the static; write "Path:Gun.field" for the field.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/StaticFields.h"

namespace engine {
class Component;
class World;
} // namespace engine

namespace app {

class FieldPath {
public:
    /// Parses a name; throws ScenarioError when the type, the field or the static is unknown
    /// (naming it and listing the known ones).
    static FieldPath Parse(const std::string& text);

    const std::string& text() const { return text_; }
    bool isStatic() const { return static_ != nullptr; }

    /// Throws ScenarioError when `value` does not fit the field (its codec's message). Asset and
    /// template names are looked up in `world` when given; object paths are resolved only when set.
    void CheckValue(const nlohmann::json& value, const engine::World* world) const;

    /// The value now; throws ScenarioFailure when the object or component is missing.
    nlohmann::json Get(engine::World& world) const;
    /// Sets the value now (references resolve against the scene); throws ScenarioFailure when
    /// the object or component is missing or a reference finds nothing.
    void Set(engine::World& world, const nlohmann::json& value) const;

private:
    /// The component the field is on, or (in `missing`) why there is none.
    engine::Component* Component(engine::World& world, std::string& missing) const;

    std::string text_;
    std::string objectPath_;  ///< empty: the first component of the type
    const engine::ComponentType* type_ = nullptr;
    const engine::FieldInfo* field_ = nullptr;  ///< null with `enabled_`
    bool enabled_ = false;
    const engine::StaticField* static_ = nullptr;
};

} // namespace app
