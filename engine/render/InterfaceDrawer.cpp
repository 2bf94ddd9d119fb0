/*
 * Turns a world's canvas graphics and immediate-mode labels into quads, triangles and laid-out
 * text, appended to a DrawList2D from back to front. Draw walks the graphics and hands each to the
 * method for its type. Texts and labels share a layout cache: the caller fills the scratch key,
 * LayoutFor compares it with the stored one, and on a mismatch the caller builds the layout and
 * marks it valid. Draw also advances the frame counter that ages the cache, and clears the scene
 * window, which an opaque full-screen scope mask then sets.
 */
#include "engine/render/InterfaceDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/LabelLayer.h"
#include "engine/ui/Labels.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScopeMask.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

/// Layouts of texts not drawn for this many frames are dropped.
constexpr std::uint64_t kForgetAfterFrames = 120;

/// RectTransform corners (top-left, top-right, bottom-right, bottom-left) as a Quad2D.
Quad2D QuadOf(const std::array<Vec2, 4>& c) { return {{c[3], c[2], c[1], c[0]}}; }

Fill FillOf(const Image& image) {
    Fill fill;
    switch (image.fillMethod) {
    case Image::FillMethod::Horizontal: fill.method = FillMethod::Horizontal; break;
    case Image::FillMethod::Vertical: fill.method = FillMethod::Vertical; break;
    case Image::FillMethod::Radial360: fill.method = FillMethod::Radial360; break;
    }
    fill.amount = image.fillAmount();
    fill.origin = image.fillOrigin;
    fill.clockwise = image.fillClockwise;
    return fill;
}

/// Labels are rebuilt by their behaviours every frame; their slot in the list names them.
const void* LabelOwner(std::size_t index) { return reinterpret_cast<const void*>(index + 1); }

} // namespace

// Labels tied to a layer appear only when the walk reaches that LabelLayer, so without a UiSystem,
// or with the layer absent from its graphics, they are not drawn. The focus frame follows the
// graphics and so covers them, while labels on no layer come last.
void InterfaceDrawer::Draw(World& world, Vec2 screenSize, DrawList2D& out) {
    ++frame_;
    sceneWindow_.reset();
    const Labels* labels = Labels::Find(world);
    if (const UiSystem* ui = UiSystem::Find(world)) {
        for (const Graphic* graphic : ui->GraphicsInDrawOrder()) {
            if (const auto* image = graphic->As<Image>())
                DrawImage(world, *image, screenSize, out);
            else if (const auto* text = graphic->As<Text>())
                DrawText(world, *text, screenSize, out);
            else if (const auto* mask = graphic->As<ScopeMask>())
                DrawScopeMask(*mask, screenSize, out);
            else if (const auto* reticle = graphic->As<Reticle>())
                DrawReticle(*reticle, screenSize, out);
            else if (const auto* layer = graphic->As<LabelLayer>(); layer && labels)
                DrawLabels(world, *labels, layer, out);
        }
        if (const Selectable* focus = ui->focused())
            if (const auto* rect = focus->gameObject().GetComponent<RectTransform>())
                DrawFocusFrame(rect->ScreenRect(screenSize), out);
    }
    if (labels) DrawLabels(world, *labels, nullptr, out);
    // The sweep runs only every 120th frame, so an entry outlives its last use by 121 to 240
    // frames. One last drawn in frame 119 goes at frame 240, one from frame 120 stays until 360.
    if (frame_ % kForgetAfterFrames == 0) ForgetUnused();
}

