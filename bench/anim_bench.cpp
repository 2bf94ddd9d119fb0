// Cost of animation per frame: N characters, each with an Animation of three animated parts
// cross-fading between two looping clips, or an Animator switching states on a float.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/InstalledWorld.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace {

using namespace engine;

// These names serve twice, as the curve paths in Gait and as the child objects in Character, so
// both sides must keep using this one array for the curves to have parts to move.
const char* const kParts[] = {"Leg_L", "Leg_R", "Head"};

// Builds one looping clip with five evenly spaced keys per part. The offsets alternate in sign and
// k = 0 and k = 4 are both -swing, so the loop closes without a jump. With length 0.6 and swing
// 1.5 the keys fall at 0, 0.15, 0.3, 0.45 and 0.6, and the rotation runs -45, 45, -45, 45, -45.
std::shared_ptr<const AnimationClip> Gait(const char* name, float length, float swing) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->wrapMode = WrapMode::Loop;
    for (const char* part : kParts) {
        ClipCurve curve;
        curve.path = part;
        curve.smooth = true;
        for (int k = 0; k <= 4; ++k) {
            const float t = length * static_cast<float>(k) / 4;
            const float s = (k % 2 ? swing : -swing);
            curve.position.push_back({t, Vec3{0, 0.05f * s, 0}});
            curve.rotation.push_back({t, Vec3{30 * s, 0, 0}});
        }
        clip->curves.push_back(std::move(curve));
    }
    // One event halfway through, so the measured frames include event handling as well as curve
    // sampling.
    clip->events.push_back({length / 2, "Footstep", {}});
    return clip;
}

GameObject& Character(World& world, int index) {
    GameObject& body = world.CreateObject("Character_" + std::to_string(index));
    for (const char* part : kParts) world.CreateObject(part, &body.transform());
    return body;
}

void AnimationsCrossFading(benchmark::State& state) {
    test_support::InstalledWorld world;
    const auto walk = Gait("Walk", 1.0f, 1), run = Gait("Run", 0.6f, 1.5f);
    std::vector<Animation*> animations;
    for (int i = 0; i < state.range(0); ++i) {
        auto animation = std::make_unique<Animation>();
        animation->clips = {walk, run};
        animation->defaultClip = "Walk";
        // The unique_ptr is moved into the object, so the reference that comes back is what the
        // loop below keeps for its calls.
        animations.push_back(&static_cast<Animation&>(Character(world, i).AttachComponent(std::move(animation))));
    }
    int frame = 0;
    for (auto _ : state) {
        // Frame 30 fades to Run, frame 60 back to Walk, and so on. A 0.3 s fade lasts about 18 of
        // the 30 frames between switches, so the average mixes blended frames with single-clip
        // ones.
        if (++frame % 30 == 0)
            for (Animation* a : animations) a->CrossFade(frame % 60 ? "Run" : "Walk", 0.3f);
        world.Tick(1.0 / 60.0);
    }
    // Counts one item per character per frame, which makes the 10, 100 and 500 runs comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AnimationsCrossFading)->Arg(10)->Arg(100)->Arg(500);

void AnimatorsSwitchingOnAFloat(benchmark::State& state) {
    test_support::InstalledWorld world;
    auto table = std::make_shared<AnimatorController>();
    table->parameters = {{"speed", AnimatorParameterType::Float, {0}}};
    table->states = {{"Walk", "Walk", 1}, {"Run", "Run", 1}};
    // The loop below sets speed to 1 or 0, on either side of 0.5, so each value satisfies exactly
    // one of the two conditions and the states cannot flip back and forth between switches.
    table->transitions = {{"Walk", "Run", {{"speed", ConditionMode::Greater, 0.5f}}, false, 1, 0.25f},
                          {"Run", "Walk", {{"speed", ConditionMode::Less, 0.5f}}, false, 1, 0.25f}};
    const auto walk = Gait("Walk", 1.0f, 1), run = Gait("Run", 0.6f, 1.5f);
    std::vector<Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        auto animator = std::make_unique<Animator>();
        // All animators are given the same controller and the same two clips; only the animator
        // itself is made per character.
        animator->controller = table;
        animator->clips = {walk, run};
        animators.push_back(&static_cast<Animator&>(Character(world, i).AttachComponent(std::move(animator))));
    }
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0)
            for (Animator* a : animators) a->SetFloat("speed", frame % 60 ? 1.0f : 0.0f);
        world.Tick(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AnimatorsSwitchingOnAFloat)->Arg(10)->Arg(100)->Arg(500);

} // namespace

BENCHMARK_MAIN();
