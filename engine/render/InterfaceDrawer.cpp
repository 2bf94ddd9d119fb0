#include "engine/render/InterfaceDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Labels.h"
#include "engine/ui/RectTransform.h"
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

void InterfaceDrawer::Draw(World& world, Vec2 screenSize, DrawList2D& out) {
    ++frame_;
    if (const UiSystem* ui = UiSystem::Find(world)) {
        for (const Graphic* graphic : ui->GraphicsInDrawOrder()) {
            if (const auto* image = dynamic_cast<const Image*>(graphic))
                DrawImage(world, *image, screenSize, out);
            else if (const auto* text = dynamic_cast<const Text*>(graphic))
                DrawText(world, *text, screenSize, out);
        }
        if (const Selectable* focus = ui->focused())
            if (const auto* rect = focus->gameObject().GetComponent<RectTransform>())
                DrawFocusFrame(rect->ScreenRect(screenSize), out);
    }
    if (const Labels* labels = Labels::Find(world))
        for (std::size_t i = 0; i < labels->items().size(); ++i) DrawLabel(world, labels->items()[i], i, out);
    if (frame_ % kForgetAfterFrames == 0) ForgetUnused();
}

void InterfaceDrawer::DrawFocusFrame(const Rect& r, DrawList2D& out) {
    // A light band with a dark rim outside it reads on bright and dark panels alike.
    const auto frame = [&out](float x, float y, float w, float h, float t, const Color& c) {
        out.AddQuad(Quad2D::FromRect(x, y, w, t), c);
        out.AddQuad(Quad2D::FromRect(x, y + h - t, w, t), c);
        out.AddQuad(Quad2D::FromRect(x, y + t, t, h - 2 * t), c);
        out.AddQuad(Quad2D::FromRect(x + w - t, y + t, t, h - 2 * t), c);
    };
    const float band = std::max(3.0f, std::round(std::min(r.width, r.height) * 0.06f));
    frame(r.x - band - 2, r.y - band - 2, r.width + 2 * band + 4, r.height + 2 * band + 4, 2, Color{0, 0, 0, 0.7f});
    frame(r.x - band, r.y - band, r.width + 2 * band, r.height + 2 * band, band, Color{1, 0.85f, 0.25f, 1});
}

void InterfaceDrawer::DrawImage(World& world, const Image& image, Vec2 screenSize, DrawList2D& out) {
    const RectTransform* rect = image.rectTransform();
    const Color color = image.drawColor();
    if (!rect || color.a <= 0) return;
    const Texture* sprite = image.sprite.empty() ? nullptr : world.assets().Find<Texture>(image.sprite).get();
    const Quad2D quad = QuadOf(rect->ScreenQuad(screenSize));
    if (image.type == Image::Type::Filled)
        out.AddFilledQuad(quad, color, sprite, {0, 0, 1, 1}, FillOf(image));
    else
        out.AddQuad(quad, color, sprite);
}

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
        cached.layout.Build(*font, text.Runs(), key.size, style, key.scale);
        cached.valid = true;
    }
    out.AddText(QuadOf(rect->ScreenQuad(screenSize)), cached.layout, color);
}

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
        cached.layout.Build(*font, label.Runs(), key.size, style);
        cached.valid = true;
    }
    out.AddText(Quad2D::FromRect(label.rect.x, label.rect.y, label.rect.width, label.rect.height), cached.layout,
                label.style.color);
}

InterfaceDrawer::CachedLayout& InterfaceDrawer::LayoutFor(const void* owner, const LayoutKey& key, bool& stale) {
    CachedLayout& cached = layouts_[owner];
    cached.lastFrame = frame_;
    stale = !cached.valid || !(cached.key == key);
    if (stale) {
        cached.key = key;
        cached.valid = false;
    }
    return cached;
}

Font* InterfaceDrawer::FontNamed(World& world, const std::string& name) {
    if (!name.empty())
        if (std::shared_ptr<Font> font = world.assets().Find<Font>(name)) return font.get();
    return Font::Default().get();
}

void InterfaceDrawer::ForgetUnused() {
    std::erase_if(layouts_, [&](const auto& entry) { return frame_ - entry.second.lastFrame > kForgetAfterFrames; });
}

} // namespace engine
