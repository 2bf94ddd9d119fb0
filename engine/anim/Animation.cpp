/*
 * Drives a ClipPlayer both from game calls and from the frame. Play, CrossFade and Stop act on the
 * player at once, while LateUpdate moves time on, starts a queued clip, poses the parts and sends
 * events. The player is filled from the clip list on first use.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

ClipPlayer& Animation::player() {
    // Built on first use: game code may reach the clips before the object first wakes.
    if (!built_) {
        // The list is read only this once, so a clip pushed straight into `clips` later never
        // reaches the player.
        built_ = true;
        for (const auto& clip : clips)
            if (clip && !player_.Add(clip->name, clip))
                world().log().Write(fmt::format("{}: Animation: two clips named {}; the first is used",
                                                PathOf(gameObject()), Json(clip->name).dump()));
    }
    return player_;
}

void Animation::Awake() {
    if (!defaultClip.empty() && !player().Find(defaultClip))
        world().log().Write(fmt::format("{}: Animation: the default clip {} is not among its clips",
                                        PathOf(gameObject()), Json(defaultClip).dump()));
}

void Animation::OnEnable() {
    // A missing default clip was reported by Awake.
    if (playAutomatically && !isPlaying() && player().Find(defaultClip)) Play(defaultClip);
}

void Animation::LateUpdate() {
    ClipPlayer& p = player();
    p.Advance(world().time().deltaTime());
    // After Advance, so a queued clip starts in the frame the last one ends, and before Apply, so
    // it shows in that pose. The exchange empties the queue first, or the clip would start again
    // each time it ended.
    if (!queued_.empty() && !p.isPlaying()) Play(std::exchange(queued_, {}));
    p.Apply(transform());
    p.SendEvents(gameObject());
}

bool Animation::Play() { return Play(defaultClip); }

bool Animation::Play(std::string_view name) {
    if (player().Play(name)) return true;
    ReportMissing(name);
    return false;
}

bool Animation::CrossFade(std::string_view name, float fadeSeconds) {
    if (player().CrossFade(name, fadeSeconds)) return true;
    ReportMissing(name);
    return false;
}

bool Animation::PlayQueued(std::string_view name) {
    if (!player().Find(name)) {
        ReportMissing(name);
        return false;
    }
    if (!player().isPlaying()) return Play(name);
    // There is one slot: a second name queued while a clip plays replaces the first.
    queued_ = name;
    return true;
}

void Animation::Stop() {
    queued_.clear();
    player().Stop();
}

// Reads player_ directly, being const; before the player is built nothing has played.
bool Animation::IsPlaying(std::string_view name) const { return player_.IsPlaying(name); }

bool Animation::isPlaying() const { return player_.isPlaying(); }

AnimationState* Animation::State(std::string_view name) { return player().Find(name); }

bool Animation::AddClip(std::shared_ptr<const AnimationClip> clip) {
    // The lookup also builds the player, which must happen before the push, or the build would add
    // the new clip first.
    if (!clip || player().Find(clip->name)) return false;
    clips.push_back(clip);
    player_.Add(clip->name, clip);
    return true;
}

void Animation::ReportMissing(std::string_view name) {
    if (std::find(reported_.begin(), reported_.end(), name) != reported_.end()) return;
    reported_.emplace_back(name);
    const std::string what = name.empty() ? "no default clip" : "no clip named " + Json(std::string(name)).dump();
    world().log().Write(fmt::format("{}: Animation: {}", PathOf(gameObject()), what));
}

} // namespace engine
