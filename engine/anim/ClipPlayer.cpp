/*
 * Mixes several clips into one pose per part and passes on the events they cross. Add maps every
 * curve of a clip to a channel, one for each distinct path, so clips that animate the same part
 * add into the same sums. Advance moves the states on and collects events in passed_; Apply clears
 * the channels, sums the weighted samples and writes the results; SendEvents empties passed_. Each
 * channel also holds a base pose, which takes whatever weight the clips leave below 1.
 */
#include "engine/anim/ClipPlayer.h"

#include <fmt/format.h>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

// A null clip is refused like a taken name. The state sits on the heap, so the returned pointer
// stays good when entries_ grows.
AnimationState* ClipPlayer::Add(std::string name, std::shared_ptr<const AnimationClip> clip) {
    if (!clip || Find(name)) return nullptr;
    Entry entry;
    entry.state = std::make_unique<AnimationState>(std::move(name), clip);
    // Channels are kept as indices because channels_ may reallocate; it only ever grows, so they
    // stay valid.
    for (const ClipCurve& curve : clip->curves) entry.channels.push_back(ChannelFor(curve.path));
    entry.cursors.resize(clip->curves.size());
    entries_.push_back(std::move(entry));
    return entries_.back().state.get();
}

AnimationState* ClipPlayer::Find(std::string_view name) {
    for (Entry& e : entries_)
        if (e.state->name() == name) return e.state.get();
    return nullptr;
}

const AnimationState* ClipPlayer::Find(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.state->name() == name) return e.state.get();
    return nullptr;
}

bool ClipPlayer::Play(std::string_view name) {
    AnimationState* target = Find(name);
    if (!target) return false;
    // No base pose is recorded here: at weight 1 the base gets no share of the blend.
    for (Entry& e : entries_)
        if (e.state.get() != target) e.state->Stop();
    target->Rewind();
    target->SetEnabled(true);
    target->SetWeight(1);
    return true;
}

bool ClipPlayer::CrossFade(std::string_view name, float fadeSeconds, bool restart) {
    AnimationState* target = Find(name);
    if (!target) return false;

    // An enabled state counts as fading out only if it is heading for 0 and will stop there; any
    // other one means a new fade is needed.
    bool othersFadingOut = true;
    for (const Entry& e : entries_)
        if (e.state.get() != target && e.state->enabled() && !(e.state->targetWeight() == 0 && e.state->stopsWhenFaded()))
            othersFadingOut = false;
    // Callers repeat the same cross-fade every frame; the fade under way must go on.
    if (!restart && target->playing() && target->targetWeight() == 1 && othersFadingOut) return true;

    // Recording the base on every repeated call would speed up the fade. With base 0 and a clip at
    // 10, weight 0.5 gives 5; taking that 5 as the new base would give 7.5 at the same weight.
    KeepBasePoses();
    if (restart || !target->playing()) {
        target->Rewind();
        target->SetEnabled(true);
        target->SetWeight(0);
    }
    target->FadeTo(1, fadeSeconds, false);
    for (Entry& e : entries_)
        if (e.state.get() != target && e.state->enabled()) e.state->FadeTo(0, fadeSeconds, true);
    return true;
}

void ClipPlayer::Stop() {
    for (Entry& e : entries_) e.state->Stop();
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    const AnimationState* state = Find(name);
    return state && state->playing();
}

bool ClipPlayer::isPlaying() const {
    for (const Entry& e : entries_)
        if (e.state->playing()) return true;
    return false;
}

void ClipPlayer::Advance(float seconds) {
    for (Entry& e : entries_) e.state->Advance(seconds, passed_);
}

