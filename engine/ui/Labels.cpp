/*
 * Gathers a frame's labels in the world's list, through Draw and then Add, and splits a label's
 * text into runs on request.
 */
#include "engine/ui/Labels.h"

namespace engine {

std::vector<TextRun> Label::Runs() const {
    std::vector<TextRun> runs;
    Runs(runs);
    return runs;
}

void Label::Runs(std::vector<TextRun>& runs) const { TextRuns(text, style.richText, style.fontSize, runs); }

Labels& Labels::Of(World& world) {
    if (Labels* labels = world.GetSystem<Labels>()) return *labels;
    World::ModuleNotInstalled("labels");
}

// Unlike Of, hands the caller a null when the world has no label list.
Labels* Labels::Find(const World& world) { return world.GetSystem<Labels>(); }

void Labels::Draw(World& world, const Rect& rect, std::string text, const LabelStyle& style, LabelLayer* layer) {
    Of(world).Add(rect, std::move(text), style, layer);
}

void Labels::Add(const Rect& rect, std::string text, const LabelStyle& style, LabelLayer* layer) {
    // The style is copied, so the caller may change or drop its own afterwards.
    items_.push_back({rect, std::move(text), style, Ref<LabelLayer>(layer)});
}

} // namespace engine
