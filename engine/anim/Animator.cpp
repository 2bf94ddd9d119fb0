/*
 * Runs the state machine: parameter values are kept as floats in values_, and player_ plays the
 * clips, one playback per state under the state's name. Build sets both up for the present
 * controller; the setters, CrossFade, State and the frame update call it first, so a new
 * controller is picked up wherever it is first needed. current_ is an index into
 * controller->states, or -1 while no state has been entered. LateUpdate drives the rest, and a
 * change of state goes through Enter.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/anim/Animation.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

std::string Quoted(std::string_view text) { return Json(std::string(text)).dump(); }

} // namespace

// Returns whether there is a controller to run. values_ is filled in the order of
// controller->parameters, so an index from FindParameter fits both lists.
bool Animator::Build() {
    // Built on first use (the game may set parameters before the object first wakes), and again
    // whenever the controller is replaced.
    if (built_ && builtFor_ == controller) return controller != nullptr;
    // Read before built_ is set: on the first build the choice of state is left to OnEnable.
    const bool replacing = built_;
    built_ = true;
    // Holding a reference keeps the old controller alive, so a new one cannot turn up at the same
    // address and be taken for it.
    builtFor_ = controller;
    values_.clear();
    player_ = ClipPlayer{};
    current_ = -1;
    if (!controller) {
        Report("no controller");
        return false;
    }
    for (const AnimatorParameter& p : controller->parameters) values_.push_back(p.value.value);
    for (const AnimatorState& s : controller->states) {
        auto clip = FindClip(s.clip);
        if (!clip) {
            // The state stays in the machine and can still be entered and left by conditions.
            // Having no playback, it never reaches an exit time.
            Report(fmt::format("state {}: no clip named {}", Quoted(s.name), Quoted(s.clip)));
            continue;
        }
        player_.Add(s.name, clip)->SetSpeed(s.speed);
    }
    // A controller swapped in while active starts in its default state at once, without
    // startState, fadeIn or offsetStart. If inactive, current_ stays -1 and OnEnable enters the
    // first state later.
    if (replacing && isActiveAndEnabled()) Enter(controller->defaultStateIndex(), 0);
    return true;
}

// The first match wins, from the nearest source to the most general: own clips, those of an
// Animation on the object, then the shared assets. An object can thus replace a shared clip by
// carrying one of the same name.
std::shared_ptr<const AnimationClip> Animator::FindClip(std::string_view name) const {
    for (const auto& clip : clips)
        if (clip && clip->name == name) return clip;
    if (const Animation* animation = gameObject().GetComponent<Animation>())
        for (const auto& clip : animation->clips)
            if (clip && clip->name == name) return clip;
    return world().assets().Find<AnimationClip>(name);
}

void Animator::Awake() { Build(); }

void Animator::OnEnable() {
    // Switching the component back on finds current_ still set and leaves the running state alone.
    if (Build() && current_ < 0) EnterFirstState();
}

void Animator::EnterFirstState() {
    int first = controller->defaultStateIndex();
    if (!startState.empty()) {
        if (const int named = controller->FindState(startState); named >= 0)
            first = named;
        else
            Report(fmt::format("startState: no state named {}; starting in the default state", Quoted(startState)));
    }
    Enter(first, fadeIn);
    if (!offsetStart) return;
    if (AnimationState* state = player_.Find(currentState())) {
        // A fraction of a pass from the path's characters: stable from run to run.
        std::uint32_t hash = 2166136261u;
        // FNV-1a over the bytes of the path. The cast to unsigned char gives the same hash whether
        // char is signed or not.
        for (char c : PathOf(gameObject())) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        // Must follow Enter, which starts the clip at 0. The fraction runs from 0 to 0.999: a
        // remainder of 250 starts a 2 s clip at 0.5 s.
        state->SetNormalizedTime(static_cast<float>(hash % 1000u) / 1000.0f);
    }
}

bool Animator::CrossFade(std::string_view stateName, float fadeSeconds) {
    if (!Build()) return false;
    const int state = controller->FindState(stateName);
    if (state < 0) {
        Report(fmt::format("no state named {}", Quoted(stateName)));
        return false;
    }
    if (state != current_) Enter(state, fadeSeconds);
    return true;
}

void Animator::LateUpdate() {
    if (!Build() || current_ < 0) return;
    player_.Advance(world().time().deltaTime());
    // After Advance, so exit times are tested against this frame's time; before Apply, so a state
    // entered now already counts in this frame's pose.
    TryTransitions();
    player_.Apply(transform());
    // Handlers run once the pose is written, so a CrossFade or parameter set by one shows in the
    // next frame's pose.
    player_.SendEvents(gameObject());
}

int Animator::Index(std::string_view name, AnimatorParameterType type, bool triggerReadsAsBool) const {
    if (!controller) return -1;
    const int index = controller->FindParameter(name);
    if (index < 0) {
        Report(fmt::format("no parameter named {}", Quoted(name)));
        return -1;
    }
    const AnimatorParameterType actual = controller->parameters[static_cast<std::size_t>(index)].type;
    if (actual != type && !(triggerReadsAsBool && actual == AnimatorParameterType::Trigger)) {
        Report(fmt::format("{} is a {} parameter, not a {}", Quoted(name), NamedEnumCodec<AnimatorParameterType>::NameOf(actual),
                           NamedEnumCodec<AnimatorParameterType>::NameOf(type)));
        return -1;
    }
    return index;
}

// The getters are const and cannot call Build. After a controller change values_ still has the old
// layout, so the new controller's starting values are read until the next Build.
float Animator::ValueAt(int index) const {
    const auto i = static_cast<std::size_t>(index);
    // Before the first build the starting values are the values.
    return built_ && builtFor_ == controller ? values_[i] : controller->parameters[i].value.value;
}

void Animator::Set(std::string_view name, AnimatorParameterType type, float value) {
    // Building afterwards would overwrite the new value with the parameter's starting value.
    Build();
    if (const int index = Index(name, type); index >= 0) values_[static_cast<std::size_t>(index)] = value;
}

float Animator::Get(std::string_view name, AnimatorParameterType type, bool triggerReadsAsBool) const {
    const int index = Index(name, type, triggerReadsAsBool);
    return index < 0 ? 0 : ValueAt(index);
}

void Animator::SetFloat(std::string_view name, float value) { Set(name, AnimatorParameterType::Float, value); }

float Animator::GetFloat(std::string_view name) const { return Get(name, AnimatorParameterType::Float); }

void Animator::SetInteger(std::string_view name, int value) {
    // A float holds whole numbers exactly up to 16777216 in size, so within that range Equals and
    // NotEqual can compare without a tolerance.
    Set(name, AnimatorParameterType::Int, static_cast<float>(value));
}

int Animator::GetInteger(std::string_view name) const { return static_cast<int>(Get(name, AnimatorParameterType::Int)); }

void Animator::SetBool(std::string_view name, bool value) { Set(name, AnimatorParameterType::Bool, value ? 1.0f : 0.0f); }

bool Animator::GetBool(std::string_view name) const { return Get(name, AnimatorParameterType::Bool, true) != 0; }

void Animator::SetTrigger(std::string_view name) { Set(name, AnimatorParameterType::Trigger, 1); }

void Animator::ResetTrigger(std::string_view name) { Set(name, AnimatorParameterType::Trigger, 0); }

const std::string& Animator::currentState() const {
    // The function returns a reference, so the empty name has to outlive the call.
    static const std::string none;
    return current_ < 0 ? none : controller->states[static_cast<std::size_t>(current_)].name;
}

float Animator::normalizedTime() const {
    const AnimationState* state = current_ < 0 ? nullptr : player_.Find(currentState());
    return state ? state->normalizedTime() : 0;
}

AnimationState* Animator::State(std::string_view stateName) {
    Build();
    return player_.Find(stateName);
}

// Needs a condition whose parameter exists, since the lookup is used as an index directly;
// AnimatorController::Problem checks this.
bool Animator::Holds(const AnimatorCondition& c) const {
    const float value = values_[static_cast<std::size_t>(controller->FindParameter(c.parameter))];
    switch (c.mode) {
    case ConditionMode::Greater: return value > c.threshold;
    case ConditionMode::Less: return value < c.threshold;
    case ConditionMode::Equals: return value == c.threshold;
    case ConditionMode::NotEqual: return value != c.threshold;
    case ConditionMode::True:
    case ConditionMode::Trigger: return value != 0;
    case ConditionMode::False: return value == 0;
    }
    return false;
}

void Animator::TryTransitions() {
    const std::string& current = currentState();
    const AnimationState* playing = player_.Find(current);
    for (const bool fromAnyState : {true, false}) {
        for (const AnimatorTransition& t : controller->transitions) {
            if ((t.from == AnimatorTransition::kAnyState) != fromAnyState) continue;
            // An any-state transition into the current state is skipped, or it would restart that
            // state on every frame its conditions hold. One that names the same state as from and
            // to does restart it.
            if (fromAnyState ? t.to == current : t.from != current) continue;
            // The time counts on through the passes of a loop, so exitTime 0.75 on a 2 s clip at
            // speed 1 is met from 1.5 s onwards, not just once in each pass.
            if (t.hasExitTime && !(playing && playing->HasReached(t.exitTime))) continue;
            if (!std::all_of(t.conditions.begin(), t.conditions.end(), [&](const AnimatorCondition& c) { return Holds(c); }))
                continue;
            // Cleared only after all tests have passed: a trigger whose transition still waits for
            // its exit time or another condition stays set for a later frame.
            for (const AnimatorCondition& c : t.conditions)
                if (c.mode == ConditionMode::Trigger) values_[static_cast<std::size_t>(controller->FindParameter(c.parameter))] = 0;
            Enter(controller->FindState(t.to), t.duration);
            return;
        }
    }
}

void Animator::Enter(int state, float fadeSeconds) {
    // Set first, because currentState() finds the name through it.
    current_ = state;
    const std::string& name = currentState();
    // A state entered again starts over, even while it is still fading out.
    if (fadeSeconds > 0)
        player_.CrossFade(name, fadeSeconds, true);
    else
        player_.Play(name);
}

void Animator::Report(const std::string& problem) const {
    // The text itself is the key, and Build does not clear the list, so the same problem met again
    // under another controller is not logged twice.
    if (std::find(reported_.begin(), reported_.end(), problem) != reported_.end()) return;
    reported_.push_back(problem);
    world().log().Write(fmt::format("{}: Animator: {}", PathOf(gameObject()), problem));
}

} // namespace engine
