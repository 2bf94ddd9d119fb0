/*
 * Turns JSON descriptions into live objects, and reports what is wrong with them as text that
 * names file, object and field. Content is loaded templates first, then scenes. Each description
 * is tried out by building it in a scratch world, and a scene that passes is kept as parsed JSON
 * inside a builder that builds it afresh at each load. Building goes down the tree recursively and
 * shares one LoadContext, whose reference fixups run only after the last root exists. Errors
 * travel as FieldError, gaining a prefix at the levels they pass, until Check or a scene's builder
 * turns them into a message.
 */
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Template.h"

namespace engine {
namespace {

// The full set of keys BuildObject accepts; any other key is an error, so a key newly read there
// must be added here too. "parent" is listed for children only, as roots are refused it
// separately.
constexpr std::string_view kObjectKeys[] = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                                            "scale", "components", "children", "template", "parent"};

// Starts at 0, which leaves -1 free for RegisterSceneFile to mean "no build index".
constexpr FieldRange kBuildIndexRange = FieldRange::Between(0, 65535);

std::string Quoted(std::string_view s) { return Excerpt(Json(std::string(s)).dump()); }

// Leaves `out` untouched when the key is absent. Callers rely on this: they fill `out` with the
// object's present value first, so a key that isn't given keeps what the template or the default
// set. A failure is rethrown with the key in front.
template <class T>
void ReadKey(const Json& object, const char* key, T& out, LoadContext& context) {
    auto it = object.find(key);
    if (it == object.end()) return;
    try {
        FieldCodec<T>::Read(*it, out, context);
    } catch (const FieldError& e) {
        throw FieldError(fmt::format("{}: {}", key, e.what()));
    }
}

/// `instance`: the object is a template's copy, and a component of a type its root already
/// carries is that component with some fields changed, not a second one.
void ReadComponent(GameObject& object, const Json& description, LoadContext& context, const std::string& path,
                   bool instance) {
    if (!description.is_object()) throw FieldError(fmt::format("{}: components: expected object, got {}", path, DescribeJson(description)));
    auto typeIt = description.find("type");
    if (typeIt == description.end() || !typeIt->is_string())
        throw FieldError(fmt::format("{}: component without a \"type\" name", path));
    const std::string typeName = typeIt->get<std::string>();
    const ComponentType* type = ComponentRegistry::Global().Find(typeName);
    if (!type) throw FieldError(fmt::format("{}: unknown component type {}", path, Quoted(typeName)));

    // The lookup sees the object as it is now, so the entries of one list are applied in order.
    // Outside an instance it is skipped, and each entry attaches a component of its own, even when
    // the type repeats.
    Component* existing = instance ? type->findOn(object) : nullptr;
    if (existing && typeid(*existing) != *type->type) existing = nullptr;  // a derived type is another component
    Component& component = existing ? *existing : object.AttachComponent(type->create());
    if (auto enabled = description.find("enabled"); enabled != description.end()) {
        if (!enabled->is_boolean())
            throw FieldError(fmt::format("{}: {}.enabled: expected boolean, got {}", path, typeName, DescribeJson(*enabled)));
        component.SetEnabled(enabled->get<bool>());
    }
    // Set only while the fields are read, and cleared on both ways out, so this object's path
    // doesn't linger in the context that the following objects share.
    context.where = path;
    try {
        // "type" and "enabled" are passed along because they were dealt with above and aren't
        // fields of the component. A new component must have its fields given; one the template
        // already carries may name just those it changes.
        ReadFields(*type->fields, &component, description, context, typeName, {"type", "enabled"},
                   /*requireAll=*/existing == nullptr);
    } catch (const FieldError& e) {
        context.where.clear();
        throw FieldError(fmt::format("{}: {}", path, e.what()));
    }
    context.where.clear();
}

} // namespace

