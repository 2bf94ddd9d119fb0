#pragma once
// The records of a mission (ObjectiveHandler runs them): a Level is one level slot's chain of
// Objectives; each objective brings its AssociatedObjects into the scene when it begins. In a
// scene file, inside an ObjectiveHandler:
//
//   "AllObjectives": [ ..., {"All": [
//     {"type": "Kill", "AutoProgress": true, "AsociatedObjects": [
//        {"AObject": "/Level_22/Mission/Guard_1", "DisableOnNext": true},
//        {"Template": "Target_Person", "AObject": "/Level_22/Mission/Spot_2", "DisableOnNext": true}]},
//     {"type": "Secure", "SwitchPlayer": true, "PositionRef": "/Level_22/Mission/YardPost",
//      "Use": true, "AsociatedObjectsToEnable": ["/Level_22/Mission/Dog"], "AsociatedObjectsToDisable": [],
//      "AsociatedObjects": []}]} ]
//
// Missing entries of the two lists may be null.

#include <array>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/NamedEnum.h"
#include "engine/core/Fields.h"
#include "engine/core/Template.h"

namespace game {

/// What an objective asks for. Only Kill changes behaviour: its associated objects are its
/// enemies, counted down by the kill counter.
enum class ObjectiveTypes { Secure = 0, Kill = 1, Rescue = 2 };

} // namespace game

// Scene files spell the type as a word: "Secure", "Kill", "Rescue".
template <>
struct engine::EnumNames<game::ObjectiveTypes> {
    static constexpr std::array<std::pair<game::ObjectiveTypes, std::string_view>, 3> kNames{{
        {game::ObjectiveTypes::Secure, "Secure"},
        {game::ObjectiveTypes::Kill, "Kill"},
        {game::ObjectiveTypes::Rescue, "Rescue"},
    }};
};
template <>
struct engine::FieldCodec<game::ObjectiveTypes> : engine::NamedEnumCodec<game::ObjectiveTypes> {};

namespace game {

/// An object that belongs to one objective.
struct AssociatedObject {
    /// Removed (a copy) or hidden (an anchor) when the mission moves past its objective.
    bool DisableOnNext = false;
    /// If set, a copy is made at AObject's position and rotation when the objective begins.
    std::shared_ptr<const engine::Template> Template;
    /// The anchor: where the copy is placed; without a template the anchor itself is shown.
    engine::Ref<engine::GameObject> AObject;
    /// The copy made from Template (set at run time).
    engine::Ref<engine::GameObject> Instanced;

    static void Fields(engine::FieldSet<AssociatedObject>& f) {
        f("DisableOnNext", &AssociatedObject::DisableOnNext)("Template", &AssociatedObject::Template)(
            "AObject", &AssociatedObject::AObject)("Instanced", &AssociatedObject::Instanced);
    }
};

/// One step of a mission.
struct Objective {
    ObjectiveTypes type = ObjectiveTypes::Secure;
    /// Move the player to PositionRef when the objective begins.
    bool SwitchPlayer = false;
    engine::Ref<engine::Transform> PositionRef;
    /// Apply the two lists below when the objective begins.
    bool Use = false;
    /// Shown, then hidden, when the objective begins (null entries are skipped).
    std::vector<engine::Ref<engine::GameObject>> AsociatedObjectsToEnable;
    std::vector<engine::Ref<engine::GameObject>> AsociatedObjectsToDisable;
    /// The objects that belong to this objective (a Kill objective's enemies).
    std::vector<AssociatedObject> AsociatedObjects;
    /// A Kill objective whose enemies are all down moves the mission on by itself (Progressed,
    /// ObjectiveHandler.AutoProgressDelay seconds after the last kill). Otherwise the scene's
    /// bindings move it on.
    bool AutoProgress = false;

    static void Fields(engine::FieldSet<Objective>& f) {
        f("type", &Objective::type)("SwitchPlayer", &Objective::SwitchPlayer)("PositionRef", &Objective::PositionRef)(
            "Use", &Objective::Use)("AsociatedObjectsToEnable", &Objective::AsociatedObjectsToEnable)(
            "AsociatedObjectsToDisable", &Objective::AsociatedObjectsToDisable)(
            "AsociatedObjects", &Objective::AsociatedObjects)("AutoProgress", &Objective::AutoProgress);
    }
};

/// One level slot's mission: its objectives in order.
struct Level {
    std::vector<Objective> All;

    static void Fields(engine::FieldSet<Level>& f) { f("All", &Level::All); }
};

} // namespace game
