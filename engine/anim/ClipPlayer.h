#pragma once
// The clip mixer behind Animation and Animator: a set of named clip states, Play / CrossFade /
// Stop, the advance in game time, the blended pose written to the object's parts and the
// events sent to its behaviours.
//
// Pose: each animated property (a part's local position or rotation) becomes the weighted
// blend of the clips in the mix that animate it. When their weights add up to less than 1
// (a clip fading in from nothing, or a part only the fading-out clip moves), the rest of the
// weight goes to the pose the part had when the fade began, so no part ever jumps. Parts no
// clip in the mix animates are left alone.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

class ClipPlayer {
public:
    /// Adds a state named `name` playing `clip`, stopped. Returns nullptr, adding nothing, if a
    /// state of that name exists. States live as long as the player.
    AnimationState* Add(std::string name, std::shared_ptr<const AnimationClip> clip);
    AnimationState* Find(std::string_view name);
    const AnimationState* Find(std::string_view name) const;
    std::size_t stateCount() const { return entries_.size(); }

    /// Plays `name` from its start at full weight and stops every other state. False if unknown.
    bool Play(std::string_view name);
    /// Fades `name` in to weight 1 and every other state out over `fadeSeconds` of game time;
    /// faded-out states stop. A state already playing keeps its time unless `restart`; one
    /// that is not playing (or `restart`) starts from 0 at weight 0. Calling it again for the
    /// state already fading in changes nothing. False if unknown.
    bool CrossFade(std::string_view name, float fadeSeconds, bool restart = false);
    /// Stops and rewinds every state; the parts keep their pose.
    void Stop();
    bool IsPlaying(std::string_view name) const;
    /// Any state playing.
    bool isPlaying() const;

    /// Advances every state in the mix by `seconds` of game time and keeps the events passed.
    void Advance(float seconds);
    /// Writes the blended pose to the parts of `root` named by the curves.
    void Apply(Transform& root);
    /// Sends the events kept by Advance to `receiver`'s behaviours, in the order passed.
    void SendEvents(GameObject& receiver);

private:
    // One animated part.
    struct Channel {
        std::string path;
        Ref<Transform> target;
        bool reported = false;  // missing part already logged
        Vec3 basePosition{0};
        Quat baseRotation{1, 0, 0, 0};
        // This frame's blend; a part is posed if any clip in the mix (or one that just faded
        // out, at weight 0) animates it.
        bool posePosition = false;
        Vec3 positionSum{0};
        float positionWeight = 0;
        bool poseRotation = false;
        Quat rotationSum{0, 0, 0, 0};
        float rotationWeight = 0;
    };
    struct Entry {
        std::unique_ptr<AnimationState> state;
        std::vector<std::size_t> channels;  // per curve of the clip
        struct Cursors {
            KeyCursor position, rotation;
        };
        std::vector<Cursors> cursors;  // per curve of the clip
    };

    std::size_t ChannelFor(const std::string& path);
    Transform* Resolve(Channel& channel, Transform& root);
    void Blend(Entry& entry, float weight);
    void KeepBasePoses();

    std::vector<Entry> entries_;
    std::vector<Channel> channels_;
    std::vector<PassedEvent> passed_;
    std::vector<PassedEvent> spare_;  // SendEvents' second list
};

} // namespace engine
