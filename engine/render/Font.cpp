/*
 * Loads a TrueType file into memory and draws its glyphs into an atlas page the first time a pixel
 * size is asked for. GetGlyph goes through FaceFor, which keeps each finished page and its glyph
 * table in faces_, so a size is packed once per font. The stb font info refers to the bytes in
 * data_, so both must live as long as the font. metrics needs only that info and builds no page.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <fmt/format.h>
#include <stb_truetype.h>

namespace engine {

struct Font::Impl {
    stbtt_fontinfo info{};
};

Font::Font(std::string name, std::vector<unsigned char> data, std::unique_ptr<Impl> impl)
    : name_(std::move(name)), data_(std::move(data)), impl_(std::move(impl)) {}

// Defined here, where Impl is complete: unique_ptr needs the full type to delete it.
Font::~Font() = default;

Result<std::shared_ptr<Font>> Font::Load(const std::filesystem::path& file) {
    using R = Result<std::shared_ptr<Font>>;
    std::ifstream in(file, std::ios::binary);
    if (!in) return R::Failure(fmt::format("{}: cannot open font file", file.string()));
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto impl = std::make_unique<Impl>();
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    // The offset is that of the first font in the file, 0 for a plain .ttf; a negative one means
    // stb recognised no font.
    if (data.empty() || offset < 0 || !stbtt_InitFont(&impl->info, data.data(), offset))
        return R::Failure(fmt::format("{}: not a TrueType font", file.string()));
    // The font info points into `data`; a vector's buffer stays put when the vector is moved.
    return R(std::shared_ptr<Font>(new Font(file.stem().string(), std::move(data), std::move(impl))));
}

// A failed load is remembered as nullptr too, so the file is tried once, on the first call.
std::shared_ptr<Font> Font::Default() {
    static const std::shared_ptr<Font> font = [] {
        Result<std::shared_ptr<Font>> loaded = Load(kSystemFile);
        return loaded ? loaded.value() : nullptr;
    }();
    return font;
}

Font::Metrics Font::metrics(int pixelSize) const {
    pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    // Design units to pixels by em size: with 2048 units per em and size 32 the scale is 1/64, so
    // an ascent of 1900 units becomes about 29.7 pixels.
    const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixelSize));
    return {ascent * scale, descent * scale, gap * scale};
}

// The table holds the Latin-1 run first, then the punctuation: 'A' (65) is entry 33, U+2014 is
// entry 224 + 4 = 228. The reference outlives later calls, since faces are never erased and an
// unordered_map does not move its elements when it grows.
const Font::Glyph& Font::GetGlyph(int pixelSize, char32_t codepoint) {
    Face& face = FaceFor(std::clamp(pixelSize, kMinSize, kMaxSize));
    if (codepoint == U'\t') codepoint = U' ';
    if (codepoint >= kFirstPunctuation && codepoint < kFirstPunctuation + kPunctuationCount)
        return face.glyphs[kCodepointCount + (codepoint - kFirstPunctuation)];
    if (codepoint < kFirstCodepoint || codepoint >= kFirstCodepoint + kCodepointCount) codepoint = U'?';
    return face.glyphs[codepoint - kFirstCodepoint];
}

Font::Face& Font::FaceFor(int pixelSize) {
    if (auto it = faces_.find(pixelSize); it != faces_.end()) return it->second;

    // A square page with room for every glyph box, grown until the packer succeeds.
    const float cell = static_cast<float>(pixelSize) * 1.3f + 2;
    // A first guess from the glyph area, to save failed attempts: at 32 px a cell is 43.6, which
    // asks for about 330,000 pixels, so 512 is too small and 1024 is taken.
    int side = 64;
    while (static_cast<float>(side * side) < cell * cell * kGlyphCount * 0.7f) side *= 2;
    std::array<stbtt_packedchar, kGlyphCount> packed{};
    std::array<stbtt_pack_range, 2> ranges{};
    ranges[0].first_unicode_codepoint_in_range = static_cast<int>(kFirstCodepoint);
    ranges[0].num_chars = kCodepointCount;
    ranges[0].chardata_for_range = packed.data();
    ranges[1].first_unicode_codepoint_in_range = static_cast<int>(kFirstPunctuation);
    ranges[1].num_chars = kPunctuationCount;
    ranges[1].chardata_for_range = packed.data() + kCodepointCount;
    // The macro negates the size, which makes stb scale by the em square, as metrics does, and not
    // by ascent minus descent.
    for (stbtt_pack_range& range : ranges) range.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
    std::unique_ptr<Texture> page;
    for (;; side *= 2) {
        page = std::make_unique<Texture>(side, side, Texture::Format::Alpha8);
        stbtt_pack_context context;
        std::vector<std::uint8_t>& pixels = page->mutablePixels();
        // The padding of 1 leaves a gap between glyphs, so filtered sampling at an edge does not
        // pick up a neighbour.
        if (!stbtt_PackBegin(&context, pixels.data(), side, side, 0, 1, nullptr)) continue;
        stbtt_PackSetOversampling(&context, 1, 1);
        const int done = stbtt_PackFontRanges(&context, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0),
                                              ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&context);
        if (done || side >= 4096) break;
    }
    page->name = fmt::format("{} {}px", name_, pixelSize);
    page->repeat = false;

    Face face;
    const float w = static_cast<float>(side);
    for (int i = 0; i < kGlyphCount; ++i) {
        const stbtt_packedchar& p = packed[static_cast<std::size_t>(i)];
        Glyph& g = face.glyphs[static_cast<std::size_t>(i)];
        g.offset = {p.xoff, p.yoff};
        g.size = {p.xoff2 - p.xoff, p.yoff2 - p.yoff};
        g.uv = {p.x0 / w, p.y0 / w, p.x1 / w, p.y1 / w};
        g.advance = p.xadvance;
        // The texture's address does not change when `page` is moved into the face below, so these
        // pointers stay right.
        g.page = page.get();
    }
    face.page = std::move(page);
    return faces_.emplace(pixelSize, std::move(face)).first->second;
}

} // namespace engine