// Creates the object, applies its own keys, then its components, then its children by recursion.
// That order matters: overrides need the template's copy to exist, and a child's "parent" path
// needs the descendants to be there. References stay unresolved on return; the caller runs the
// context's fixups once everything they may point to is built. It throws FieldError at the first
// problem.
GameObject& SceneLoader::BuildObject(World& world, const Json& d, Transform* parent, LoadContext& context,
                                     const std::string& parentPath) {
    if (!d.is_object()) throw FieldError(fmt::format("{}: expected an object description, got {}", parentPath.empty() ? "/" : parentPath, DescribeJson(d)));
    // Read before anything is created. The object has no path yet, so errors up to this point name
    // the parent's path, or "/" for a root.
    std::string name;
    try {
        ReadKey(d, "name", name, context);
    } catch (const FieldError& e) {
        throw FieldError(fmt::format("{}: {}", parentPath.empty() ? "/" : parentPath, e.what()));
    }

    GameObject* object = nullptr;
    if (auto templ = d.find("template"); templ != d.end()) {
        if (!templ->is_string()) throw FieldError(fmt::format("{}/{}: template: expected template name, got {}", parentPath, Excerpt(name), DescribeJson(*templ)));
        auto recipe = context.FindTemplate(templ->get<std::string>());
        if (!recipe) throw FieldError(fmt::format("{}/{}: no template named {}", parentPath, Excerpt(name), DescribeJson(*templ)));
        // The template's copy is made without a parent and hung below it afterwards. An instance
        // may leave out "name" and then keeps the template's, which is why the path further down
        // is made from object->name().
        object = &recipe->Build(world);
        if (!name.empty()) object->SetName(name);
        if (parent) object->transform().SetParent(parent, false);
    } else {
        if (name.empty()) throw FieldError(fmt::format("{}: an object without a \"name\"", parentPath.empty() ? "/" : parentPath));
        object = &world.CreateObject(name, parent);
    }
    // For messages only: a name may be any length.
    const std::string path = parentPath + "/" + Excerpt(object->name());
    // For a child, the loop over "children" in the enclosing call has already used this key to
    // choose `parent`; a root has nothing to look the path up in.
    if (!parent && d.contains("parent"))
        throw FieldError(fmt::format("{}: parent: only children can hang below another object", path));

    try {
        for (const auto& [key, value] : d.items())
            if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys))
                throw FieldError(fmt::format("unknown key {}", Quoted(key)));
        // Each value starts from what the object has now, and is written back whether or not its
        // key was given. An instance with only "position" thus keeps its template's tag, layer,
        // rotation and scale.
        std::string tag = object->tag();
        ReadKey(d, "tag", tag, context);
        object->SetTag(tag);
        int layer = object->layer();
        ReadKey(d, "layer", layer, context);
        // Tested after the read, so it also covers a value that came from the template. A layer of
        // 32 gives "layer: expected 0..31, got 32", with the object's path put in front by the
        // catch below.
        if (layer < 0 || layer > 31) throw FieldError(fmt::format("layer: expected 0..31, got {}", layer));
        object->SetLayer(layer);
        bool active = object->activeSelf();
        ReadKey(d, "active", active, context);
        object->SetActive(active);
        Vec3 position = object->transform().localPosition();
        Quat rotation = object->transform().localRotation();
        Vec3 scale = object->transform().localScale();
        ReadKey(d, "position", position, context);
        ReadKey(d, "rotation", rotation, context);
        ReadKey(d, "scale", scale, context);
        object->transform().SetLocalPosition(position);
        object->transform().SetLocalRotation(rotation);
        object->transform().SetLocalScale(scale);
    } catch (const FieldError& e) {
        throw FieldError(fmt::format("{}: {}", path, e.what()));
    }

    if (auto components = d.find("components"); components != d.end()) {
        if (!components->is_array()) throw FieldError(fmt::format("{}: components: expected array, got {}", path, DescribeJson(*components)));
        const bool instance = d.contains("template");
        for (const Json& c : *components) ReadComponent(*object, c, context, path, instance);
    }
    if (auto children = d.find("children"); children != d.end()) {
        if (!children->is_array()) throw FieldError(fmt::format("{}: children: expected array, got {}", path, DescribeJson(*children)));
        // Children are built in array order, and each is in place before the next is looked at. A
        // "parent" path can therefore lead through an earlier entry of the same array, but not
        // through a later one.
        for (const Json& child : *children) {
            // A child may hang deeper inside its parent: under a bone of a model, say.
            Transform* under = &object->transform();
            std::string underPath = path;
            // A child that isn't an object is let through here, because BuildObject reports it
            // with the right path.
            if (auto deeper = child.is_object() ? child.find("parent") : child.end(); deeper != child.end()) {
                if (!deeper->is_string() || deeper->get<std::string>().empty())
                    throw FieldError(fmt::format("{}: children: parent: expected a path below {}, got {}", path, Quoted(object->name()),
                                                 DescribeJson(*deeper)));
                under = object->transform().Find(deeper->get<std::string>());
                if (!under)
                    throw FieldError(fmt::format("{}: children: parent: no object {} below {}", path, deeper->dump(), Quoted(object->name())));
                // Keeps messages true to the real place in the tree: below "/Guard", a child
                // "HeadZone" with parent "Armature/Hips" is reported as
                // "/Guard/Armature/Hips/HeadZone".
                underPath = path + "/" + deeper->get<std::string>();
            }
            BuildObject(world, child, under, context, underPath);
        }
    }
    return *object;
}

