/*
 * Asks the store at each frame start whether progress is going unsaved and, from the first frame
 * with a reason, draws the label anew until the time is up.
 */
#include "app/UnsavedProgressNotice.h"

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Labels.h"
#include "engine/ui/UiSystem.h"

namespace app {

std::string UnsavedProgressNotice::TextFor(std::string_view reason) {
    return "PROGRESS WILL NOT BE SAVED\n" + engine::Excerpt(reason, 160);
}

void UnsavedProgressNotice::OnFrameStart() {
    const std::string_view reason = store_.unsavedReason();
    if (reason.empty()) return;
    const double now = world_.time().realTime();
    // Set once and never cleared, so a later reason does not raise the notice again: first seen at
    // 5 s, it is gone from 15 s.
    if (shownSince_ < 0) shownSince_ = now;
    if (now - shownSince_ >= kSeconds) return;
    const engine::Vec2 screen = world_.screen().size();
    engine::Labels::Draw(world_, {screen.x * 0.1f, 12, screen.x * 0.8f, 90}, TextFor(reason),
                         {.fontSize = 26,
                          .color = engine::Color{1.0f, 0.85f, 0.2f, 1.0f},
                          .alignment = engine::TextAlignment::UpperCenter,
                          .richText = false});
}

} // namespace app
