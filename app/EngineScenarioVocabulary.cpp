// Scenario steps and checks that need nothing of the game: time, taps, conditions, the event
// stream, objects and widgets, the store, the clocks and the audio pause.

#include <cmath>

#include "app/ScenarioRunner.h"
#include "app/ScenarioTable.h"
#include "app/ScenarioVocabulary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/QualitySettings.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace app {
namespace {

using Kind = EventRecorder::Kind;

/// Finger id of scenario taps (any id no real finger of the headless host uses).
constexpr int kTapFinger = 7;
/// How long wait_until waits without a "timeout", in seconds.
constexpr double kDefaultTimeout = 10;

std::string Quote(std::string_view text) { return Json(std::string(text)).dump(); }

bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

// ---- Steps --------------------------------------------------------------------------------------

void RunFrames(ScenarioContext& context, std::uint64_t frames) {
    for (std::uint64_t i = 0; i < frames; ++i) context.Frame();
}

void Wait(ScenarioContext& context, const Json& step) {
    const double seconds = NumberValue(step.at("wait"), "wait");
    if (seconds < 0) throw ScenarioError("wait: expected seconds >= 0");
    RunFrames(context, context.FramesFor(seconds));
}

void Frames(ScenarioContext& context, const Json& step) {
    const std::int64_t frames = IntegerValue(step.at("frames"), "frames");
    if (frames < 0) throw ScenarioError("frames: expected a count >= 0");
    RunFrames(context, static_cast<std::uint64_t>(frames));
}

/// A tap at the centre of an active, interactable widget, as a finger: down, then up. Input
/// shows the press in the first frame and the release (the click) in the second.
void Tap(ScenarioContext& context, const Json& step) {
    const std::string& path = StringValue(step.at("tap"), "tap");
    engine::World& world = context.world();
    engine::GameObject* object = world.Find(path);
    if (!object) {
        if (world.FindIncludingInactive(path)) throw ScenarioFailure(Quote(path) + " is inactive");
        throw ScenarioFailure("no object " + Quote(path) + " in scene " + Quote(world.activeScene()));
    }
    engine::UiSystem& ui = engine::UiSystem::Of(world);
    auto centre = ui.ScreenCentre(*object);
    if (!centre) throw ScenarioFailure(Quote(path) + " has no RectTransform");
    auto* own = object->GetComponentInParent<engine::Selectable>();
    if (!own) throw ScenarioFailure(Quote(path) + " is not a control (no Button or Slider on it or above it)");
    if (!own->IsInteractable()) throw ScenarioFailure(Quote(path) + " is not interactable");
    engine::Selectable* reached = ui.SelectableAt(*centre);
    if (reached != own) {
        engine::Graphic* top = ui.RaycastTarget(*centre);
        throw ScenarioFailure("a tap at the centre of " + Quote(path) + " reaches " +
                              (top ? Quote(engine::PathOf(top->gameObject())) : std::string("nothing")) +
                              (reached ? "" : " (no interactable control)"));
    }
    engine::Input& input = engine::Input::Of(world);
    input.FingerDown(kTapFinger, *centre);
    input.FingerUp(kTapFinger, *centre);
    RunFrames(context, 2);
}

void WaitUntil(ScenarioContext& context, const Json& step) {
    const Json& condition = step.at("wait_until");
    const double timeout = step.contains("timeout") ? NumberValue(step.at("timeout"), "timeout") : kDefaultTimeout;
    const std::uint64_t limit = context.FramesFor(timeout);
    auto seen = context.Evaluate(condition);
    for (std::uint64_t i = 0; seen && i < limit; ++i) {
        context.Frame();
        seen = context.Evaluate(condition);
    }
    if (seen) throw ScenarioFailure("timed out after " + Show(timeout) + " s: " + *seen);
}

void Expect(ScenarioContext& context, const Json& step) {
    if (auto seen = context.Evaluate(step.at("expect"))) throw ScenarioFailure(*seen);
}

// ---- Checks -------------------------------------------------------------------------------------

std::string Recent(const EventRecorder& events, Kind kind) {
    std::vector<std::string> texts;
    for (auto it = events.entries().rbegin(); it != events.entries().rend() && texts.size() < 6; ++it)
        if (it->kind == kind) texts.push_back(Quote(it->text));
    if (texts.empty()) return "none yet";
    std::string list;
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) list += (list.empty() ? "" : ", ") + *it;
    return "latest: " + list;
}