// The lookup holds `world` by reference, so the context must not outlive it.
static LoadContext ContextFor(World& world) {
    return LoadContext(&world.assets(), [&world](std::string_view name) { return world.FindTemplate(name); });
}

// The roots are gathered first and their references resolved afterwards, so an object may refer to
// one that comes later in the array. SetScope has to come before RunFixups, since references find
// roots by name. EndBuilding gets the roots last, so they wake with their references in place.
std::vector<GameObject*> SceneLoader::Build(World& world, const Json& objects) {
    if (!objects.is_array()) throw FieldError(fmt::format("objects: expected array, got {}", DescribeJson(objects)));
    LoadContext context = ContextFor(world);
    std::vector<GameObject*> roots;
    world.BeginBuilding();
    try {
        for (const Json& d : objects) roots.push_back(&BuildObject(world, d, nullptr, context, ""));
        context.SetScope(roots);
        context.RunFixups();
    } catch (...) {
        // Building mode must end on any exception, not just FieldError. The empty list means that
        // nothing from the failed build is woken.
        world.EndBuilding({});
        throw;
    }
    world.EndBuilding(roots);
    return roots;
}

// Checks only the top level of a scene; the objects are left to BuildObject. "parts" is allowed
// here, although ReadScene has already merged and removed it.
static void CheckSceneKeys(const Json& scene) {
    if (!scene.is_object()) throw FieldError(fmt::format("expected a scene object, got {}", DescribeJson(scene)));
    for (const auto& [key, value] : scene.items())
        if (key != "objects" && key != "buildIndex" && key != "parts")
            throw FieldError(fmt::format("unknown key {}", Quoted(key)));
    if (!scene.contains("objects")) throw FieldError("missing \"objects\"");
    if (auto index = scene.find("buildIndex"); index != scene.end()) {
        int value = 0;
        // A plain integer needs neither assets nor templates, so an empty context will do for the
        // codec.
        LoadContext none(nullptr, {});
        try {
            FieldCodec<int>::Read(*index, value, none);
            field_range::Check(value, kBuildIndexRange);
        } catch (const FieldError& e) {
            throw FieldError(fmt::format("buildIndex: {}", e.what()));
        }
    }
}

