#pragma once
// The animator: a small state machine over clips, driven by float, int, bool and trigger
// parameters that the game sets (see AnimatorController.h for the table).
//
//   {"type": "Animator", "controller": "Guard_Dog"}                  (a shared controller)
//   {"type": "Animator", "controller": {"parameters": [...], "states": [...], "transitions": [...]},
//    "clips": [...]}                                                 (written in place, own clips)
//
// Each frame, in LateUpdate (like Animation, and for the same reasons: the parameters set by
// this frame's Updates count this frame): the states advance by the frame's game time, then
// at most one transition fires (the any-state ones are tried first, then those of the current
// state, each in table order; the first whose conditions all hold and whose exit time has come
// fires, using up its triggers), then the pose is written and the clip events are sent.
// The first time the component is enabled it enters the default state. Disabled, it holds:
// states keep their time, parameters keep their values (setting them still works).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace engine {

class Animator : public Behaviour {
public:
    std::shared_ptr<const AnimatorController> controller;
    /// Clips its states may name before those of an Animation on the same object.
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    /// The state entered first; "" for the controller's default. Lets one controller serve
    /// characters that start in different stances ("Phone", "Crouch"...).
    std::string startState;
    /// Seconds of game time over which the first state blends in from the pose the parts
    /// already have; 0 starts it at once. A dead body that took the pose of the moment of death
    /// falls from that pose.
    float fadeIn = 0;
    /// Starts the first state's clip part-way, at a point taken from the object's path, so a
    /// crowd built from one template does not move in step.
    bool offsetStart = false;

    static void Fields(FieldSet<Animator>& f) {
        f("controller", &Animator::controller, FieldFlags::Required)("clips", &Animator::clips)(
            "startState", &Animator::startState)("fadeIn", &Animator::fadeIn)("offsetStart", &Animator::offsetStart);
    }

    /// Goes to a state by name, blending over `fadeSeconds` (0: at once), the way a transition
    /// to it would; a state already current goes on. False (logged once) if there is none.
    bool CrossFade(std::string_view stateName, float fadeSeconds = 0.25f);

    // Parameters. An unknown name, or one of another type, is logged once and ignored (reads 0).
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    /// A bool parameter, or whether a trigger is set.
    bool GetBool(std::string_view name) const;
    /// Sets a trigger until a transition that tests it fires, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    /// The current state's name ("" before the first enable).
    const std::string& currentState() const;
    /// The current state's normalised time (time / clip length; 0 if its clip is missing).
    float normalizedTime() const;
    /// The playback of a state's clip (time, speed, weight...), or nullptr.
    AnimationState* State(std::string_view stateName);

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    bool Build();
    std::shared_ptr<const AnimationClip> FindClip(std::string_view name) const;
    /// Index of the parameter, or -1 (logged once) if there is none of that type.
    int Index(std::string_view name, AnimatorParameterType type, bool triggerReadsAsBool = false) const;
    float ValueAt(int index) const;
    void Set(std::string_view name, AnimatorParameterType type, float value);
    float Get(std::string_view name, AnimatorParameterType type, bool triggerReadsAsBool = false) const;
    bool Holds(const AnimatorCondition& condition) const;
    void TryTransitions();
    void Enter(int state, float fadeSeconds);
    void EnterFirstState();
    void Report(const std::string& problem) const;

    ClipPlayer player_;
    std::vector<float> values_;  // per parameter; bools and triggers are 0 or 1
    bool built_ = false;
    std::shared_ptr<const AnimatorController> builtFor_;  // the controller values_ and player_ were built for
    int current_ = -1;
    mutable std::vector<std::string> reported_;
};

} // namespace engine
