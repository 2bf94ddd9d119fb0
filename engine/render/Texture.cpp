/*
 * Holds pixel bytes in memory together with an id and a version, the pair by which a GPU cache
 * finds its copy and sees that it is stale. Constructing or copying draws a fresh id, while moving
 * carries id and version along so the uploaded copy stays usable. Files come in as four-channel
 * pixels, and single pixels are read and written as float colours.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>
#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {
namespace {
// Ids start at 1 and are not reused. The counter has no lock, so textures must be created, copied
// and moved on one thread at a time.
std::uint64_t NextTextureId() {
    static std::uint64_t next = 1;
    return next++;
}
// Clamping first keeps 1.2 from wrapping round (it gives 255), and rounding lets a byte read by At
// go back unchanged through Set.
std::uint8_t ToByte(float channel) { return static_cast<std::uint8_t>(std::lround(math::Clamp01(channel) * 255.0f)); }
} // namespace

Texture::Texture() : id_(NextTextureId()) {}

// Negative sizes become 0. The factors are widened before multiplying, so the byte count is not
// limited to the range of int.
Texture::Texture(int width, int height, Format format)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), format_(format), id_(NextTextureId()) {
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * static_cast<std::size_t>(bytesPerPixel()), 0);
}

// The version is not copied: under a new id it starts again at 1.
Texture::Texture(const Texture& other)
    : name(other.name), smooth(other.smooth), repeat(other.repeat), width_(other.width_), height_(other.height_),
      format_(other.format_), pixels_(other.pixels_), id_(NextTextureId()) {}

// The copy is built first and then moved in, so a failed allocation leaves the target as it was.
// The target ends up with the temporary's new id, not its old one.
Texture& Texture::operator=(const Texture& other) {
    if (this != &other) {
        *this = Texture(other);
    }
    return *this;
}

Texture::Texture(Texture&& other) noexcept
    : name(std::move(other.name)), smooth(other.smooth), repeat(other.repeat), width_(other.width_),
      height_(other.height_), format_(other.format_), pixels_(std::move(other.pixels_)),
      id_(std::exchange(other.id_, NextTextureId())), version_(other.version_) {
    // The size must match the emptied pixel store, so that At and Set turn away every coordinate
    // of the moved-from texture.
    other.width_ = other.height_ = 0;
}

Texture& Texture::operator=(Texture&& other) noexcept {
    // Moving a string or vector onto itself would leave its content unspecified.
    if (this != &other) {
        name = std::move(other.name);
        smooth = other.smooth;
        repeat = other.repeat;
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        format_ = other.format_;
        pixels_ = std::move(other.pixels_);
        id_ = std::exchange(other.id_, NextTextureId());
        version_ = other.version_;
    }
    return *this;
}

Result<Texture> Texture::Load(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, which matches the Rgba8
    // layout; `channels` receives the file's own count.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) return Result<Texture>::Failure(fmt::format("{}: cannot read image: {}", file.string(), stbi_failure_reason()));
    Texture texture(w, h);
    std::copy(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, texture.pixels_.begin());
    stbi_image_free(data);
    texture.name = file.stem().string();
    return texture;
}

// An empty string means success. Alpha8 pixels are written as a one-channel grey image.
std::string Texture::SavePng(const std::filesystem::path& file) const {
    if (width_ == 0 || height_ == 0) return fmt::format("{}: nothing to write (empty image)", file.string());
    int ok = stbi_write_png(file.string().c_str(), width_, height_, bytesPerPixel(), pixels_.data(), width_ * bytesPerPixel());
    return ok ? std::string() : fmt::format("{}: cannot write PNG", file.string());
}

Color Texture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    // In an RGBA8 texture 10 pixels wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) *
                          static_cast<std::size_t>(bytesPerPixel());
    if (format_ == Format::Alpha8) return {1, 1, 1, pixels_[i] / 255.0f};
    return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

void Texture::Set(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) *
                          static_cast<std::size_t>(bytesPerPixel());
    // Counted after the range check, so an ignored write does not cause another upload.
    ++version_;
    if (format_ == Format::Alpha8) {
        pixels_[i] = ToByte(color.a);
        return;
    }
    pixels_[i] = ToByte(color.r);
    pixels_[i + 1] = ToByte(color.g);
    pixels_[i + 2] = ToByte(color.b);
    pixels_[i + 3] = ToByte(color.a);
}

} // namespace engine