// `failedIn` follows the work so that the message blames the right file: the object's own source
// while it is being built, the second of two equally named roots, and the scene's file for the
// rest. Templates and assets are looked up in the real world, while the objects go into the
// scratch one, which is gone on return.
std::string SceneLoader::Check(World& world, const Json& scene, const std::string& source,
                               const std::vector<std::string>* objectSources) {
    World scratch;
    // The scratch world sees the real world's templates and assets: template instances in the
    // scene are built in it, and their own references look there.
    scratch.ShareContentOf(world);
    LoadContext context(&world.assets(), [&world](std::string_view name) { return world.FindTemplate(name); });
    // Objects read from a part file are that file's: their errors name it.
    const auto sourceOf = [&](std::size_t i) -> const std::string& {
        return objectSources && i < objectSources->size() ? (*objectSources)[i] : source;
    };
    std::vector<GameObject*> roots;
    std::string failedIn = source;
    scratch.BeginBuilding();
    try {
        CheckSceneKeys(scene);
        const Json& objects = scene.at("objects");
        if (!objects.is_array()) throw FieldError(fmt::format("objects: expected array, got {}", DescribeJson(objects)));
        for (std::size_t i = 0; i < objects.size(); ++i) {
            failedIn = context.source = sourceOf(i);
            roots.push_back(&BuildObject(scratch, objects[i], nullptr, context, ""));
        }
        // References find roots by name: a second root of the same name could never be reached.
        for (std::size_t i = 0; i < roots.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (roots[j]->name() == roots[i]->name()) {
                    // The later root gets the blame and the message points back to the earlier
                    // one. With roots Player, Gun, Player the clash is found at i = 2, j = 0, and
                    // the text calls the first "object 1".
                    failedIn = sourceOf(i);
                    throw FieldError(fmt::format("/{}: a second root named {} (the first is object {} of {}); references find roots by name",
                                                 Excerpt(roots[i]->name()), Quoted(roots[i]->name()), j + 1, sourceOf(j)));
                }
        context.SetScope(roots);
        // A fixup may belong to an object from any of the files, so the scene's file is only the
        // fallback; the catch below prefers the source the context recorded, if there is one.
        failedIn = source;
        context.RunFixups();
    } catch (const FieldError& e) {
        scratch.EndBuilding({});
        if (!context.failedSource().empty()) failedIn = context.failedSource();
        return fmt::format("{}: {}", failedIn, e.what());
    }
    scratch.EndBuilding({});  // never woken: the check runs no game code
    return {};
}

Result<Json> SceneLoader::ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Result<Json>::Failure(fmt::format("{}: cannot open the file", file.string()));
    std::stringstream buffer;
    buffer << in.rdbuf();
    return JsonReader::Parse(buffer.str(), file.string());
}

// Works in two passes, because a template can only be checked once the others it names are
// registered. A bad file adds an error and the loop goes on, so one call reports them all.
std::vector<std::string> SceneLoader::LoadTemplates(World& world, const std::filesystem::path& directory) {
    std::vector<std::string> errors;
    const std::vector<std::filesystem::path> files = FilesIn(directory, ".json");

    // Register all first: templates may name each other.
    std::vector<std::pair<std::string, std::filesystem::path>> added;
    for (const auto& file : files) {
        auto json = ReadJson(file);
        if (!json) {
            errors.push_back(json.error());
            continue;
        }
        std::string name = file.stem().string();
        // The first holder of a name keeps it, so a file can't replace a template that exists
        // already.
        if (world.FindTemplate(name)) {
            errors.push_back(fmt::format("{}: a template named {} exists already (a model's, or another folder's)", file.string(), Quoted(name)));
            continue;
        }
        world.AddTemplate(name, Template::FromJson(name, json.value(), file.string()));
        added.emplace_back(name, file);
    }
    for (const auto& [name, file] : added) {
        auto json = ReadJson(file);
        // The template is wrapped as a scene with a single root, so it goes through the same check
        // as a real scene.
        std::string error = Check(world, Json{{"objects", Json::array({json.value()})}}, file.string());
        if (!error.empty()) {
            errors.push_back(error);
            // Takes the template that failed out again; it had to be registered for the check.
            world.AddTemplate(name, nullptr);
        }
    }
    return errors;
}

