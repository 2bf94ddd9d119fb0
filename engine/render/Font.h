#pragma once
// A TrueType font rasterised with stb_truetype into one atlas page per pixel size, on demand.
// Pages are Alpha8 textures; the renderer uploads them like any other texture.
// Covered: U+0020..U+00FF (Latin-1) and the dashes, quotes, bullet and ellipsis of
// U+2010..U+2027; other characters draw as '?'.

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/render/Texture.h"

namespace engine {

class Font {
public:
    struct Glyph {
        /// From the pen position on the baseline to the bitmap's top-left corner, pixels, y down.
        Vec2 offset{0};
        /// Bitmap size in pixels (0 for blanks).
        Vec2 size{0};
        /// Where the bitmap is on its page (uMin, vMin, uMax, vMax), v = 0 at the top.
        Vec4 uv{0};
        /// Pen advance in pixels.
        float advance = 0;
        const Texture* page = nullptr;
    };
    struct Metrics {
        /// Pixels above the baseline (positive).
        float ascent = 0;
        /// Pixels below the baseline (negative).
        float descent = 0;
        float lineGap = 0;
        float lineHeight() const { return ascent - descent + lineGap; }
    };

    /// Reads a .ttf file; the error names the file.
    static Result<std::shared_ptr<Font>> Load(const std::filesystem::path& file);
    /// The font texts without a font of their own use: the content's fonts/Default.ttf when it
    /// brings one (a phone build ships its font there), else this file of Debian's font package
    /// (fonts-dejavu-core), which the installed game depends on.
    static constexpr const char* kDefaultName = "Default";
    static constexpr const char* kSystemFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    /// kSystemFile, loaded once per process; nullptr when the file is missing.
    static std::shared_ptr<Font> Default();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// `pixelSize` is the em size in pixels (a "font size" of 35 gives capitals about 25 high).
    const Glyph& GetGlyph(int pixelSize, char32_t codepoint);
    Metrics metrics(int pixelSize) const;
    const std::string& name() const { return name_; }

    static constexpr char32_t kFirstCodepoint = 32;
    static constexpr int kCodepointCount = 224;
    /// Typographic punctuation beyond Latin-1 (dashes, curly quotes, bullet, ellipsis).
    static constexpr char32_t kFirstPunctuation = 0x2010;
    static constexpr int kPunctuationCount = 24;
    static constexpr int kGlyphCount = kCodepointCount + kPunctuationCount;
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 256;

private:
    struct Impl;
    struct Face {
        std::unique_ptr<Texture> page;
        std::array<Glyph, kGlyphCount> glyphs;
    };
    Font(std::string name, std::vector<unsigned char> data, std::unique_ptr<Impl> impl);
    Face& FaceFor(int pixelSize);

    std::string name_;
    std::vector<unsigned char> data_;
    std::unique_ptr<Impl> impl_;
    std::unordered_map<int, Face> faces_;
};

} // namespace engine
