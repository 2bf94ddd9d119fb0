/*
 * Imports the .glb files of a folder one after another and registers each result as assets and as
 * a template under the file's stem. Failures are collected as text and the loop goes on with the
 * next file.
 */
#include "engine/model/ModelLibrary.h"

#include <fmt/format.h>

#include "engine/core/Assets.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/Fields.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/model/GltfImport.h"

namespace engine::model {

std::vector<std::string> LoadModelFolder(World& world, const std::filesystem::path& directory) {
    std::vector<std::string> errors;
    for (const auto& file : FilesIn(directory, ".glb")) {
        const std::string name = file.stem().string();
        // Checked before the import, so a name clash costs no parsing and leaves the assets
        // registered so far untouched.
        if (world.FindTemplate(name)) {
            errors.push_back(fmt::format("{}: a template named {} exists already", file.string(), Json(name).dump()));
            continue;
        }
        Result<std::shared_ptr<Model>> imported = ImportGltf(file, name);
        if (!imported) {
            errors.push_back(imported.error());
            continue;
        }
        std::shared_ptr<const Model> model = imported.value();
        Assets& assets = world.assets();
        assets.Add<Model>(name, imported.value());
        for (const auto& clip : model->clips) assets.Add<AnimationClip>(name + "/" + clip->name, clip);
        for (const auto& material : model->materials)
            if (!material->name.empty()) assets.Add<Material>(name + "/" + material->name, material);
        // The builder captures the shared pointer by value, which keeps the model alive for as
        // long as the builder exists.
        world.AddTemplate(name, Template::FromBuilder(name, [model](World& w) -> GameObject& { return model->Instantiate(w); }));
    }
    return errors;
}

} // namespace engine::model