// Merges the parts into the scene's own "objects" and removes "parts", so later steps see one
// plain scene. `objectSources` is kept parallel to that array: entry i names the file of object i.
// A scene that isn't an object is returned as it is, for Check to report.
Result<Json> SceneLoader::ReadScene(const std::filesystem::path& file, std::vector<std::string>* objectSources) {
    auto json = ReadJson(file);
    if (!json) return json;
    if (json->is_object() && objectSources) {
        if (auto own = json->find("objects"); own != json->end() && own->is_array())
            objectSources->assign(own->size(), file.string());
    }
    auto parts = json->is_object() ? json->find("parts") : json->end();
    if (parts == json->end()) return json;
    if (!parts->is_array())
        return Result<Json>::Failure(fmt::format("{}: parts: expected array of file names, got {}", file.string(), DescribeJson(*parts)));
    // The index operator adds a null entry when the key is missing, which then becomes an empty
    // array. A scene may thus consist of nothing but parts.
    Json& objects = json.value()["objects"];
    if (objects.is_null()) objects = Json::array();
    if (!objects.is_array())
        return Result<Json>::Failure(fmt::format("{}: objects: expected array, got {}", file.string(), DescribeJson(objects)));
    for (const Json& part : *parts) {
        if (!part.is_string())
            return Result<Json>::Failure(fmt::format("{}: parts: expected file name, got {}", file.string(), DescribeJson(part)));
        // Parts are plain names next to the scene file; no paths that leave the content folder.
        const std::string name = part.get<std::string>();
        // The ".." test looks for the characters anywhere, so a name like "A..B.json" is refused
        // as well.
        if (name.find("..") != std::string::npos || name.empty() || name.front() == '/')
            return Result<Json>::Failure(fmt::format("{}: parts: {} must be a file name inside the scene's folder", file.string(), DescribeJson(part)));
        const std::filesystem::path partFile = file.parent_path() / name;
        auto partJson = ReadJson(partFile);
        if (!partJson) return partJson;
        auto partObjects = partJson->is_object() ? partJson->find("objects") : partJson->end();
        // "objects" must be the only key, so a part can't bring its own build index or list
        // further parts.
        if (partObjects == partJson->end() || !partObjects->is_array() || partJson->size() != 1)
            return Result<Json>::Failure(fmt::format("{}: expected {{\"objects\": [...]}}", partFile.string()));
        // Must run before the objects are moved over, while objects.size() is still the old count.
        // With 3 objects so far and a part of 2, the list grows to 5 and only entries 3 and 4 get
        // the part's name.
        if (objectSources) objectSources->resize(objects.size() + partObjects->size(), partFile.string());
        for (Json& o : *partObjects) objects.push_back(std::move(o));
    }
    json->erase("parts");
    return json;
}

// Nothing is registered until the file has been read, checked and found to have a free build
// index, so a failure leaves the world's scenes as they were.
std::string SceneLoader::RegisterSceneFile(World& world, const std::filesystem::path& file) {
    std::vector<std::string> objectSources;
    auto json = ReadScene(file, &objectSources);
    if (!json) return json.error();
    const std::string source = file.string();
    if (std::string error = Check(world, json.value(), source, &objectSources); !error.empty()) return error;
    const int buildIndex = json->value("buildIndex", -1);
    const std::string name = file.stem().string();
    // A scene may be registered again under its own index, hence the comparison of names. Scenes
    // without an index all carry -1 and don't clash.
    if (const std::string_view other = world.SceneAtBuildIndex(buildIndex); buildIndex >= 0 && !other.empty() && other != name)
        return fmt::format("{}: buildIndex: {} is already the build index of scene \"{}\"", source, buildIndex, other);
    // Shared, because the registry copies the builder for each load: the copies then point to one
    // parsed tree instead of duplicating it. The JSON is moved from here on, so it must not be
    // read below.
    auto scene = std::make_shared<Json>(std::move(json.value()));
    world.RegisterScene(name, buildIndex, [scene, source](World& w) {
        try {
            Build(w, scene->at("objects"));
        } catch (const FieldError& e) {
            // Checked at registration; only a template changed since could get here.
            w.log().Write(fmt::format("{}: {}", source, e.what()));
        }
    });
    return {};
}

// Templates have to come first, as checking a scene builds the instances in it. Errors are
// collected, so one bad file doesn't keep the others from loading.
std::vector<std::string> SceneLoader::LoadContent(World& world, const std::filesystem::path& contentDir) {
    std::vector<std::string> errors = LoadTemplates(world, contentDir / "templates");
    // For "Game_Play.ui.json" the stem is "Game_Play.ui", whose own extension ".ui" marks it as a
    // part; "Game_Play.json" has none.
    for (const auto& file : FilesIn(contentDir / "scenes", ".json")) {
        // "Scene.part.json" files are parts of the scene that lists them, not scenes.
        if (!file.stem().extension().empty()) continue;
        if (std::string error = RegisterSceneFile(world, file); !error.empty()) errors.push_back(error);
    }
    return errors;
}

} // namespace engine
