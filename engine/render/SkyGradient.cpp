/*
 * Detects a panorama whose rows are each a single colour, and resamples it into a one-pixel-wide
 * column. The resampler reads column 0 alone, so its result stands for the whole picture only
 * where the detection returned true. Each output row is mapped back to an elevation, then to a
 * panorama row, and filtered on the CPU.
 */
#include "engine/render/SkyGradient.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace engine {

bool IsVerticalGradient(const Texture& panorama) {
    if (panorama.format() != Texture::Format::Rgba8 || panorama.width() <= 0 || panorama.height() <= 0) return false;
    const auto& pixels = panorama.pixels();
    const std::size_t stride = static_cast<std::size_t>(panorama.width()) * 4;
    for (std::size_t row = 0; row < static_cast<std::size_t>(panorama.height()); ++row) {
        const std::uint8_t* first = pixels.data() + row * stride;
        // Starts at the second pixel, so a picture one pixel wide passes without a comparison.
        // Alpha counts too.
        for (std::size_t x = 4; x < stride; x += 4)
            if (std::memcmp(first, first + x, 4) != 0) return false;
    }
    return true;
}

Texture SkyGradientByHeight(const Texture& panorama, int rows) {
    Texture gradient(1, std::max(1, rows));
    gradient.name = panorama.name + " by height";
    // Holding the edge keeps straight up from blending with straight down.
    gradient.repeat = false;
    gradient.smooth = true;
    const int height = panorama.height();
    // The texel a filtered read at row coordinate y falls on, wrapped or held at the edge as the
    // panorama's own sampler does.
    const auto texel = [&](int y) {
        // The remainder of a negative number is negative in C++, hence the added height: with
        // height 4, row -1 becomes 3. The height must be at least 1.
        if (panorama.repeat) return ((y % height) + height) % height;
        return std::clamp(y, 0, height - 1);
    };
    for (int k = 0; k < gradient.height(); ++k) {
        const double q = 1.0 - 2.0 * (k + 0.5) / gradient.height();
        // Undoes the square root spacing of q: q = 0.5 gives a sine of 0.75, about 48.6 degrees
        // up, so v is about 0.23.
        const double sine = std::copysign(1.0 - (1.0 - std::abs(q)) * (1.0 - std::abs(q)), q);
        const double v = 0.5 - std::asin(std::clamp(sine, -1.0, 1.0)) / std::numbers::pi;
        Color color;
        if (panorama.smooth) {
            // Texel centres lie at half steps: with height 4, v = 0.5 gives y = 1.5, an even mix
            // of rows 1 and 2.
            const double y = v * height - 0.5;
            const double below = std::floor(y);
            const float f = static_cast<float>(y - below);
            const Color a = panorama.At(0, texel(static_cast<int>(below)));
            const Color b = panorama.At(0, texel(static_cast<int>(below) + 1));
            color = {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
        } else {
            color = panorama.At(0, texel(static_cast<int>(std::floor(v * height))));
        }
        gradient.Set(0, k, color);
    }
    return gradient;
}

} // namespace engine
