#pragma once
// Tells the player on screen when progress is not being saved (the store could not use its file,
// or a write failed in play, and it keeps values in memory): one notice across the top of the
// screen for kSeconds of real time from the moment the store says so. The store itself writes the
// cause to the log.

#include <string>
#include <string_view>

#include "engine/core/World.h"

namespace engine {
class KeyValueStore;
} // namespace engine

namespace app {

class UnsavedProgressNotice final : public engine::WorldSystem {
public:
    /// Real seconds the notice stays up.
    static constexpr double kSeconds = 10;

    UnsavedProgressNotice(engine::World& world, const engine::KeyValueStore& store) : world_(world), store_(store) {}

    /// The notice's text for the store's reason.
    static std::string TextFor(std::string_view reason);

    /// Draws the notice as a label (the label list was cleared just before, at frame start).
    void OnFrameStart() override;

private:
    engine::World& world_;
    const engine::KeyValueStore& store_;
    double shownSince_ = -1;  // real time the notice went up; -1 before
};

} // namespace app
