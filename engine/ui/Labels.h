#pragma once
// Immediate-mode labels: texts that behaviours put on screen for one frame from their steps
// (Update, LateUpdate...). The list is cleared at the start of each frame, so a label shows only
// while its behaviour keeps drawing it.
//
//   engine::Labels::Draw(world(), {20, 20, 300, 40}, "SCORE " + std::to_string(Score),
//                        {.fontSize = 35, .color = engine::Color::Black(),
//                         .alignment = engine::TextAlignment::MiddleLeft});
//
// A label may be drawn on a LabelLayer, a place among a canvas's widgets:
//
//   engine::Labels::Draw(world(), {20, 20, 300, 40}, "SCORE 7", style, labelLayer.get());
//
// A renderer draws, in the order added, each label's text (Runs(), sizes in pixels) in its rect
// (screen pixels, top-left origin, y down) with the style: the labels of a layer when it meets
// that layer among the graphics in draw order (none while the layer is not among them), and the
// labels on no layer after every canvas, on top.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/ui/LabelLayer.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAlignment.h"

namespace engine {

struct LabelStyle {
    int fontSize = 14;  ///< pixels
    Color color = Color::White();
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;
    bool richText = true;
    std::string font{};  ///< font asset name; empty for the default font
    Color outlineColor{0, 0, 0, 0};  ///< a rim around the glyphs; alpha 0: none
    float outlineWidth = 2;          ///< pixels
};

struct Label {
    Rect rect;  ///< screen pixels, top-left origin, y down
    std::string text;
    LabelStyle style;
    /// Where it is drawn; empty: on top of every canvas.
    Ref<LabelLayer> layer;
    /// The text split by size markup (one run with the style's size when richText is off).
    std::vector<TextRun> Runs() const;
    /// The same into `runs`, reusing its memory.
    void Runs(std::vector<TextRun>& runs) const;
};

class Labels final : public WorldSystem {
public:
    /// The world's label list (installed by the host: engine::InstallModules); throws naming
    /// the module if it is not.
    static Labels& Of(World& world);
    static Labels* Find(const World& world);
    /// Adds a label for this frame, on `layer` (nullptr: on top of every canvas).
    static void Draw(World& world, const Rect& rect, std::string text, const LabelStyle& style = {},
                     LabelLayer* layer = nullptr);

    void Add(const Rect& rect, std::string text, const LabelStyle& style = {}, LabelLayer* layer = nullptr);
    const std::vector<Label>& items() const { return items_; }

    void OnFrameStart() override { items_.clear(); }

private:
    std::vector<Label> items_;
};

} // namespace engine