// Works in three passes: clear the sums, add every state in the mix, then write each part once, so
// the order of the states does not decide who wins.
void ClipPlayer::Apply(Transform& root) {
    for (Channel& c : channels_) {
        c.posePosition = c.poseRotation = false;
        c.positionSum = Vec3{0};
        c.positionWeight = 0;
        // All zeros, not the identity, which would count as a rotation of its own in the sum.
        c.rotationSum = Quat{0, 0, 0, 0};
        c.rotationWeight = 0;
    }
    for (Entry& e : entries_) {
        if (e.state->enabled() && e.state->weight() > 0) Blend(e, e.state->weight());
        // Its last frame: the parts only it moved settle on the pose they had when the fade began.
        if (e.state->fadedOut()) Blend(e, 0);
    }

    for (Channel& c : channels_) {
        if (!c.posePosition && !c.poseRotation) continue;
        // Must come before the base pose is read, since the first lookup of a part is what records
        // it.
        Transform* part = Resolve(c, root);
        if (!part) continue;
        if (c.posePosition) {
            // Weights of 0.6 and 0.6 are divided by 1.2. A lone clip at 4 with weight 0.25 over a
            // base of 8 gives 1 + 6 = 7.
            const float w = c.positionWeight;
            part->SetLocalPosition(w >= 1 ? c.positionSum / w : c.positionSum + c.basePosition * (1 - w));
        }
        if (c.poseRotation) {
            Quat sum = c.rotationSum;
            if (c.rotationWeight < 1) {
                // A quaternion and its negative are the same rotation, but adding opposite signs
                // would cancel out, so the base takes the sign nearer the sum. Weights above 1
                // need no division, as the normalising below removes the scale.
                const Quat base = glm::dot(sum, c.baseRotation) < 0 ? -c.baseRotation : c.baseRotation;
                sum = sum + base * (1 - c.rotationWeight);
            }
            part->SetLocalRotation(glm::normalize(sum));
        }
    }
}

void ClipPlayer::SendEvents(GameObject& receiver) {
    if (passed_.empty()) return;
    // Handlers may play, stop or even remove this animation: work on a list of our own (events
    // they cause wait for the next call), check the receiver. The two lists trade places, so
    // both keep their memory.
    std::vector<PassedEvent> events;
    events.swap(passed_);
    passed_.swap(spare_);
    Ref<GameObject> alive(receiver);
    for (const PassedEvent& e : events) {
        // Checked before every event, as any handler may have ended the receiver.
        if (!alive) return;
        alive->SendMessage(e.event->message, e.event->argument.value);
    }
    // While the receiver is alive so is this player (a removed component lives to the end of the
    // frame); a scene unloaded by a handler took both.
    if (!alive) return;
    // Must be emptied first, because the next call makes spare_ the new passed_. The larger buffer
    // is kept in case a nested call has already left one there.
    events.clear();
    if (spare_.capacity() < events.capacity()) spare_.swap(events);
}

std::size_t ClipPlayer::ChannelFor(const std::string& path) {
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].path == path) return i;
    channels_.push_back(Channel{});
    channels_.back().path = path;
    return channels_.size() - 1;
}

// Looks the part up by path once and then reuses the reference. When that yields nothing, the path
// is searched again on each call, so a part that appears later is picked up, while a missing one
// is logged only once.
Transform* ClipPlayer::Resolve(Channel& channel, Transform& root) {
    if (Transform* known = channel.target.get()) return known;
    Transform* found = channel.path.empty() ? &root : root.Find(channel.path);
    if (!found) {
        if (!channel.reported)
            root.world().log().Write(fmt::format("{}: no part {} to animate", PathOf(root.gameObject()), Json(channel.path).dump()));
        channel.reported = true;
        return nullptr;
    }
    channel.target = found;
    channel.basePosition = found->localPosition();
    channel.baseRotation = found->localRotation();
    return found;
}

// Adds one state's samples to its channels. With weight 0 it only marks them as posed, so a part
// no other clip moves gets its base pose in full.
void ClipPlayer::Blend(Entry& entry, float w) {
    const AnimationState& state = *entry.state;
    const float time = state.sampleTime();
    const std::vector<ClipCurve>& curves = state.clip().curves;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        Channel& c = channels_[entry.channels[i]];
        const ClipCurve& curve = curves[i];
        c.posePosition |= !curve.position.empty();
        c.poseRotation |= curve.animatesRotation();
        if (w <= 0) continue;
        // Each curve of each state has its own cursors, since states playing at different times
        // would keep displacing a shared one.
        Entry::Cursors& cursors = entry.cursors[i];
        if (!curve.position.empty()) {
            c.positionSum += curve.SamplePosition(time, cursors.position) * w;
            c.positionWeight += w;
        }
        if (curve.animatesRotation()) {
            Quat q = curve.SampleRotation(time, cursors.rotation);
            // The first rotation added sets the sign that later ones are matched to.
            if (c.rotationWeight > 0 && glm::dot(c.rotationSum, q) < 0) q = -q;  // stay on one hemisphere
            c.rotationSum = c.rotationSum + q * w;
            c.rotationWeight += w;
        }
    }
}

// Takes the pose as it stands, even halfway through another fade, so the new fade starts from what
// is on screen. Parts not looked up yet are skipped; Resolve records theirs.
void ClipPlayer::KeepBasePoses() {
    for (Channel& c : channels_)
        if (Transform* part = c.target.get()) {
            c.basePosition = part->localPosition();
            c.baseRotation = part->localRotation();
        }
}

} // namespace engine
