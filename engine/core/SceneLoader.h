#pragma once
// Scene and template files: JSON under content/.
//
// A scene file:
//   { "buildIndex": 5,
//     "parts": ["Game_Play.ui.json", ...],     (optional: more objects, from files beside it)
//     "objects": [ <object>, ... ] }
// A part file, named "<Scene>.<part>.json", is { "objects": [ <object>, ... ] }; its objects follow the scene's own, in order,
// and references resolve across all of them.
// An object:
//   { "name": "Player", "tag": "Player", "layer": 0, "active": true,
//     "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],   (local; Euler degrees)
//     "components": [ { "type": "FPSController", "enabled": true, <fields of the type> }, ... ],
//     "children": [ <object>, ... ] }
// or an instance of a template, with the same keys overriding the template's root:
//   { "template": "Bullet", "name": "Bullet (1)", "position": [0, 0, 5] }
// An instance's component of a type the template's root already carries changes the fields it
// names on that component (the others keep the template's values); other components are added:
//   { "template": "Civilian", "name": "Hostage", "components": [{"type": "Animator", "startState": "HandsUp"}] }
// A child may hang deeper inside its parent, below a descendant the parent already has (one a
// template or model built), by a path from the parent:
//   { "template": "Person_Suit", "children": [
//       { "name": "HeadZone", "parent": "Armature/Hips/Spine/Chest/Neck/Head", ... } ] }
// A template file is one object; its file name (without .json) is the template's name, and
// paths inside it start at its own root ("/Bullet/point2").
//
// Every error names the file, the object's path and the field, and what was expected:
//   content/scenes/Game_Play.json: /Level_03/Target_A: DamageManager.hp: expected integer, got "x"

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Result.h"
#include "engine/core/World.h"

namespace engine {

class SceneLoader {
public:
    /// Reads a JSON file; the error names the file and where parsing stopped.
    static Result<Json> ReadJson(const std::filesystem::path& file);

    /// Reads a scene file and appends the objects of its parts. With `objectSources`, fills in the
    /// file each object came from (the scene's or a part's), in order.
    static Result<Json> ReadScene(const std::filesystem::path& file, std::vector<std::string>* objectSources = nullptr);

    /// Builds `objects` (an array of object descriptions) into `world` as new roots, wakes
    /// them, and returns them. Throws FieldError naming the object path and field.
    static std::vector<GameObject*> Build(World& world, const Json& objects);

    /// Checks a scene description by building it, unwoken, in a scratch world that shares
    /// `world`'s assets and templates. Returns the error text, empty when it is sound; it names
    /// `source`, or for an object read from a part file that file (`objectSources`, from
    /// ReadScene). Two roots of one name are an error: references find roots by name.
    static std::string Check(World& world, const Json& scene, const std::string& source,
                             const std::vector<std::string>* objectSources = nullptr);

    /// Loads every template in `directory` (*.json) into `world`, then checks each.
    /// Returns the errors found (each naming its file); bad templates are not added.
    static std::vector<std::string> LoadTemplates(World& world, const std::filesystem::path& directory);

    /// Reads and checks a scene file and registers it under `name` (its file name by default)
    /// with the file's "buildIndex" (0..65535, one scene each). Returns the error text, empty on success.
    static std::string RegisterSceneFile(World& world, const std::filesystem::path& file);

    /// Templates, then every scene file in `contentDir`/scenes (parts, named
    /// "<Scene>.<part>.json", are read through the scene that lists them). Returns all errors.
    static std::vector<std::string> LoadContent(World& world, const std::filesystem::path& contentDir);

    /// Builds the objects of one description into `world` (building mode), resolving
    /// references inside `context`; used by templates.
    static GameObject& BuildObject(World& world, const Json& description, Transform* parent, LoadContext& context,
                                   const std::string& parentPath);
};

} // namespace engine
