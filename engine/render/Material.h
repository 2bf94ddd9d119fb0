#pragma once
// How a surface looks: a colour, a glow that ignores light, and optional textures. Shared by
// renderers; scene files name materials registered in World::assets() under kind "material".

#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct Material {
    static constexpr const char* kAssetKind = "material";

    std::string name;
    /// Base colour, multiplied with the texture; alpha below 1 draws the surface see-through.
    Color color = Color::White();
    /// Light the surface gives off itself (added after lighting; black = none).
    Color emission = Color::Black();
    /// Optional; sampled with the mesh's texture coordinates (for a sky: by direction, as a
    /// latitude-longitude picture).
    std::shared_ptr<Texture> texture;
    /// Optional; where and how much of the glow shows, read like `texture` and multiplied with
    /// `emission` (a facade's lit windows at night, dark walls between them).
    std::shared_ptr<Texture> emissionTexture;

    bool transparent() const { return color.a < 1.0f; }

    static void Fields(FieldSet<Material>& f) {
        f("color", &Material::color)("emission", &Material::emission)("texture", &Material::texture)(
            "emissionTexture", &Material::emissionTexture);
    }
};

} // namespace engine
