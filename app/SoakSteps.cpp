/*
 * Adds two scenario steps and one check for long runs. The "touches" step sends random taps and
 * drags to the input system and runs frames between them; "mark" stores a footprint under a name,
 * and "growth" measures again and tests the differences. Marks and the random generator live in
 * one world system created on first use, which is how separate steps share them. The functions
 * that run lean on the validators for required and unknown keys, and a growth check needs its mark
 * to have been made earlier.
 */
#include "app/SoakSteps.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <map>
#include <memory>
#include <random>
#include <string>

#include <fmt/format.h>

#include "app/NumberForm.h"
#include "app/ScenarioLoader.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioTable.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces the sanitizer through __has_feature, GCC through the macro tested further down.
// The test is nested because a preprocessor without __has_feature could not parse both parts in
// one condition.
#define SNIPER_HEAP_FROM_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SNIPER_HEAP_FROM_SANITIZER 1
#endif
#ifdef SNIPER_HEAP_FROM_SANITIZER
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace app {
namespace {

/// Finger id of random gestures (distinct from the taps' and the drags').
constexpr int kSoakFinger = 13;

/// Bytes the program holds on the heap now (the sanitizer's count under AddressSanitizer, whose
/// quarantine would hide frees from the C library's).
double HeapMegabytes() {
#ifdef SNIPER_HEAP_FROM_SANITIZER
    const std::size_t bytes = __sanitizer_get_current_allocated_bytes();
#elif defined(__EMSCRIPTEN__)
    // The browser build's allocator has only the older call.
    const struct mallinfo info = mallinfo();
    const std::size_t bytes = static_cast<std::size_t>(info.uordblks) + static_cast<std::size_t>(info.hblkhd);
#else
    // The fields of mallinfo2 are size_t; the int fields of the older call would wrap on a heap
    // beyond 2 GB.
    const struct mallinfo2 info = mallinfo2();
    const std::size_t bytes = info.uordblks + info.hblkhd;  // small chunks, and the large ones mapped apart
#endif
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// Counts are kept as doubles like the megabytes, so one kind of numeric form tests them all and a
// shrinking count gives a negative difference instead of wrapping.
struct Footprint {
    double objects = 0;
    double calls = 0;
    double sequences = 0;
    double heapMb = 0;
};

Footprint Measure(engine::World& world) {
    return {static_cast<double>(world.objectCount()), static_cast<double>(world.scheduler().pendingCalls()),
            static_cast<double>(world.scheduler().runningSequences()), HeapMegabytes()};
}

/// What the soak steps keep for one run: its marks and its gesture stream.
struct SoakState final : engine::WorldSystem {
    std::map<std::string, Footprint, std::less<>> marks;
    // Null until the first touches step of the run seeds it.
    std::unique_ptr<std::mt19937> random;

    static SoakState& Of(engine::World& world) {
        if (auto* state = world.GetSystem<SoakState>()) return *state;
        return world.AddSystem<SoakState>();
    }
};

struct Area {
    float left, top, right, bottom;
};

// Reads four fractions in the order left, top, right, bottom. Equal edges are refused too, so an
// accepted area has some width and height.
Area AreaValue(const Json& value) {
    if (!value.is_array() || value.size() != 4)
        throw ScenarioError("touches.area: expected [left, top, right, bottom] in fractions of the screen, got " + Show(value));
    float v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        v[i] = static_cast<float>(NumberValue(value[i], "touches.area"));
        if (v[i] < 0 || v[i] > 1) throw ScenarioError("touches.area: expected fractions 0..1, got " + Show(value));
    }
    if (v[0] >= v[2] || v[1] >= v[3]) throw ScenarioError("touches.area: left must be below right and top below bottom, got " + Show(value));
    return {v[0], v[1], v[2], v[3]};
}

void ValidateTouches(const Json& step, const LoadCheck&) {
    const Json& touches = ObjectValue(step.at("touches"), "touches");
    // A misspelt optional key would otherwise pass unnoticed and leave its default in force.
    for (const auto& [key, value] : touches.items())
        if (key != "count" && key != "area" && key != "seed") throw ScenarioError("touches: unknown key \"" + key + "\"");
    if (!touches.contains("count")) throw ScenarioError("touches: needs \"count\"");
    CountValue(touches.at("count"), "touches.count", 0, ScenarioLimits::kEvents);
    if (touches.contains("area")) AreaValue(touches.at("area"));
    // The upper bound is the largest 32-bit value, so the cast to the generator's seed type loses
    // nothing.
    if (touches.contains("seed")) CountValue(touches.at("seed"), "touches.seed", 0, 0xFFFFFFFF);
}

void Touches(ScenarioContext& context, const Json& step) {
    const Json& touches = step.at("touches");
    const std::int64_t count = CountValue(touches.at("count"), "touches.count", 0, ScenarioLimits::kEvents);
    const Area area = touches.contains("area") ? AreaValue(touches.at("area")) : Area{0, 0, 1, 1};
    SoakState& state = SoakState::Of(context.world());
    // Only the first touches step seeds the stream, with 1 if it names no seed. Later steps carry
    // on from where it stands, so a seed given there has no effect.
    if (!state.random)
        state.random = std::make_unique<std::mt19937>(
            static_cast<std::uint32_t>(touches.contains("seed") ? touches.at("seed").get<std::int64_t>() : 1));
    std::mt19937& random = *state.random;
    // Drawn straight from the engine's output, which the standard fixes: the standard library's
    // distributions differ from one library to another, and the gestures must not (the browser
    // build replays this run and must see the same ones).
    const auto unit = [](std::mt19937& r) { return static_cast<float>(r() >> 8) * (1.0f / 16777216.0f); };
    // The remainder is 0 to 13, so a drag lasts 2 to 15 frames.
    const auto dragFrames = [](std::mt19937& r) { return 2 + static_cast<int>(r() % 14); };

    engine::World& world = context.world();
    engine::Input& input = engine::Input::Of(world);
    const engine::UiSystem& ui = engine::UiSystem::Of(world);
    const auto point = [&] {
        const engine::Vec2 screen = world.screen().size();
        // Gestures are on the view, not on the controls: a point on a control is drawn again.
        engine::Vec2 p;
        // The limit keeps an area wholly covered by controls from looping forever; after 16 tries
        // the last point is used even if it is on a control.
        for (int attempt = 0; attempt < 16; ++attempt) {
            // The unit value keeps 24 bits, which a float holds exactly, so it stays below 1. With
            // edges 0.1 and 0.9, a draw of 0.5 on a screen 1000 wide gives x = 500. The braces fix
            // the order of the draws, x before y, which a replay depends on.
            p = {(area.left + (area.right - area.left) * unit(random)) * screen.x,
                 (area.top + (area.bottom - area.top) * unit(random)) * screen.y};
            if (!ui.SelectableAt(p)) break;
        }
        return p;
    };
    for (std::int64_t i = 0; i < count; ++i) {
        const engine::Vec2 from = point();
        input.FingerDown(kSoakFinger, from);
        context.Frame();
        // About six gestures in ten are drags; the rest lift where they went down. Adding,
        // removing or reordering a draw here changes all the gestures that follow.
        if (unit(random) < 0.6f) {
            const engine::Vec2 to = point();
            const int frames = dragFrames(random);
            for (int f = 1; f <= frames; ++f) {
                // The fraction reaches 1 on the last frame, so the finger is at the end point
                // before it lifts: over 4 frames it stands at 1/4, 1/2, 3/4 and 1.
                input.FingerMove(kSoakFinger, from + (to - from) * (static_cast<float>(f) / static_cast<float>(frames)));
                context.Frame();
            }
            input.FingerUp(kSoakFinger, to);
        } else {
            input.FingerUp(kSoakFinger, from);
        }
        // The release gets a frame of its own before the same finger id goes down again.
        context.Frame();
    }
}

void Mark(ScenarioContext& context, const Json& step) {
    // Marking again under a name already used replaces the earlier footprint.
    SoakState::Of(context.world()).marks[StringValue(step.at("mark"), "mark")] = Measure(context.world());
}

// These names must match the table in GrowthCheck: a key accepted here but absent there would
// never be tested.
constexpr const char* kGrowthKeys[] = {"objects", "calls", "sequences", "heap_mb"};

void ValidateGrowth(const Json& value, const LoadCheck&) {
    ObjectValue(value, "growth");
    if (!value.contains("since")) throw ScenarioError("growth: needs \"since\" (the name of a mark)");
    StringValue(value.at("since"), "growth.since");
    for (const auto& [key, form] : value.items()) {
        if (key == "since") continue;
        if (std::find(std::begin(kGrowthKeys), std::end(kGrowthKeys), key) == std::end(kGrowthKeys))
            throw ScenarioError("growth: unknown key \"" + key + "\" (known: objects, calls, sequences, heap_mb)");
        // Parsed only for the error a malformed form throws; the check parses it again when it
        // runs.
        NumberForm::Parse(form, "growth." + key);
    }
}

// Gives nothing when all the named measures hold, otherwise a message about the first that does
// not. A missing mark throws instead, since there is nothing to compare with.
std::optional<std::string> GrowthCheck(ScenarioContext& context, const Json& value) {
    SoakState& state = SoakState::Of(context.world());
    const std::string& since = value.at("since").get_ref<const std::string&>();
    const auto mark = state.marks.find(since);
    if (mark == state.marks.end()) throw ScenarioFailure("growth: no mark named \"" + since + "\" was made before");
    const Footprint now = Measure(context.world());
    const Footprint& then = mark->second;
    const struct {
        const char* key;
        double then, now;
    } measures[] = {{"objects", then.objects, now.objects},
                    {"calls", then.calls, now.calls},
                    {"sequences", then.sequences, now.sequences},
                    {"heap_mb", then.heapMb, now.heapMb}};
    for (const auto& m : measures) {
        if (!value.contains(m.key)) continue;
        const NumberForm form = NumberForm::Parse(value.at(m.key), std::string("growth.") + m.key);
        // The form is tested against the change, not the size: 120 objects then and 123 now are
        // judged as 3.
        if (!form.Holds(m.now - m.then))
            return fmt::format("{} grew by {:.6g} since \"{}\" ({:.6g} then, {:.6g} now), expected {}", m.key, m.now - m.then,
                               since, m.then, m.now, form.Expected());
    }
    return std::nullopt;
}

} // namespace

void RegisterSoakScenarioVocabulary() {
    ScenarioTable& table = ScenarioTable::Global();
    // Each name is also the key its step function reads, because a step receives its whole object,
    // while a check receives only the value under its name.
    table.AddStep("touches", {Touches, {}, false, ValidateTouches});
    table.AddStep("mark", {Mark, {}, false, [](const Json& step, const LoadCheck&) { StringValue(step.at("mark"), "mark"); }});
    table.AddCheck("growth", GrowthCheck, ValidateGrowth);
}

} // namespace app