Check Seen(Kind kind, const char* what) {
    return [kind, what](ScenarioContext& context, const Json& value) -> std::optional<std::string> {
        const std::string& text = StringValue(value, what);
        if (context.events().Count(kind, text) > 0) return std::nullopt;
        return std::string("no ") + what + " " + Quote(text) + " (" + Recent(context.events(), kind) + ")";
    };
}

Check Counted(Kind kind, const char* what) {
    return [kind, what](ScenarioContext& context, const Json& value) -> std::optional<std::string> {
        for (const auto& [text, count] : ObjectValue(value, what).items()) {
            const std::int64_t expected = IntegerValue(count, text);
            const std::size_t seen = context.events().Count(kind, text);
            if (static_cast<std::int64_t>(seen) != expected)
                return Quote(text) + " seen " + std::to_string(seen) + " times, not " + std::to_string(expected);
        }
        return std::nullopt;
    };
}

std::optional<std::string> StoreCheck(ScenarioContext& context, const Json& value) {
    const engine::KeyValueStore& store = context.host().store();
    for (const auto& [key, expected] : ObjectValue(value, "store").items()) {
        if (expected.is_null()) {
            if (store.HasKey(key)) return "store key " + Quote(key) + " holds " + std::to_string(store.GetInt(key));
            continue;
        }
        const std::int64_t want = IntegerValue(expected, key);
        if (!store.HasKey(key)) return "store key " + Quote(key) + " is absent, not " + std::to_string(want);
        if (store.GetInt(key) != want) return "store key " + Quote(key) + " holds " + std::to_string(store.GetInt(key));
    }
    return std::nullopt;
}

std::optional<std::string> ActiveCheck(ScenarioContext& context, const Json& value) {
    for (const auto& [path, expected] : ObjectValue(value, "active").items()) {
        const bool want = BoolValue(expected, path);
        const engine::GameObject* object = context.world().FindIncludingInactive(path);
        if (!object) return NoObject(context, path);
        if (object->activeInHierarchy() == want) continue;
        if (want && object->activeSelf()) return Quote(path) + " is active itself but under an inactive parent";
        return Quote(path) + (want ? " is inactive" : " is active");
    }
    return std::nullopt;
}

/// The widget of type T on the object at `path`, or (in `missing`) why there is none.
template <class T>
const T* WidgetOn(ScenarioContext& context, const std::string& path, const char* kind, std::string& missing) {
    const engine::GameObject* object = context.world().FindIncludingInactive(path);
    if (!object) {
        missing = NoObject(context, path);
        return nullptr;
    }
    const T* widget = object->GetComponent<T>();
    if (!widget) missing = Quote(path) + " has no " + kind;
    return widget;
}

std::optional<std::string> TextCheck(ScenarioContext& context, const Json& value) {
    for (const auto& [path, expected] : ObjectValue(value, "text").items()) {
        const std::string& want = StringValue(expected, path);
        std::string missing;
        const auto* text = WidgetOn<engine::Text>(context, path, "Text", missing);
        if (!text) return missing;
        if (text->text != want) return Quote(path) + " reads " + Quote(text->text);
    }
    return std::nullopt;
}

std::optional<std::string> ColorCheck(ScenarioContext& context, const Json& value) {
    for (const auto& [path, expected] : ObjectValue(value, "color").items()) {
        if (!expected.is_array() || expected.size() < 3 || expected.size() > 4)
            throw ScenarioError(path + ": expected [r, g, b] or [r, g, b, a], got " + Show(expected));
        const engine::Color want{static_cast<float>(NumberValue(expected[0], path)),
                                 static_cast<float>(NumberValue(expected[1], path)),
                                 static_cast<float>(NumberValue(expected[2], path)),
                                 expected.size() == 4 ? static_cast<float>(NumberValue(expected[3], path)) : 1.0f};
        std::string missing;
        const auto* graphic = WidgetOn<engine::Graphic>(context, path, "Text or Image", missing);
        if (!graphic) return missing;
        const engine::Color c = graphic->color;
        if (!Near(c.r, want.r, 1e-4) || !Near(c.g, want.g, 1e-4) || !Near(c.b, want.b, 1e-4) || !Near(c.a, want.a, 1e-4))
            return Quote(path) + " is coloured " + Show(Json::array({c.r, c.g, c.b, c.a}));
    }
    return std::nullopt;
}

