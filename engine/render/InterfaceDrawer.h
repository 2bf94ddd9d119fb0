#pragma once
// Draws a world's interface into a DrawList2D: the graphics of its canvases in the UiSystem's
// draw order (images with their sprite, tint and fill; texts laid out in their rectangles; at a
// LabelLayer, the immediate-mode labels drawn on it), then the labels on no layer on top. Text layouts are kept between frames and redone only
// when a text, its size, its rectangle or its style changes.
//
// Sprites are Texture assets named by Image::sprite; fonts are Font assets named by the text's
// font (empty, or a name that is not registered: the "Default" font, see Font::kDefaultName).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/TextLayout.h"

namespace engine {

class Font;
class Image;
class LabelLayer;
class Labels;
class Reticle;
class ScopeMask;
class Text;
class Texture;
class World;
struct Label;

class InterfaceDrawer {
public:
    /// Appends the interface of `world` on a screen of `screenSize` pixels to `out`.
    void Draw(World& world, Vec2 screenSize, DrawList2D& out);
    /// After Draw: the part of the screen (pixels, y down) through which the 3D picture can show
    /// at all, when an opaque scope mask over the whole screen hides the rest (its clear circle's
    /// square, with a margin for image effects); nothing when the whole picture may show.
    const std::optional<Rect>& sceneWindow() const { return sceneWindow_; }

private:
    std::optional<Rect> sceneWindow_;
    /// What a layout depends on; the layout is redone when any of it changes.
    struct LayoutKey {
        std::string text;
        std::string font;
        int fontSize = 0;
        float scale = 0;
        Vec2 size{0};
        int alignment = 0;
        bool wrap = false;
        bool richText = false;
        float lineSpacing = 0;
        friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
    };
    struct CachedLayout {
        LayoutKey key;
        TextLayout layout;
        std::uint64_t lastFrame = 0;
        bool valid = false;
    };

    static void AddOutline(const Quad2D& quad, const TextLayout& layout, const Color& color, float width, DrawList2D& out);
    void DrawScopeMask(const ScopeMask& mask, Vec2 screenSize, DrawList2D& out);
    void DrawReticle(const Reticle& reticle, Vec2 screenSize, DrawList2D& out);
    void DrawFocusFrame(const Rect& screenRect, DrawList2D& out);
    void DrawImage(World& world, const Image& image, Vec2 screenSize, DrawList2D& out);
    void DrawText(World& world, const Text& text, Vec2 screenSize, DrawList2D& out);
    /// The labels on `layer` (nullptr: those on no layer), in the order they were added.
    void DrawLabels(World& world, const Labels& labels, const LabelLayer* layer, DrawList2D& out);
    void DrawLabel(World& world, const Label& label, std::size_t index, DrawList2D& out);
    /// The cached layout for `owner`, or nullptr when it must be (re)built with `key`.
    CachedLayout& LayoutFor(const void* owner, const LayoutKey& key, bool& stale);
    Font* FontNamed(World& world, const std::string& name);
    void ForgetUnused();

    std::unordered_map<const void*, CachedLayout> layouts_;
    std::uint64_t frame_ = 0;
    LayoutKey scratchKey_;
    std::vector<TextRun> scratchRuns_;
    std::vector<Vertex2D> scratchVertices_;
    std::vector<std::uint32_t> scratchIndices_;
};

} // namespace engine