// Must run before the text's own AddText, which then covers the middle of the copies. The diagonal
// steps use 0.7, close to 1/√2, so width 2 moves those copies by (1.4, 1.4), about 1.98 away,
// nearly as far as the straight ones.
void InterfaceDrawer::AddOutline(const Quad2D& quad, const TextLayout& layout, const Color& color, float width,
                                 DrawList2D& out) {
    if (color.a <= 0 || width <= 0) return;
    // Eight copies around the glyphs: an even rim that keeps light text readable on a light sky
    // and dark text on a night street.
    static constexpr Vec2 kAround[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
    for (const Vec2& d : kAround) {
        Quad2D moved = quad;
        for (Vec2& corner : moved.corners) corner += d * width;
        out.AddText(moved, layout, color);
    }
}

void InterfaceDrawer::DrawScopeMask(const ScopeMask& mask, Vec2 screenSize, DrawList2D& out) {
    const RectTransform* rect = mask.rectTransform();
    const Color color = mask.drawColor();
    if (!rect || color.a <= 0) return;
    const Rect r = rect->ScreenRect(screenSize);
    const Vec2 c = ScopeMask::CircleCentre(r);
    const float radius = mask.CircleRadius(r);
    if (radius <= 0) return;
    // A see-through mask, or one that leaves part of the screen uncovered, lets the picture show
    // outside the circle, so it must not narrow the window.
    if (color.a >= 1 && r.x <= 0 && r.y <= 0 && r.x + r.width >= screenSize.x && r.y + r.height >= screenSize.y) {
        // Nothing of the 3D picture shows outside the circle: its square (and a margin wider than
        // a blur reaches) is all the cameras need to draw.
        constexpr float kMargin = 16;
        const float half = radius + kMargin;
        // Clamped to the screen. On 1920 by 1080 with centre (960, 540) and radius 500, half is
        // 516 and the window runs from (444, 24) to (1476, 1056).
        const float x0 = std::max(0.0f, c.x - half), y0 = std::max(0.0f, c.y - half);
        const float x1 = std::min(screenSize.x, c.x + half), y1 = std::min(screenSize.y, c.y + half);
        Rect window{x0, y0, x1 - x0, y1 - y0};
        if (sceneWindow_) {  // two masks: what either leaves open
            const float ux0 = std::min(sceneWindow_->x, window.x), uy0 = std::min(sceneWindow_->y, window.y);
            const float ux1 = std::max(sceneWindow_->x + sceneWindow_->width, x1);
            const float uy1 = std::max(sceneWindow_->y + sceneWindow_->height, y1);
            window = {ux0, uy0, ux1 - ux0, uy1 - uy0};
        }
        sceneWindow_ = window;
    }
    // Rings from the inside out: where the vignette starts, the rim's inner edge, the rim, and
    // the rectangle's edge (points of a circle past its corners, held inside it: the corners
    // themselves come out of the clamp, so the surround leaves no gap).
    const float reach = std::sqrt(r.width * r.width + r.height * r.height);
    // Both widths are shares: softness of the radius, vignette of what remains inside the rim.
    // Radius 100, softness 0.1 and vignette width 0.5 put the rim's inner edge at 90 and the
    // vignette's start at 45.
    const float rimInner = radius * (1 - std::clamp(mask.rimSoftness, 0.0f, 1.0f));
    const float vignetteStart = rimInner * (1 - std::clamp(mask.vignetteWidth, 0.0f, 1.0f));
    const float ringAlpha[4] = {0, std::clamp(mask.vignette, 0.0f, 1.0f), 1, 1};
    const float ringRadius[4] = {vignetteStart, rimInner, radius, reach};
    constexpr int kSegments = 96;
    scratchVertices_.clear();
    scratchIndices_.clear();
    // The loop includes kSegments itself: the last spoke repeats the first one's direction, so the
    // closing segment can use the next four vertices without wrapping the index.
    for (int i = 0; i <= kSegments; ++i) {
        const float a = static_cast<float>(i) / kSegments * 2 * math::kPi;
        const Vec2 dir{std::cos(a), std::sin(a)};
        for (int ring = 0; ring < 4; ++ring) {
            Vec2 p = c + dir * ringRadius[ring];
            if (ring == 3) p = {std::clamp(p.x, r.x, r.xMax()), std::clamp(p.y, r.y, r.yMax())};
            Color v = color;
            v.a *= ringAlpha[ring];
            scratchVertices_.push_back({p, Vec2{0}, v});
        }
    }
    for (std::uint32_t i = 0; i < kSegments; ++i)
        for (std::uint32_t ring = 0; ring < 3; ++ring) {
            // Vertices lie four to a spoke, so adding 1 goes one ring out and adding 4 goes to the
            // next spoke. Segment 2, ring 1 gives a = 9, b = 10, c2 = 13, d = 14, the corners of
            // one cell split into two triangles.
            const std::uint32_t a = i * 4 + ring, b = a + 1, c2 = a + 4, d = a + 5;
            if (ring == 0 && ringAlpha[1] <= 0) continue;  // no vignette: nothing to draw there
            scratchIndices_.insert(scratchIndices_.end(), {a, c2, d, a, d, b});
        }
    out.AddTriangles(scratchVertices_, scratchIndices_);
}

void InterfaceDrawer::DrawReticle(const Reticle& reticle, Vec2 screenSize, DrawList2D& out) {
    const RectTransform* rect = reticle.rectTransform();
    const Color color = reticle.drawColor();
    if (!rect || color.a <= 0) return;
    const Rect r = rect->ScreenRect(screenSize);
    const float scale = rect->ScaleFactor(screenSize);
    const Vec2 c = r.center();
    // Whole pixels, at least one, so a thin line does not vanish at small scales: 0.4 rounds to 0
    // and is raised to 1.
    const float line = std::max(1.0f, std::round(reticle.thickness * scale));
    const float gap = reticle.centreGap * scale;
    const auto bar = [&out, &color](float x0, float y0, float x1, float y1) {
        out.AddQuad(Quad2D::FromRect(std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)), color);
    };
    const float half = line * 0.5f;
    // The cross, split at the centre gap.
    bar(r.x, c.y - half, c.x - gap, c.y + half);
    bar(c.x + gap, c.y - half, r.xMax(), c.y + half);
    bar(c.x - half, r.y, c.x + half, c.y - gap);
    bar(c.x - half, c.y + gap, c.x + half, r.yMax());
    // Mil marks; every fifth is longer.
    const float spacing = reticle.markSpacing * scale;
    for (int k = 1; k <= reticle.marks && spacing > 0; ++k) {
        // Half the mark's length, since the bars reach len to both sides. A length of 10 at scale
        // 1 gives 5, and 8 for every fifth mark.
        const float len = reticle.markLength * scale * (k % 5 == 0 ? 1.6f : 1.0f) * 0.5f;
        const float d = static_cast<float>(k) * spacing;
        for (const float sign : {-1.0f, 1.0f}) {
            bar(c.x + sign * d - half, c.y - len, c.x + sign * d + half, c.y + len);
            bar(c.x - len, c.y + sign * d - half, c.x + len, c.y + sign * d + half);
        }
    }
    // Thick posts from the outer part of the view to the edges.
    const float post = std::max(line, std::round(reticle.postThickness * scale)) * 0.5f;
    // postStart is a share of half the shorter side: 0.5 in an 800 by 600 view starts the posts
    // 150 pixels from the centre.
    const float start = reticle.postStart * 0.5f * std::min(r.width, r.height);
    bar(r.x, c.y - post, c.x - start, c.y + post);
    bar(c.x + start, c.y - post, r.xMax(), c.y + post);
    bar(c.x - post, c.y + start, c.x + post, r.yMax());
    bar(c.x - post, r.y, c.x + post, c.y - start);
}

