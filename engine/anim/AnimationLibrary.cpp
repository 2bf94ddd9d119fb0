/*
 * Turns JSON library files into clips and controllers that the world's assets share by name. Both
 * lists of a file are parsed and checked in full before the first asset is added, so a failure
 * halfway leaves the assets as they were. Problems travel inside as FieldError exceptions;
 * LoadAnimationFile turns them into returned text, and the folder loader collects those texts and
 * goes on with the next file.
 */
#include "engine/anim/AnimationLibrary.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Assets.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/SceneLoader.h"

namespace engine::anim {
namespace {

// Reads the records of list `key` of a library file; throws FieldError naming the entry.
template <class T>
std::vector<std::shared_ptr<T>> ReadList(const Json& file, const char* key, LoadContext& context, const Assets& assets) {
    std::vector<std::shared_ptr<T>> items;
    auto list = file.find(key);
    // A missing list counts as empty, so a file may hold clips alone or controllers alone.
    if (list == file.end()) return items;
    if (!list->is_array()) throw FieldError(fmt::format("{}: expected array, got {}", key, DescribeJson(*list)));
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& item = (*list)[i];
        const std::string where = fmt::format("{}: [{}]", key, i);
        if (!item.is_object()) throw FieldError(fmt::format("{}: expected object, got {}", where, DescribeJson(item)));
        auto made = std::make_shared<T>();
        try {
            ReadFields(FieldsOf<T>(), made.get(), item, context, "");
        } catch (const FieldError& e) {
            // The inner error knows only the field. The list and index go in front here and the
            // path in LoadAnimationFile, giving "<path>: clips: [2]: <field error>".
            throw FieldError(fmt::format("{}: {}", where, e.what()));
        }
        if (made->name.empty()) throw FieldError(fmt::format("{}: name: missing or empty", where));
        if (std::string problem = made->Problem(); !problem.empty()) throw FieldError(fmt::format("{}: {}", where, problem));
        // The assets hold nothing of this file yet, so repeats within the list have to be looked
        // for in items as well.
        const bool taken = assets.Find<T>(made->name) ||
                           std::any_of(items.begin(), items.end(), [&](const auto& other) { return other->name == made->name; });
        if (taken)
            throw FieldError(fmt::format("{}: an {} named {} exists already", where, T::kAssetKind, Json(made->name).dump()));
        items.push_back(std::move(made));
    }
    return items;
}

} // namespace

std::string LoadAnimationFile(World& world, const std::filesystem::path& file) {
    auto json = SceneLoader::ReadJson(file);
    if (!json) return json.error();
    const Json& root = json.value();
    if (!root.is_object())
        return fmt::format("{}: expected an object with \"clips\" and \"controllers\", got {}", file.string(), DescribeJson(root));
    // Rejecting unknown keys makes a misspelled "clip" an error instead of a list that silently
    // loads nothing.
    for (const auto& [key, value] : root.items())
        if (key != "clips" && key != "controllers")
            return fmt::format("{}: unknown key {} (expected \"clips\" or \"controllers\")", file.string(), Json(key).dump());

    LoadContext context(&world.assets(), nullptr);
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::vector<std::shared_ptr<AnimatorController>> controllers;
    try {
        clips = ReadList<AnimationClip>(root, "clips", context, world.assets());
        controllers = ReadList<AnimatorController>(root, "controllers", context, world.assets());
    } catch (const FieldError& e) {
        return fmt::format("{}: {}", file.string(), e.what());
    }
    for (auto& clip : clips) world.assets().Add<AnimationClip>(clip->name, clip);
    for (auto& controller : controllers) world.assets().Add<AnimatorController>(controller->name, controller);
    return {};
}

std::vector<std::string> LoadAnimationFolder(World& world, const std::filesystem::path& directory) {
    std::vector<std::string> errors;
    // Each file is added before the next is read, so a name used in two files is reported for the
    // later one.
    for (const auto& file : FilesIn(directory, ".json"))
        if (std::string error = LoadAnimationFile(world, file); !error.empty()) errors.push_back(error);
    return errors;
}

} // namespace engine::anim
