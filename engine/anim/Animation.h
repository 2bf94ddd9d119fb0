#pragma once
// The clip-based animation component: named clips that move and turn the object's parts.
//
//   {"type": "Animation", "defaultClip": "Idle", "playAutomatically": true,
//    "clips": ["Rifle_Idle", {"name": "Bolt", "length": 0.6, "curves": [...]}]}
// (clips: names of shared clips or clips described in place, see AnimationClip.h)
//
// It advances in LateUpdate, by the frame's game time: after every Update, delayed call,
// sequence and tween of the frame, so whatever the game's behaviours played, faded or stopped
// this frame shows in this frame's pose, and every behaviour's Update reads the same
// normalised times whatever its place in the frame order. It animates whether or not anyone
// sees the object (nothing is culled), and only while it is enabled and its object active:
// disabled, its clips hold their time.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace engine {

class Animation : public Behaviour {
public:
    /// The clips it can play, each by its name.
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    /// The clip Play() and playAutomatically play; "" for none.
    std::string defaultClip;
    /// Play the default clip whenever the component is enabled while no clip plays.
    bool playAutomatically = true;

    static void Fields(FieldSet<Animation>& f) {
        f("clips", &Animation::clips)("defaultClip", &Animation::defaultClip)(
            "playAutomatically", &Animation::playAutomatically);
    }

    /// Plays the default clip (see Play(name)).
    bool Play();
    /// Plays the clip from its start at full weight and stops every other. False (and logged
    /// once) if there is no clip of that name.
    bool Play(std::string_view name);
    /// Fades the clip in and every other clip out over `fadeSeconds` of game time; the others
    /// stop once faded out. A clip already playing keeps its time, one that is not starts from
    /// its beginning. Repeating the call every frame does not restart the fade.
    bool CrossFade(std::string_view name, float fadeSeconds = 0.3f);
    /// Plays the clip once no clip is playing any more (at once if none is).
    bool PlayQueued(std::string_view name);
    /// Stops and rewinds every clip, and forgets a queued one; the parts keep their pose.
    void Stop();
    bool IsPlaying(std::string_view name) const;
    /// Any clip playing.
    bool isPlaying() const;

    /// The playback state of a clip (time, normalised time, speed, weight...), or nullptr.
    /// It stays valid as long as the component.
    AnimationState* State(std::string_view name);
    AnimationState* operator[](std::string_view name) { return State(name); }
    /// Adds a clip after loading; false if one of its name exists.
    bool AddClip(std::shared_ptr<const AnimationClip> clip);

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    ClipPlayer& player();
    void ReportMissing(std::string_view name);

    ClipPlayer player_;
    bool built_ = false;
    std::string queued_;
    std::vector<std::string> reported_;
};

} // namespace engine
