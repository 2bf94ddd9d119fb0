#pragma once
// Pixels on the CPU side: textures of materials and sprites, font atlas pages and captured
// frames. The renderer keeps the GPU copy and refreshes it when the version changes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace engine {

class Texture {
public:
    static constexpr const char* kAssetKind = "texture";

    enum class Format : std::uint8_t {
        Rgba8,  ///< 4 bytes per pixel
        Alpha8, ///< 1 byte per pixel, drawn as white with that coverage (font pages)
    };

    Texture();
    /// A texture of `width` x `height` pixels, all zero.
    Texture(int width, int height, Format format = Format::Rgba8);
    /// A copy is a texture of its own (its own id, so its own GPU copy).
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);
    /// Moving hands the id over; what is left behind gets a fresh one.
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;

    /// Reads a PNG (or JPEG, BMP, TGA) file as RGBA; the error names the file.
    static Result<Texture> Load(const std::filesystem::path& file);
    /// Writes RGBA8 pixels as a PNG; the error names the file.
    std::string SavePng(const std::filesystem::path& file) const;

    std::string name;

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    int bytesPerPixel() const { return format_ == Format::Rgba8 ? 4 : 1; }
    /// Rows from the top, left to right.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& mutablePixels() {
        ++version_;
        return pixels_;
    }
    /// The pixel at column x, row y (row 0 at the top); RGBA8 only.
    Color At(int x, int y) const;
    void Set(int x, int y, const Color& color);

    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

    /// Bilinear filtering when drawn (true); false for pixel-exact lookups. Set before the first draw.
    bool smooth = true;
    /// Texture coordinates outside 0..1 wrap around (true, for surfaces) or stop at the edge
    /// (false, for sprites and font pages). Set before the first draw.
    bool repeat = true;

private:
    int width_ = 0;
    int height_ = 0;
    Format format_ = Format::Rgba8;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

} // namespace engine
