#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Frame steps are floats: a fade or a once clip within this fraction of its end is at its end
// (25 frames of 0.02 s add up to 0.49999999, not 0.5).
constexpr double kRounding = 1e-6;

// Calls send(x) for the instants x = offset + k x period (k any integer; period 0: the offset
// alone) after `lo` up to `hi` (lo <= hi). With `withLo` (play just started at `lo`) the offset
// itself counts when it is `lo`, but not an instant of an earlier pass that falls there (an
// event at the end of a loop has not happened at its start).
template <class Send>
void ForEachInstant(double offset, double period, double lo, double hi, bool withLo, Send send) {
    auto inRange = [&](double x) { return (x > lo || (withLo && x == lo && x == offset)) && x <= hi; };
    if (period <= 0) {
        if (inRange(offset)) send(offset);
        return;
    }
    double k = std::ceil((lo - offset) / period) - 1;  // one early: the division may round up
    for (double x = offset + k * period; x <= hi; x = offset + (++k) * period)
        if (inRange(x)) send(x);
}

} // namespace

AnimationState::AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip)
    : name_(std::move(name)), clip_(std::move(clip)), wrapMode_(clip_->wrapMode) {}

void AnimationState::SetTime(float seconds) {
    time_ = seconds;
    finished_ = false;
    sendEventsAtTime_ = false;
}

bool AnimationState::HasReached(float normalized) const {
    const double target = static_cast<double>(normalized) * length();
    return time_ >= target - std::abs(target) * kRounding;
}

void AnimationState::SetWeight(float weight) {
    weight_ = weight;
    fading_ = false;
    stopAtZero_ = false;
}

float AnimationState::sampleTime() const {
    const double length = clip_->length;
    switch (wrapMode_) {
    case WrapMode::Loop: {
        double t = std::fmod(time_, length);
        return static_cast<float>(t < 0 ? t + length : t);
    }
    case WrapMode::PingPong: {
        double t = std::fmod(time_, 2 * length);
        if (t < 0) t += 2 * length;
        return static_cast<float>(t > length ? 2 * length - t : t);
    }
    case WrapMode::Once:
    case WrapMode::ClampForever: break;
    }
    return static_cast<float>(time_ < 0 ? 0 : time_ > length ? length : time_);
}

void AnimationState::Rewind() {
    time_ = 0;
    finished_ = false;
    sendEventsAtTime_ = true;
}

void AnimationState::Stop() {
    enabled_ = false;
    weight_ = 0;
    fading_ = false;
    stopAtZero_ = false;
    Rewind();
}

void AnimationState::FadeTo(float target, float seconds, bool stopAtZero) {
    stopAtZero_ = stopAtZero;
    fading_ = seconds > 0;
    if (!fading_) {
        weight_ = target;
        return;
    }
    fadeFrom_ = weight_;
    fadeTo_ = target;
    fadeSeconds_ = seconds;
    fadeElapsed_ = 0;
}

void AnimationState::AdvanceFade(double seconds) {
    if (!fading_) return;
    fadeElapsed_ += seconds;
    const double progress = fadeElapsed_ / fadeSeconds_;
    if (progress >= 1 - kRounding) {
        weight_ = fadeTo_;
        fading_ = false;
    } else {
        weight_ = static_cast<float>(fadeFrom_ + (fadeTo_ - fadeFrom_) * progress);
    }
}

void AnimationState::Advance(double seconds, std::vector<PassedEvent>& passed) {
    fadedOut_ = false;
    if (!enabled_) return;
    AdvanceFade(seconds);
    if (stopAtZero_ && !fading_ && weight_ <= 0) {
        Stop();
        fadedOut_ = true;
        return;
    }
    if (finished_) return;

    const double from = time_;
    time_ += seconds * speed_;
    if (wrapMode_ == WrapMode::Once) {
        const double end = length();
        if (speed_ >= 0 && time_ >= end * (1 - kRounding)) {
            time_ = end;
            finished_ = true;
        } else if (speed_ < 0 && time_ <= end * kRounding) {
            time_ = 0;
            finished_ = true;
        }
    }
    CollectEvents(from, time_, passed);
    sendEventsAtTime_ = false;
}

void AnimationState::CollectEvents(double from, double to, std::vector<PassedEvent>& passed) const {
    const double length = clip_->length;
    // Backwards play is forward play on the mirrored time line.
    const double sign = to >= from ? 1 : -1;
    struct Instant {
        double at;
        const ClipEvent* event;
    };
    // Kept for its memory: a frame that passes events allocates nothing (one thread plays them all).
    static std::vector<Instant> instants;
    instants.clear();
    for (const ClipEvent& e : clip_->events) {
        auto collect = [&](double offset, double period) {
            ForEachInstant(sign * offset, period, sign * from, sign * to, sendEventsAtTime_,
                           [&](double at) { instants.push_back({at, &e}); });
        };
        switch (wrapMode_) {
        case WrapMode::Once:
        case WrapMode::ClampForever: collect(e.time, 0); break;
        case WrapMode::Loop: collect(e.time, length); break;
        case WrapMode::PingPong:
            collect(e.time, 2 * length);  // forward passes
            if (e.time > 0 && e.time < length) collect(2 * length - e.time, 2 * length);  // backward passes
            break;
        }
    }
    // A long frame may pass several events (or passes): send them in the order they were passed.
    // (An insertion sort: stable, in place, and there are seldom more than two.)
    for (std::size_t i = 1; i < instants.size(); ++i)
        for (std::size_t j = i; j > 0 && instants[j].at < instants[j - 1].at; --j) std::swap(instants[j], instants[j - 1]);
    for (const Instant& i : instants) passed.push_back({clip_, i.event});
}

} // namespace engine
