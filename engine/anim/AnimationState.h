#pragma once
// The playback of one clip inside an Animation or Animator: its time, speed, weight and wrap
// mode. Times are seconds of game time, so slow motion and the pause stretch every clip.
//
// The time runs from 0 at the start (Play, or CrossFade to a clip that was not playing) and
// counts the passes of looping clips: normalizedTime() = time / length, so after N frames of
// game step dt it is N x dt x speed / length, and 2.25 means a quarter into the third pass.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Message.h"

namespace engine {

class ClipPlayer;

/// An event the playhead passed, waiting to be sent. It holds on to its clip, so the event
/// stays valid whatever the handlers of earlier ones do.
struct PassedEvent {
    std::shared_ptr<const AnimationClip> clip;
    const ClipEvent* event = nullptr;
};

class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip);

    /// The name it is played by (the clip's name in an Animation, the state's in an Animator).
    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }
    /// Seconds of one pass at speed 1.
    float length() const { return clip_->length; }

    /// Seconds played, scaled by speed. A once clip stops at its length (at 0 backwards);
    /// the other modes keep counting past it.
    float time() const { return static_cast<float>(time_); }
    /// Jumps to `seconds`; events between the old and new time are not sent.
    void SetTime(float seconds);
    /// time / length. A once clip reaches exactly 1 at its end and stays there until stopped
    /// or restarted.
    float normalizedTime() const { return static_cast<float>(time_ / length()); }
    void SetNormalizedTime(float value) { SetTime(value * length()); }
    /// True once the playhead reached `normalized` (within the rounding of the frame steps).
    bool HasReached(float normalized) const;

    /// Playback rate: 1 normal, 2 twice as fast, 0 holds, negative plays backwards.
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    /// Share of this clip in the pose, 0..1; cross-fades move it over their fade time.
    float weight() const { return weight_; }
    /// Sets the weight at once, ending any fade of this clip.
    void SetWeight(float weight);

    /// In the mix: the clip advances and poses the object. Play and CrossFade switch it on;
    /// Stop, and the end of a fade-out, switch it off and rewind it.
    bool enabled() const { return enabled_; }
    /// Switches the clip in or out of the mix, keeping its time and weight.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    /// Enabled and not a once clip that reached its end.
    bool playing() const { return enabled_ && !finished_; }

    /// Starts as the clip's own mode.
    WrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }

    /// Seconds into the clip at which the curves are sampled (0..length).
    float sampleTime() const;

private:
    friend class ClipPlayer;

    /// Back to the start: time 0, not finished, and an event at time 0 will be sent.
    void Rewind();
    /// Out of the mix, rewound, weight 0.
    void Stop();
    /// Moves the weight linearly from where it is to `target` over `seconds` of game time;
    /// with `stopAtZero` the clip stops once it has faded out.
    void FadeTo(float target, float seconds, bool stopAtZero);
    /// The weight the running fade ends at (the weight itself when not fading).
    float targetWeight() const { return fading_ ? fadeTo_ : weight_; }
    bool stopsWhenFaded() const { return stopAtZero_; }
    /// Stopped by the end of its fade-out in the last Advance.
    bool fadedOut() const { return fadedOut_; }
    /// One frame of `seconds` game time: fade, time, events passed (appended to `passed`).
    void Advance(double seconds, std::vector<PassedEvent>& passed);
    void AdvanceFade(double seconds);
    void CollectEvents(double from, double to, std::vector<PassedEvent>& passed) const;

    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
    double time_ = 0;
    float speed_ = 1;
    float weight_ = 0;
    bool enabled_ = false;
    bool finished_ = false;      // a once clip at its end
    bool sendEventsAtTime_ = false;  // the next advance also sends events at exactly the current time
    bool fadedOut_ = false;
    WrapMode wrapMode_;

    bool fading_ = false;
    bool stopAtZero_ = false;
    float fadeFrom_ = 0;
    float fadeTo_ = 0;
    double fadeSeconds_ = 0;
    double fadeElapsed_ = 0;
};

} // namespace engine
