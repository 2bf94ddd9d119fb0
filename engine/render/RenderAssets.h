#pragma once
// Loads the drawing assets of a content folder into World::assets(), by file name (without the
// extension), so scene files can name them:
//   textures/*.png   Texture  (surfaces: coordinates wrap around)
//   sprites/*.png    Texture  (interface images: coordinates stop at the edge)
//   fonts/*.ttf      Font (fonts/Default.ttf, or else the system's font, is what texts without a
//                    font name use: see Font::kDefaultName)
//   materials/*.json Material { "color": [r, g, b, a], "emission": [r, g, b], "texture": "Bark" }
// Textures load before materials, so materials may name them. Missing folders are fine.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Font.h"

namespace engine {

class World;

/// Returns one error per bad file (naming the file and, for materials, the field); good files
/// still load. `systemFont` is the font texts fall back to when the content has no Default.ttf.
std::vector<std::string> LoadRenderAssets(World& world, const std::filesystem::path& contentDir,
                                          const std::filesystem::path& systemFont = Font::kSystemFile);

} // namespace engine
