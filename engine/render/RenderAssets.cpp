/*
 * Fills the world's asset store from a content folder. The helpers register each asset under its
 * file name without the extension; a file that fails adds a message to the shared error list and
 * is skipped, so the rest still load. LoadRenderAssets fixes the order: textures, sprites, fonts,
 * the fallback font, then materials, which look up textures by name.
 */
#include "engine/render/RenderAssets.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "engine/core/Assets.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Surfaces and interface images both end up as Texture assets and differ only in repeat, which is
// set before the texture is handed to the store.
void LoadTextures(World& world, const std::filesystem::path& folder, bool repeat, std::vector<std::string>& errors) {
    for (const auto& file : FilesIn(folder, ".png")) {
        Result<Texture> texture = Texture::Load(file);
        if (!texture) {
            errors.push_back(texture.error());
            continue;
        }
        auto shared = std::make_shared<Texture>(std::move(texture.value()));
        shared->repeat = repeat;
        world.assets().Add<Texture>(file.stem().string(), std::move(shared));
    }
}

void LoadMaterials(World& world, const std::filesystem::path& folder, std::vector<std::string>& errors) {
    for (const auto& file : FilesIn(folder, ".json")) {
        Result<Json> json = SceneLoader::ReadJson(file);
        if (!json) {
            errors.push_back(json.error());
            continue;
        }
        auto material = std::make_shared<Material>();
        material->name = file.stem().string();
        // Gives the field reader access to the store, where a material's texture name is looked
        // up.
        LoadContext context(&world.assets(), nullptr);
        try {
            if (!json.value().is_object()) ThrowExpected("object", json.value());
            ReadFields(FieldsOf<Material>(), material.get(), json.value(), context, "");
        } catch (const FieldError& e) {
            // The material is registered only after all its fields were read, so one that fails
            // halfway never reaches the store.
            errors.push_back(fmt::format("{}: {}", file.string(), e.what()));
            continue;
        }
        // Copied out first because the call below also moves the material, and the order in which
        // arguments are evaluated is not fixed.
        std::string name = material->name;
        world.assets().Add<Material>(std::move(name), std::move(material));
    }
}

/// The system's font file; the usual one is loaded once per process.
Result<std::shared_ptr<Font>> SystemFont(const std::filesystem::path& file) {
    // If the shared font is not available, control falls through to Font::Load, whose result then
    // carries the reason for the failure.
    if (file == Font::kSystemFile)
        if (std::shared_ptr<Font> font = Font::Default()) return font;
    return Font::Load(file);
}

} // namespace

std::vector<std::string> LoadRenderAssets(World& world, const std::filesystem::path& contentDir,
                                          const std::filesystem::path& systemFont) {
    std::vector<std::string> errors;
    LoadTextures(world, contentDir / "textures", true, errors);
    LoadTextures(world, contentDir / "sprites", false, errors);
    for (const auto& file : FilesIn(contentDir / "fonts", ".ttf")) {
        Result<std::shared_ptr<Font>> font = Font::Load(file);
        if (font)
            world.assets().Add<Font>(file.stem().string(), font.value());
        else
            errors.push_back(font.error());
    }
    // Runs after the fonts folder, so a default font supplied by the content wins and the system's
    // file is not even opened. Having neither is reported as an error like any other, and loading
    // goes on.
    if (!world.assets().Find<Font>(Font::kDefaultName)) {
        if (Result<std::shared_ptr<Font>> system = SystemFont(systemFont))
            world.assets().Add<Font>(Font::kDefaultName, std::move(system.value()));
        else
            errors.push_back(fmt::format("no font for the interface's texts: looked for {} and {} (Debian's "
                                         "fonts-dejavu-core package); {}",
                                         (contentDir / "fonts" / "Default.ttf").string(), systemFont.string(),
                                         system.error()));
    }
    LoadMaterials(world, contentDir / "materials", errors);
    return errors;
}

} // namespace engine