void InterfaceDrawer::DrawFocusFrame(const Rect& r, DrawList2D& out) {
    // A light band with a dark rim outside it reads on bright and dark panels alike.
    const auto frame = [&out](float x, float y, float w, float h, float t, const Color& c) {
        out.AddQuad(Quad2D::FromRect(x, y, w, t), c);
        out.AddQuad(Quad2D::FromRect(x, y + h - t, w, t), c);
        // The side strips stop short of the top and bottom ones, because corners covered twice
        // would come out darker with the see-through rim colour.
        out.AddQuad(Quad2D::FromRect(x, y + t, t, h - 2 * t), c);
        out.AddQuad(Quad2D::FromRect(x + w - t, y + t, t, h - 2 * t), c);
    };
    const float band = std::max(3.0f, std::round(std::min(r.width, r.height) * 0.06f));
    // Both frames lie outside the rectangle. With band 6 around a 200 by 100 control, the light
    // band measures 212 by 112 outside and the rim 216 by 116, so the rim begins where the band
    // ends.
    frame(r.x - band - 2, r.y - band - 2, r.width + 2 * band + 4, r.height + 2 * band + 4, 2, Color{0, 0, 0, 0.7f});
    frame(r.x - band, r.y - band, r.width + 2 * band, r.height + 2 * band, band, Color{1, 0.85f, 0.25f, 1});
}

void InterfaceDrawer::DrawImage(World& world, const Image& image, Vec2 screenSize, DrawList2D& out) {
    const RectTransform* rect = image.rectTransform();
    const Color color = image.drawColor();
    if (!rect || color.a <= 0) return;
    // No reference is kept here, so the texture must stay owned elsewhere while the pointer is in
    // use.
    const Texture* sprite = image.sprite.empty() ? nullptr : world.assets().Find<Texture>(image.sprite).get();
    const Quad2D quad = QuadOf(rect->ScreenQuad(screenSize));
    if (image.type == Image::Type::Filled)
        out.AddFilledQuad(quad, color, sprite, {0, 0, 1, 1}, FillOf(image));
    else
        out.AddQuad(quad, color, sprite);
}