std::optional<std::string> FillCheck(ScenarioContext& context, const Json& value) {
    for (const auto& [path, expected] : ObjectValue(value, "fill").items()) {
        const double want = NumberValue(expected, path);
        std::string missing;
        const auto* image = WidgetOn<engine::Image>(context, path, "Image", missing);
        if (!image) return missing;
        const float fill = image->fillAmount();
        if (!Near(fill, want, 1e-4)) return Quote(path) + " is filled to " + Show(fill);
    }
    return std::nullopt;
}

std::optional<std::string> SceneCheck(ScenarioContext& context, const Json& value) {
    const std::string& want = StringValue(value, "scene");
    const std::string& active = context.world().activeScene();
    if (active == want) return std::nullopt;
    return "the active scene is " + Quote(active);
}

std::optional<std::string> SceneLoadsCheck(ScenarioContext& context, const Json& value) {
    const std::int64_t want = IntegerValue(value, "scene_loads");
    std::int64_t loads = 0;
    for (const EventRecorder::Entry& e : context.events().entries()) loads += e.kind == Kind::Scene;
    if (loads == want) return std::nullopt;
    return std::to_string(loads) + " scene loads so far (" + Recent(context.events(), Kind::Scene) + ")";
}

std::optional<std::string> TimeScaleCheck(ScenarioContext& context, const Json& value) {
    const double want = NumberValue(value, "time_scale");
    const double scale = context.world().time().timeScale();
    // Scales run from 1e-7 to 1: compare relative to the value expected.
    if (Near(scale, want, std::fabs(want) * 1e-5 + 1e-12)) return std::nullopt;
    return "the time scale is " + Show(scale);
}

std::optional<std::string> PhysicsStepCheck(ScenarioContext& context, const Json& value) {
    const double want = NumberValue(value, "physics_step");
    const double step = context.world().time().physicsStep();
    if (Near(step, want, std::fabs(want) * 1e-5 + 1e-12)) return std::nullopt;
    return "the physics step is " + Show(step) + " s at time scale " + Show(context.world().time().timeScale());
}

std::optional<std::string> AudioPausedCheck(ScenarioContext& context, const Json& value) {
    const bool want = BoolValue(value, "audio_paused");
    const bool paused = engine::AudioSystem::Of(context.world()).paused();
    if (paused == want) return std::nullopt;
    return paused ? "all audio is paused" : "audio is not paused";
}

/// {"master_volume": 0}: the sound's master volume (within 1e-4), apart from the pause.
std::optional<std::string> MasterVolumeCheck(ScenarioContext& context, const Json& value) {
    const double want = NumberValue(value, "master_volume");
    const float volume = engine::AudioSystem::Of(context.world()).masterVolume();
    if (std::fabs(volume - want) <= 1e-4) return std::nullopt;
    return "the master volume is " + Show(volume);
}

/// {"quality_level": 0}: the row of the drawing quality table in use.
std::optional<std::string> QualityLevelCheck(ScenarioContext& context, const Json& value) {
    const std::int64_t want = IntegerValue(value, "quality_level");
    const engine::QualitySettings& quality = engine::QualitySettings::Of(context.world());
    if (quality.level() == want) return std::nullopt;
    return "the quality level is " + std::to_string(quality.level()) + " (" + quality.current().name + ")";
}

} // namespace

void RegisterEngineScenarioVocabulary() {
    ScenarioTable& table = ScenarioTable::Global();
    table.AddStep("wait", {Wait, {}, false});
    table.AddStep("frames", {Frames, {}, false});
    table.AddStep("tap", {Tap, {}, false});
    table.AddStep("wait_until", {WaitUntil, {"timeout"}, true});
    table.AddStep("expect", {Expect, {}, true});

    table.AddCheck("event", Seen(Kind::Analytics, "analytics event"));
    table.AddCheck("event_count", Counted(Kind::Analytics, "event_count"));
    table.AddCheck("log", Seen(Kind::Log, "log line"));
    table.AddCheck("log_count", Counted(Kind::Log, "log_count"));
    table.AddCheck("store", StoreCheck);
    table.AddCheck("active", ActiveCheck);
    table.AddCheck("text", TextCheck);
    table.AddCheck("color", ColorCheck);
    table.AddCheck("fill", FillCheck);
    table.AddCheck("scene", SceneCheck);
    table.AddCheck("scene_loads", SceneLoadsCheck);
    table.AddCheck("time_scale", TimeScaleCheck);
    table.AddCheck("physics_step", PhysicsStepCheck);
    table.AddCheck("audio_paused", AudioPausedCheck);
    table.AddCheck("master_volume", MasterVolumeCheck);
    table.AddCheck("quality_level", QualityLevelCheck);
}

} // namespace app