// The tint is no part of the layout key: it is applied when the layout is added, so fading a text
// causes no rebuild.
void InterfaceDrawer::DrawText(World& world, const Text& text, Vec2 screenSize, DrawList2D& out) {
    const RectTransform* rect = text.rectTransform();
    const Color color = text.drawColor();
    if (!rect || color.a <= 0 || text.text.empty()) return;
    LayoutKey& key = scratchKey_;
    key.text = text.text;  // reuses the key's buffer: no allocation once it is big enough
    key.font = text.font;
    key.fontSize = text.fontSize;
    key.scale = rect->ScaleFactor(screenSize);
    key.size = rect->ScreenRect(screenSize).size();
    key.alignment = static_cast<int>(text.alignment);
    key.wrap = text.wrap;
    key.richText = text.richText;
    key.lineSpacing = text.lineSpacing;
    bool stale = false;
    CachedLayout& cached = LayoutFor(&text, key, stale);
    if (stale) {
        Font* font = FontNamed(world, text.font);
        if (!font) return;
        TextStyle style;
        style.fontSize = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * key.scale));
        style.alignment = text.alignment;
        style.wrap = text.wrap;
        style.lineSpacing = text.lineSpacing;
        text.Runs(scratchRuns_);
        cached.layout.Build(*font, scratchRuns_, key.size, style, key.scale);
        cached.valid = true;
    }
    const Quad2D quad = QuadOf(rect->ScreenQuad(screenSize));
    Color outline = text.outlineColor;
    // The outline fades with the text: 0.8 under a text alpha of 0.5 gives 0.4.
    outline.a *= color.a;
    AddOutline(quad, cached.layout, outline, text.outlineWidth * key.scale, out);
    out.AddText(quad, cached.layout, color);
}

void InterfaceDrawer::DrawLabels(World& world, const Labels& labels, const LabelLayer* layer, DrawList2D& out) {
    const std::vector<Label>& items = labels.items();
    // The index passed on is the place in the whole list, not within the layer, so labels on
    // different layers keep separate cache slots.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].layer.get() == layer) DrawLabel(world, items[i], i, out);
}

// A label's rectangle and font size are used as they stand, hence scale 1. Since the slot follows
// list position, an inserted label shifts those after it, and slots whose key now differs are laid
// out again. Unlike in DrawText, the outline keeps its own alpha.
void InterfaceDrawer::DrawLabel(World& world, const Label& label, std::size_t index, DrawList2D& out) {
    if (label.text.empty() || label.style.color.a <= 0) return;
    LayoutKey& key = scratchKey_;
    key.text = label.text;
    key.font = label.style.font;
    key.fontSize = label.style.fontSize;
    key.scale = 1;
    key.size = label.rect.size();
    key.alignment = static_cast<int>(label.style.alignment);
    key.wrap = label.style.wrap;
    key.richText = label.style.richText;
    key.lineSpacing = 1;
    bool stale = false;
    CachedLayout& cached = LayoutFor(LabelOwner(index), key, stale);
    if (stale) {
        Font* font = FontNamed(world, label.style.font);
        if (!font) return;
        TextStyle style;
        style.fontSize = label.style.fontSize;
        style.alignment = label.style.alignment;
        style.wrap = label.style.wrap;
        label.Runs(scratchRuns_);
        cached.layout.Build(*font, scratchRuns_, key.size, style);
        cached.valid = true;
    }
    const Quad2D quad = Quad2D::FromRect(label.rect.x, label.rect.y, label.rect.width, label.rect.height);
    AddOutline(quad, cached.layout, label.style.outlineColor, label.style.outlineWidth, out);
    out.AddText(quad, cached.layout, label.style.color);
}

// Returns an entry in every case, creating an empty one for a new owner; stale tells the caller to
// build the layout and set valid. The key comparison also catches an address or slot taken over by
// different text. Stamping the frame keeps the entry from the sweep.
InterfaceDrawer::CachedLayout& InterfaceDrawer::LayoutFor(const void* owner, const LayoutKey& key, bool& stale) {
    CachedLayout& cached = layouts_[owner];
    cached.lastFrame = frame_;
    stale = !cached.valid || !(cached.key == key);
    if (stale) {
        cached.key = key;
        // Until the caller finishes building, the stored key must not pass for a finished layout:
        // after a failed build it would otherwise match on the next call.
        cached.valid = false;
    }
    return cached;
}

// Tries the named asset, then the default asset, then the built-in font. The returned pointer does
// not own the font.
Font* InterfaceDrawer::FontNamed(World& world, const std::string& name) {
    if (!name.empty())
        if (std::shared_ptr<Font> font = world.assets().Find<Font>(name)) return font.get();
    if (std::shared_ptr<Font> font = world.assets().Find<Font>(Font::kDefaultName)) return font.get();
    return Font::Default().get();  // a world without content (tools, tests)
}

void InterfaceDrawer::ForgetUnused() {
    std::erase_if(layouts_, [&](const auto& entry) { return frame_ - entry.second.lastFrame > kForgetAfterFrames; });
}

} // namespace engine
